/*
 * Drives a four-page wizard that selects a day's persons into the data module's TEMP dataset and
 * writes the notification file from them. The constructor reads the settings row, wires the
 * widgets and starts on page 1 with today's date. forward() checks page 1 before moving on, runs
 * select() when leaving page 1, and calls writeFile() on reaching the last page. Printing,
 * template design, registration and archiving come from outside through static hooks kept in
 * file-scope variables that every wizard shares; when a hook is missing, its button stays disabled
 * or its action does nothing. Edits to the facility code and folder are passed to SettingsRow::set
 * as they are typed, and writeFile saves the row before writing.
 */
#include "notify/TFrm_Gonderim.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "core/Clock.h"
#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/queries/GuestQueries.h"
#include "notify/Desktop.h"
#include "notify/FacilitySettings.h"
#include "notify/NotificationJob.h"
#include "notify/NotificationSelection.h"
#include "notify/WebAddresses.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Notice.h"
#include "ui/Style.h"
#include "ui_TFrm_Gonderim.h"

namespace {
// The hooks live for the whole process, so setting one affects every wizard opened afterwards.
// Button states are read from them in the constructor and in forward(), and the hooks are checked
// again when called.
TFrm_Gonderim::ListHook g_printHook, g_designHook;
TFrm_Gonderim::RegistrationHook g_registrationHook;
TFrm_Gonderim::ArchiveHook g_archiveHook;
} // namespace

// When dm is null, the guest data module from DataModules::guest() is used.
TFrm_Gonderim::TFrm_Gonderim(QWidget *owner, TFrm_DataModule *dm)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFrm_Gonderim>()), m_dm(dm ? dm : DataModules::guest())
{
    m_ui->setupUi(this);
    Style::apply(this);
    // Fixed frame, no close button in the title bar: the wizard is left through "&Kapat".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // This local row only supplies the starting text of the two edit fields further down. Later
    // edits and the check in forward() each build their own SettingsRow.
    SettingsRow settings(m_dm);
    settings.open();

    // Keeps the generated widgets in members so the rest of the class does not go through m_ui.
    m_pages = m_ui->pgSayfalar;
    m_tesisAdi = m_ui->edtTesisAdi;
    m_tarih = m_ui->edtTarih;
    m_grid = m_ui->grdKisiler;
    m_xmlDizin = m_ui->edtXmlDizin;
    m_ozet = m_ui->memOzet;
    m_yol = m_ui->lblYol;
    m_yazdir = m_ui->btnYazdir;
    m_tasarla = m_ui->btnTasarla;
    m_calistir = m_ui->btnCalistir;
    m_geri = m_ui->btnGeri;
    m_ileri = m_ui->btnIleri;
    m_kapat = m_ui->btnKapat;

    m_ui->imgBaslik->setPixmap(uiIcon(QStringLiteral("emniyet_xml")).pixmap(QSize(40, 40)));
    m_ui->imgResim->setPixmap(uiIcon(QStringLiteral("emniyet_xml")).pixmap(QSize(120, 120)));
    m_yazdir->setIcon(uiIcon(QStringLiteral("yazdir")));
    m_kapat->setIcon(uiIcon(QStringLiteral("kapat")));
    m_ui->btnKayitSil->setIcon(uiIcon(QStringLiteral("sil")));
    m_ui->btnKlasorSec->setIcon(uiIcon(QStringLiteral("klasor")));
    m_ui->btnKlasorAc->setIcon(uiIcon(QStringLiteral("klasor")));
    m_ozet->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The character warning and the check list start hidden; showUnwritableCharacters and
    // showProblems show them only when they have something to list.
    m_ui->lblDenetimKarakteri->hide();
    m_ui->lblDenetim->hide();
    m_ui->lstDenetim->hide();
    m_ui->lstDenetim->header()->setStretchLastSection(true);
    m_ui->lstDenetim->setColumnWidth(0, 200);
    // The item is mapped back to its top-level index. That index matches m_problems because
    // showProblems adds one item per entry in the same order.
    connect(m_ui->lstDenetim, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { openProblem(m_ui->lstDenetim->indexOfTopLevelItem(item)); });

    const QUrl download = WebAddresses::policeDownloadPage();
    Style::makeLink(m_ui->lblIndir, download.toString(), Style::Link::Plain);
    // download is captured by value, so the lambda does not depend on the local variable after the
    // constructor returns.
    connect(m_ui->lblIndir, &QLabel::linkActivated, this, [download] { Desktop::openUrl(download); });
    Style::makeLink(m_ui->lblOkuyunuz, QStringLiteral("Lütfen Okuyunuz !"), Style::Link::Alert);
    connect(m_ui->lblOkuyunuz, &QLabel::linkActivated, this, [this] { showNotice(this); });

    m_grid->setReadOnly(true);
    m_grid->setFilterRowVisible(false);
    // The model is parented to the dialog and freed with it. It shows Tbl_Temp, which select()
    // fills.
    m_model = new DatasetModel(m_dm->Tbl_Temp, this);
    m_grid->setModel(m_model);
    m_grid->setColumns({{QStringLiteral("DURUMU"), QStringLiteral(" "), 28},
                        {QStringLiteral("ADI"), QStringLiteral("Adı"), 170},
                        {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 170},
                        {QStringLiteral("GELISTARIHI"), QStringLiteral("Geliş Tarihi"), 100},
                        {QStringLiteral("GELISSAATI"), QStringLiteral("Geliş Saati"), 90}});
    // Status "1" gets the ayrilanlar icon, "0" gets the konaklayanlar icon, and any other value,
    // null included, gets no icon.
    m_grid->setColumnIcon(QStringLiteral("DURUMU"), [](const QVariant &v) {
        const QString state = v.toString();
        if (state == QLatin1String("1")) return uiIcon(QStringLiteral("ayrilanlar"));
        if (state == QLatin1String("0")) return uiIcon(QStringLiteral("konaklayanlar"));
        return QIcon();
    });
    m_grid->setSummary(QStringLiteral("ADI"), DataGrid::Summary::Count, QStringLiteral("Kayıt Sayısı : "));

    // textEdited fires only on user edits and not on the setText calls below, so loading the
    // fields does not write back to the settings.
    connect(m_tesisAdi, &QLineEdit::textEdited, this, [this](const QString &text) {
        Messages::guard(this, [&] { SettingsRow(m_dm).set(QStringLiteral("TESIS_ADI"), text); });
    });
    connect(m_xmlDizin, &QLineEdit::textEdited, this, [this](const QString &text) {
        Messages::guard(this, [&] { SettingsRow(m_dm).set(QStringLiteral("XML_DIZIN"), text); });
    });
    connect(m_ui->btnKayitSil, &QPushButton::clicked, this, &TFrm_Gonderim::removePerson);
    connect(m_ui->btnXmlDizinSec, &QToolButton::clicked, this, &TFrm_Gonderim::pickFolder);
    connect(m_ui->btnKlasorSec, &QPushButton::clicked, this, &TFrm_Gonderim::pickFolder);
    connect(m_ui->btnKlasorAc, &QPushButton::clicked, this, &TFrm_Gonderim::openFolder);
    // Printing the list and designing its template belong to the printed lists, which hand
    // them in; without them the buttons stay disabled.
    connect(m_yazdir, &QPushButton::clicked, this, [this] {
        if (g_printHook) g_printHook(this, m_dm->Tbl_Temp);
    });
    connect(m_tasarla, &QPushButton::clicked, this, [this] {
        if (g_designHook) g_designHook(this, m_dm->Tbl_Temp);
    });
    connect(m_calistir, &QPushButton::clicked, this, &TFrm_Gonderim::startProgram);
    connect(m_geri, &QPushButton::clicked, this, &TFrm_Gonderim::back);
    connect(m_ileri, &QPushButton::clicked, this, &TFrm_Gonderim::forward);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::accept);

    // Opening: today, an empty summary, page 1.
    m_tesisAdi->setText(settings.text(QStringLiteral("TESIS_ADI")));
    m_xmlDizin->setText(settings.text(QStringLiteral("XML_DIZIN")));
    // The day is taken from Clock::today() rather than the system date directly.
    m_tarih->setDate(Clock::today());
    m_bodyLines.clear();
    m_pages->setCurrentIndex(PageTesis);
    m_geri->setEnabled(false);
    m_ileri->setText(QStringLiteral("&İleri >>"));
    m_yazdir->setEnabled(false);
    m_calistir->setEnabled(false);
    // The design button depends only on the design hook being present when the wizard is built.
    // The print button stays off until forward() leaves page 1.
    m_tasarla->setEnabled(static_cast<bool>(g_designHook));

    setFixedSize(820, 560);
}

TFrm_Gonderim::~TFrm_Gonderim() = default;

void TFrm_Gonderim::setPrintHooks(ListHook print, ListHook design)
{
    g_printHook = std::move(print);
    g_designHook = std::move(design);
}

void TFrm_Gonderim::setRegistrationHook(RegistrationHook open) { g_registrationHook = std::move(open); }

void TFrm_Gonderim::setArchiveHook(ArchiveHook hook) { g_archiveHook = std::move(hook); }

QTreeWidget *TFrm_Gonderim::problemList() const { return m_ui->lstDenetim; }

void TFrm_Gonderim::open(QWidget *owner, TFrm_DataModule *dm)
{
    // The unique_ptr deletes the wizard when exec returns or when the guarded lambda is left by an
    // exception.
    Messages::guard(owner, [owner, dm] {
        auto wizard = std::make_unique<TFrm_Gonderim>(owner, dm);
        wizard->exec();
    });
}

int TFrm_Gonderim::currentPage() const { return m_pages->currentIndex(); }

QDate TFrm_Gonderim::day() const { return m_tarih->date(); }

void TFrm_Gonderim::setDay(const QDate &day) { m_tarih->setDate(day); }

void TFrm_Gonderim::showPage(int page) { m_pages->setCurrentIndex(page); }

void TFrm_Gonderim::updateForwardCaption()
{
    // "&Son" appears only on the last page; every other page shows "&İleri >>".
    m_ileri->setText(currentPage() == PageSon ? QStringLiteral("&Son") : QStringLiteral("&İleri >>"));
}

void TFrm_Gonderim::forward()
{
    const int from = currentPage();
    // Back is switched off before the checks, so a failed check on page 1 leaves it off, as page 1
    // needs.
    if (from == PageTesis) m_geri->setEnabled(false);
    if (from != PageSon) {
        if (from == PageTesis) {
            // This check reads TESIS_ADI from the stored settings, while the code check below
            // reads the edit field.
            if (SettingsRow(m_dm).text(QStringLiteral("TESIS_ADI")).isEmpty()) {
                Messages::warning(this, QStringLiteral("Emniyetten Alınan Tesis Adını Giriniz."));
                m_tesisAdi->setFocus();
                return;
            }
            if (!facilityCodeValid(m_tesisAdi->text())) {
                Messages::warning(this, facilityCodeMessage);
                m_tesisAdi->setFocus();
                m_tesisAdi->selectAll();
                return;
            }
            if (!day().isValid()) {
                Messages::warning(this, QStringLiteral("Gönderim Tarihini giriniz."));
                m_tarih->setFocus();
                return;
            }
            // Reaching here means page 1 passed all three checks; only now does the wizard move to
            // page 2.
            showPage(from + 1);
            m_geri->setEnabled(true);
            m_yazdir->setEnabled(static_cast<bool>(g_printHook));
        } else {
            // Pages 2 and 3 have no checks. Leaving either one enables the police-program button.
            showPage(from + 1);
            m_geri->setEnabled(true);
            m_yazdir->setEnabled(static_cast<bool>(g_printHook));
            m_calistir->setEnabled(true);
        }
    }
    // TEMP is refilled only when moving from page 1 to page 2. Going back from page 3 to page 2
    // keeps persons dropped earlier out; returning to page 1 and going forward selects them again.
    if (from == PageTesis && currentPage() == PageKisiler) select();
    updateForwardCaption();
    // On the last page the file is written on every call, so pressing "&Son" there writes it
    // again. For example, from page 3 forward shows page 3+1 (PageSon) and writes; from PageSon
    // there is no page change, but it writes again.
    if (currentPage() == PageSon) writeFile();
}

void TFrm_Gonderim::back()
{
    // Back never goes below page 1. It leaves the print and program buttons as they are.
    if (currentPage() > PageTesis) showPage(currentPage() - 1);
    m_geri->setEnabled(currentPage() != PageTesis);
    updateForwardCaption();
}

void TFrm_Gonderim::select()
{
    // TEMP is opened only after the job's select for the day has run, and the grid is then moved
    // to the dataset's position. The character warning and the check list are rebuilt from the new
    // state.
    Messages::guard(this, [this] {
        Dataset *temp = m_dm->Tbl_Temp;
        temp->setSelectSql(Queries::notificationRows());
        m_problems = NotificationJob(m_dm->Transaction).select(day());
        temp->open();
        m_grid->setCurrentRow(temp->position());
        showUnwritableCharacters();
        showProblems();
    });
}

void TFrm_Gonderim::showProblems()
{
    QTreeWidget *list = m_ui->lstDenetim;
    list->clear();
    for (const GuestProblem &p : m_problems) {
        auto *item =
            new QTreeWidgetItem(list, {p.adi + QLatin1Char(' ') + p.soyadi, p.problems.join(QStringLiteral("; "))});
        item->setToolTip(1, p.problems.join(QLatin1Char('\n')));
    }
    m_ui->lblDenetim->setVisible(!m_problems.isEmpty());
    list->setVisible(!m_problems.isEmpty());
}

void TFrm_Gonderim::openProblem(int row)
{
    // Out-of-range rows, such as -1 for an item that is not found, are ignored.
    if (row < 0 || row >= m_problems.size()) return;
    if (!g_registrationHook) return;
    g_registrationHook(this, m_problems.at(row).id);
    // The corrected data goes into a fresh selection; persons dropped earlier come back.
    select();
}

void TFrm_Gonderim::showUnwritableCharacters()
{
    // Each forbidden character becomes a space, then simplified() collapses runs of spaces and
    // trims. For example, "A", a forbidden character, then "B" becomes "A B".
    const auto shown = [](QString text) {
        for (QChar &c : text)
            if (NotificationWriter::forbiddenInXml(c.unicode())) c = QLatin1Char(' ');
        return text.simplified();
    };
    QStringList persons;
    // The persons come from NotificationSelection on the transaction, not from the grid. Each
    // listed person is written as "ADI SOYADI (attributes)".
    for (const NotificationPerson &p : NotificationSelection(m_dm->Transaction).persons()) {
        const QStringList attributes = NotificationWriter::attributesWithForbiddenCharacters(p);
        if (attributes.isEmpty()) continue;
        persons << QStringLiteral("%1 %2 (%3)")
                       .arg(shown(p.value(QStringLiteral("ADI")).toString()),
                            shown(p.value(QStringLiteral("SOYADI")).toString()), attributes.join(QStringLiteral(", ")));
    }
    m_ui->lblDenetimKarakteri->setText(
        QStringLiteral("Şu kişilerin bilgilerinde dosyaya yazılamayan denetim karakterleri var; dosyaya bu "
                       "karakterlerin yerine boşluk yazılacak. Kişinin kaydını düzeltiniz:\n") +
        persons.join(QLatin1Char('\n')));
    m_ui->lblDenetimKarakteri->setVisible(!persons.isEmpty());
}

void TFrm_Gonderim::removePerson()
{
    Messages::guard(this, [this] {
        Dataset *temp = m_dm->Tbl_Temp;
        // If TEMP is not open, it is opened with the same query select() uses, so removing works
        // before any selection.
        if (!temp->isOpen()) {
            temp->setSelectSql(Queries::notificationRows());
            temp->open();
        }
        if (temp->isEmpty()) {
            Messages::warning(this, QStringLiteral("Silinecek kayıt bulunamadı !"));
            return;
        }
        if (!Messages::question(this, QStringLiteral("Seçili Kişiyi silmek istiyor musunuz?"), QStringLiteral("Dikkat"),
                                Messages::Icon::Warning))
            return;
        // The grid's current row, when there is one, decides the deleted record; with no current
        // row, the dataset's own position is used.
        const int row = m_grid->currentRow();
        if (row >= 0) temp->setPosition(row);
        temp->remove();
        m_grid->setCurrentRow(temp->position());
        // Only the character warning is rebuilt. m_problems and the check list keep the person
        // until the next select().
        showUnwritableCharacters();
    });
}

void TFrm_Gonderim::writeFile()
{
    // If saving the settings fails, the method stops before clearing anything, so the summary and
    // path of the previous file stay on the page.
    if (!Messages::guard(this, [this] { SettingsRow(m_dm).save(); })) return;
    m_bodyLines.clear();
    m_ozet->clear();
    NotificationJob job(m_dm->Transaction);
    // The archive hook configures the job before writeSelected, so the file is archived as it is
    // written.
    if (g_archiveHook) g_archiveHook(job);
    const NotificationJobResult r = job.writeSelected(day(), m_tesisAdi->text(), m_xmlDizin->text());
    if (!r.ok) {
        // Nothing was written: the page tells so instead of showing an earlier file.
        m_writtenPath.clear();
        m_yol->setText(r.error);
        Messages::error(this, r.error);
        return;
    }
    // The summary box and bodyLines() hold the same lines, joined with newlines for display.
    m_bodyLines = r.file.bodyLines;
    m_ozet->setPlainText(m_bodyLines.join(QLatin1Char('\n')));
    Messages::information(this, r.path + QStringLiteral(" dosyası Oluşturuldu.\n\n"
                                                        "Yazdırmak İçin \"Yazdır\" butonuna tıklayınız"));
    m_writtenPath = r.path;
    m_yol->setText(r.path);
    // An archive failure is reported only after the success message and only when a hook was set;
    // the file itself stays written.
    if (g_archiveHook && !r.archived.ok) Messages::warning(this, r.archived.error);
}

void TFrm_Gonderim::pickFolder()
{
    const QString folder =
        Desktop::pickFolder(this, QStringLiteral("EGM dosyası oluşturulacak klasörü seçiniz:"), m_xmlDizin->text());
    // An empty result, as on cancel, leaves the stored folder and the field unchanged.
    if (folder.isEmpty()) return;
    Messages::guard(this, [&] {
        // The setting is stored before the field changes. setText does not emit textEdited, so the
        // folder is not written a second time.
        SettingsRow(m_dm).set(QStringLiteral("XML_DIZIN"), folder);
        m_xmlDizin->setText(folder);
    });
}

// The folder is opened from the field's text as it stands, whether or not it was saved.
void TFrm_Gonderim::openFolder() { Desktop::openUrl(QUrl::fromLocalFile(m_xmlDizin->text())); }

void TFrm_Gonderim::startProgram()
{
    QString path;
    // The program path is read through Tr2 on each click, so a path changed elsewhere applies
    // without reopening the wizard. If the read fails, nothing is started.
    if (!Messages::guard(this, [&] { path = FacilitySettings::read(m_dm->Tr2).programDizin; })) return;
    Desktop::startPoliceProgram(this, path);
}

void TFrm_Gonderim::keyPressEvent(QKeyEvent *event)
{
    // Left through its buttons only.
    if (event->key() == Qt::Key_Escape) {
        // Escape is accepted here so it never reaches QDialog's default handling, which would
        // reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
