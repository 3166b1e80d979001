/*
 * Builds the report tab's stacked pages and runs their statements. The constructor makes one
 * PageParts entry for each Page value up to OdaDurumListesi, fills them through buildMonthly,
 * buildYearly and buildRoomStates (each of which starts with pageFrame), and adds their widgets to
 * the stack in that order, so a page's stack index equals its enum value. The monthly and yearly
 * pages all read one DatasetModel over Tbl_Raporlar, which runStatement closes, gives a new
 * statement and reopens; the room state page reads Tbl_Odalar. Menu actions go through the open
 * methods to showReportPage and then to listMonthly or runStatement.
 */
#include "reports/ReportTab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/queries/ReportQueries.h"
#include "reports/ReportModel.h"
#include "ui/DataGrid.h"
#include "ui/GridExport.h"
#include "ui/Messages.h"
#include "ui/Style.h"

namespace {

// Looks the procedure name up by the page's index in the list ReportQueries gives; value() returns
// an empty string for an index past the end of that list.
QString procedureOf(ReportTab::Page page) { return ReportQueries::monthlyProcedures().value(int(page)); }

// Relies on the monthly pages being the consecutive enum values 0 to 5; a page placed between them
// in the enum would change this test.
bool isMonthly(ReportTab::Page page) { return page >= ReportTab::AylikOdaDurum && page <= ReportTab::CinsiyetBazinda; }

// Clears the grid's filter each time the page is shown.
class ClearFilterOnShow : public QObject {
public:
    ClearFilterOnShow(DataGrid *grid, QObject *parent) : QObject(parent), m_grid(grid) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only Show is acted on, and the event is then handed to the base filter, so the page
        // still receives it.
        if (event->type() == QEvent::Show) m_grid->clearFilter();
        return QObject::eventFilter(watched, event);
    }

private:
    DataGrid *m_grid;
};

} // namespace

ReportTab::ReportTab(TFrm_DataModule *dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    Style::apply(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("cxPageControl2"));
    layout->addWidget(m_pages);
    // One model over Tbl_Raporlar serves as the source of all eight monthly and yearly
    // ReportModels, so running one page's statement replaces the rows the others show.
    m_reportRows = new DatasetModel(dm->Tbl_Raporlar, this);
    // All ten entries must exist before the build methods index m_parts with operator[];
    // OdaDurumListesi is the highest value, so i runs from 0 to 9.
    for (int i = 0; i <= OdaDurumListesi; ++i) m_parts << PageParts{};

    buildMonthly(AylikOdaDurum, QStringLiteral("Aylık Oda Durum Listesi"), QStringLiteral("ODANO"),
                 QStringLiteral("Oda No"));
    buildMonthly(AylikKonaklayan, QStringLiteral("Aylık Konaklayan Listesi"), {}, {});
    buildMonthly(KonaklayanTipiBazinda, QStringLiteral("Konaklayan Tipi Bazında Aylık Liste"),
                 QStringLiteral("OP_MISAFIR_TIPI"), QStringLiteral("Konaklayan Tipi"));
    buildMonthly(UlkeBazinda, QStringLiteral("Ülke Bazında Konaklayan Listesi"), QStringLiteral("ULKE"),
                 QStringLiteral("Ülke Kodu"));
    buildMonthly(SehirBazinda, QStringLiteral("Şehir Bazında Konaklayan Listesi"), QStringLiteral("SEHIR"),
                 QStringLiteral("Şehir Adı"));
    buildMonthly(CinsiyetBazinda, QStringLiteral("Cinsiyet Bazında Konaklayan Listesi"), QStringLiteral("OP_CINSIYET"),
                 QStringLiteral("Cinsiyet"));
    // The captions and blank-zero setting are applied after buildMonthly because a page's model
    // only exists once pageFrame has run.
    m_parts[CinsiyetBazinda].model->setCaptions(
        QStringLiteral("OP_CINSIYET"),
        {{QStringLiteral("E"), QStringLiteral("ERKEK")}, {QStringLiteral("K"), QStringLiteral("BAYAN")}});
    m_parts[AylikOdaDurum].model->setBlankZeroDays(true);

    // The guest list slot gets an empty placeholder so stack index 6 is taken and the later pages
    // keep indices equal to their enum values until setGuestListPage swaps in the real page.
    m_parts[KonaklayanListesi].widget = new QWidget(m_pages);
    buildYearly(YillaraGoreKonaklayan, QStringLiteral("Yıllara Göre Konaklayan Sayısı"), QStringLiteral("UYRUK"),
                QStringLiteral("Ülke"));
    buildYearly(YillaraGoreKonaklayanTipi, QStringLiteral("Yıllara Göre Konaklayan Tipi Sayısı"),
                QStringLiteral("MISAFIR_TIPI"), QStringLiteral("Konaklayan Tipi"));
    buildRoomStates();
    // Widgets are added in m_parts order, which is what makes currentPage() comparable with Page
    // values.
    for (const PageParts &p : std::as_const(m_parts)) m_pages->addWidget(p.widget);
}

int ReportTab::currentPage() const { return m_pages->currentIndex(); }

void ReportTab::setGuestListPage(QWidget *page)
{
    // The new page is inserted at index 6 first, pushing the placeholder to 7, then the
    // placeholder is removed, so the following pages return to their own indices; deleteLater
    // defers its deletion. Only the widget pointer is replaced, so the guest list entry keeps a
    // null grid and exportPage returns false for it.
    QWidget *old = m_parts[KonaklayanListesi].widget;
    m_pages->insertWidget(KonaklayanListesi, page);
    m_pages->removeWidget(old);
    old->deleteLater();
    m_parts[KonaklayanListesi].widget = page;
}

void ReportTab::showGuestList() { m_pages->setCurrentIndex(KonaklayanListesi); }

// value() returns a default PageParts with null pointers for an index outside the list; pages
// built without editors (yearly, room states, guest list) also give null year and month editors.
DataGrid *ReportTab::grid(Page page) const { return m_parts.value(page).grid; }
QLineEdit *ReportTab::yearEditor(Page page) const { return m_parts.value(page).year; }
QLineEdit *ReportTab::monthEditor(Page page) const { return m_parts.value(page).month; }

// Builds the common page skeleton: caption, optional parameter bar, a read-only grid with a filter
// row that takes the stretch, and a ReportModel owned by the page widget. Callers take
// m_parts[page] again after the call to read what it filled in.
QWidget *ReportTab::pageFrame(Page page, const QString &title, QWidget *parameterBar)
{
    PageParts &p = m_parts[page];
    p.widget = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(p.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    p.caption = new QLabel(title, p.widget);
    p.caption->setProperty("role", "caption");
    layout->addWidget(p.caption);
    if (parameterBar) {
        // The bar is created without a parent in buildMonthly; reparenting it here gives it an
        // owner.
        parameterBar->setParent(p.widget);
        layout->addWidget(parameterBar);
    }
    p.grid = new DataGrid(p.widget);
    p.grid->setReadOnly(true);
    p.grid->setFilterRowVisible(true);
    layout->addWidget(p.grid, 1);
    p.model = new ReportModel(p.widget);
    return p.widget;
}

void ReportTab::buildMonthly(Page page, const QString &title, const QString &groupColumn, const QString &groupCaption)
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    auto *yearLabel = new QLabel(QStringLiteral("Yıl"), bar);
    auto *year = new QLineEdit(bar);
    year->setObjectName(QStringLiteral("edYil"));
    // The validators accept negative numbers, so the real range check is in listMonthly, which
    // rejects a year of zero or below and a month outside 1 to 12.
    year->setValidator(new QIntValidator(-9999, 9999, year));
    year->setMaximumWidth(70);
    yearLabel->setBuddy(year);
    auto *monthLabel = new QLabel(QStringLiteral("Ay"), bar);
    auto *month = new QLineEdit(bar);
    month->setObjectName(QStringLiteral("edAy"));
    month->setValidator(new QIntValidator(-99, 99, month));
    month->setMaximumWidth(50);
    monthLabel->setBuddy(month);
    auto *list = new QPushButton(QStringLiteral("Listele"), bar);
    list->setObjectName(QStringLiteral("btnListele"));
    auto *hint = new QLabel(QStringLiteral("Görüntülemek istediğiniz yıl ve ay bilgisini giriş yapınız."), bar);
    hint->setProperty("role", "help");
    auto *excel = new QPushButton(QStringLiteral("Excel'e Aktar"), bar);
    excel->setObjectName(QStringLiteral("btnExcel"));
    row->addWidget(yearLabel);
    row->addWidget(year);
    row->addSpacing(8);
    row->addWidget(monthLabel);
    row->addWidget(month);
    row->addSpacing(8);
    row->addWidget(list);
    row->addSpacing(8);
    row->addWidget(hint);
    row->addStretch(1);
    row->addWidget(excel);

    pageFrame(page, title, bar);
    PageParts &p = m_parts[page];
    p.year = year;
    p.month = month;
    // The bool result of listMonthly is dropped here, so out-of-range input simply runs nothing.
    connect(list, &QPushButton::clicked, this,
            [this, page] { Messages::guard(this, [this, page] { listMonthly(page); }); });
    // Return in either editor clicks Listele, taking the same guarded path.
    connect(month, &QLineEdit::returnPressed, list, &QPushButton::click);
    connect(year, &QLineEdit::returnPressed, list, &QPushButton::click);
    connect(excel, &QPushButton::clicked, this, [this, page] { exportPage(page); });

    // An optional group column on the left band, GUN1 to GUN31 in the middle and TOPLAM on the
    // right: AylikKonaklayan passes no group column and gets 32 columns, the other monthly pages
    // 33.
    QList<DataGrid::Column> columns;
    if (!groupColumn.isEmpty()) columns << DataGrid::Column{groupColumn, groupCaption, 130, DataGrid::Band::Left};
    for (int day = 1; day <= 31; ++day)
        columns << DataGrid::Column{QStringLiteral("GUN%1").arg(day), QString::number(day), 36, DataGrid::Band::Middle};
    columns << DataGrid::Column{QStringLiteral("TOPLAM"), QStringLiteral("TOPLAM"), 64, DataGrid::Band::Right};
    p.model->setStressed({groupColumn, QStringLiteral("TOPLAM")});
    p.model->setSourceModel(m_reportRows);
    p.grid->setModel(p.model);
    p.grid->setColumns(columns);
    // The group column's footer counts rows; each day column and TOPLAM get a Sum footer.
    if (!groupColumn.isEmpty()) p.grid->setSummary(groupColumn, DataGrid::Summary::Count);
    for (int day = 1; day <= 31; ++day)
        p.grid->setSummary(QStringLiteral("GUN%1").arg(day), DataGrid::Summary::Sum, {}, 0);
    p.grid->setSummary(QStringLiteral("TOPLAM"), DataGrid::Summary::Sum, {}, 0);
}

void ReportTab::buildYearly(Page page, const QString &title, const QString &column, const QString &caption)
{
    // The caption bar carries the export button at its right.
    pageFrame(page, title, nullptr);
    // With no parameter bar, the export button is laid out inside the caption label itself; the
    // minimum height of 32 leaves the button room.
    PageParts &p = m_parts[page];
    p.caption->setMinimumHeight(32);
    auto *top = new QHBoxLayout(p.caption);
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch(1);
    auto *excel = new QPushButton(QStringLiteral("Excel'e Aktar"), p.caption);
    excel->setObjectName(QStringLiteral("btnExcel"));
    top->addWidget(excel);
    connect(excel, &QPushButton::clicked, this, [this, page] { exportPage(page); });
    p.model->setSourceModel(m_reportRows);
    p.grid->setModel(p.model);
    p.grid->setColumns({{QStringLiteral("YIL"), QStringLiteral("Yıl"), 80},
                        {column, caption, 160},
                        {QStringLiteral("TOPLAM"), QStringLiteral("Toplam"), 90}});
}

void ReportTab::buildRoomStates()
{
    const Page page = OdaDurumListesi;
    pageFrame(page, QStringLiteral("Oda Durum Listesi"), nullptr);
    PageParts &p = m_parts[page];
    p.caption->setMinimumHeight(32);
    auto *top = new QHBoxLayout(p.caption);
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch(1);
    auto *excel = new QPushButton(QStringLiteral("Excel'e Aktar"), p.caption);
    excel->setObjectName(QStringLiteral("btnExcel"));
    top->addWidget(excel);
    connect(excel, &QPushButton::clicked, this, [this, page] { exportPage(page); });

    // Created here, so m_roomRows stays null until buildRoomStates has run.
    m_roomRows = new DatasetModel(m_dm->Tbl_Odalar, this);
    // These maps give the text shown for the stored codes of the two state columns.
    p.model->setCaptions(QStringLiteral("OP_DOLU_BOS"), {{QStringLiteral("DOLU"), QStringLiteral("DOLU")},
                                                         {QStringLiteral("BOS"), QStringLiteral("BOŞ")}});
    p.model->setCaptions(QStringLiteral("OP_ODA_DURUM"),
                         {{QStringLiteral("KIRLI"), QStringLiteral("KİRLİ")},
                          {QStringLiteral("TEMIZ"), QStringLiteral("TEMİZ")},
                          {QStringLiteral("ARIZALI"), QStringLiteral("ARIZALI")},
                          {QStringLiteral("PERSONEL"), QStringLiteral("PERSONEL")},
                          {QStringLiteral("BLOKE"), QStringLiteral("BLOKE")},
                          {QStringLiteral("SATIS_KAPALI"), QStringLiteral("SATIŞA KAPALI")},
                          {QStringLiteral("RAHATSIZ_ETMEYIN"), QStringLiteral("RAHATSIZ ETMEYİN")}});
    p.model->setCheckBoxes({QStringLiteral("OP_UYANDIRMA"), QStringLiteral("OP_NOT")});
    p.model->setSourceModel(m_roomRows);
    p.grid->setModel(p.model);
    p.grid->setColumns({{QStringLiteral("OP_ODANO"), QStringLiteral("Oda No"), 70},
                        {QStringLiteral("OP_OZELLIK"), QStringLiteral("Özellik"), 170},
                        {QStringLiteral("OP_DOLU_BOS"), QStringLiteral("Dolu/Boş"), 70},
                        {QStringLiteral("OP_ODA_DURUM"), QStringLiteral("Oda Durum"), 130},
                        {QStringLiteral("OP_DURUM_ACIKLAMA"), QStringLiteral("Oda Durum Açıklama"), 220},
                        {QStringLiteral("OP_YATAK"), QStringLiteral("Yatak Sayısı"), 80},
                        {QStringLiteral("OP_BOS_YATAK"), QStringLiteral("Boş Yatak"), 70},
                        {QStringLiteral("OP_DOLU_YATAK"), QStringLiteral("Dolu Yatak"), 70},
                        {QStringLiteral("OP_UYANDIRMA"), QStringLiteral("Uyandırma"), 75},
                        {QStringLiteral("OP_NOT"), QStringLiteral("Not"), 50}});
    // The filter object is a child of the page widget and is deleted with it; it clears the filter
    // on each show of this page, also when the page is reached without showReportPage.
    p.widget->installEventFilter(new ClearFilterOnShow(p.grid, p.widget));
}

void ReportTab::showReportPage(Page page)
{
    // Clearing first keeps rows hidden by an earlier filter from carrying over; grid() is null for
    // the guest list page.
    if (DataGrid *g = grid(page)) g->clearFilter();
    m_pages->setCurrentIndex(page);
}

void ReportTab::runStatement(const QString &sql, int month, int year)
{
    // The dataset is closed before its statement is swapped and reopened once the parameters are
    // set. p1 and p2 are only set when month is above zero, so the yearly calls, which pass the
    // defaults 0, run without them.
    Dataset *d = m_dm->Tbl_Raporlar;
    d->close();
    d->setSelectSql(sql);
    if (month > 0) {
        d->setParam(QStringLiteral("p1"), month);
        d->setParam(QStringLiteral("p2"), year);
    }
    d->open();
}

void ReportTab::openMonthly(Page page)
{
    if (!isMonthly(page)) return;
    // A today in month 3 puts "3" in Ay and the current year in Yıl, values that pass
    // listMonthly's check.
    const QDate today = Clock::today();
    m_parts[page].year->setText(QString::number(today.year()));
    m_parts[page].month->setText(QString::number(today.month()));
    showReportPage(page);
    listMonthly(page);
}

bool ReportTab::listMonthly(Page page)
{
    if (!isMonthly(page)) return false;
    // Trimmed text is converted with toInt; an empty editor gives 0 and is rejected, and "13" as
    // month is rejected by the month > 12 test.
    const int year = m_parts[page].year->text().trimmed().toInt();
    const int month = m_parts[page].month->text().trimmed().toInt();
    if (year <= 0 || month <= 0 || month > 12) return false;
    runStatement(ReportQueries::monthly(procedureOf(page)), month, year);
    return true;
}

void ReportTab::openYearly(Page page)
{
    // Any page other than the two yearly ones is ignored.
    if (page != YillaraGoreKonaklayan && page != YillaraGoreKonaklayanTipi) return;
    showReportPage(page);
    runStatement(page == YillaraGoreKonaklayan ? ReportQueries::yearlyByNationality()
                                               : ReportQueries::yearlyByGuestType());
}

void ReportTab::openRoomStates()
{
    // The dataset is only opened when closed, so an open Tbl_Odalar keeps its current rows and is
    // not queried again.
    if (!m_dm->Tbl_Odalar->isOpen()) m_dm->Tbl_Odalar->open();
    showReportPage(OdaDurumListesi);
}

bool ReportTab::exportPage(Page page)
{
    DataGrid *g = grid(page);
    // A null grid, as on the guest list page, returns false without calling GridExport.
    return g && GridExport::run(this, g);
}
