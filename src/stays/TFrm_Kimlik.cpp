/*
 * The guest identity window. Two property grids, general and detail, edit the current row of the
 * guest dataset that the guest data module shares, inside the module's transaction. A change to a
 * general field is written, posted and read back at once. A change to a detail field only goes
 * into the row buffer until the next save. "Yeni Kayıt" posts the row shown, inserts another and
 * adds every stay id it creates to m_stays. "Tamam" validates, checks that those stays' rooms
 * still have beds and commits retaining; "İptal" and closing roll back whatever is pending.
 * guardSave handles conflicts with other desks by blanking the window or showing the row read
 * again.
 */
#include "stays/TFrm_Kimlik.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/Formats.h"
#include "core/GuestCheck.h"
#include "core/IdentityNumber.h"
#include "data/DataModules.h"
#include "data/Dataset.h"
#include "data/fb/Error.h"
#include "data/fb/Transaction.h"
#include "data/queries/GuestQueries.h"
#include "stays/GuestSearch.h"
#include "stays/RoomBeds.h"
#include "stays/TFrm_Belge_Oku.h"
#include "stays/WatchList.h"
#include "ui/Capitals.h"
#include "ui/DateField.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/PropertyGrid.h"
#include "ui/Style.h"

namespace {

using Kind = PropertyGrid::EditorKind;
using Color = PropertyGrid::CaptionColor;

// The column holding the stay id, by which the row is located and read again.
const QString kId = QStringLiteral("ID");
const QString kDeletedElsewhere =
    QStringLiteral("Bu konaklayan kaydı başka bir bilgisayarda silinmiş. Değişiklikleriniz kaydedilmedi.");
const QString kChangedElsewhere =
    QStringLiteral("Bu konaklayan kaydı siz düzenlerken başka bir bilgisayarda değiştirilmiş. Kayıt yeniden okundu "
                   "ve sizin değişiklikleriniz yeniden uygulandı; kontrol edip Tamam ile kaydediniz.");

// Options for a plain editor row: caption colour and length limit, with every other option left at
// its default.
PropertyGrid::Options opts(Color color, int maxLength = 0)
{
    PropertyGrid::Options o;
    o.color = color;
    o.maxLength = maxLength;
    return o;
}

// Options for a list row: caption colour, fixed items (caption, stored value, third column) and
// whether the editor can be cleared.
PropertyGrid::Options listOpts(Color color, QList<PropertyGrid::Item> items = {}, bool clearable = false)
{
    PropertyGrid::Options o;
    o.color = color;
    o.items = std::move(items);
    o.clearable = clearable;
    return o;
}

// The value an editor holds, as the row stores it: an empty editor is no value.
QVariant storedValue(const QVariant &v)
{
    // Invalid and null variants both become no value, so the two cases never compare as different.
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        // A cleared date or time editor can hold an invalid value; that counts as empty, not as a
        // date.
        return v.toDate().isValid() ? v : QVariant();
    case QMetaType::QTime:
        return v.toTime().isValid() ? v : QVariant();
    case QMetaType::QString:
        // An empty string becomes null, so clearing a text editor stores null rather than "".
        return v.toString().isEmpty() ? QVariant() : v;
    default:
        return v;
    }
}

// Two empties match and an empty never matches a filled value. Otherwise the formatted texts are
// compared, so values of different types with the same text, such as an integer and the string of
// its digits, count as equal.
bool sameStored(const QVariant &a, const QVariant &b)
{
    const QVariant x = storedValue(a), y = storedValue(b);
    if (x.isNull() || y.isNull()) return x.isNull() == y.isNull();
    return Formats::text(x) == Formats::text(y);
}

// Collects the non-empty texts of a column as both item text and value; duplicates are kept. A
// closed dataset gives an empty list.
QList<PropertyGrid::Item> textItems(Dataset *d, const QString &column)
{
    QList<PropertyGrid::Item> items;
    if (!d->isOpen()) return items;
    for (int r = 0; d->setPosition(r); ++r) {
        const QString t = d->text(column);
        if (!t.isEmpty()) items.append({t, t, {}});
    }
    // Turkish collation, so letters such as Ç, İ and Ş sort in Turkish alphabet order rather than
    // by code point.
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::sort(items.begin(), items.end(), [&](const PropertyGrid::Item &a, const PropertyGrid::Item &b) {
        return collator.compare(a.text, b.text) < 0;
    });
    return items;
}

} // namespace

// The room id is kept only for a new registration. If loading the lists or the stay fails, the
// guard reports it and the window shows blank, read-only grids.
TFrm_Kimlik::TFrm_Kimlik(Mode mode, int roomId, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_mode(mode),
      m_roomId(mode == Mode::New ? roomId : 0), m_dm(DataModules::guest())
{
    setObjectName(QStringLiteral("TFrm_Kimlik"));
    setWindowTitle(QStringLiteral("Konaklayan Kimlik Bilgi Girişi"));
    // The room list is read through Tr2, not through the module's Transaction that holds the guest
    // row.
    m_rooms = new Dataset(QStringLiteral("Tbl_Oda"), m_dm->Tr2, this);
    buildUi();
    Style::apply(this);
    if (!Messages::guard(this, [this] {
            openLists();
            start();
        }))
        showNoGuest();
}

TFrm_Kimlik::~TFrm_Kimlik() = default;

// ---- layout

void TFrm_Kimlik::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildLegend());

    m_tabs = new QTabWidget(this);
    m_genel = new PropertyGrid(m_tabs);
    m_genel->setObjectName(QStringLiteral("genelGrid"));
    m_detay = new PropertyGrid(m_tabs);
    m_detay->setObjectName(QStringLiteral("detayGrid"));
    buildGenel();
    buildDetay();
    m_tabs->addTab(m_genel, QStringLiteral("Genel Bilgiler"));
    m_tabs->addTab(m_detay, QStringLiteral("Detay Bilgileri"));
    layout->addWidget(m_tabs, 1);
    // Switching tabs puts focus on the first row of the grid now shown.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { (index == 0 ? m_genel : m_detay)->focusFirstRow(); });
    connect(m_genel, &PropertyGrid::valueChanged, this, &TFrm_Kimlik::genelChanged);
    connect(m_detay, &PropertyGrid::valueChanged, this, &TFrm_Kimlik::detayChanged);

    m_bilgiKontrol = new QCheckBox(QStringLiteral("Diğer Bilgileri Daha Sonra Tamamla"), this);
    m_bilgiKontrol->setObjectName(QStringLiteral("BILGI_KONTROL"));
    Style::setRole(m_bilgiKontrol, "completeLater");
    // QCheckBox::clicked fires only on a user click, not on setChecked, so showRow ticking the box
    // never writes back. Without a row the click changes nothing stored.
    connect(m_bilgiKontrol, &QCheckBox::clicked, this, [this](bool on) {
        if (!hasRow()) return;
        Messages::guard(this, [&] {
            ensureOnRow();
            row().setValue(QStringLiteral("BILGI_KONTROL"), on ? QStringLiteral("True") : QStringLiteral("False"));
        });
    });
    auto *explain = new QLabel(QStringLiteral("Diğer bilgileri daha sonra tamamla seçeneği işaretli ise zorunlu "
                                              "alanların kontrolu yapılmaz.\nEksik bilgileri daha sonra tamamlaya "
                                              "bilirsiniz. Bilgi girişileri yapılınca tekrar işareti kaldırınız."),
                               this);
    explain->setWordWrap(true);
    layout->addWidget(m_bilgiKontrol);
    layout->addWidget(explain);

    auto *buttons = new QHBoxLayout;
    // Auto-default is turned off so that Enter in an editor does not press whichever button last
    // had focus.
    auto button = [this](const QString &caption, const QString &icon, const QString &name) {
        auto *b = new QPushButton(uiIcon(icon), caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        return b;
    };
    m_yeni = button(QStringLiteral("&Yeni Kayıt"), QStringLiteral("ekle"), QStringLiteral("yeniKayit"));
    m_sil = button(QStringLiteral("Kayıt &Sil"), QStringLiteral("sil"), QStringLiteral("kayitSil"));
    m_belge = button(QStringLiteral("&Belge Oku"), QStringLiteral("ara"), QStringLiteral("belgeOku"));
    m_belge->setToolTip(QStringLiteral("Kimlik belgesinin makine okunur bölgesini okuyucudan, yapıştırarak veya "
                                       "resimden okur."));
    m_tamam = button(QStringLiteral("&Tamam"), QStringLiteral("tamam"), QStringLiteral("tamam"));
    m_iptal = button(QStringLiteral("İ&ptal"), QStringLiteral("iptal"), QStringLiteral("iptal"));
    buttons->addWidget(m_yeni);
    buttons->addWidget(m_sil);
    buttons->addWidget(m_belge);
    buttons->addStretch(1);
    buttons->addWidget(m_tamam);
    buttons->addWidget(m_iptal);
    layout->addLayout(buttons);
    connect(m_yeni, &QPushButton::clicked, this, &TFrm_Kimlik::yeniKayit);
    connect(m_sil, &QPushButton::clicked, this, &TFrm_Kimlik::kayitSil);
    connect(m_belge, &QPushButton::clicked, this, &TFrm_Kimlik::belgeOku);
    connect(m_tamam, &QPushButton::clicked, this, &TFrm_Kimlik::tamam);
    connect(m_iptal, &QPushButton::clicked, this, &TFrm_Kimlik::iptal);

    // Runs after both grids are built, so every plain line editor without its own validator gets
    // the guest text validator. Date and time fields are excluded.
    for (PropertyGrid *g : {m_genel, m_detay})
        for (const QString &key : g->keys())
            if (auto *line = qobject_cast<QLineEdit *>(g->editor(key));
                line && !line->validator() && !qobject_cast<DateField *>(line) && !qobject_cast<TimeField *>(line)) {
                line->setValidator(new GuestTextValidator(line));
                // Typed as with Caps Lock on; an e-mail address keeps its letters.
                if (key != QLatin1String("EMAILADRESI")) typeInCapitals(line);
            }

    // A fixed size for the window that holds both tabs, the check box and the button row.
    setFixedSize(680, 712);
}

QWidget *TFrm_Kimlik::buildLegend()
{
    auto *box = new QWidget(this);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto *keys = new QHBoxLayout;
    // One legend entry: a small square styled by its role, followed by its caption.
    auto key = [&](const char *role, const QString &text) {
        auto *square = new QLabel(box);
        square->setFixedSize(14, 14);
        Style::setRole(square, role);
        keys->addWidget(square);
        keys->addWidget(new QLabel(text, box));
        keys->addSpacing(12);
    };
    key("keyMandatory", QStringLiteral("Doldurulması Zorunlu Alan"));
    key("keyMandatoryTurkish", QStringLiteral("Doldurulması Zorunlu Alan (Sade. Türk Vat.için)"));
    key("keyOptional", QStringLiteral("Zorunlu Değil"));
    keys->addStretch(1);
    v->addLayout(keys);
    // Rich text, so the angle brackets are written as entities to show literally.
    auto *notice = new QLabel(QStringLiteral("<b>Lütfen Dikkat !</b><br>Giriş alanlarına Çift Tırnak (\"), Küçüktür "
                                             "(&lt;), Büyüktür (&gt;), Eşittir (=), Bölü (/) ve Soru İşareti (?) "
                                             "karakterlerini yazmayınız."),
                              box);
    notice->setWordWrap(true);
    Style::setRole(notice, "notice");
    v->addWidget(notice);
    return box;
}

void TFrm_Kimlik::buildGenel()
{
    PropertyGrid *g = m_genel;
    g->addRow(QStringLiteral("GELISTARIHI"), QStringLiteral("Geliş Tarihi"), Kind::Date, opts(Color::Red));
    g->addRow(QStringLiteral("GELISSAATI"), QStringLiteral("Geliş Saati"), Kind::Time, opts(Color::Red));
    g->addRow(QStringLiteral("AYRILISTARIHI"), QStringLiteral("Ayrılış Tarihi"), Kind::Date, opts(Color::Plain));
    // Lookup rows return their combo; its popup signals are used to reload the room list.
    auto *oda = static_cast<PropertyCombo *>(
        g->addRow(QStringLiteral("ODA_ID"), QStringLiteral("Oda No"), Kind::Lookup, listOpts(Color::Red)));
    // The list narrows to rooms with a free bed while it is open; afterwards every room again, so
    // a room that has just become full still shows its number.
    connect(oda, &PropertyCombo::popupAboutToShow, this,
            [this] { Messages::guard(this, [this] { loadRooms(true); }); });
    // Deferred to the event loop, so the full list is loaded only once the popup has finished
    // closing.
    connect(oda, &PropertyCombo::popupHidden, this,
            [this] { QTimer::singleShot(0, this, [this] { Messages::guard(this, [this] { loadRooms(false); }); }); });
    g->addRow(QStringLiteral("MISAFIR_TIPI"), QStringLiteral("Konaklayan Tipi"), Kind::Lookup,
              listOpts(Color::Plain, {}, true));
    g->addRow(QStringLiteral("UCRET"), QStringLiteral("Konaklama Ücreti"), Kind::Amount, opts(Color::Plain));
    g->addCategory(QStringLiteral("KİMLİK BİLGİLERİ"));
    g->addRow(QStringLiteral("UYRUK"), QStringLiteral("Uyruğu"), Kind::Lookup, listOpts(Color::Red));
    // Each item pairs the caption shown with the value stored; for example, choosing "ERKEK"
    // stores "E".
    g->addRow(QStringLiteral("CINSIYET"), QStringLiteral("Cinsiyeti"), Kind::Combo,
              listOpts(Color::Red, {{QStringLiteral("ERKEK"), QStringLiteral("E"), {}},
                                    {QStringLiteral("BAYAN"), QStringLiteral("K"), {}}}));
    g->addRow(QStringLiteral("KIMLIKBELGESITURU"), QStringLiteral("Kimlik Belgesi Türü"), Kind::Combo,
              listOpts(Color::Red, {{QStringLiteral("Pasaport"), QStringLiteral("P"), {}},
                                    {QStringLiteral("Avrupa Birliği Kimliği"), QStringLiteral("A"), {}},
                                    {QStringLiteral("Nüfus Hüviyet Cüzdanı"), QStringLiteral("N"), {}},
                                    {QStringLiteral("Ehliyet"), QStringLiteral("E"), {}},
                                    {QStringLiteral("Diğer"), QStringLiteral("D"), {}}}));
    g->addRow(QStringLiteral("SERINO"), QStringLiteral("Kimlik Seri No"), Kind::Text, opts(Color::Red, 30));
    g->addRow(QStringLiteral("TCKIMLIKNO"), QStringLiteral("TC.Kimlik No"), Kind::Text, opts(Color::Blue, 11));
    g->addRow(QStringLiteral("ADI"), QStringLiteral("Adı"), Kind::Text, opts(Color::Red, 60));
    g->addRow(QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), Kind::Text, opts(Color::Red, 60));
    g->addRow(QStringLiteral("BABAADI"), QStringLiteral("Baba Adı"), Kind::Text, opts(Color::Blue, 60));
    g->addRow(QStringLiteral("ANAADI"), QStringLiteral("Ana Adı"), Kind::Text, opts(Color::Blue, 60));
    g->addRow(QStringLiteral("DOGUMTARIHI"), QStringLiteral("Doğum Tarihi "), Kind::Date, opts(Color::Red));
    g->addRow(QStringLiteral("NUFKAYIL"), QStringLiteral("Kayıtlı Olduğu İl"), Kind::Lookup, listOpts(Color::Blue));
    g->addRow(QStringLiteral("NUFKAYILCE"), QStringLiteral("Kayıtlı Olduğu İlçe"), Kind::Lookup, listOpts(Color::Blue));
    g->addRow(QStringLiteral("IKAMETADRESI"), QStringLiteral("İkametgah Adresi"), Kind::Text, opts(Color::Red, 200));
}

void TFrm_Kimlik::buildDetay()
{
    PropertyGrid *g = m_detay;
    const auto plain = [](int length) { return opts(Color::Plain, length); };
    g->addCategory(QStringLiteral("NÜFUS BİLGİLERİ"));
    g->addRow(QStringLiteral("DOGUMYERI"), QStringLiteral("Doğum Yeri"), Kind::Text, plain(60));
    g->addRow(QStringLiteral("MEDENIHALI"), QStringLiteral("Medeni Hali"), Kind::Combo,
              listOpts(Color::Plain, {{QStringLiteral("EVLİ"), QStringLiteral("E"), {}},
                                      {QStringLiteral("BEKAR"), QStringLiteral("B"), {}}}));
    g->addRow(QStringLiteral("NUFKAYKOY"), QStringLiteral("K. Olduğu Mahalle/Köy"), Kind::Text, plain(100));
    g->addRow(QStringLiteral("CILTNO"), QStringLiteral("Nüfus Cilt No"), Kind::Text, plain(20));
    g->addRow(QStringLiteral("AILENO"), QStringLiteral("Nüfus Aile Sıra No"), Kind::Text, plain(20));
    g->addRow(QStringLiteral("SIRANO"), QStringLiteral("Nüfus Sıra No"), Kind::Text, plain(20));
    g->addCategory(QStringLiteral("DİĞER BİLGİLER"));
    g->addRow(QStringLiteral("EVTELEFONU"), QStringLiteral("Ev Telefonu "), Kind::Text, plain(30));
    g->addRow(QStringLiteral("ISTELEFONU"), QStringLiteral("İş Telefonu"), Kind::Text, plain(30));
    g->addRow(QStringLiteral("CEPTELEFONU"), QStringLiteral("Cep Telefonu"), Kind::Text, plain(30));
    g->addRow(QStringLiteral("MESLEGI"), QStringLiteral("Mesleği"), Kind::Text, plain(60));
    g->addRow(QStringLiteral("ARABAPLAKASI"), QStringLiteral("Araç Plaka No"), Kind::Text, plain(20));
    g->addRow(QStringLiteral("REFERANSI"), QStringLiteral("Referansı"), Kind::Text, plain(100));
    g->addRow(QStringLiteral("EMAILADRESI"), QStringLiteral("E-Mail Adresi"), Kind::Text, plain(100));
    g->addRow(QStringLiteral("OZELNOT"), QStringLiteral("Özel Notlar"), Kind::Text, plain(0));
}

// ---- lists

void TFrm_Kimlik::openLists()
{
    // Country items use the name as text, the code as value and the code text as a third column,
    // sorted by name in Turkish order.
    Dataset *ulkeler = m_dm->Tbl_Ulkeler;
    if (!ulkeler->isOpen()) ulkeler->open();
    QList<PropertyGrid::Item> countries;
    for (int r = 0; ulkeler->setPosition(r); ++r)
        countries.append({ulkeler->text(QStringLiteral("ULKE")), ulkeler->value(QStringLiteral("KODU")),
                          ulkeler->text(QStringLiteral("KODU"))});
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::sort(countries.begin(), countries.end(), [&](const PropertyGrid::Item &a, const PropertyGrid::Item &b) {
        return collator.compare(a.text, b.text) < 0;
    });
    m_genel->setItems(QStringLiteral("UYRUK"), countries);

    for (Dataset *d : {m_dm->Tbl_Il_Tanim, m_dm->Tbl_Ilce_Tanim, m_dm->Tbl_Misafir_Tipi})
        if (!d->isOpen()) d->open();
    m_genel->setItems(QStringLiteral("NUFKAYIL"), textItems(m_dm->Tbl_Il_Tanim, QStringLiteral("IL")));
    m_districts.load(m_dm->Tbl_Il_Tanim, m_dm->Tbl_Ilce_Tanim);
    // A marker in place of the last key offered, so the call below offers the freshly loaded
    // districts instead of skipping them as unchanged.
    m_districtsOffered = QStringLiteral("-");
    narrowDistricts();
    m_genel->setItems(QStringLiteral("MISAFIR_TIPI"),
                      textItems(m_dm->Tbl_Misafir_Tipi, QStringLiteral("MISAFIR_TIPI")));
    // The full room list, so the room already stored on a stay shows its number.
    loadRooms(false);
}

// "Kayıtlı Olduğu İlçe" offers the districts of the province chosen above it, or every district
// with its province while none is chosen. A district shown stays as it is (in the list or not).
void TFrm_Kimlik::narrowDistricts()
{
    // Uses the province in the editor, so the district list follows a choice before it is saved.
    const QString province = m_genel->value(QStringLiteral("NUFKAYIL")).toString();
    const QString key = m_districts.keyOf(province);
    // The list is rebuilt only when the province key changes; retyping the same province keeps the
    // current items.
    if (key == m_districtsOffered) return;
    m_districtsOffered = key;
    QList<PropertyGrid::Item> items;
    // District name as both text and value, with its province as the third column.
    for (const Districts::Entry &e : m_districts.offered(province)) items.append({e.name, e.name, e.province});
    m_genel->setItems(QStringLiteral("NUFKAYILCE"), items);
}

void TFrm_Kimlik::loadRooms(bool freeBedsOnly)
{
    // The same dataset is reopened with a different query; its OP_ODANO becomes the item text and
    // its OP_ID the stored value.
    m_rooms->setSelectSql(freeBedsOnly ? Queries::roomStatesWithFreeBeds() : Queries::roomStates());
    m_rooms->open();
    QList<PropertyGrid::Item> items;
    for (int r = 0; m_rooms->setPosition(r); ++r)
        items.append({m_rooms->text(QStringLiteral("OP_ODANO")), m_rooms->value(QStringLiteral("OP_ID")), {}});
    m_genel->setItems(QStringLiteral("ODA_ID"), items);
}

// ---- the row

Dataset &TFrm_Kimlik::row() const { return *m_dm->Tbl_Kimlik; }

void TFrm_Kimlik::start()
{
    // In New mode the query is opened with id 0 and the first registration is inserted at once.
    // Otherwise the window edits the row the shared dataset is on when it opens.
    Dataset &k = row();
    if (m_mode == Mode::New) {
        // Only the rows this window makes are ever loaded.
        k.setSelectSql(Queries::guestById());
        k.setParam(QStringLiteral("p1"), 0);
        k.open();
        yeniKayit();
        return;
    }
    // With no current row, or a null id, there is nothing to edit and the grids are blanked and
    // made read-only.
    if (k.isOpen() && k.position() >= 0 && !k.isNull(kId)) {
        m_stayId = k.value(kId).toLongLong();
        m_stays.append(m_stayId);
        showRow();
    } else {
        showNoGuest();
    }
}

// Puts Tbl_Kimlik on the stay of this window, reading it again when the dataset was moved or
// replaced meanwhile.
void TFrm_Kimlik::ensureOnRow()
{
    Dataset &k = row();
    // The cheapest step first: the dataset is already on this stay. Then a locate, only while
    // browsing. Otherwise the dataset is reopened by id.
    if (k.isOpen() && k.position() >= 0 && k.value(kId).toLongLong() == m_stayId) return;
    if (k.isOpen() && k.state() == Dataset::State::Browse && k.locate(kId, m_stayId)) return;
    k.setSelectSql(Queries::guestById());
    k.setParam(QStringLiteral("p1"), m_stayId);
    k.open();
    // Throwing aborts the whole guarded step, so nothing is written to a row that is not this
    // stay.
    if (k.isEmpty()) throw fb::Error(QStringLiteral("Kayıt bulunamadı !"));
}

void TFrm_Kimlik::showRow()
{
    Dataset &k = row();
    for (PropertyGrid *g : {m_genel, m_detay}) {
        g->setReadOnly(false);
        for (const QString &key : g->keys()) {
            const QVariant v = k.value(key);
            // Only editors whose stored value differs are set again; an editor already showing the
            // stored value is left as it is.
            if (sameStored(g->value(key), v)) continue;
            if (key == QLatin1String("ODA_ID"))
                g->setValue(key, v, k.text(QStringLiteral("ODANO"))); // a room no longer defined: the number stored
            else
                g->setValue(key, v);
        }
    }
    narrowDistricts();
    m_bilgiKontrol->setEnabled(true);
    m_belge->setEnabled(true);
    // Only the exact text "True" ticks the box; null or any other text leaves it clear.
    m_bilgiKontrol->setChecked(k.text(QStringLiteral("BILGI_KONTROL")) == QLatin1String("True"));
}

void TFrm_Kimlik::showNoGuest()
{
    // Zeroes the stay id, blanks both grids and disables the check box and "Belge Oku" until a row
    // is shown again.
    m_stayId = 0;
    for (PropertyGrid *g : {m_genel, m_detay}) {
        for (const QString &key : g->keys()) g->setValue(key, QVariant());
        g->setReadOnly(true);
    }
    narrowDistricts();
    m_bilgiKontrol->setChecked(false);
    m_bilgiKontrol->setEnabled(false);
    m_belge->setEnabled(false);
}

void TFrm_Kimlik::writeField(PropertyGrid *grid, const QString &key)
{
    Dataset &k = row();
    // The editor's value is normalised first, so an empty editor against a null column, for
    // example, writes nothing.
    const QVariant v = storedValue(grid->value(key));
    if (!sameStored(k.value(key), v)) k.setValue(key, v);
}

// Takes every editor's value into the row, e.g. when a button is pressed by its access key
// while an editor still holds what was typed.
void TFrm_Kimlik::writeAll()
{
    for (PropertyGrid *g : {m_genel, m_detay})
        for (const QString &key : g->keys()) writeField(g, key);
}

// Saves the row into the transaction, reads it back (ODANO is filled by the database) and
// opens it for editing again.
void TFrm_Kimlik::saveRow()
{
    // Puts the row in edit state if it is browsing, so post always has an edit to post. The edit
    // after post keeps it open for the next change.
    Dataset &k = row();
    if (k.state() == Dataset::State::Browse) k.edit();
    k.post();
    k.edit();
    showRow();
}

void TFrm_Kimlik::genelChanged(const QString &key)
{
    // Narrows the districts before the row check, so the list follows the province even when
    // nothing is saved.
    if (key == QLatin1String("NUFKAYIL")) narrowDistricts();
    if (!hasRow()) return;
    // Every general change is posted and read back at once; the TC number is checked only after it
    // has been saved.
    guardSave([&] {
        ensureOnRow();
        writeField(m_genel, key);
        saveRow();
        if (key == QLatin1String("TCKIMLIKNO")) checkIdentityNumber();
    });
}

// Returns true only when the step ran to its end. Locked conflicts go on to the guard's own
// report. A deletion elsewhere blanks the window and marks the row lost. Any other conflict shows
// the row as read again, still in edit state.
bool TFrm_Kimlik::guardSave(const std::function<void()> &step)
{
    bool done = false;
    Messages::guard(this, [&] {
        try {
            step();
            done = true;
        } catch (const RowConflict &conflict) {
            if (conflict.kind() == RowConflict::Kind::Locked) throw;
            if (conflict.kind() == RowConflict::Kind::Deleted) {
                m_rowLost = true;
                showNoGuest();
                Messages::warning(this, kDeletedElsewhere);
                return;
            }
            // Read again with the clerk's changes on top, in edit state: shown for another "Tamam".
            showRow();
            Messages::warning(this, kChangedElsewhere);
        }
    });
    return done;
}

// Detail edits only go into the row buffer. They are posted by the next saveRow (a general change,
// "Tamam", a document read) or by the insert of "Yeni Kayıt".
void TFrm_Kimlik::detayChanged(const QString &key)
{
    if (!hasRow()) return;
    Messages::guard(this, [&] {
        ensureOnRow();
        writeField(m_detay, key);
    });
}

void TFrm_Kimlik::checkIdentityNumber()
{
    if (IdentityNumber::isValid(row().text(QStringLiteral("TCKIMLIKNO")))) return;
    Messages::warning(this, QStringLiteral("T.C. Kimlik No Yanlış Lütfen Kontrol Ediniz."));
    // After the grid has finished moving on from the field that was left.
    QTimer::singleShot(0, this, [this] { focusField(QStringLiteral("UYRUK")); });
}

void TFrm_Kimlik::focusField(const QString &key)
{
    // A key belongs to exactly one grid; its tab is brought forward before the row is focused.
    PropertyGrid *g = m_genel->editor(key) ? m_genel : m_detay;
    m_tabs->setCurrentWidget(g);
    g->focusRow(key);
}

bool TFrm_Kimlik::mandatoryFieldsMissing() const
{
    const Dataset &k = row();
    // GuestCheck reads each column's text through the callback; any missing column counts as
    // incomplete.
    return !GuestCheck::missingColumns([&k](const QString &column) { return k.text(column); }).isEmpty();
}

// Each room this window puts a guest in must still have the bed now that other desks' saves
// are in; the rooms stay locked from this check to the commit.
bool TFrm_Kimlik::bedsStillFree()
{
    // Uses both transactions to find every room the stays of this window occupy; a result of zero
    // means no room holds more guests than beds.
    const QList<int> rooms = RoomBeds::roomsTaken(m_dm->Transaction, m_dm->Tr2, m_stays);
    if (RoomBeds::overfilledRoom(m_dm->Transaction, rooms) == 0) return true;
    Messages::information(this, QStringLiteral("Boş Yatak Yok !"));
    if (hasRow()) focusField(QStringLiteral("ODA_ID"));
    return false;
}

// ---- buttons

void TFrm_Kimlik::yeniKayit()
{
    // When a row is shown, the editors are written into it first, so the insert posts what was
    // typed. A closed dataset is opened empty with id 0 before inserting.
    guardSave([this] {
        Dataset &k = row();
        if (hasRow()) {
            ensureOnRow();
            writeAll();
        } else if (!k.isOpen()) {
            k.setSelectSql(Queries::guestById());
            k.setParam(QStringLiteral("p1"), 0);
            k.open();
        }
        k.insert(); // saves the row shown before
        m_stayId = k.value(kId).toLongLong();
        m_rowLost = false;
        m_stays.append(m_stayId);
        // Points the query at the new stay, so reopening the dataset reads this row.
        k.setParam(QStringLiteral("p1"), m_stayId);
        const QDate today = Clock::today();
        k.setValue(QStringLiteral("GELISTARIHI"), today);
        k.setValue(QStringLiteral("GELISSAATI"), Clock::time());
        k.setValue(QStringLiteral("AYRILISTARIHI"), today);
        // Only a window opened for a room, which means New mode with a positive id, puts the guest
        // in it.
        if (m_roomId > 0) k.setValue(QStringLiteral("ODA_ID"), m_roomId);
        k.post();
        k.edit();
        showRow();
        focusField(QStringLiteral("GELISTARIHI"));
    });
}

void TFrm_Kimlik::kayitSil()
{
    if (!hasRow()) {
        Messages::warning(this, QStringLiteral("Silinecek kayıt bulunamadı !"));
        return;
    }
    if (!Messages::question(this, QStringLiteral("Seçili Kişiyi Silmek İstiyor musunuz?"), QStringLiteral("Onay"),
                            Messages::Icon::Warning))
        return;
    guardSave([this] {
        ensureOnRow();
        // The deletion waits in the transaction: "Tamam" commits it, while "İptal" or closing
        // rolls it back.
        row().remove();
        showNoGuest();
        Messages::plain(this, QStringLiteral("Kayıt silindi !"));
    });
}

void TFrm_Kimlik::tamam()
{
    // Any return inside the step leaves the window open with the transaction still pending, so the
    // clerk can correct and press "Tamam" again.
    guardSave([this] {
        if (hasRow()) {
            ensureOnRow();
            writeAll();
            saveRow();
            Dataset &k = row();
            // The mandatory check runs only when the column holds exactly "False"; an empty value
            // skips it just as "True" does.
            if (k.text(QStringLiteral("BILGI_KONTROL")) == QLatin1String("False") && mandatoryFieldsMissing()) {
                Messages::warning(this, QStringLiteral("Eksik Bilgi Girdiniz!"));
                return;
            }
            const QDate gelis = k.value(QStringLiteral("GELISTARIHI")).toDate();
            const QDate ayrilis = k.value(QStringLiteral("AYRILISTARIHI")).toDate();
            // An empty date is the earliest of all.
            if (!ayrilis.isValid() ? gelis.isValid() : gelis.isValid() && ayrilis < gelis) {
                Messages::information(this, QStringLiteral("Geliş Tarihi Ayrış Tarihinden Büyük Olamaz !"));
                focusField(QStringLiteral("GELISTARIHI"));
                return;
            }
            // A black-list hit shows its description and asks to go on; answering no leaves the
            // window open and nothing committed.
            if (const auto kara = watchListLookup(WatchList::Kara, k)) {
                if (!Messages::question(this,
                                        QStringLiteral("Kişi Kara Listede ! Kişi kaydı yapılsın mı ?\nKara Liste "
                                                       "Açıklama :\n") +
                                            *kara,
                                        QStringLiteral("Dikkat !"), Messages::Icon::Warning))
                    return;
            }
            if (const auto vip = watchListLookup(WatchList::Vip, k))
                Messages::information(this, QStringLiteral("Kişi Vip Listesindedir.\nVip Liste Açıklama :\n") + *vip,
                                      QStringLiteral("Dikkat !"));
            m_dm->Tbl_Kontrol->close();
            k.edit();
            k.post();
        }
        // Runs even with no row shown, since stays this window made earlier may still need their
        // beds.
        if (!bedsStillFree()) return;
        // Commits everything this window posted while keeping the transaction's context open for
        // the module's datasets.
        m_dm->Transaction.commitRetaining();
        // The guest shown was deleted on another desk: other registrations of this window are
        // saved, but that one is not reported as saved.
        if (hasRow() || !m_rowLost) Messages::plain(this, QStringLiteral("Bilgiler kaydedildi."));
        finish(QDialog::Accepted);
    });
}

void TFrm_Kimlik::belgeOku()
{
    if (!hasRow()) return;
    // Countries as code to name. The general fields are taken as the clerk sees them: combos by
    // their text shown, dates formatted and the rest as formatted text.
    QHash<QString, QString> countries, current;
    Dataset *ulkeler = m_dm->Tbl_Ulkeler;
    // If the countries table is closed, the map stays empty.
    for (int r = 0; ulkeler->isOpen() && ulkeler->setPosition(r); ++r)
        countries.insert(ulkeler->text(QStringLiteral("KODU")), ulkeler->text(QStringLiteral("ULKE")));
    for (const QString &key : m_genel->keys()) {
        const QVariant v = m_genel->value(key);
        if (auto *combo = qobject_cast<QComboBox *>(m_genel->editor(key)))
            current.insert(key, combo->currentText());
        else
            current.insert(key, v.typeId() == QMetaType::QDate ? Formats::date(v.toDate()) : Formats::text(v));
    }
    // Opened window-modal and deleted when closed; its fields are taken over only when it is
    // accepted.
    auto *dialog = new TFrm_Belge_Oku(countries, current, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        QList<std::pair<QString, QVariant>> values;
        for (const TFrm_Belge_Oku::Field &f : dialog->fields()) values.append({f.key, f.value});
        fillFromDocument(values);
    });
    dialog->open();
}

// The confirmed read goes into the editors and the row as typed values do: only the columns
// whose value differs are written.
void TFrm_Kimlik::fillFromDocument(const QList<std::pair<QString, QVariant>> &values)
{
    // Each value is put in its editor and written if it differs; the row is saved once, after all
    // of them.
    if (!hasRow()) return;
    guardSave([&] {
        ensureOnRow();
        for (const auto &[key, value] : values) {
            m_genel->setValue(key, value);
            writeField(m_genel, key);
        }
        saveRow();
    });
    // Focus moves to the name even when the save failed.
    focusField(QStringLiteral("ADI"));
}

void TFrm_Kimlik::iptal()
{
    // Drops the pending edit, rolls back and refreshes the dataset so it shows the database's rows
    // again before the window closes.
    Messages::guard(this, [this] {
        Dataset &k = row();
        k.cancel();
        m_dm->Transaction.rollbackRetaining();
        if (k.isOpen()) k.fullRefresh();
    });
    finish(QDialog::Rejected);
}

// Closing always rolls back whatever is still pending (nothing after a successful "Tamam").
void TFrm_Kimlik::finish(int result)
{
    // The same rollback as in "İptal"; after a successful "Tamam" the commit has already gone
    // through.
    Messages::guard(this, [this] {
        row().cancel();
        m_dm->Transaction.rollbackRetaining();
    });
    m_dm->Tbl_Il_Tanim->close();
    m_dm->Tbl_Ilce_Tanim->close();
    m_rooms->close();
    m_roomId = 0;
    // Set before done(), so the closeEvent that done() can bring about is let through.
    m_finishing = true;
    done(result);
}

// ---- window

void TFrm_Kimlik::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only on the first show. The focus is set after the event loop has shown the window.
    if (m_shown) return;
    m_shown = true;
    QTimer::singleShot(0, this, [this] {
        m_tabs->setCurrentIndex(0);
        m_genel->focusFirstRow();
    });
}

// Left only through "Tamam" or "İptal".
void TFrm_Kimlik::keyPressEvent(QKeyEvent *event)
{
    // QDialog rejects on Escape; swallowing the key keeps the rollback and cleanup in "İptal".
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrm_Kimlik::closeEvent(QCloseEvent *event)
{
    // Any close before finish is refused; the window flags already leave the title bar without a
    // close button.
    if (m_finishing)
        QDialog::closeEvent(event);
    else
        event->ignore();
}
