/*
 * Reads a travel document's machine-readable zone and previews the record fields it would fill
 * beside their current values. The zone can be typed by a reader, pasted, or taken from an image
 * file or a camera picture. Text goes straight to Mrz::read, while pictures go to ZoneOcr::read on
 * a worker thread that posts progress and result back through queued calls. m_pending holds the
 * fields of the last good reading, and every refusal clears it. Aktar copies it into m_fields and
 * accepts. The camera source and the nationality-code store are process-wide and shared by every
 * instance.
 */
#include "stays/TFrm_Belge_Oku.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "core/Formats.h"
#include "core/ZoneOcr.h"
#include "stays/TFrm_Uyruk_Kodlari.h"
#include "ui/Icons.h"
#include "ui/Style.h"

namespace {

// One function-local static, shared by every dialog and replaced by setCameraSource; while it is
// empty the camera button is disabled.
TFrm_Belge_Oku::CameraSource &cameraSource()
{
    static TFrm_Belge_Oku::CameraSource source;
    return source;
}

// The shared code store: its load fills m_codes when a dialog is built, and the codes button is
// shown only when it has a save.
TFrm_Belge_Oku::MappingStore &mappingStore()
{
    static TFrm_Belge_Oku::MappingStore store;
    return store;
}

// The style is removed and put back, so the widget is polished again by the rules of its new role.
void restyle(QWidget *w, const char *role)
{
    Style::setRole(w, role);
    w->style()->unpolish(w);
    w->style()->polish(w);
}

// Carriage returns become line breaks, so Windows line ends give empty lines, which are dropped
// with the other blank ones; each kept line is trimmed. For example, A, CR, LF, B gives the lines
// A and B.
QStringList zoneLines(const QString &text)
{
    QStringList lines;
    for (const QString &l : QString(text).replace(u'\r', u'\n').split(u'\n')) {
        const QString t = l.trimmed();
        if (!t.isEmpty()) lines << t;
    }
    return lines;
}

// A whole zone has arrived: three lines of 30, or two of 36 or of 44 characters.
bool wholeZone(const QStringList &lines)
{
    // A shape matches only when the line count and every line's length are exact, so two lines of
    // 44 and 43 characters fail.
    const auto shape = [&lines](qsizetype count, qsizetype width) {
        if (lines.size() != count) return false;
        for (const QString &l : lines)
            if (l.size() != width) return false;
        return true;
    };
    return shape(3, 30) || shape(2, 36) || shape(2, 44);
}

QString typeText(const QString &type)
{
    if (type == QLatin1String("P")) return QStringLiteral("Pasaport");
    if (type == QLatin1String("A")) return QStringLiteral("Avrupa Birliği Kimliği");
    if (type == QLatin1String("N")) return QStringLiteral("Nüfus Hüviyet Cüzdanı");
    return QStringLiteral("Diğer");
}

} // namespace

TFrm_Belge_Oku::TFrm_Belge_Oku(const QHash<QString, QString> &countries, const QHash<QString, QString> &current,
                               QWidget *parent)
    : QDialog(parent), m_countries(countries), m_current(current)
{
    setObjectName(QStringLiteral("TFrm_Belge_Oku"));
    setWindowTitle(QStringLiteral("Belge Oku"));
    auto *layout = new QVBoxLayout(this);

    auto *help = new QLabel(QStringLiteral("Belgeyi okuyucudan geçiriniz, makine okunur bölgeyi (belgenin altındaki "
                                           "< işaretli satırlar) aşağıya yapıştırınız veya belgenin resmini seçiniz."),
                            this);
    help->setWordWrap(true);
    Style::setRole(help, "help");
    layout->addWidget(help);

    m_zone = new QPlainTextEdit(this);
    m_zone->setObjectName(QStringLiteral("zoneText"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_zone->setFont(mono);
    m_zone->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_zone->setTabChangesFocus(true);
    m_zone->setPlaceholderText(QStringLiteral("P<TURYILMAZ<<AYSE<<<<<<<<<<<<<<<<<<<<<<<<<<<<"));
    // Tall enough for four lines of the fixed font plus a margin, one more than the longest zone.
    m_zone->setFixedHeight(QFontMetrics(mono).lineSpacing() * 4 + 12);
    layout->addWidget(m_zone);
    connect(m_zone, &QPlainTextEdit::textChanged, this, &TFrm_Belge_Oku::zoneTyped);

    auto *sources = new QHBoxLayout;
    auto button = [this](const QString &caption, const QString &icon, const QString &name) {
        auto *b = new QPushButton(icon.isEmpty() ? QIcon() : uiIcon(icon), caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_oku = button(QStringLiteral("&Oku"), QStringLiteral("tamam"), QStringLiteral("oku"));
    m_resim = button(QStringLiteral("&Resimden Oku..."), QString(), QStringLiteral("resimdenOku"));
    m_kamera = button(QStringLiteral("&Kameradan Oku"), QString(), QStringLiteral("kameradanOku"));
    m_kamera->setEnabled(bool(cameraSource()));
    if (!m_kamera->isEnabled()) m_kamera->setToolTip(QStringLiteral("Bu masada kamera tanımlı değil."));
    auto *temizle = button(QStringLiteral("&Temizle"), QString(), QStringLiteral("temizle"));
    auto *kodlar = button(QStringLiteral("&Uyruk Kodları..."), QString(), QStringLiteral("uyrukKodlari"));
    kodlar->setVisible(bool(mappingStore().save));
    if (mappingStore().load) m_codes = mappingStore().load();
    sources->addWidget(m_oku);
    sources->addWidget(m_resim);
    sources->addWidget(m_kamera);
    sources->addStretch(1);
    sources->addWidget(kodlar);
    sources->addWidget(temizle);
    layout->addLayout(sources);
    // Oku reads the whole text and counts all its lines as consumed, so zoneTyped will not read
    // them again when more is typed.
    connect(m_oku, &QPushButton::clicked, this, [this] {
        m_consumed = int(zoneLines(m_zone->toPlainText()).size());
        readText(m_zone->toPlainText());
    });
    connect(m_resim, &QPushButton::clicked, this, &TFrm_Belge_Oku::openFile);
    connect(m_kamera, &QPushButton::clicked, this, &TFrm_Belge_Oku::fromCamera);
    connect(kodlar, &QPushButton::clicked, this, &TFrm_Belge_Oku::uyrukKodlari);
    // Clearing also resets the consumed count, so the next zone typed is read from its first line.
    connect(temizle, &QPushButton::clicked, this, [this] {
        m_zone->clear();
        m_consumed = 0;
        m_zone->setFocus();
    });

    m_progress = new QProgressBar(this);
    m_progress->setFormat(QStringLiteral("Resim okunuyor... %p%"));
    m_progress->hide();
    layout->addWidget(m_progress);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_preview = new QTableWidget(0, 3, this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setHorizontalHeaderLabels(
        {QStringLiteral("Alan"), QStringLiteral("Kayıttaki"), QStringLiteral("Belgeden Aktarılacak")});
    m_preview->verticalHeader()->hide();
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionMode(QAbstractItemView::NoSelection);
    m_preview->setFocusPolicy(Qt::NoFocus);
    m_preview->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_preview->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_preview->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    layout->addWidget(m_preview, 1);

    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    Style::setRole(m_note, "hint");
    layout->addWidget(m_note);

    auto *bottom = new QHBoxLayout;
    m_aktar = button(QStringLiteral("&Aktar"), QStringLiteral("tamam"), QStringLiteral("aktar"));
    m_aktar->setEnabled(false);
    m_kapat = button(QStringLiteral("&Kapat"), QStringLiteral("iptal"), QStringLiteral("kapat"));
    bottom->addStretch(1);
    bottom->addWidget(m_aktar);
    bottom->addWidget(m_kapat);
    layout->addLayout(bottom);
    connect(m_aktar, &QPushButton::clicked, this, [this] {
        if (m_pending.isEmpty()) return;
        m_fields = m_pending;
        accept();
    });
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::reject);

    Style::apply(this);
    resize(660, 560);
    m_zone->setFocus();
}

TFrm_Belge_Oku::~TFrm_Belge_Oku()
{
    // A running picture read is asked to stop through m_stop, and the thread is waited for before
    // it is deleted.
    if (m_worker) {
        m_stop = true;
        m_worker->wait();
        delete m_worker;
    }
}

// Replaces the source for every dialog; each reads it when built and again when a picture read
// ends.
void TFrm_Belge_Oku::setCameraSource(CameraSource source) { cameraSource() = std::move(source); }

void TFrm_Belge_Oku::setMappingStore(MappingStore store) { mappingStore() = std::move(store); }

void TFrm_Belge_Oku::uyrukKodlari()
{
    // The editor opens only with a save function. The codes change only when the editor is
    // accepted and save reports success.
    if (!mappingStore().save) return;
    TFrm_Uyruk_Kodlari editor(m_codes, m_countries, this);
    if (editor.exec() != QDialog::Accepted || !mappingStore().save(this, editor.codes())) return;
    m_codes = editor.codes();
    // The whole text counts again at the next read, and the old preview, built with the old codes,
    // is cleared.
    m_consumed = 0;
    showRefusal(QStringLiteral("Uyruk kodları kaydedildi; belgeyi yeniden okuyunuz."));
}

// A document reader types the zone line by line, Enter between the lines: the zone is read as
// soon as its last character has arrived. The lines read before are left out of the next read.
void TFrm_Belge_Oku::zoneTyped()
{
    const QStringList lines = zoneLines(m_zone->toPlainText());
    // When lines were deleted below the consumed count, the count restarts and the box is read
    // from the top.
    if (lines.size() < m_consumed) m_consumed = 0;
    const QStringList fresh = lines.mid(m_consumed);
    if (!wholeZone(fresh)) return;
    m_consumed = int(lines.size());
    readText(fresh.join(u'\n'));
}

void TFrm_Belge_Oku::readText(const QString &text)
{
    // The zone is parsed against today's date from Clock, and r.ok picks between the preview and a
    // refusal with r.error.
    const Mrz::Reading r = Mrz::read(text, Clock::today());
    if (r.ok)
        showRead(r);
    else
        showRefusal(r.error);
    emit readFinished();
}

void TFrm_Belge_Oku::showRefusal(const QString &text)
{
    // Every refusal drops the pending fields and disables Aktar, so an earlier reading cannot be
    // transferred after a failed one.
    m_pending.clear();
    m_preview->setRowCount(0);
    m_note->clear();
    m_aktar->setEnabled(false);
    m_status->setText(text);
    restyle(m_status, "warning");
}

QList<TFrm_Belge_Oku::Field> TFrm_Belge_Oku::fieldsOf(const Mrz::Document &d) const
{
    QList<Field> f;
    // Each Field holds the record key, the caption, the value to write and the text shown in the
    // preview.
    f.append({QStringLiteral("ADI"), QStringLiteral("Adı"), d.givenNames, d.givenNames});
    f.append({QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), d.surname, d.surname});
    f.append({QStringLiteral("DOGUMTARIHI"), QStringLiteral("Doğum Tarihi"), d.birthDate, Formats::date(d.birthDate)});
    const QString sex = Mrz::registrationSex(d.sex);
    if (!sex.isEmpty())
        f.append({QStringLiteral("CINSIYET"), QStringLiteral("Cinsiyeti"), sex,
                  sex == QLatin1String("E") ? QStringLiteral("ERKEK") : QStringLiteral("BAYAN")});
    const QString country = m_codes.countryCode(d.nationality);
    // Nationality is mapped through m_codes and added only when the mapped code is in the country
    // list, whose name is then shown.
    if (!country.isEmpty() && m_countries.contains(country))
        f.append({QStringLiteral("UYRUK"), QStringLiteral("Uyruğu"), country, m_countries.value(country)});
    f.append({QStringLiteral("KIMLIKBELGESITURU"), QStringLiteral("Kimlik Belgesi Türü"), d.registrationType,
              typeText(d.registrationType)});
    const QString serial = Mrz::registrationSerial(d);
    // After the serial, a Turkish document without an identity number adds no TCKIMLIKNO row at
    // all.
    f.append({QStringLiteral("SERINO"), QStringLiteral("Kimlik Seri No"), serial, serial});
    // A foreign national's identity-number field stays empty, as the police's notice asks.
    if (!d.identityNumber.isEmpty() || d.nationality != QLatin1String("TUR"))
        f.append({QStringLiteral("TCKIMLIKNO"), QStringLiteral("TC.Kimlik No"), d.identityNumber,
                  d.identityNumber.isEmpty() ? QStringLiteral("(boş bırakılır)") : d.identityNumber});
    return f;
}

void TFrm_Belge_Oku::showRead(const Mrz::Reading &reading)
{
    const Mrz::Document &d = reading.document;
    m_pending = fieldsOf(d);
    // One preview row per pending field, with the current record's text from m_current beside the
    // new text.
    m_preview->setRowCount(int(m_pending.size()));
    for (int i = 0; i < m_pending.size(); ++i) {
        const Field &f = m_pending[i];
        const QString now = m_current.value(f.key);
        auto *to = new QTableWidgetItem(f.text);
        const bool emptied = f.value.toString().isEmpty();
        // A row is bold when the record would change. An empty new value is bold only over a
        // non-empty current one; otherwise the shown texts are compared. Current AYSE against new
        // AYSE stays plain, while a current 12 under an emptied number is bold.
        if (emptied ? !now.isEmpty() : now != f.text) {
            QFont bold = to->font();
            bold.setBold(true);
            to->setFont(bold);
        }
        m_preview->setItem(i, 0, new QTableWidgetItem(f.caption));
        m_preview->setItem(i, 1, new QTableWidgetItem(now));
        m_preview->setItem(i, 2, to);
    }
    QStringList notes;
    notes << QStringLiteral("Belge okundu: %1, veren devlet %2, son geçerlilik %3.")
                 .arg(typeText(d.registrationType), d.issuingState, Formats::date(d.expiryDate));
    if (d.expiryDate.isValid() && d.expiryDate < Clock::today())
        notes << QStringLiteral("Belgenin geçerlilik süresi dolmuş.");
    const QString country = m_codes.countryCode(d.nationality);
    // An unmapped or unlisted nationality gives a note, matching the Uyruğu row that fieldsOf
    // leaves out.
    if (country.isEmpty() || !m_countries.contains(country))
        notes << QStringLiteral("Uyruk \"%1\" ülke listesinde bulunamadı; Uyruğu alanını elle seçiniz.")
                     .arg(d.nationality);
    m_status->setText(notes.join(u' '));
    restyle(m_status, "hint");
    m_note->setText(QStringLiteral("Makine okunur bölgede Türkçe harfler (Ç, Ğ, İ, Ö, Ş, Ü) bulunmaz: adı ve soyadı "
                                   "aktardıktan sonra kontrol ediniz. Kalın yazılanlar kayıtta değişecek alanlardır."));
    m_aktar->setEnabled(true);
}

void TFrm_Belge_Oku::openFile()
{
    QStringList patterns;
    for (const QByteArray &f : QImageReader::supportedImageFormats()) patterns << QStringLiteral("*.") + f;
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Belgenin Resmi"), QString(),
                                     QStringLiteral("Resimler (%1);;Tüm dosyalar (*)").arg(patterns.join(u' ')));
    if (path.isEmpty()) return;
    QImageReader reader(path);
    // Auto-transform applies the picture's stored orientation before the zone is searched.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        showRefusal(QStringLiteral("%1: %2").arg(ZoneOcr::notFoundMessage(), reader.errorString()));
        return;
    }
    readPicture(picture);
}

void TFrm_Belge_Oku::fromCamera()
{
    if (!cameraSource()) return;
    // The camera source runs with the dialog as parent, and a null picture starts no read.
    const QImage picture = cameraSource()(this);
    if (!picture.isNull()) readPicture(picture);
}

void TFrm_Belge_Oku::readPicture(const QImage &picture)
{
    // Only one picture read runs at a time; a request while one is running is ignored.
    if (m_worker) return;
    m_stop = false;
    m_progress->setRange(0, 0);
    m_progress->show();
    m_status->setText(QStringLiteral("Resim okunuyor..."));
    restyle(m_status, "hint");
    // These buttons stay disabled until pictureRead, and Aktar comes back only through showRead.
    for (QPushButton *b : {m_oku, m_resim, m_kamera, m_aktar}) b->setEnabled(false);
    const QDate today = Clock::today();
    // The picture and today's date are captured by value. The thread reaches the dialog only
    // through queued calls and the atomic m_stop.
    m_worker = QThread::create([this, picture, today] {
        const ZoneOcr::Result r = ZoneOcr::read(picture, today, [this](int done, int total) {
            // Progress is posted to the dialog's thread because widgets may only be changed there.
            // The callback's return is false once m_stop is set.
            QMetaObject::invokeMethod(
                this,
                [this, done, total] {
                    m_progress->setRange(0, total);
                    m_progress->setValue(done);
                },
                Qt::QueuedConnection);
            return !m_stop.load();
        });
        // The result is posted the same way, so pictureRead runs on the dialog's thread after the
        // last progress update.
        QMetaObject::invokeMethod(
            this, [this, r] { pictureRead(int(r.outcome), r.reading, r.message); }, Qt::QueuedConnection);
    });
    m_worker->start();
}

void TFrm_Belge_Oku::pictureRead(int outcome, const Mrz::Reading &reading, const QString &message)
{
    // The thread has already posted its last call, so the wait only lets it finish before it is
    // deleted and m_worker is cleared for the next read.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_progress->hide();
    m_oku->setEnabled(true);
    m_resim->setEnabled(true);
    // The camera button follows the shared source as it is now, which setCameraSource may have
    // changed meanwhile.
    m_kamera->setEnabled(bool(cameraSource()));
    if (ZoneOcr::Outcome(outcome) == ZoneOcr::Outcome::Read)
        showRead(reading);
    else
        showRefusal(message);
    emit readFinished();
}
