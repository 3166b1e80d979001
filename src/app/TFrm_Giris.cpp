/*
 * Lets the clerk sign in with a company, a user and a password, and connects the desk's databases
 * on success. On the first show, prepare() reads the installation settings, brings the registry
 * database up to date, connects it and fills the company list. It then restores the remembered
 * sign-in from an ini section together with the credential store. signIn() checks the user against
 * the registry and brings the company's guest database up to date. It then connects that database,
 * sets the audit identity and the rights, and calls the main-window factory. After that it writes
 * the remembered sign-in and accepts. An event filter moves focus with Enter and the arrow keys.
 */
#include "app/TFrm_Giris.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>

#include "app/CredentialStore.h"
#include "app/IniFile.h"
#include "app/Installation.h"
#include "app/Maker.h"
#include "app/Passwords.h"
#include "core/PasswordCodec.h"
#include "data/AuditLog.h"
#include "data/DataModules.h"
#include "data/EngineFault.h"
#include "data/SchemaUpgrade.h"
#include "data/UserRights.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_TFrm_Giris.h"

namespace {
const QString kSection = QStringLiteral("ACILIS");
// The ini keeps the box as text. Any value other than kTrue, including an empty one, reads as
// unticked.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// Brings a database up to date before the desk opens it; a step that rewrites much data
// shows its progress. The empty text when the database can be opened, else why not.
QString upgradeDatabase(QWidget *parent, fb::Attachment &att, SchemaUpgrade::Kind kind)
{
    // A step counts 100 on the bar; a step that fills a table moves it as it goes.
    std::unique_ptr<QProgressDialog> progress;
    // The second callback only learns how far the current step has gone, so the step's index is
    // kept here.
    int current = 0;
    return SchemaUpgrade::bringUpToDate(
        att, SchemaUpgrade::steps(kind),
        [&](const SchemaUpgrade::Step &step, int index, int count) {
            current = index;
            // The dialog is made at the first lengthy step and then stays for every later step.
            // Short steps before it show nothing. Example: 4 steps give a range of 0 to 400.
            if (!progress && step.lengthy) {
                progress = std::make_unique<QProgressDialog>(parent);
                progress->setWindowTitle(QStringLiteral("Veri Tabanı Güncelleniyor"));
                // Without a cancel button, the upgrade cannot be interrupted halfway.
                progress->setCancelButton(nullptr);
                progress->setWindowModality(Qt::ApplicationModal);
                progress->setMinimumDuration(0);
                progress->setRange(0, count * 100);
            }
            if (!progress) return;
            progress->setLabelText(
                QStringLiteral("Veri tabanı güncelleniyor (%1 / %2):\n%3").arg(index + 1).arg(count).arg(step.title));
            progress->setValue(index * 100);
            progress->show();
            // The upgrade runs on the GUI thread, so events are processed here to let the bar
            // repaint.
            QCoreApplication::processEvents();
        },
        [&](const SchemaUpgrade::Step &, int done, int total) {
            if (!progress || total <= 0) return;
            // Example: step index 2 of 4, with 30 of 120 rows filled, gives 200 + 30*100/120 = 225
            // of 400. A total of 0 or less returns early, which avoids dividing by zero.
            progress->setValue(current * 100 + done * 100 / total);
            QCoreApplication::processEvents();
        });
}
} // namespace

TFrm_Giris::TFrm_Giris(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Giris>())
{
    ui->setupUi(this);
    Style::apply(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->lblPhones->setText(QStringLiteral("Tel: %1   Gsm: %2").arg(Maker::phone, Maker::mobile));
    // The hrefs 'web' and 'mail' are only placeholders. The handlers below ignore them and open
    // the fixed targets.
    ui->lblWeb->setText(QStringLiteral("<a style='color:#cfe3ff' href='web'>%1</a>").arg(Maker::webSite));
    ui->lblMail->setText(QStringLiteral("<a style='color:#cfe3ff' href='mail'>%1</a>").arg(Maker::supportMail));
    connect(ui->lblWeb, &QLabel::linkActivated, this, [] { QDesktopServices::openUrl(QUrl(Maker::webSite)); });
    connect(ui->lblMail, &QLabel::linkActivated, this, [] {
        QUrl url(QStringLiteral("mailto:") + Maker::supportMail);
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("subject"), Maker::signInMailSubject);
        url.setQuery(q);
        QDesktopServices::openUrl(url);
    });
    connect(ui->btnTamam, &QPushButton::clicked, this, &TFrm_Giris::signIn);
    connect(ui->btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    // Without auto-default, Enter does not press a button on its own, so the event filter decides
    // what Enter does.
    ui->btnTamam->setAutoDefault(false);
    ui->btnIptal->setAutoDefault(false);
    // These four widgets get their keys checked by eventFilter() first.
    for (QWidget *w : {static_cast<QWidget *>(ui->cmbFirma), static_cast<QWidget *>(ui->edtKullanici),
                       static_cast<QWidget *>(ui->edtSifre), static_cast<QWidget *>(ui->btnTamam)})
        w->installEventFilter(this);
    // The dialog is at least 420 pixels wide, and its height comes from the layout.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
    // The data modules live for the whole run.
    if (!DataModules::registry()) DataModules::create(qApp);
}

TFrm_Giris::~TFrm_Giris() = default;

QString TFrm_Giris::credentialAccount(const QString &company, const QString &user)
{
    // Example: company "A1" and user "ali" give "A1/ali".
    return company + QLatin1Char('/') + user;
}

void TFrm_Giris::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Runs only on the first show. A direct call to prepare() also sets the flag, so a later show
    // does not repeat it.
    if (!m_prepared) prepare();
}

void TFrm_Giris::prepare()
{
    m_prepared = true;
    const Installation inst = Installation::current();
    ui->cmbFirma->clear();
    auto *reg = DataModules::registry();
    const QString settingsProblem = inst.dbSettingsProblem();
    // With bad settings the combo stays empty and the registry stays disconnected. signIn() then
    // returns at its attachment check.
    if (!settingsProblem.isEmpty()) {
        // Never fall back to another folder's data: nobody signs in until the file is mended.
        reg->disconnectDatabase();
        Messages::error(this, settingsProblem, QStringLiteral("Hata"));
        readRemembered();
        return;
    }
    m_folder = inst.databaseFolder();
    try {
        // The upgrade's own attachment stays until the module's is made, so that an embedded
        // database is opened once.
        const fb::ConnectionParams registry = inst.connection(inst.registryPath());
        fb::Attachment upgrading;
        upgrading.attach(registry);
        // A non-empty text means this database cannot be opened by this program.
        const QString tooNew = upgradeDatabase(this, upgrading, SchemaUpgrade::Kind::Registry);
        if (!tooNew.isEmpty()) {
            reg->disconnectDatabase();
            Messages::error(this, tooNew, QStringLiteral("Hata"));
            readRemembered();
            return;
        }
        reg->connectTo(registry);
        Dataset *firmalar = reg->Tbl_Firmalar;
        firmalar->open();
        for (firmalar->first(); !firmalar->eof(); firmalar->next())
            ui->cmbFirma->addItem(firmalar->text(QStringLiteral("FIRMA_KODU")));
    } catch (const fb::Error &err) {
        // After an engine error, the list is left empty rather than half filled.
        ui->cmbFirma->clear();
        Messages::error(this, EngineFault::message(err), QStringLiteral("Hata"));
    }
    // No company is selected from the list. readRemembered() then puts the remembered code into
    // the edit text.
    ui->cmbFirma->setCurrentIndex(-1);
    ui->cmbFirma->setEditText(QString());
    readRemembered();
    // Focus goes to the first field that still needs input, or to OK when everything came back, so
    // a single Enter signs in.
    if (!ui->chkAnimsa->isChecked())
        ui->cmbFirma->setFocus();
    else if (ui->edtSifre->text().isEmpty())
        ui->edtSifre->setFocus(); // no password came back (no credential store on this desktop)
    else
        ui->btnTamam->setFocus();
}

void TFrm_Giris::readRemembered()
{
    const Installation inst = Installation::current();
    IniFile ini(inst.signInPath());
    ini.load();
    const QString animsa = ini.value(kSection, QStringLiteral("ANIMSA"));
    ui->chkAnimsa->setChecked(animsa == kTrue);
    // Records the state of the file when the dialog opened. writeRemembered() uses it to warn only
    // when the box is newly ticked.
    m_rememberedAtOpen = animsa == kTrue;
    const QString firma = ini.value(kSection, QStringLiteral("FIRMA"));
    const QString user = ini.value(kSection, QStringLiteral("KULLANICI"));
    ui->cmbFirma->setEditText(firma);
    ui->edtKullanici->setText(user);
    const QString oldSecret = ini.value(kSection, QStringLiteral("SIFRE"));
    if (!oldSecret.isEmpty()) {
        // A file written by an earlier version: take its password once, then drop it.
        ui->edtSifre->setText(PasswordCodec::decode(oldSecret));
        // The old value is blanked in the file and saved at once, so it is read only this one
        // time.
        ini.setValue(kSection, QStringLiteral("SIFRE"), QString());
        ini.save();
    } else if (animsa == kTrue && !user.isEmpty()) {
        // If the store holds nothing for this account, the field is left empty.
        ui->edtSifre->setText(CredentialStore::load(credentialAccount(firma, user)).value_or(QString()));
    } else {
        ui->edtSifre->clear();
    }
}

void TFrm_Giris::writeRemembered()
{
    const Installation inst = Installation::current();
    IniFile ini(inst.signInPath());
    ini.load();
    const QString firma = ui->cmbFirma->currentText();
    const QString user = ui->edtKullanici->text();
    if (ui->chkAnimsa->isChecked()) {
        ini.setValue(kSection, QStringLiteral("ANIMSA"), kTrue);
        ini.setValue(kSection, QStringLiteral("FIRMA"), firma);
        ini.setValue(kSection, QStringLiteral("KULLANICI"), user);
        // Where no credential store answers, company and user are still remembered; the
        // clerk hears it once, when ticking the box, not at every sign-in after.
        if (!CredentialStore::save(credentialAccount(firma, user), ui->edtSifre->text()) && !m_rememberedAtOpen)
            Messages::information(this, QStringLiteral("Bu masaüstünde şifre anımsanamıyor: şifrelerin saklandığı "
                                                       "anahtarlık (parola kasası) yanıt vermiyor.\nFirma kodu ve "
                                                       "kullanıcı adı anımsanacak; şifreyi her girişte yazınız."));
    } else {
        const QString oldFirma = ini.value(kSection, QStringLiteral("FIRMA"));
        const QString oldUser = ini.value(kSection, QStringLiteral("KULLANICI"));
        // The credential is removed under the company and user stored in the file, not under what
        // the fields now hold.
        if (!oldUser.isEmpty()) CredentialStore::remove(credentialAccount(oldFirma, oldUser));
        ini.setValue(kSection, QStringLiteral("ANIMSA"), kFalse);
        ini.setValue(kSection, QStringLiteral("FIRMA"), QString());
        ini.setValue(kSection, QStringLiteral("KULLANICI"), QString());
    }
    // The old password key is blanked on every write, whether the box is ticked or not.
    ini.setValue(kSection, QStringLiteral("SIFRE"), QString());
    // The settings folder may not exist yet on a first run, so it is created before saving.
    QDir().mkpath(inst.settingsFolder());
    ini.save();
}

void TFrm_Giris::signIn()
{
    auto *reg = DataModules::registry();
    const QString firma = ui->cmbFirma->currentText();
    const QString user = ui->edtKullanici->text();
    const QString password = ui->edtSifre->text();
    try {
        // These early returns show no message: no registry, an unknown company, or an empty user
        // or password.
        if (!reg->IBDatabase.isAttached()) return;
        // Both tables are reopened so that rows changed since the dialog opened are seen.
        reg->Tbl_Kullanicilar->close();
        reg->Tbl_Kullanicilar->open();
        reg->Tbl_Firmalar->close();
        reg->Tbl_Firmalar->open();
        if (!reg->Tbl_Firmalar->locate(QStringLiteral("FIRMA_KODU"), firma)) return;
        if (user.isEmpty() || password.isEmpty()) return;
        Dataset *users = reg->Tbl_Kullanicilar;
        if (!users->locate(QStringLiteral("KULLANICI_ADI"), user)) {
            Messages::error(this, QStringLiteral("Yanlış Kullanıcı Adı"));
            ui->edtKullanici->setFocus();
            return;
        }
        const QString stored = users->text(QStringLiteral("SIFRE"));
        if (!Passwords::verify(stored, password)) {
            Messages::error(this, QStringLiteral("Yanlış Şifre"));
            ui->edtSifre->setFocus();
            return;
        }
        // The hash replaces the stored password in the row with the same ID and is committed at
        // once.
        if (!Passwords::isHash(stored)) {
            // A password kept in clear by an earlier registry: keep only its hash from now on.
            fb::exec(reg->IBTransaction, QStringLiteral("update kullanici set sifre=? where id=?"),
                     {Passwords::hash(password), users->value(QStringLiteral("ID"))});
            reg->IBTransaction.commitRetaining();
        }
        QVariantList rights;
        // The values are read in the order UserRights::columns() gives, which is the order
        // fromStored() receives them.
        for (const QString &col : UserRights::columns()) rights << users->value(col);
        const UserRights signedInRights = UserRights::fromStored(rights);
        const Installation inst = Installation::current();
        const QString dataYol = reg->Tbl_Firmalar->text(QStringLiteral("DATA_YOL"));
        // Each company's guest database is found through its DATA_YOL.
        const fb::ConnectionParams guest = inst.connection(inst.guestDatabasePath(dataYol));
        fb::Attachment upgrading;
        upgrading.attach(guest);
        const QString tooNew = upgradeDatabase(this, upgrading, SchemaUpgrade::Kind::Guest);
        if (!tooNew.isEmpty()) {
            Messages::error(this, tooNew, QStringLiteral("Hata"));
            return;
        }
        AuditLog::setIdentity(users->text(QStringLiteral("KULLANICI_ADI")), QSysInfo::machineHostName());
        DataModules::guest()->connectTo(guest);
        // The rights become current only after the guest database is connected.
        UserRights::setCurrent(signedInRights);
    } catch (const fb::Error &err) {
        Messages::error(this, EngineFault::message(err), QStringLiteral("Hata"));
        return;
    }
    m_signedIn = true;
    // The main window is built before the sign-in is written, as the header requires.
    if (m_factory) m_factory();
    writeRemembered();
    accept();
}

bool TFrm_Giris::eventFilter(QObject *o, QEvent *e)
{
    // Only key presses are handled here. Other events go to the base class unchanged.
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent *>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter in the company box moves on to the user field instead of acting on the combo.
    if (o == ui->cmbFirma && enter) {
        ui->edtKullanici->setFocus();
        return true;
    }
    if (o == ui->edtKullanici) {
        if (enter || key == Qt::Key_Down) {
            ui->edtSifre->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            ui->cmbFirma->setFocus();
            return true;
        }
    }
    if (o == ui->edtSifre) {
        if (key == Qt::Key_Up) {
            ui->edtKullanici->setFocus();
            return true;
        }
        if (enter) {
            // Enter in the password field presses OK, which runs signIn().
            ui->btnTamam->click();
            return true;
        }
    }
    if (o == ui->btnTamam && enter) {
        ui->btnTamam->click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
