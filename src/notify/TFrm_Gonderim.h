#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

#include "notify/NotificationJob.h"

class DataGrid;
class Dataset;
class DateField;
class DatasetModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class TFrm_DataModule;
namespace Ui {
class TFrm_Gonderim;
}

// "EGM Dosyası Oluşturma": the notification wizard. Page 1 takes the facility code and the
// day, page 2 lists the persons selected into TEMP (any can be dropped), page 3 the folder,
// page 4 writes the file and shows it. The selection page also lists the persons whose data
// would not pass, each with what is missing or wrong.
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
    // A double-click on a person of the check list opens their registration through this
    // (KIMLIK.ID); without it the list only shows.
    using RegistrationHook = std::function<void(QWidget *owner, qint64 guestId)>;
    static void setRegistrationHook(RegistrationHook open);
    // Every file written is kept in the archive: the hook gives the job its archive and the
    // printout (NotificationJob::setArchive) before the file is written.
    using ArchiveHook = std::function<void(NotificationJob &job)>;
    static void setArchiveHook(ArchiveHook hook);

    // Opens a fresh wizard modally over the owner and frees it when it closes.
    static void open(QWidget *owner, TFrm_DataModule *dm = nullptr);

    int currentPage() const;
    QDate day() const;
    void setDay(const QDate &day);
    // The body lines of the last file built, as the summary box shows them.
    QStringList bodyLines() const { return m_bodyLines; }
    QString writtenPath() const { return m_writtenPath; }
    // The persons of the day whose data would not pass, as the selection page lists them.
    QList<GuestProblem> problems() const { return m_problems; }
    QTreeWidget *problemList() const;
    // Opens the registration of the check list's row, then makes the selection again.
    void openProblem(int row);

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
    void showProblems();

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
    QList<GuestProblem> m_problems;
};
