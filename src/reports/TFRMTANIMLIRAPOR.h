#pragma once
#include <QDialog>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <optional>

#include "reports/Report.h"
#include "reports/ReportColumns.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QTreeView;

// "Çıktı Tasarla": the templates of a folder, to design or to print with the guest
// registration's rows.
class TFRMTANIMLIRAPOR : public QDialog {
    Q_OBJECT
public:
    explicit TFRMTANIMLIRAPOR(QWidget *owner);
    ~TFRMTANIMLIRAPOR() override;
    static void open(QWidget *owner);

    QString currentFolder() const;
    void setCurrentFolder(const QString &folder);
    QString fileName() const; // the hidden name field: "*.fr3" until a file is chosen
    void chooseFile(const QString &name);
    QStringList files() const; // the templates the list shows
    void design();
    void print();

private:
    QString chosenPath() const;

    QComboBox *m_drives = nullptr;
    QLabel *m_path = nullptr;
    QTreeView *m_tree = nullptr;
    QListView *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QFileSystemModel *m_folders = nullptr, *m_files = nullptr;
};

namespace Ui {
class TFrm_Tasarim;
}
class QPrinter;
class QPrintPreviewWidget;
class QTableWidget;
class QTimer;

// The template designer: the list layout (the columns as a table: caption, content, width,
// alignment) and the source (the HTML with its tags highlighted) are two views of one
// template, with the fields to insert, a live preview on the rows it was given, and saving
// back to the file.
class TFrm_Tasarim : public QDialog {
    Q_OBJECT
public:
    TFrm_Tasarim(const QString &path, const ReportRows &rows, QWidget *owner);
    ~TFrm_Tasarim() override;
    // Opens the designer modally on a template file.
    static void open(const QString &path, const ReportRows &rows, QWidget *owner);
    // Lets a test look at the designer instead of waiting on its modal loop.
    static void setShowHook(std::function<void(TFrm_Tasarim *)> hook);
    QPlainTextEdit *source() const;
    QTableWidget *columns() const; // the list layout view
    QStringList fields() const;
    void insertField(const QString &field);
    bool save();
    void preview();
    // Lays the live preview out now (it follows an edit shortly after by itself).
    void refresh();
    int previewPages() const;
    // Why the template cannot be printed (file, line, column), as shown above the views.
    QString problem() const;
    // Closing asks about unsaved changes: "Kaydet", "Kaydetme" or "İptal".
    void reject() override;

    // The text a new template starts with: A4 portrait, 10 mm margins.
    static QString newTemplate();

private:
    void readColumns();
    void writeColumns();
    void writePage();
    void replaceSource(const QString &text);
    void addColumn(const QString &field);
    void moveColumn(int by);
    void setColumnRow(int row, const ReportColumn &column);

    std::unique_ptr<Ui::TFrm_Tasarim> ui;
    QString m_path;
    std::optional<QByteArray> m_onDisk; // the file as it was when opened or last saved here
    ReportRows m_rows, m_previewRows;
    Report m_live;
    bool m_liveReady = false;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_view = nullptr;
    QTimer *m_timer = nullptr;
    bool m_syncing = false;
};
