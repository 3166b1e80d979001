/*
 * Presents one of three guest lists chosen by Mode: in-house, departures or all guests. buildUi()
 * lays out mode-specific filters, buttons and a DataGrid over the shared Dataset. install() stores
 * a base query. run() merges it with the grid's filter row in query(), reopens the dataset and
 * schedules a background count for the ODANO footer. Commands position on the grid's row, load
 * that guest into Tbl_Kimlik, run a replaceable dialog hook from m_dialogs, then reload() back to
 * the same ID. Filter dates live in the static sorgu(), shared by all pages and reloaded on each
 * show.
 */
#include "stays/GuestListPage.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "core/Formats.h"
#include "data/BackgroundCount.h"
#include "data/DataModules.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/UserRights.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "stays/TFrm_Ayrilma.h"
#include "stays/WatchListWindow.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"

namespace {

const QString kNotFound = QStringLiteral("Kayıt bulunamadı !");
const QString kOda = QStringLiteral("ODANO");
const QString kId = QStringLiteral("ID");

// A caption drawn on two lines, broken before its last word.
QString twoLines(const QString &caption)
{
    QString text = caption;
    const qsizetype at = text.lastIndexOf(QLatin1Char(' '));
    if (at > 0) text[at] = QLatin1Char('\n');
    return text;
}

// A date field counts only when it holds a whole date.
QDate typedDate(const DateField *field)
{
    // A partly typed or malformed field fails the dd.MM.yyyy parse and gives a null date. Callers
    // treat a null date as no date.
    const QDate d = QDate::fromString(field->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d : QDate();
}

// Guests is also the result for any value the switch does not return for.
GuestLists::List listOf(GuestListPage::Mode mode)
{
    switch (mode) {
    case GuestListPage::Mode::InHouse:
        return GuestLists::List::InHouse;
    case GuestListPage::Mode::Departures:
        return GuestLists::List::Departures;
    case GuestListPage::Mode::Guests:
        break;
    }
    return GuestLists::List::Guests;
}

} // namespace

GuestListPage::Sorgu &GuestListPage::sorgu()
{
    // One function-local static for the whole program. Pages therefore share ftarih and etarih,
    // and a page sees dates another page stored.
    static Sorgu s;
    return s;
}

GuestListPage::GuestListPage(Mode mode, Dataset *dataset, QWidget *parent)
    : QWidget(parent), m_mode(mode), m_ds(dataset), m_model(new DatasetModel(dataset, this))
{
    // The default hooks open the real modal windows. The owner or a test can replace any hook in
    // m_dialogs.
    m_dialogs.registration = [](QWidget *p, TFrm_Kimlik::Mode m) {
        TFrm_Kimlik w(m, 0, p);
        w.exec();
    };
    m_dialogs.checkOut = [](QWidget *p) {
        TFrm_Ayrilma w(p);
        w.exec();
    };
    m_dialogs.saveFileName = [](QWidget *p) {
        QFileDialog d(p);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("xls"));
        d.setNameFilters(
            {QStringLiteral("Microsoft Excel Belgesi (*.xls)"), QStringLiteral("Excel Çalışma Kitabı (*.xlsx)")});
        // The default suffix follows the chosen filter, so a name typed without an extension gets
        // .xlsx under the workbook filter and .xls otherwise.
        QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d](const QString &filter) {
            d.setDefaultSuffix(filter.contains(QStringLiteral("xlsx")) ? QStringLiteral("xlsx")
                                                                       : QStringLiteral("xls"));
        });
        // Cancel, or no file chosen, returns an empty path; excelAktar() stops on it.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
        return d.selectedFiles().constFirst();
    };
    // Single-shot timer of 30 ms. Restarting it on each run() means a burst of reruns sends only
    // one count request.
    m_countTimer = new QTimer(this);
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(30);
    connect(m_countTimer, &QTimer::timeout, this, &GuestListPage::updateCount);
    m_counter = new BackgroundCount(this);
    // The background total is shown under ODANO with no decimals.
    connect(m_counter, &BackgroundCount::counted, this,
            [this](qint64 n) { m_grid->setFooterText(kOda, Formats::amount(static_cast<double>(n), 0)); });
    buildUi();
}

GuestListPage::~GuestListPage() = default;

QPushButton *GuestListPage::addButton(const QString &caption, const QString &icon, void (GuestListPage::*run)())
{
    auto *b = new QPushButton(this);
    // Decides which captions break onto two lines. Listeyi, Bugün and Ayrılanların captions always
    // do. Konaklayan and Emniyet captions do only in Guests mode.
    const bool split = caption.startsWith(QStringLiteral("Listeyi")) || caption.startsWith(QStringLiteral("Bugün")) ||
                       caption.startsWith(QStringLiteral("Ayrılanların")) ||
                       (m_mode == Mode::Guests && (caption.startsWith(QStringLiteral("Konaklayan")) ||
                                                   caption.startsWith(QStringLiteral("Emniyet"))));
    b->setText(split ? twoLines(caption) : caption);
    // The caption is both the object name and the m_controls key, so control() finds a button by
    // its visible text.
    b->setObjectName(caption);
    if (!icon.isEmpty()) b->setIcon(uiIcon(icon));
    b->setIconSize(QSize(20, 20));
    b->setMinimumHeight(40);
    // A null run leaves the click to the caller, as for the print and XML buttons.
    if (run)
        connect(b, &QPushButton::clicked, this,
                [this, run] { Messages::guard(this, [this, run] { (this->*run)(); }); });
    m_controls.insert(caption, b);
    // The signed-in user's rights: a command the user may not use is disabled.
    static const QHash<QString, Right> needs{{QStringLiteral("Konaklayan Giriş"), Right::Ekle},
                                             {QStringLiteral("Güncelle"), Right::Degistir},
                                             {QStringLiteral("Konaklayan Çıkış"), Right::Degistir},
                                             {QStringLiteral("Kayıt Sil"), Right::Sil},
                                             {QStringLiteral("Excel'e Aktar"), Right::Incele}};
    // Rights are checked once, when the button is built. Captions not in needs stay enabled.
    if (const auto it = needs.constFind(caption); it != needs.cend() && !UserRights::currentHas(*it))
        b->setEnabled(false);
    return b;
}

void GuestListPage::buildUi()
{
    Style::apply(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);

    // Indexed by the mode's integer value, so this order must match the Mode enumerators' values.
    static const char *const titles[] = {"KONAKLAYANLAR LİSTESİ", "AYRILANLAR LİSTESİ", "Konaklayan Listesi"};
    m_caption = new QLabel(QString::fromUtf8(titles[static_cast<int>(m_mode)]), this);
    m_caption->setObjectName(QStringLiteral("pageTitle"));
    m_caption->setProperty("role", QStringLiteral("listCaption"));
    layout->addWidget(m_caption);

    // Shown only in end-of-day mode, through setEndOfDay().
    m_notice = new QLabel(
        QStringLiteral("Bugün çıkış yapılmayan kişilerin çıkışını yapabilir veya çıkış tarihini uzatabilirsiniz. "),
        this);
    m_notice->setProperty("role", QStringLiteral("noticeBar"));
    m_notice->hide();
    layout->addWidget(m_notice);

    // Filter panel and buttons in one bar.
    auto *bar = new QHBoxLayout;
    bar->setSpacing(4);
    m_filterPanel = new QWidget(this);
    auto *filters = new QHBoxLayout(m_filterPanel);
    filters->setContentsMargins(0, 0, 0, 0);
    // Guests mode filters by a preset plus one date. The other modes use two date fields, which
    // are written to sorgu() whenever editing finishes.
    if (m_mode == Mode::Guests) {
        filters->addWidget(new QLabel(QStringLiteral("Filtreleme İşlemleri :"), m_filterPanel));
        m_preset = new QComboBox(m_filterPanel);
        m_preset->setMaxVisibleItems(15);
        for (int i = 0; i < ListQueries::guestListPresets; ++i)
            m_preset->addItem(ListQueries::guestListPresetCaption(i), i);
        filters->addWidget(m_preset);
        m_date = new DateField(m_filterPanel);
        m_date->setIncompleteMeansEmpty(true);
        filters->addWidget(m_date);
    } else {
        const bool inHouse = m_mode == Mode::InHouse;
        auto *dates = new QVBoxLayout;
        auto row = [this, dates](const QString &label, DateField *&field) {
            auto *h = new QHBoxLayout;
            auto *l = new QLabel(label, m_filterPanel);
            // Each label is at least 110 pixels wide so both date fields line up.
            l->setFixedWidth(std::max(110, l->sizeHint().width()));
            h->addWidget(l);
            field = new DateField(m_filterPanel);
            field->setIncompleteMeansEmpty(true);
            field->setFixedWidth(110);
            h->addWidget(field);
            dates->addLayout(h);
            connect(field, &QLineEdit::editingFinished, this, &GuestListPage::storeDates);
        };
        row(inHouse ? QStringLiteral("İlk Tarih :") : QStringLiteral("Başlangıç Tarihi :"), m_first);
        row(inHouse ? QStringLiteral("Son Tarih :") : QStringLiteral("Bitiş Tarihi :"), m_last);
        filters->addLayout(dates);
    }
    auto *listeleButton = addButton(QStringLiteral("Listele"), QStringLiteral("ara"), &GuestListPage::listele);
    filters->addWidget(listeleButton);
    filters->addStretch();
    // The filter panel stands above the buttons, so that both fit a 1024-pixel screen.
    layout->addWidget(m_filterPanel);

    // Both buttons are built by lambdas because each mode places them differently. Kimlik Sorgula
    // stays disabled until setKimlikSorgulaMenu() gives it a menu.
    auto sorgulaButton = [this] {
        m_sorgula = new QToolButton(this);
        m_sorgula->setText(QStringLiteral("Kimlik Sorgula"));
        m_sorgula->setObjectName(QStringLiteral("Kimlik Sorgula"));
        m_sorgula->setIcon(uiIcon(QStringLiteral("kimlik_sorgula")));
        m_sorgula->setIconSize(QSize(20, 20));
        m_sorgula->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_sorgula->setPopupMode(QToolButton::InstantPopup);
        m_sorgula->setMinimumHeight(40);
        m_sorgula->setEnabled(false);
        m_controls.insert(QStringLiteral("Kimlik Sorgula"), m_sorgula);
        return m_sorgula;
    };
    auto printButton = [this] {
        QPushButton *b = addButton(QStringLiteral("Listeyi Yazdır"), QStringLiteral("yazdir"), nullptr);
        connect(b, &QPushButton::clicked, this, [this] {
            if (m_dialogs.print) Messages::guard(this, [this] { m_dialogs.print(this, m_ds); });
        });
        // Stays disabled until setPrint() installs a hook.
        b->setEnabled(false);
        return b;
    };
    if (m_mode == Mode::InHouse) {
        bar->addWidget(
            addButton(QStringLiteral("Konaklayan Giriş"), QStringLiteral("ekle"), &GuestListPage::konaklayanGiris));
        bar->addWidget(addButton(QStringLiteral("Güncelle"), QStringLiteral("degistir"), &GuestListPage::guncelle));
        bar->addWidget(addButton(QStringLiteral("Kayıt Sil"), QStringLiteral("sil"), &GuestListPage::kayitSil));
        bar->addWidget(
            addButton(QStringLiteral("Konaklayan Çıkış"), QStringLiteral("cikis"), &GuestListPage::konaklayanCikis));
        bar->addWidget(sorgulaButton());
        bar->addWidget(addButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excel"), &GuestListPage::excelAktar));
        bar->addWidget(addButton(QStringLiteral("Kayıt Ara"), QStringLiteral("ara"), &GuestListPage::kayitAra));
        bar->addWidget(printButton());
        // The selected guest goes to a watch list.
        auto *aktar = new QToolButton(this);
        aktar->setText(QStringLiteral("Aktar"));
        aktar->setObjectName(QStringLiteral("Aktar"));
        aktar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        aktar->setIcon(uiIcon(QStringLiteral("kapat")));
        aktar->setIconSize(QSize(20, 20));
        aktar->setMinimumHeight(40);
        aktar->setPopupMode(QToolButton::InstantPopup);
        auto *pmAktar = new QMenu(aktar);
        pmAktar->setObjectName(QStringLiteral("Pm_Aktar"));
        // Does nothing when no row is current.
        const auto toList = [this](WatchList list) {
            Messages::guard(this, [this, list] {
                if (m_ds->position() < 0) return;
                addGuestToWatchList(list, *m_ds, this);
            });
        };
        connect(pmAktar->addAction(QStringLiteral("Kara Liste")), &QAction::triggered, this,
                [toList] { toList(WatchList::Kara); });
        connect(pmAktar->addAction(QStringLiteral("Vip Liste")), &QAction::triggered, this,
                [toList] { toList(WatchList::Vip); });
        aktar->setMenu(pmAktar);
        // This tool button is not built by addButton(), so its Ekle right is checked here.
        aktar->setEnabled(UserRights::currentHas(Right::Ekle));
        m_controls.insert(QStringLiteral("Aktar"), aktar);
        bar->addWidget(aktar);
    } else if (m_mode == Mode::Departures) {
        bar->addWidget(addButton(QStringLiteral("Kayıt Sil"), QStringLiteral("sil"), &GuestListPage::kayitSil));
        bar->addWidget(addButton(QStringLiteral("Bugün Ayrılanlar"), QStringLiteral("ayrilanlar"),
                                 &GuestListPage::bugunAyrilanlar));
        bar->addWidget(addButton(QStringLiteral("Ayrılanların Tümü"), QStringLiteral("ayrilanlar"),
                                 &GuestListPage::tumAyrilanlar));
        bar->addWidget(printButton());
        bar->addWidget(addButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excel"), &GuestListPage::excelAktar));
        bar->addWidget(addButton(QStringLiteral("Kayıt Ara"), QStringLiteral("ara"), &GuestListPage::kayitAra));
    } else {
        bar->addWidget(
            addButton(QStringLiteral("Konaklayan Giriş"), QStringLiteral("ekle"), &GuestListPage::konaklayanGiris));
        bar->addWidget(addButton(QStringLiteral("Güncelle"), QStringLiteral("degistir"), &GuestListPage::guncelle));
        bar->addWidget(addButton(QStringLiteral("Kayıt Sil"), QStringLiteral("sil"), &GuestListPage::kayitSil));
        bar->addWidget(
            addButton(QStringLiteral("Konaklayan Çıkış"), QStringLiteral("cikis"), &GuestListPage::konaklayanCikis));
        bar->addWidget(sorgulaButton());
        bar->addWidget(addButton(QStringLiteral("Kayıt Ara"), QStringLiteral("ara"), &GuestListPage::kayitAra));
        bar->addWidget(addButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("excel"), &GuestListPage::excelAktar));
        bar->addWidget(printButton());
        // Hidden and disabled at first. setEndOfDay() shows it and setNotificationFile() enables
        // it.
        m_xml = addButton(QStringLiteral("Emniyet Dosyası Oluştur (XML)"), QStringLiteral("emniyet_xml"), nullptr);
        connect(m_xml, &QPushButton::clicked, this, [this] {
            if (m_dialogs.notificationFile) Messages::guard(this, [this] { m_dialogs.notificationFile(this); });
        });
        m_xml->setEnabled(false);
        m_xml->hide();
        bar->addWidget(m_xml);
    }
    bar->addStretch();
    layout->addLayout(bar);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    QList<DataGrid::Column> columns;
    for (const GuestLists::Column &c : GuestLists::columns(listOf(m_mode))) {
        DataGrid::Column g;
        g.name = c.name;
        // State columns get a one-space caption and a narrow width: 64 pixels in Guests mode,
        // where text is drawn too, and 24 otherwise. Other columns are 120 pixels for text and 85
        // for the rest, and ODANO is 60.
        g.caption = c.state ? QStringLiteral(" ") : c.caption;
        // Converts through int, so GuestLists bands and DataGrid bands must share numeric values.
        g.band = static_cast<DataGrid::Band>(static_cast<int>(c.band));
        g.width = c.state ? (m_mode == Mode::Guests ? 64 : 24) : (c.kind == ListQueries::Kind::Text ? 120 : 85);
        if (c.name == kOda) g.width = 60;
        columns << g;
    }
    m_grid->setColumns(columns);
    const bool guests = m_mode == Mode::Guests;
    // In Guests mode the icon depends on DURUMU: 0 shows konaklayanlar and any other value shows
    // ayrilanlar. The other modes always show the bed icon.
    m_grid->setColumnIcon(
        QStringLiteral("DURUMU"),
        [guests](const QVariant &v) {
            if (!guests) return uiIcon(QStringLiteral("yatak_kisi_var"));
            return uiIcon(v.toInt() == 0 ? QStringLiteral("konaklayanlar") : QStringLiteral("ayrilanlar"));
        },
        !guests);
    if (guests)
        m_grid->setColumnText(QStringLiteral("DURUMU"), [](const QVariant &v) {
            // A null state shows no text.
            return v.isNull() ? QString() : GuestLists::stateText(v.toInt());
        });
    m_grid->setFilterRowVisible(true);
    m_grid->setFilterHint(QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın."));
    // Editing the filter row reruns the query with the typed filters.
    m_grid->setFilterHandler([this] { Messages::guard(this, [this] { run(); }); });
    layout->addWidget(m_grid, 1);
    connect(m_model, &DatasetModel::failed, this, [this](const QString &text) { Messages::error(this, text); });

    if (m_mode == Mode::InHouse) {
        // In in-house mode, double-click edits the guest and activation checks the guest out.
        connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] { Messages::guard(this, [this] { guncelle(); }); });
        connect(m_grid, &DataGrid::rowActivated, this,
                [this] { Messages::guard(this, [this] { konaklayanCikis(); }); });
    }
    if (m_mode == Mode::InHouse) {
        m_contextMenu = new QMenu(this);
        m_contextMenu->setObjectName(QStringLiteral("pm_konaklama_liste"));
        auto item = [this](const QString &text, void (GuestListPage::*run)()) {
            QAction *a = m_contextMenu->addAction(text);
            connect(a, &QAction::triggered, this,
                    [this, run] { Messages::guard(this, [this, run] { (this->*run)(); }); });
            return a;
        };
        item(QStringLiteral("Konaklayan Giriş "), &GuestListPage::konaklayanGiris);
        item(QStringLiteral("Güncelle"), &GuestListPage::guncelle);
        item(QStringLiteral("Kayıt Sil"), &GuestListPage::kayitSil);
        item(QStringLiteral("Konaklayan Çıkış"), &GuestListPage::konaklayanCikis);
        m_contextXml = m_contextMenu->addAction(QStringLiteral("Emniyet Dosyası Oluştur (XML)"));
        m_contextXml->setEnabled(false);
        connect(m_contextXml, &QAction::triggered, this, [this] {
            if (m_dialogs.notificationFile) Messages::guard(this, [this] { m_dialogs.notificationFile(this); });
        });
        connect(m_grid, &DataGrid::contextMenuRequested, this, [this](int row, const QPoint &pos) {
            // A right-click first makes the clicked row current so menu commands act on it.
            // Outside any row, the current row is kept.
            if (row >= 0) m_grid->setCurrentRow(row);
            m_contextMenu->popup(pos);
        });
    }
}

QWidget *GuestListPage::control(const QString &caption) const { return m_controls.value(caption); }

void GuestListPage::setKimlikSorgulaMenu(QMenu *menu)
{
    // Departures mode has no Kimlik Sorgula button, so the call is ignored there. A null menu
    // disables the button.
    if (!m_sorgula) return;
    m_sorgula->setMenu(menu);
    m_sorgula->setEnabled(menu != nullptr);
}

void GuestListPage::setNotificationFile(std::function<void(QWidget *parent)> open)
{
    // An empty function disables both XML entries. Either pointer is null in modes that lack it.
    m_dialogs.notificationFile = std::move(open);
    const bool on = static_cast<bool>(m_dialogs.notificationFile);
    if (m_xml) m_xml->setEnabled(on);
    if (m_contextXml) m_contextXml->setEnabled(on);
}

void GuestListPage::setPrint(std::function<void(QWidget *parent, Dataset *rows)> print)
{
    m_dialogs.print = std::move(print);
    // Enabled only when a print hook exists and the user has the Incele right.
    if (QWidget *b = control(QStringLiteral("Listeyi Yazdır")))
        b->setEnabled(static_cast<bool>(m_dialogs.print) && UserRights::currentHas(Right::Incele));
}

ListQueries::Query GuestListPage::query() const
{
    QList<ListQueries::ColumnFilter> filters;
    const QHash<QString, QString> typed = m_grid->filters();
    for (const GuestLists::Column &c : GuestLists::columns(listOf(m_mode))) {
        // State columns are never filtered, and empty filter cells are skipped.
        // ListQueries::filtered() adds the rest to the base query.
        if (c.state) continue;
        const QString text = typed.value(c.name);
        if (!text.isEmpty()) filters.append({c.name, c.kind, text});
    }
    return ListQueries::filtered(m_base, filters);
}

// ---- statements

void GuestListPage::install(const ListQueries::Query &base)
{
    m_base = base;
    run();
}

void GuestListPage::run()
{
    // Nothing runs until install() has set a base query.
    if (m_base.sql.isEmpty()) return;
    const ListQueries::Query q = query();
    // Cancels any pending count and blanks the footer so an old total never sits under new rows.
    // The new count is scheduled only after the dataset has opened.
    m_counter->cancel();
    m_grid->setFooterText(kOda, QString());
    m_ds->setSelectSql(q.text());
    q.bind(*m_ds);
    m_ds->open();
    scheduleCount();
}

void GuestListPage::scheduleCount() { m_countTimer->start(); }

void GuestListPage::updateCount()
{
    m_countTimer->stop();
    if (m_base.sql.isEmpty()) return;
    // The count uses the dataset's connection parameters and the count form of query() as it
    // stands when the timer fires.
    m_counter->request(m_ds->transaction().attachment().params(), ListQueries::count(query()));
}

void GuestListPage::reload()
{
    if (m_base.sql.isEmpty()) return;
    // Remembers the current row's ID and finds it again after the rerun. If that guest is gone,
    // the grid keeps the row run() left.
    const QVariant id = m_ds->isOpen() && m_ds->position() >= 0 ? m_ds->value(kId) : QVariant();
    run();
    if (id.isValid() && m_ds->locate(kId, id)) m_grid->setCurrentRow(m_ds->position());
}

// ---- entering

void GuestListPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Dates are reloaded on every show because another page may have changed sorgu() meanwhile.
    loadDates();
}

void GuestListPage::storeDates()
{
    // Only the date-range modes have m_first and m_last. An incomplete field is stored as a null
    // date.
    if (!m_first) return;
    sorgu().ftarih = typedDate(m_first);
    sorgu().etarih = typedDate(m_last);
}

void GuestListPage::loadDates()
{
    if (!m_first) return;
    m_first->setDate(sorgu().ftarih);
    m_last->setDate(sorgu().etarih);
}

void GuestListPage::setEndOfDay(bool on)
{
    m_endOfDay = on;
    m_notice->setVisible(on);
    m_filterPanel->setVisible(!on);
    // The shown callers run only in Guests mode, the only mode that creates m_xml.
    m_xml->setVisible(on);
    m_caption->setText(on ? QStringLiteral("Gün Sonu İşlemleri (Emniyet Dosyası XML Oluştur)")
                          : QStringLiteral("Konaklayan Listesi"));
}

void GuestListPage::enter()
{
    // Each mode resets its own filters. In-house restores the stored dates but lists every
    // in-house guest. Departures sets the range to the current month and lists it. Guests resets
    // the preset to 0 and the date to today and leaves end-of-day mode.
    switch (m_mode) {
    case Mode::InHouse:
        loadDates();
        m_grid->clearFilter();
        install(ListQueries::inHouseAll());
        break;
    case Mode::Departures: {
        const QDate today = Clock::today();
        // Runs from day 1 to daysInMonth(); a 30-day month gives 1 through 30.
        sorgu().ftarih = QDate(today.year(), today.month(), 1);
        sorgu().etarih = QDate(today.year(), today.month(), today.daysInMonth());
        loadDates();
        m_grid->clearFilter();
        listele();
        break;
    }
    case Mode::Guests:
        sorgu().filtre = 0;
        sorgu().tarih = Clock::today();
        m_preset->setCurrentIndex(0);
        m_date->setDate(sorgu().tarih);
        setEndOfDay(false);
        m_grid->clearFilter();
        install(ListQueries::guestList(0, QDate(), Clock::today()));
        break;
    }
    focusGrid();
}

void GuestListPage::focusGrid()
{
    // Focus is moved only when the page is visible.
    if (isVisible()) m_grid->view()->setFocus(Qt::OtherFocusReason);
}

void GuestListPage::enterEndOfDay()
{
    // Only the all-guests page has an end-of-day view.
    if (m_mode != Mode::Guests) return;
    setEndOfDay(true);
    m_grid->clearFilter();
    install(ListQueries::endOfDay(Clock::today()));
    focusGrid();
}

// ---- commands

void GuestListPage::listele()
{
    if (m_mode == Mode::Guests) {
        sorgu().filtre = m_preset->currentIndex();
        // An incomplete date is stored and passed as a null date.
        sorgu().tarih = typedDate(m_date);
        install(ListQueries::guestList(sorgu().filtre, sorgu().tarih, Clock::today()));
        return;
    }
    storeDates();
    const QDate from = sorgu().ftarih, to = sorgu().etarih;
    // If either date is missing, nothing happens and the current list stays.
    if (!from.isValid() || !to.isValid()) return;
    install(m_mode == Mode::InHouse ? ListQueries::inHouseByArrival(from, to)
                                    : ListQueries::departuresByDate(from, to));
}

void GuestListPage::bugunAyrilanlar() { install(ListQueries::departuresOn(Clock::today())); }

void GuestListPage::tumAyrilanlar() { install(ListQueries::departuresAll()); }

bool GuestListPage::hasRow()
{
    if (m_ds->isOpen() && !m_ds->isEmpty()) {
        // The grid's focused row; the first one while the grid has not placed its focus yet.
        m_ds->setPosition(std::max(0, m_grid->currentRow()));
        return true;
    }
    Messages::information(this, kNotFound);
    return false;
}

void GuestListPage::loadFocusedGuest()
{
    Dataset *k = DataModules::guest()->Tbl_Kimlik;
    // Reopens Tbl_Kimlik on the single guest whose ID is on m_ds's current row. hasRow() must have
    // positioned m_ds before this.
    k->setSelectSql(ListQueries::oneGuest());
    k->setParam(QStringLiteral("p1"), m_ds->value(kId));
    k->open();
}

void GuestListPage::konaklayanGiris()
{
    if (!UserRights::currentHas(Right::Ekle)) return;
    // The window starts the new row itself; the guest dataset holds no other guest meanwhile.
    Dataset *k = DataModules::guest()->Tbl_Kimlik;
    k->setSelectSql(ListQueries::oneGuest());
    k->setParam(QStringLiteral("p1"), -1);
    k->open();
    m_dialogs.registration(this, TFrm_Kimlik::Mode::New);
    // In Guests mode the refresh is left to the afterRegistration hook, which may be unset. The
    // other modes reload in place.
    if (m_mode == Mode::Guests) {
        if (m_dialogs.afterRegistration) m_dialogs.afterRegistration();
    } else {
        reload();
    }
}

void GuestListPage::guncelle()
{
    if (!UserRights::currentHas(Right::Degistir) || !hasRow()) return;
    loadFocusedGuest();
    m_dialogs.registration(this, TFrm_Kimlik::Mode::Edit);
    reload();
}

void GuestListPage::konaklayanCikis()
{
    if (!UserRights::currentHas(Right::Degistir) || !hasRow()) return;
    loadFocusedGuest();
    m_dialogs.checkOut(this);
    reload();
}

void GuestListPage::kayitSil()
{
    if (!UserRights::currentHas(Right::Sil) || !hasRow()) return;
    if (!Messages::question(this, QStringLiteral("Seçili Kişiyi Silmek İstiyor musunuz?"), QStringLiteral("Onay"),
                            Messages::Icon::Warning))
        return;
    // A RowConflict reloads the list so it shows the current state, then rethrows to the guard. A
    // lock conflict warns and deletes nothing. Other errors rethrow.
    try {
        m_ds->remove();
    } catch (const RowConflict &) {
        reload();
        throw;
    } catch (const fb::Error &e) {
        if (!e.isLockConflict()) throw;
        Messages::warning(this, QStringLiteral("Kayıt şu anda başka bir bilgisayarda kullanılıyor; silinmedi. Lütfen "
                                               "biraz sonra yeniden deneyiniz.\n\n%1")
                                    .arg(e.text()));
        return;
    }
    // The deletion is committed only after remove() succeeded. commitRetaining keeps the
    // transaction usable for the open dataset.
    m_ds->transaction().commitRetaining();
    // Departures reload the whole list. The other modes only recount, since remove() already took
    // the row out of the dataset.
    if (m_mode == Mode::Departures)
        reload();
    else
        scheduleCount();
}

void GuestListPage::kayitAra()
{
    // Clears every filter so the search starts on the full list, then puts the cursor in the ODANO
    // filter cell.
    m_grid->clearFilter();
    m_grid->setFocus();
    m_grid->focusFilter(kOda);
}

void GuestListPage::excelAktar()
{
    if (!UserRights::currentHas(Right::Incele)) return;
    if (!m_ds->isOpen() || m_ds->isEmpty()) {
        Messages::information(this, kNotFound);
        return;
    }
    const QString path = m_dialogs.saveFileName(this);
    if (path.isEmpty()) return;
    // A range of 0 to 0 shows a busy indicator. The dialog appears only if the export lasts over
    // 500 ms.
    QProgressDialog progress(QStringLiteral("Liste aktarılıyor..."), QStringLiteral("İptal"), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("Excel'e Aktar"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Exports from query() on the dataset's transaction, so the file follows the current base
    // query and filter row. The callback updates the count and processes events so Cancel can be
    // pressed; returning false stops the export.
    const Spreadsheet::Result result =
        GuestLists::exportList(m_ds->transaction(), query(), listOf(m_mode), path, [&progress](qint64 written) {
            progress.setLabelText(QStringLiteral("Liste aktarılıyor... %1 kayıt").arg(written));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    // A cancelled export is not reported; any other failure shows its error text.
    if (!result.ok && !result.cancelled) Messages::warning(this, result.error);
}
