#pragma once
#include <QDialog>
#include <QPlainTextEdit>
#include <functional>

#include "reports/Report.h"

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

// The template designer's source view: the HTML with its tags highlighted, the fields to
// insert at the cursor, a preview on the rows it was given, and saving back to the file.
class TFrm_Tasarim : public QDialog {
    Q_OBJECT
public:
    TFrm_Tasarim(const QString &path, const ReportRows &rows, QWidget *owner);
    // Opens the designer modally on a template file.
    static void open(const QString &path, const ReportRows &rows, QWidget *owner);
    // Lets a test look at the designer instead of waiting on its modal loop.
    static void setShowHook(std::function<void(TFrm_Tasarim *)> hook);
    QPlainTextEdit *source() const { return m_source; }
    QStringList fields() const;
    void insertField(const QString &field);
    bool save();
    void preview();

    // The text a new template starts with: A4 portrait, 10 mm margins.
    static QString newTemplate();

private:
    QString m_path;
    ReportRows m_rows;
    QPlainTextEdit *m_source = nullptr;
    QListWidget *m_fields = nullptr;
};
