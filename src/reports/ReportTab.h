#pragma once
#include <QList>
#include <QWidget>

class DataGrid;
class Dataset;
class DatasetModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class ReportModel;
class TFrm_DataModule;

// The report tab: ten pages without tabs of their own, each reached through an item of the
// "Raporlar" menu. Six monthly statistics and two yearly counts share the dataset
// Tbl_Raporlar, so only the page that ran last shows valid rows; the room state list shows the
// room board's dataset. Page 6, the guest list, is put in by its own screen.
class ReportTab : public QWidget {
    Q_OBJECT
public:
    enum Page {
        AylikOdaDurum = 0,
        AylikKonaklayan = 1,
        KonaklayanTipiBazinda = 2,
        UlkeBazinda = 3,
        SehirBazinda = 4,
        CinsiyetBazinda = 5,
        KonaklayanListesi = 6,
        YillaraGoreKonaklayan = 7,
        YillaraGoreKonaklayanTipi = 8,
        OdaDurumListesi = 9,
    };

    ReportTab(TFrm_DataModule *dm, QWidget *parent = nullptr);

    QStackedWidget *pages() const { return m_pages; }
    int currentPage() const;
    void setGuestListPage(QWidget *page);
    // Shows page 6, the guest list (the guest list and "Gün Sonu" commands).
    void showGuestList();

    // What the menu items do: a monthly page gets today's month and year and runs; a yearly
    // page runs its count; the room state list is shown. Each clears its grid's filter first.
    void openMonthly(Page page);
    void openYearly(Page page);
    void openRoomStates();

    // "Listele" of a monthly page: false, and nothing run, when the month is not 1 to 12 or
    // the year not above zero.
    bool listMonthly(Page page);
    // "Excel'e Aktar" of a page.
    bool exportPage(Page page);

    DataGrid *grid(Page page) const;
    QLineEdit *yearEditor(Page page) const;
    QLineEdit *monthEditor(Page page) const;

private:
    struct PageParts {
        QWidget *widget = nullptr;
        QLabel *caption = nullptr;
        QLineEdit *year = nullptr;
        QLineEdit *month = nullptr;
        DataGrid *grid = nullptr;
        ReportModel *model = nullptr;
    };
    void buildMonthly(Page page, const QString &title, const QString &groupColumn, const QString &groupCaption);
    void buildYearly(Page page, const QString &title, const QString &column, const QString &caption);
    void buildRoomStates();
    QWidget *pageFrame(Page page, const QString &title, QWidget *parameterBar);
    void showReportPage(Page page);
    void runStatement(const QString &sql, int month = 0, int year = 0);

    TFrm_DataModule *m_dm;
    QStackedWidget *m_pages;
    DatasetModel *m_reportRows;
    DatasetModel *m_roomRows = nullptr;
    QList<PageParts> m_parts;
};
