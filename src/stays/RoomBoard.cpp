/*
 * Builds the hotel's room board in three panels: totals, clock and menus on the left; one card per
 * room in the centre; the focused room's guests, today's arrivals and departures and the stay
 * commands on the right. Every list is a dataset of the guest data module; the board re-reads them
 * after each command, and the cards and the room guests' grid follow the current row of their
 * datasets both ways. Commands are actions looked up by caption, shared between menus and buttons,
 * and each runs through Messages::guard. Windows open through replaceable functions in m_dialogs,
 * and the desk tools only emit signals, their entries enabled while something listens.
 */
#include "stays/RoomBoard.h"

#include <QAction>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "core/Formats.h"
#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/queries/GuestQueries.h"
#include "stays/EarlierStay.h"
#include "stays/TFrm_Ayrilma.h"
#include "ui/CardView.h"
#include "ui/DataGrid.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Notice.h"
#include "ui/RoomIcons.h"
#include "ui/Style.h"
#include "ui_RoomBoard.h"

namespace {

// A column of the totals dataset and the caption shown beside its field.
struct Total {
    const char *column;
    const char *caption;
};
// The order here is the order of the rows in the left form; the column names are also the keys of
// m_totals, by which reopenTotals reads each value from Tbl_Durum.
const Total kTotals[] = {
    {"OP_ODA", "# Oda Sayısı"},      {"OP_YATAK", "# Yatak Sayısı"}, {"OP_DOLU_YATAK", "# Dolu Yatak"},
    {"OP_BOS_YATAK", "# Boş Yatak"}, {"OP_KISI", "# Misafir"},       {"OP_BOS_ODA", "# Boş Oda"},
    {"OP_DOLU_ODA", "# Dolu Oda"},   {"OP_KIRLI", "# Kirli Oda"},    {"OP_ARIZALI", "# Arızalı Oda"},
    {"OP_PERSONEL", "# Personel"},   {"OP_BLOKE", "# Bloke"},
};

// A bold label with the "heading" style role, for the captions above the right panel's grids.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    Style::setRole(l, "heading");
    return l;
}

// The button takes its text, icon and enabled state from the action, so enabling the action in
// updateDeskTools enables its button as well. The object name is the caption, newline included for
// two-line captions.
QToolButton *commandButton(QAction *action, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setDefaultAction(action);
    b->setObjectName(action->text());
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(20, 20));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(30);
    return b;
}
} // namespace

// The order matters: the default windows are set before any command can run, and updateDeskTools
// comes after the last action is made, since it stops the program on a missing entry. No signal
// can be connected yet at that point, so every desk-tool entry starts disabled.
RoomBoard::RoomBoard(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::RoomBoard>()), m_dm(DataModules::guest())
{
    setObjectName(QStringLiteral("RoomBoard"));
    installDefaultDialogs();

    m_dm->Tbl_Bugun_Giris->setSelectSql(Queries::arrivalsOn());
    m_dm->Tbl_Bugun_Cikis->setSelectSql(Queries::departuresOn());

    ui->setupUi(this);
    Style::apply(this);
    buildLeft();
    buildCentre();
    buildRight();
    updateDeskTools();
    updateClock();
}

RoomBoard::~RoomBoard() = default;

void RoomBoard::installDefaultDialogs()
{
    // Each default runs its window modally; a test or caller may put other functions in m_dialogs.
    // stateNote, roomDefinitions and legend get no default, so their commands check them before
    // calling.
    m_dialogs.pickGuest = [](QWidget *parent) {
        TFrm_Kimlik_Sec w(parent);
        w.exec();
        return Pick{w.result(), w.pickedId()};
    };
    m_dialogs.registration = [](QWidget *parent, TFrm_Kimlik::Mode mode, int roomId) {
        TFrm_Kimlik w(mode, roomId, parent);
        w.exec();
    };
    m_dialogs.checkOut = [](QWidget *parent) {
        TFrm_Ayrilma w(parent);
        w.exec();
    };
}

// Every action is kept in m_actions under its caption; buildCentre, buildRight and updateDeskTools
// find actions made earlier by that caption, so a caption changed here must be changed there too.
QAction *RoomBoard::makeAction(const QString &captionText, const QString &icon, std::function<void()> run)
{
    auto *a = new QAction(captionText, this);
    a->setObjectName(captionText);
    if (!icon.isEmpty()) a->setIcon(uiIcon(icon));
    // The command is moved into the slot, and each trigger runs it through Messages::guard with
    // the board as parent.
    connect(a, &QAction::triggered, this, [this, run = std::move(run)] { Messages::guard(this, run); });
    m_actions.insert(captionText, a);
    return a;
}

// ---- layout

void RoomBoard::buildLeft()
{
    // The panel and its layout come from the form; the widgets below are added to it from top to
    // bottom.
    QWidget *panel = ui->pnlSol;
    QVBoxLayout *v = ui->solLayout;

    auto *totals = new QFrame(panel);
    totals->setFrameShape(QFrame::StyledPanel);
    auto *form = new QFormLayout(totals);
    form->setContentsMargins(6, 6, 6, 6);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(2);
    // One read-only, unfocusable field per total, keyed by column in m_totals so that reopenTotals
    // can fill it.
    for (const Total &t : kTotals) {
        auto *value = new QLineEdit(totals);
        value->setObjectName(QString::fromLatin1(t.column));
        value->setReadOnly(true);
        value->setFocusPolicy(Qt::NoFocus);
        value->setAlignment(Qt::AlignRight);
        value->setFixedWidth(56);
        form->addRow(new QLabel(QString::fromUtf8(t.caption), totals), value);
        m_totals.insert(QString::fromLatin1(t.column), value);
    }
    v->addWidget(totals);

    auto *clock = new QFrame(panel);
    clock->setFrameShape(QFrame::StyledPanel);
    auto *cv = new QVBoxLayout(clock);
    cv->setContentsMargins(6, 4, 6, 4);
    cv->setSpacing(0);
    m_time = new QLabel(clock);
    m_time->setObjectName(QStringLiteral("lblSaat"));
    m_date = new QLabel(clock);
    m_date->setObjectName(QStringLiteral("lblTarih"));
    // The time is drawn at 1.8 times and the date at 1.2 times the label's font size.
    for (QLabel *l : {m_time, m_date}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * (l == m_time ? 1.8 : 1.2));
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        Style::setRole(l, "heading");
        cv->addWidget(l);
    }
    v->addWidget(clock);

    // "Notlar"
    auto *notlar = new QMenu(this);
    // Every entry here emits a desk-tool signal, so updateDeskTools keeps it disabled until the
    // signal has a listener.
    notlar->setObjectName(QStringLiteral("pm_notlar"));
    notlar->addAction(makeAction(QStringLiteral("Seçili Odaya Not Ekle"), QStringLiteral("not_ekle"),
                                 [this] { emit notEkleRequested(); }));
    notlar->addAction(makeAction(QStringLiteral("Seçili Odaya Ait Notlar"), QStringLiteral("not"),
                                 [this] { emit odaNotlariRequested(); }));
    notlar->addAction(makeAction(QStringLiteral("Notlar (Tümü)"), QString(), [this] { emit tumNotlarRequested(); }));
    notlar->addAction(
        makeAction(QStringLiteral("Uyandırma"), QStringLiteral("zil"), [this] { emit uyandirmaRequested(); }));

    // "Oda Durum"
    auto *odaDurum = new QMenu(this);
    odaDurum->setObjectName(QStringLiteral("pm_oda_durum"));
    // One entry per room state; the code is copied into a local so that the slot holds its own
    // string.
    for (const RoomIcons::State &s : RoomIcons::states()) {
        const QString code = s.code;
        odaDurum->addAction(makeAction(s.menu, s.iconName, [this, code] { setRoomState(code); }));
    }
    odaDurum->addSeparator();
    odaDurum->addAction(makeAction(QStringLiteral("Simge Açıklama"), QString(), [this] { simgeAciklama(); }));

    // InstantPopup opens the menu on the first click; the drop-down has no command of its own.
    auto dropDown = [panel](const QString &text, const QString &icon, QMenu *menu) {
        auto *b = new QToolButton(panel);
        b->setObjectName(text);
        b->setText(text);
        b->setIcon(uiIcon(icon));
        b->setIconSize(QSize(20, 20));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(menu);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(30);
        return b;
    };
    auto *menus = new QHBoxLayout;
    menus->setSpacing(4);
    menus->addWidget(dropDown(QStringLiteral("Notlar"), QStringLiteral("not"), notlar));
    menus->addWidget(dropDown(QStringLiteral("Oda Durum"), QStringLiteral("oda_durum"), odaDurum));
    v->addLayout(menus);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(4);
    tools->addWidget(commandButton(
        makeAction(QStringLiteral("Takvim"), QStringLiteral("takvim"), [this] { emit takvimRequested(); }), panel));
    tools->addWidget(commandButton(
        makeAction(QStringLiteral("Önemli\nTelefonlar"), QStringLiteral("ara"), [this] { emit telefonlarRequested(); }),
        panel));
    v->addLayout(tools);
    // The camera button takes a row of its own below the calendar and telephone buttons.
    QToolButton *camera = commandButton(
        makeAction(QStringLiteral("Kamera\nResim"), QStringLiteral("klasor"), [this] { emit kameraRequested(); }),
        panel);
    v->addWidget(camera);
    // Buttons whose caption holds a newline ("Önemli\nTelefonlar", "Kamera\nResim") get 40 pixels
    // so that both lines show; one-line buttons keep 30.
    for (QToolButton *b : panel->findChildren<QToolButton *>())
        if (b->text().contains(QLatin1Char('\n'))) b->setMinimumHeight(40);

    auto *notice = new QLabel(QStringLiteral("<a href=\"#\">Lütfen Okuyunuz !</a>"), panel);
    notice->setObjectName(QStringLiteral("lblOkuyunuz"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QFont nf = notice->font();
    nf.setBold(true);
    notice->setFont(nf);
    // The link's target is not used: activating it by mouse or keyboard opens the notice window.
    connect(notice, &QLabel::linkActivated, this, [this] { showNotice(this); });
    v->addWidget(notice);
    // The stretch keeps the left panel's widgets together at its top.
    v->addStretch(1);
}

void RoomBoard::buildCentre()
{
    QWidget *panel = ui->pnlOrta;
    QVBoxLayout *v = ui->ortaLayout;
    m_cards = new CardView(panel);
    m_cards->setObjectName(QStringLiteral("cxOdalar"));
    m_cards->setMinimumCardWidth(150);
    // A little smaller than the window's text, so that five cards fit one above the other on a
    // 768-pixel screen.
    QFont cardFont = m_cards->font();
    cardFont.setPointSizeF(cardFont.pointSizeF() * 0.95);
    m_cards->setFont(cardFont);
    // A card chosen by the clerk moves the rooms dataset; the reverse direction is done by
    // rebuildCards.
    connect(m_cards, &CardView::currentChanged, this, [this](int index) { cardChanged(index); });

    auto *islemler = new QMenu(this);
    islemler->setObjectName(QStringLiteral("pm_islemler"));
    islemler->addAction(
        makeAction(QStringLiteral("Konaklayan Giriş"), QStringLiteral("ekle"), [this] { konaklayanGiris(); }));
    islemler->addAction(
        makeAction(QStringLiteral("Konaklayan Çıkış"), QStringLiteral("cikis"), [this] { konaklayanCikis(); }));
    islemler->addAction(
        makeAction(QStringLiteral("Oda Tanımla"), QStringLiteral("tanimlar"), [this] { odaTanimla(); }));
    islemler->addSeparator();
    islemler->addAction(
        makeAction(QStringLiteral("Odaya Not Ekle"), QStringLiteral("not_ekle"), [this] { emit notEkleRequested(); }));
    islemler->addAction(
        makeAction(QStringLiteral("Odaya Ait Notlar"), QStringLiteral("not"), [this] { emit odaNotlariRequested(); }));
    // The wake-up and legend entries are the same actions as in the left menus, so one enabled
    // state covers both places.
    islemler->addAction(m_actions.value(QStringLiteral("Uyandırma")));
    islemler->addSeparator();
    for (const RoomIcons::State &s : RoomIcons::states()) {
        const QString code = s.code;
        islemler->addAction(
            makeAction(QStringLiteral("Oda Durum (%1)").arg(s.menu), s.iconName, [this, code] { setRoomState(code); }));
    }
    islemler->addSeparator();
    islemler->addAction(m_actions.value(QStringLiteral("Simge Açıklama")));
    // The context menu opens only over a card; a click between cards gives a negative index.
    connect(m_cards, &CardView::contextMenuRequested, this, [islemler](int index, const QPoint &pos) {
        if (index >= 0) islemler->popup(pos);
    });

    m_description = new QLabel(panel);
    m_description->setObjectName(QStringLiteral("lblDurumAciklama"));
    Style::setRole(m_description, "descriptionBar");
    m_description->setText(QStringLiteral("Oda Durum Açıklama: "));
    // Polishing applies the style role's font and margins now, so that the size hint used for the
    // fixed height below is the one the bar will really have.
    m_description->ensurePolished();
    // The bar's place is kept while it is hidden, so the cards do not flow into other columns
    // each time the focus moves between rooms with and without a description.
    auto *barPlace = new QWidget(panel);
    auto *bar = new QVBoxLayout(barPlace);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_description);
    barPlace->setFixedHeight(m_description->sizeHint().height());
    m_description->hide();
    v->addWidget(m_cards, 1);
    v->addWidget(barPlace);
}

// The three right grids share one layout: first name, surname, a gender icon from the trimmed
// CINSIYET text, and nationality, the last two without captions.
DataGrid *RoomBoard::makeGuestGrid(DatasetModel *model, const QString &name)
{
    auto *g = new DataGrid(this);
    g->setObjectName(name);
    g->setColumns({{QStringLiteral("ADI"), QStringLiteral("Adı"), 118},
                   {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 118},
                   {QStringLiteral("CINSIYET"), QString(), 28},
                   {QStringLiteral("UYRUK"), QString(), 44}});
    g->setColumnCaption(QStringLiteral("CINSIYET"), QString());
    g->setColumnCaption(QStringLiteral("UYRUK"), QString());
    g->setColumnIcon(QStringLiteral("CINSIYET"),
                     [](const QVariant &v) { return RoomIcons::genderIcon(v.toString().trimmed()); });
    g->setModel(model);
    return g;
}

void RoomBoard::buildRight()
{
    QWidget *panel = ui->pnlSag;
    QVBoxLayout *v = ui->sagLayout;

    auto *selected = new QHBoxLayout;
    selected->addWidget(caption(QStringLiteral("SEÇİLİ ODA :"), panel));
    m_roomNo = new QLabel(panel);
    m_roomNo->setObjectName(QStringLiteral("lblSeciliOda"));
    QFont rf = m_roomNo->font();
    rf.setBold(true);
    rf.setPointSizeF(rf.pointSizeF() * 1.3);
    m_roomNo->setFont(rf);
    Style::setRole(m_roomNo, "roomNo");
    selected->addWidget(m_roomNo);
    selected->addStretch(1);
    v->addLayout(selected);

    // The models are children of the board; all three grids read datasets of the guest data
    // module.
    m_roomGuests = makeGuestGrid(new DatasetModel(m_dm->Tbl_Oda_Kisiler, this), QStringLiteral("grdOdaKisiler"));
    m_arrivals = makeGuestGrid(new DatasetModel(m_dm->Tbl_Bugun_Giris, this), QStringLiteral("grdBugunGiris"));
    m_departures = makeGuestGrid(new DatasetModel(m_dm->Tbl_Bugun_Cikis, this), QStringLiteral("grdBugunCikis"));
    v->addWidget(caption(QStringLiteral("SEÇİLİ ODAYA AİT KONAKLAYAN KİŞİLER"), panel));
    v->addWidget(m_roomGuests, 1);
    v->addWidget(caption(QStringLiteral("BUGÜN GİRİŞ YAPAN KİŞİLER"), panel));
    v->addWidget(m_arrivals, 1);
    v->addWidget(caption(QStringLiteral("BUGÜN ÇIKIŞ YAPAN KİŞİLER"), panel));
    v->addWidget(m_departures, 1);
    // A row chosen in the grid moves the room guests' dataset; the check against its position
    // stops the echo from the connection below from setting the same row again.
    connect(m_roomGuests, &DataGrid::currentRowChanged, this, [this](int row) {
        Dataset *d = m_dm->Tbl_Oda_Kisiler;
        if (row >= 0 && d->isOpen() && row != d->position()) Messages::guard(this, [d, row] { d->setPosition(row); });
    });
    // The reverse direction: the grid follows the dataset, and the grid is the context, so the
    // connection ends with it.
    connect(m_dm->Tbl_Oda_Kisiler, &Dataset::currentChanged, m_roomGuests, [this](int row) {
        if (row >= 0 && m_roomGuests->currentRow() != row) m_roomGuests->setCurrentRow(row);
    });

    auto *konaklayan = new QMenu(this);
    konaklayan->setObjectName(QStringLiteral("pm_konaklayan"));
    // The buttons and the menus share one action per command.
    QAction *giris = m_actions.value(QStringLiteral("Konaklayan Giriş"));
    QAction *cikis = m_actions.value(QStringLiteral("Konaklayan Çıkış"));
    QAction *guncelle =
        makeAction(QStringLiteral("Kayıt Güncelle"), QStringLiteral("degistir"), [this] { kayitGuncelle(); });
    QAction *sil = makeAction(QStringLiteral("Kayıt Sil"), QStringLiteral("sil"), [this] { kayitSil(); });
    konaklayan->addAction(cikis);
    konaklayan->addAction(guncelle);
    konaklayan->addAction(sil);
    konaklayan->addSeparator();
    konaklayan->addAction(
        makeAction(QStringLiteral("Kara Listeye Ekle"), QString(), [this] { emit karaListeyeEkleRequested(); }));
    konaklayan->addAction(
        makeAction(QStringLiteral("Vip Listeye Ekle"), QString(), [this] { emit vipListeyeEkleRequested(); }));
    connect(m_roomGuests, &DataGrid::contextMenuRequested, this,
            [konaklayan](int, const QPoint &pos) { konaklayan->popup(pos); });

    // Three rows of two: entry and exit, update and delete, identity query and room definition.
    auto *buttons = new QGridLayout;
    buttons->setSpacing(4);
    buttons->addWidget(commandButton(giris, panel), 0, 0);
    buttons->addWidget(commandButton(cikis, panel), 0, 1);
    buttons->addWidget(commandButton(guncelle, panel), 1, 0);
    buttons->addWidget(commandButton(sil, panel), 1, 1);
    // The identity query button has no action; it is enabled only once setKimlikSorgulaMenu gives
    // it a menu.
    auto *sorgula = m_sorgula = new QToolButton(panel);
    sorgula->setObjectName(QStringLiteral("Kimlik Sorgula"));
    sorgula->setText(QStringLiteral("Kimlik Sorgula"));
    sorgula->setIcon(uiIcon(QStringLiteral("kimlik_sorgula")));
    sorgula->setIconSize(QSize(20, 20));
    sorgula->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sorgula->setPopupMode(QToolButton::InstantPopup);
    sorgula->setEnabled(false); // until the program gives it its menu
    sorgula->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sorgula->setMinimumHeight(30);
    buttons->addWidget(sorgula, 2, 0);
    buttons->addWidget(commandButton(m_actions.value(QStringLiteral("Oda Tanımla")), panel), 2, 1);
    v->addLayout(buttons);
}

// ---- reading the lists

void RoomBoard::updateClock()
{
    // The time comes from Clock, not the system clock directly.
    const QDateTime now = Clock::now();
    m_time->setText(Formats::time(now.time()));
    m_date->setText(Formats::date(now.date()));
}

QString RoomBoard::timeText() const { return m_time->text(); }
QString RoomBoard::dateText() const { return m_date->text(); }

// An empty string for a column that is not among kTotals.
QString RoomBoard::totalText(const QString &column) const
{
    const QLineEdit *e = m_totals.value(column);
    return e ? e->text() : QString();
}

// -1 when the rooms are not open or have no current row; the commands take any negative value as
// no room.
int RoomBoard::currentRoomId() const
{
    const Dataset *rooms = m_dm->Tbl_Odalar;
    if (!rooms->isOpen() || rooms->position() < 0) return -1;
    return rooms->value(QStringLiteral("OP_ID")).toInt();
}

// False when no card carries the key, for example a room added since the last read.
bool RoomBoard::focusRoom(int roomId)
{
    const int index = m_cards->indexOfKey(roomId);
    if (index < 0) return false;
    m_cards->setCurrentIndex(index);
    return true;
}

// Only the rows fetched so far are searched, and the room number must match the text exactly; a
// miss returns false.
bool RoomBoard::focusRoomNo(const QString &roomNo)
{
    Dataset *rooms = m_dm->Tbl_Odalar;
    if (!rooms->isOpen()) return false;
    for (int r = 0; r < rooms->fetchedCount(); ++r)
        if (rooms->valueAt(r, rooms->columnIndex(QStringLiteral("OP_ODANO"))).toString() == roomNo)
            return focusRoom(rooms->valueAt(r, rooms->columnIndex(QStringLiteral("OP_ID"))).toInt());
    return false;
}

void RoomBoard::open()
{
    // The countries are read again before the rest, each time the board opens.
    Dataset *ulkeler = m_dm->Tbl_Ulkeler;
    ulkeler->close();
    ulkeler->open();
    refresh();
    m_cards->setFocus();
}

void RoomBoard::refresh()
{
    // The room guests are closed first so that reopenRooms does not read them for a room that is
    // about to change; reopenGuestLists opens them at the end.
    m_dm->Tbl_Oda_Kisiler->close();
    reopenRooms();
    reopenTotals();
    reopenGuestLists();
}

void RoomBoard::reloadRooms()
{
    // Unlike refresh, today's arrivals and departures are not re-read, and the room guests are
    // opened again only if they were open.
    const bool guestsOpen = m_dm->Tbl_Oda_Kisiler->isOpen();
    m_dm->Tbl_Oda_Kisiler->close();
    reopenRooms();
    reopenTotals();
    if (guestsOpen) m_dm->Tbl_Oda_Kisiler->open();
}

// Reads every room again and puts the focus back on the room focused before, by its key.
// The guests of the room are a detail of the rooms: the callers close them first so that
// they are read once, for the room focused at the end.
void RoomBoard::reopenRooms()
{
    Dataset *rooms = m_dm->Tbl_Odalar;
    // The key is taken before closing, as currentRoomId returns -1 once the rooms are closed.
    const int keep = currentRoomId();
    if (rooms->selectSql() != Queries::roomStates()) rooms->setSelectSql(Queries::roomStates());
    rooms->close();
    rooms->open();
    // The count's value is not used; the call is made for its effect on the dataset before the
    // cards are built from its fetched rows.
    rooms->recordCount();
    // A room deleted meanwhile is not found, so the focus falls back to the first room.
    if (keep < 0 || !rooms->locate(QStringLiteral("OP_ID"), keep)) rooms->first();
    rebuildCards();
}

void RoomBoard::rebuildCards()
{
    const Dataset *rooms = m_dm->Tbl_Odalar;
    auto col = [rooms](const char *name) { return rooms->columnIndex(QString::fromLatin1(name)); };
    // The column indexes are looked up once rather than for every room.
    const int cId = col("OP_ID"), cNo = col("OP_ODANO"), cOzellik = col("OP_OZELLIK"), cYatak = col("OP_YATAK"),
              cDolu = col("OP_DOLU_YATAK"), cBos = col("OP_BOS_YATAK"), cYatakDurum = col("OP_YATAK_DURUM"),
              cNot = col("OP_NOT"), cUyandirma = col("OP_UYANDIRMA"), cDoluBos = col("OP_DOLU_BOS"),
              cDurum = col("OP_ODA_DURUM");
    using Line = CardView::Line;
    QList<CardView::Card> cards;
    cards.reserve(rooms->fetchedCount());
    for (int r = 0; r < rooms->fetchedCount(); ++r) {
        auto at = [rooms, r](int c) { return rooms->valueAt(r, c); };
        CardView::Card card;
        card.key = at(cId).toInt();
        card.title = QStringLiteral("Oda No : ") + at(cNo).toString();
        // A card reads: features in small type, the bed count, full and free beds, a line of marks
        // and a line of state icons.
        card.lines << Line{{}, at(cOzellik).toString(), Line::Style::Small};
        card.lines << Line{{}, QStringLiteral("Yatak Sayısı : ") + Formats::text(at(cYatak))};
        card.lines << Line{{}, QStringLiteral("Dolu Yatak : ") + Formats::text(at(cDolu))};
        card.lines << Line{{}, QStringLiteral("Boş Yatak : ") + Formats::text(at(cBos))};
        Line marks;
        marks.icons << RoomIcons::bedIcon(at(cYatakDurum).toString().trimmed());
        // The note and wake-up flags are on only when the column's text is exactly "1".
        if (at(cNot).toString() == QLatin1String("1")) marks.icons << RoomIcons::noteIcon();
        if (at(cUyandirma).toString() == QLatin1String("1")) marks.icons << RoomIcons::wakeUpIcon();
        card.lines << marks;
        Line state;
        state.icons << RoomIcons::occupancyIcon(at(cDoluBos).toString().trimmed());
        const QIcon stateIcon = RoomIcons::stateIcon(at(cDurum).toString().trimmed());
        // A state without an icon adds nothing to the line.
        if (!stateIcon.isNull()) state.icons << stateIcon;
        card.lines << state;
        cards << card;
    }
    // While the cards are replaced, cardChanged ignores the view's signals, so the rebuild never
    // moves the dataset; the dataset's position decides the focused card.
    m_building = true;
    m_cards->setCards(cards);
    m_cards->setCurrentIndex(rooms->position());
    m_building = false;
    // Called after the flag is cleared, so the labels show the room the dataset points at.
    showFocusedRoom();
}

void RoomBoard::cardChanged(int index)
{
    if (m_building) return;
    Dataset *rooms = m_dm->Tbl_Odalar;
    // Nothing to do during a rebuild, without rooms, for no card, or when the dataset is already
    // there.
    if (!rooms->isOpen() || index < 0 || index == rooms->position()) return;
    Messages::guard(this, [rooms, index] { rooms->setPosition(index); });
    showFocusedRoom();
}

void RoomBoard::showFocusedRoom()
{
    const Dataset *rooms = m_dm->Tbl_Odalar;
    const bool has = rooms->isOpen() && rooms->position() >= 0;
    m_roomNo->setText(has ? rooms->text(QStringLiteral("OP_ODANO")) : QString());
    const QString note = has ? rooms->text(QStringLiteral("OP_DURUM_ACIKLAMA")) : QString();
    const QString text = QStringLiteral("Oda Durum Açıklama: ") + note;
    m_description->setToolTip(text);
    // The description is elided to the cards' width less 24 pixels, and only when more than 200
    // pixels remain: at 500 pixels wide it is cut to 476; at 200 or less the full text is set. The
    // tooltip always holds the full text.
    const int room = m_cards->width() - 24;
    m_description->setText(room > 200 ? m_description->fontMetrics().elidedText(text, Qt::ElideRight, room) : text);
    // The bar shows only for a focused room with a description; its place stays reserved either
    // way.
    m_description->setVisible(has && !note.isEmpty());
}

void RoomBoard::reopenTotals()
{
    Dataset *d = m_dm->Tbl_Durum;
    d->close();
    d->open();
    // Each total is the column of the current row; without a row every field is emptied.
    for (auto it = m_totals.cbegin(); it != m_totals.cend(); ++it)
        it.value()->setText(d->position() >= 0 ? d->text(it.key()) : QString());
}

void RoomBoard::reopenGuestLists()
{
    // The room guests are reopened for the focused room.
    m_dm->Tbl_Oda_Kisiler->close();
    m_dm->Tbl_Oda_Kisiler->open();
    for (Dataset *d : {m_dm->Tbl_Bugun_Giris, m_dm->Tbl_Bugun_Cikis}) {
        d->close();
        // Today's date is set anew on each read, so after midnight the lists show the new day.
        d->setParam(QStringLiteral("bugun"), Clock::today());
        d->open();
    }
}

// ---- commands

bool RoomBoard::roomGuestFocused()
{
    // False, after telling the clerk that no record was found, when the focused room has no guest
    // row.
    const Dataset *guests = m_dm->Tbl_Oda_Kisiler;
    if (guests->isOpen() && guests->position() >= 0) return true;
    Messages::information(this, QStringLiteral("Kayıt bulunamadı !"));
    return false;
}

void RoomBoard::loadFocusedGuest()
{
    // Reads into Tbl_Kimlik the guest row whose ID is that of the focused room guest.
    Dataset *k = m_dm->Tbl_Kimlik;
    k->setSelectSql(Queries::guestById());
    k->setParam(QStringLiteral("p1"), m_dm->Tbl_Oda_Kisiler->value(QStringLiteral("ID")));
    k->open();
}

void RoomBoard::konaklayanGiris()
{
    // Refused without a focused room, or when the board's last read of the room shows no free bed.
    const int roomId = currentRoomId();
    if (roomId < 0) return;
    if (m_dm->Tbl_Odalar->integer(QStringLiteral("OP_BOS_YATAK")) < 1) {
        Messages::information(this, QStringLiteral("Boş Yatak Yok !"));
        return;
    }
    const Pick pick = m_dialogs.pickGuest(this);
    Dataset *k = m_dm->Tbl_Kimlik;
    // For a new guest, ID -1 opens the guest dataset empty before the window starts.
    if (pick.result == TFrm_Kimlik_Sec::Result::NewGuest) {
        // The window starts the new row itself; the guest dataset is opened without rows so
        // that it holds no other guest.
        k->setSelectSql(Queries::guestById());
        k->setParam(QStringLiteral("p1"), -1);
        k->open();
        m_dialogs.registration(this, TFrm_Kimlik::Mode::New, roomId);
    } else if (pick.result == TFrm_Kimlik_Sec::Result::Existing && pick.id > 0) {
        k->setSelectSql(Queries::guestById());
        k->setParam(QStringLiteral("p1"), pick.id);
        k->open();
        // A guest no longer found is not registered; the board is re-read and nothing more is
        // done.
        if (k->isEmpty()) {
            refresh();
            return;
        }
        copyEarlierStay(*k, roomId);
        m_dialogs.registration(this, TFrm_Kimlik::Mode::Edit, roomId);
    } else {
        return;
    }
    // Both paths re-read every list, so that the new stay shows on the cards and grids.
    refresh();
}

void RoomBoard::kayitGuncelle()
{
    if (!roomGuestFocused()) return;
    loadFocusedGuest();
    // The registration window opens in edit mode for the room focused on the board.
    m_dialogs.registration(this, TFrm_Kimlik::Mode::Edit, currentRoomId());
    refresh();
}

void RoomBoard::konaklayanCikis()
{
    if (!roomGuestFocused()) return;
    loadFocusedGuest();
    // The check-out window opens for the guest loaded just above.
    m_dialogs.checkOut(this);
    refresh();
}

void RoomBoard::kayitSil()
{
    if (!roomGuestFocused()) return;
    if (!Messages::question(this, QStringLiteral("Seçili Kişiyi Silmek İstiyor musunuz?"), QStringLiteral("Onay"),
                            Messages::Icon::Warning))
        return;
    // The focused row is removed from the room guests' dataset and committed at once, before the
    // board is re-read.
    m_dm->Tbl_Oda_Kisiler->remove();
    m_dm->Transaction.commitRetaining();
    refresh();
}

void RoomBoard::setRoomState(const QString &code)
{
    // An unknown state code or no focused room does nothing, without asking.
    const RoomIcons::State *state = RoomIcons::state(code);
    const int roomId = currentRoomId();
    if (!state || roomId < 0) return;
    if (!Messages::question(this,
                            QStringLiteral("Oda durumunu %1 olarak değiştirmek istiyor musunuz?").arg(state->shown),
                            QStringLiteral("Uyarı"), Messages::Icon::Information))
        return;
    Dataset *oda = m_dm->Tbl_Oda_Tanim;
    oda->open();
    // The room is located by ID in the room definitions; if it is not there, only the board is
    // re-read.
    if (oda->locate(QStringLiteral("ID"), roomId)) {
        oda->edit();
        oda->setValue(QStringLiteral("ODA_DURUM"), code);
        // Every state change clears the room's state description.
        oda->setValue(QStringLiteral("DURUM_ACIKLAMA"), QVariant());
        oda->post();
        // "TEMIZ" is committed at once and the definitions re-read; every other state stays
        // pending for the note window.
        if (code == QLatin1String("TEMIZ")) {
            m_dm->Transaction.commitRetaining();
            oda->fullRefresh();
        } else {
            // The note window commits the state with its note, or rolls both back.
            if (m_dialogs.stateNote) m_dialogs.stateNote(this);
        }
    }
    refresh();
}

void RoomBoard::odaTanimla()
{
    // The room definitions may have added, removed or changed rooms, so the rooms and totals are
    // read again either way.
    if (m_dialogs.roomDefinitions) m_dialogs.roomDefinitions(this);
    reloadRooms();
}

void RoomBoard::simgeAciklama()
{
    if (m_dialogs.legend) m_dialogs.legend(this);
}

// The desk tools live in windows of their own: an entry is enabled only while the program
// listens to its request, so that an entry whose window is not there yet is never silent.
void RoomBoard::updateDeskTools()
{
    // Each desk-tool signal with the captions of its entries; the two note commands have one entry
    // in the left menu and one in the card menu.
    const QList<QPair<QMetaMethod, QStringList>> tools = {
        {QMetaMethod::fromSignal(&RoomBoard::notEkleRequested),
         {QStringLiteral("Seçili Odaya Not Ekle"), QStringLiteral("Odaya Not Ekle")}},
        {QMetaMethod::fromSignal(&RoomBoard::odaNotlariRequested),
         {QStringLiteral("Seçili Odaya Ait Notlar"), QStringLiteral("Odaya Ait Notlar")}},
        {QMetaMethod::fromSignal(&RoomBoard::tumNotlarRequested), {QStringLiteral("Notlar (Tümü)")}},
        {QMetaMethod::fromSignal(&RoomBoard::uyandirmaRequested), {QStringLiteral("Uyandırma")}},
        {QMetaMethod::fromSignal(&RoomBoard::takvimRequested), {QStringLiteral("Takvim")}},
        {QMetaMethod::fromSignal(&RoomBoard::telefonlarRequested), {QStringLiteral("Önemli\nTelefonlar")}},
        {QMetaMethod::fromSignal(&RoomBoard::kameraRequested), {QStringLiteral("Kamera\nResim")}},
        {QMetaMethod::fromSignal(&RoomBoard::karaListeyeEkleRequested), {QStringLiteral("Kara Listeye Ekle")}},
        {QMetaMethod::fromSignal(&RoomBoard::vipListeyeEkleRequested), {QStringLiteral("Vip Listeye Ekle")}},
    };
    for (const auto &[signal, captions] : tools)
        for (const QString &caption : captions) {
            QAction *a = m_actions.value(caption);
            // Stops the program when a caption here matches no action, so that this list and the
            // build methods stay in step.
            if (!a) qFatal("RoomBoard: no entry \"%s\"", qPrintable(caption));
            // An entry is enabled exactly while its signal has at least one connection.
            a->setEnabled(isSignalConnected(signal));
        }
}

// Called with a mutex of Qt's held: the entries are brought up to date from the event loop.
void RoomBoard::connectNotify(const QMetaMethod &signal)
{
    QWidget::connectNotify(signal);
    // Queued, so updateDeskTools runs from the event loop after the mutex is released and sees the
    // connection already in place.
    QMetaObject::invokeMethod(this, &RoomBoard::updateDeskTools, Qt::QueuedConnection);
}

void RoomBoard::disconnectNotify(const QMetaMethod &signal)
{
    QWidget::disconnectNotify(signal);
    // Queued for the same reason as in connectNotify; the entry is disabled once the last listener
    // is gone.
    QMetaObject::invokeMethod(this, &RoomBoard::updateDeskTools, Qt::QueuedConnection);
}

void RoomBoard::setKimlikSorgulaMenu(QMenu *menu)
{
    // A null menu disables the button again.
    m_sorgula->setMenu(menu);
    m_sorgula->setEnabled(menu != nullptr);
}
