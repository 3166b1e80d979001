#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class DataGrid;
class Dataset;
class DateField;
class DatasetModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TFrm_DataModule;
namespace Ui {
class TFrm_Gonderim;
}

// "EGM Dosyası Oluşturma": the notification wizard. Page 1 takes the facility code and the
// day, page 2 lists the persons selected into TEMP (any can be dropped), page 3 the folder,
// page 4 writes the file and shows it.
class TFrm_Gonderim : public QDialog {
    Q_OBJECT
public:
    enum Page { PageTesis = 0, PageKisiler = 1, PageKlasor = 2, PageSon = 3 };

    explicit TFrm_Gonderim(QWidget *owner, TFrm_DataModule *dm = nullptr);
    ~TFrm_Gonderim() override;

    // "&Yazdır" and "Çıktı &Tasarla" act on the persons of TEMP through these; a button
    // without one stays disabled.
    using ListHook = std::function<void(QWidget *owner, Dataset *temp)>;
    static void setPrintHooks(ListHook print, ListHook design);

    // Opens a fresh wizard modally over the owner and frees it when it closes.
    static void open(QWidget *owner, TFrm_DataModule *dm = nullptr);

    int currentPage() const;
    QDate day() const;
    void setDay(const QDate &day);
    // The body lines of the last file built, as the summary box shows them.
    QStringList bodyLines() const { return m_bodyLines; }
    QString writtenPath() const { return m_writtenPath; }

    void forward();
    void back();
    void removePerson();
    void pickFolder();
    void openFolder();
    void startProgram();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPage(int page);
    void updateForwardCaption();
    void select();
    // Names the persons whose values hold characters the file cannot carry.
    void showUnwritableCharacters();
    void writeFile();

    std::unique_ptr<Ui::TFrm_Gonderim> m_ui;
    TFrm_DataModule *m_dm;
    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_tesisAdi = nullptr;
    DateField *m_tarih = nullptr;
    DataGrid *m_grid = nullptr;
    DatasetModel *m_model = nullptr;
    QLineEdit *m_xmlDizin = nullptr;
    QPlainTextEdit *m_ozet = nullptr;
    QLabel *m_yol = nullptr;
    QPushButton *m_yazdir = nullptr, *m_tasarla = nullptr, *m_calistir = nullptr, *m_geri = nullptr, *m_ileri = nullptr,
                *m_kapat = nullptr;
    QStringList m_bodyLines;
    QString m_writtenPath;
};
