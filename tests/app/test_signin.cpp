/*
 * Drives the sign-in dialog, the settings files and the command-line tool behind it, all against
 * one temporary installation with an Admin user. That installation is created once in initTestCase
 * and shared by every test, so a test that changes its files or database version puts them back at
 * its end. Most tests open the dialog through open(), type and click as a clerk would, and then
 * check the result. Others write settings files by hand, run the tool as a separate process, or
 * query the embedded database directly through fb attachments and transactions. cleanup
 * disconnects the guest database after each test so the next one can sign in again.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringEncoder>
#include <sys/stat.h>

#include "HostileCorpus.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "app/CredentialStore.h"
#include "app/IniFile.h"
#include "app/Installer.h"
#include "app/TFRMANAFORM.h"
#include "app/TFrm_Giris.h"
#include "core/Decimal.h"
#include "core/PasswordCodec.h"
#include "data/DataModules.h"
#include "data/SchemaUpgrade.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "notify/TFrm_Gonderim.h"

class TestSignIn : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;

    // Handles to one dialog and its widgets. The dialog is owned through the unique_ptr, so it is
    // destroyed when the Screen goes out of scope, and the raw widget pointers are valid only
    // while it lives.
    struct Screen {
        std::unique_ptr<TFrm_Giris> dlg;
        QComboBox *firma;
        QLineEdit *user, *password;
        QCheckBox *remember;
        QPushButton *ok;
    };
    // Shows a fresh dialog, waits for it to become active and looks up its fields. The wait's
    // result is ignored, so open() itself never fails; a missing activation only shows up in the
    // tests that compare focus widgets.
    Screen open()
    {
        Screen s;
        s.dlg = std::make_unique<TFrm_Giris>();
        s.dlg->show();
        s.dlg->activateWindow();
        (void)QTest::qWaitForWindowActive(s.dlg.get());
        // findChild returns null if a widget is renamed, so these names must match the dialog's
        // object names exactly.
        s.firma = s.dlg->findChild<QComboBox *>(QStringLiteral("cmbFirma"));
        s.user = s.dlg->findChild<QLineEdit *>(QStringLiteral("edtKullanici"));
        s.password = s.dlg->findChild<QLineEdit *>(QStringLiteral("edtSifre"));
        s.remember = s.dlg->findChild<QCheckBox *>(QStringLiteral("chkAnimsa"));
        s.ok = s.dlg->findChild<QPushButton *>(QStringLiteral("btnTamam"));
        return s;
    }
    // Overwrites the installation's database settings file as a whole. A QVERIFY failing inside
    // this void helper returns only from the helper, not from the calling test.
    void writeDbSettings(const QByteArray &content)
    {
        QFile f(inst->installation().dbSettingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // Runs "kimlik-cli dosya" on the demo company; its exit code, and its error text in *err.
    int dosya(QString *err)
    {
        // QTemporaryDir removes the output folder and everything in it when the function returns.
        QTemporaryDir out;
        QProcess cli;
        cli.start(QStringLiteral(KIMLIK_CLI),
                  {QStringLiteral("dosya"), QStringLiteral("--kurulum"), inst->root(), QStringLiteral("--firma"),
                   QStringLiteral("DEMO"), QStringLiteral("--klasor"), out.path()});
        // Waits up to 60 seconds for the tool and returns -1 if it has not finished by then.
        if (!cli.waitForFinished(60000)) return -1;
        *err = QString::fromUtf8(cli.readAllStandardError());
        if (cli.exitCode() != 0 && !QDir(out.path()).isEmpty()) return -2; // a refusal writes nothing
        return cli.exitCode();
    }
    // Writes the schema version row (ID 1) straight into the demo database, so a test can make the
    // database look older or newer than the program; the transaction is committed before the
    // attachment goes out of scope.
    void setGuestVersion(int version)
    {
        fb::Attachment att;
        att.attach(inst->installation().connection(inst->demoDatabase()));
        fb::Transaction tr(att);
        fb::exec(tr, QStringLiteral("update SEMA_SURUMU set SURUM = ? where ID = 1"), {version});
        tr.commit();
    }
    // Reads the sign-in file fresh from disk on each call, so checks see what the dialog actually
    // wrote.
    IniFile acilis()
    {
        IniFile ini(inst->installation().signInPath());
        ini.load();
        return ini;
    }

private slots:
    void initTestCase()
    {
        // Decimal::registerType and the in-memory credential store are both set up once, before
        // any test runs.
        Decimal::registerType();
        useMemoryCredentialStore();
        // One installation with the Admin user and its password serves every test in this class;
        // later tests sign in with the same pair.
        inst = std::make_unique<TempInstallation>(true, QStringLiteral("Admin"), QStringLiteral("Gizli123"));
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
    }
    void cleanup()
    {
        // guest() may be null before any dialog has created it, hence the check. Disconnecting
        // lets the next test, or the tool in its own process, open the embedded database.
        if (DataModules::guest()) DataModules::guest()->disconnectDatabase();
    }

    void companiesListedAndFreshStart()
    {
        // Removing the sign-in file gives a first start: only the DEMO company is listed, the user
        // is empty, the box is unchecked and focus sits on the company list.
        QFile::remove(inst->installation().signInPath());
        Screen s = open();
        QCOMPARE(s.firma->count(), 1);
        QCOMPARE(s.firma->itemText(0), QStringLiteral("DEMO"));
        QVERIFY(s.user->text().isEmpty());
        QVERIFY(!s.remember->isChecked());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.firma));
        QCOMPARE(s.dlg->windowTitle(), QStringLiteral("Zerav Yazılım - Kimlik Bildirim - Sürüm 4.0.4"));
    }

    void wrongInputs_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A company typed in another case, an empty user or an empty password is refused with no
        // message. An unknown user, such as lower-case admin, or a password that differs only in
        // case shows an error and moves focus to the field at fault.
        QTest::newRow("company in other case") << "demo"
                                               << "Admin"
                                               << "Gizli123"
                                               << ""
                                               << "";
        QTest::newRow("empty user") << "DEMO"
                                    << ""
                                    << "Gizli123"
                                    << ""
                                    << "";
        QTest::newRow("empty password") << "DEMO"
                                        << "Admin"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("unknown user") << "DEMO"
                                      << "admin"
                                      << "Gizli123"
                                      << "Yanlış Kullanıcı Adı"
                                      << "edtKullanici";
        QTest::newRow("password case") << "DEMO"
                                       << "Admin"
                                       << "gizli123"
                                       << "Yanlış Şifre"
                                       << "edtSifre";
    }
    void wrongInputs()
    {
        QFETCH(QString, firma);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MessageLog log;
        Screen s = open();
        s.firma->setEditText(firma);
        s.user->setText(user);
        s.password->setText(password);
        s.ok->click();
        QVERIFY(!s.dlg->signedIn());
        // No row may connect the guest database, whether or not a message is shown.
        QVERIFY(!DataModules::guest()->isConnected());
        if (message.isEmpty()) {
            QVERIFY(log.messages.isEmpty());
        } else {
            QCOMPARE(log.messages.size(), 1);
            QCOMPARE(log.messages[0].text, message);
            QCOMPARE(log.messages[0].title, QStringLiteral("Uyarı"));
            QCOMPARE(log.messages[0].icon, Messages::Icon::Error);
            // The focus check names the field that is expected to receive the correction.
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        }
    }

    void rememberedSignIn()
    {
        {
            Screen s = open();
            s.firma->setEditText(QStringLiteral("DEMO"));
            s.user->setText(QStringLiteral("Admin"));
            s.password->setText(QStringLiteral("Gizli123"));
            s.remember->setChecked(true);
            s.ok->click();
            QVERIFY(s.dlg->signedIn());
            QVERIFY(DataModules::guest()->isConnected());
        }
        IniFile ini = acilis();
        QCOMPARE(ini.value("ACILIS", "ANIMSA"), QStringLiteral("True"));
        QCOMPARE(ini.value("ACILIS", "FIRMA"), QStringLiteral("DEMO"));
        QCOMPARE(ini.value("ACILIS", "KULLANICI"), QStringLiteral("Admin"));
        QVERIFY(ini.value("ACILIS", "SIFRE").isEmpty()); // the password is in the credential store only
        // Disconnecting here lets the second dialog sign in again.
        DataModules::guest()->disconnectDatabase();
        Screen again = open();
        QCOMPARE(again.firma->currentText(), QStringLiteral("DEMO"));
        QCOMPARE(again.user->text(), QStringLiteral("Admin"));
        QCOMPARE(again.password->text(), QStringLiteral("Gizli123"));
        QVERIFY(again.remember->isChecked());
        // With all fields filled from memory, focus starts on the OK button.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(again.ok));
        // Enter on "Tamam" signs in.
        QTest::keyClick(again.ok, Qt::Key_Return);
        QVERIFY(again.dlg->signedIn());
    }

    void notRememberedLeavesEmptyKeys()
    {
        Screen s = open();
        s.firma->setEditText(QStringLiteral("DEMO"));
        s.user->setText(QStringLiteral("Admin"));
        s.password->setText(QStringLiteral("Gizli123"));
        s.remember->setChecked(false);
        s.ok->click();
        QVERIFY(s.dlg->signedIn());
        IniFile ini = acilis();
        QCOMPARE(ini.value("ACILIS", "ANIMSA"), QStringLiteral("False"));
        // Unchecking the box writes these keys with empty values rather than removing them, and it
        // sets ANIMSA to False.
        for (const char *k : {"FIRMA", "KULLANICI", "SIFRE"}) {
            QVERIFY(ini.contains("ACILIS", k));
            QVERIFY(ini.value("ACILIS", k).isEmpty());
        }
    }

    void olderFileSecretDecodedOnceThenRemoved()
    {
        // A sign-in file with an encoded SIFRE value is written by hand. Opening the dialog must
        // decode it into the password field and empty the key in the file.
        IniFile ini(inst->installation().signInPath());
        ini.setValue("ACILIS", "ANIMSA", "True");
        ini.setValue("ACILIS", "FIRMA", "DEMO");
        ini.setValue("ACILIS", "KULLANICI", "Admin");
        ini.setValue("ACILIS", "SIFRE", PasswordCodec::encode(QStringLiteral("Gizli123")));
        ini.save();
        Screen s = open();
        QCOMPARE(s.password->text(), QStringLiteral("Gizli123"));
        QVERIFY(acilis().value("ACILIS", "SIFRE").isEmpty());
    }

    void damagedSettingsFileReadAsFarAsItGoes()
    {
        QFile f(inst->installation().signInPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file ends in the middle of a value with no final line break. The keys before it are
        // read, and the last value is taken as far as it goes, so the user field gets Adm.
        f.write("[ACILIS]\r\nANIMSA=True\r\nFIRMA=DEMO\r\nKULLANICI=Adm");
        f.close();
        Screen s = open();
        QVERIFY(s.remember->isChecked());
        QCOMPARE(s.firma->currentText(), QStringLiteral("DEMO"));
        QCOMPARE(s.user->text(), QStringLiteral("Adm"));
    }

    void keysMoveBetweenFields()
    {
        QFile::remove(inst->installation().signInPath());
        Screen s = open();
        s.firma->setFocus();
        // Return on the company list moves to the user field. Down and Up step between the fields,
        // and Up from the user field goes back to the company list.
        QTest::keyClick(s.firma, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.user));
        QTest::keyClick(s.user, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.password));
        QTest::keyClick(s.password, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.user));
        QTest::keyClick(s.user, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.firma));
    }

    void clearTextPasswordReplacedByHash()
    {
        fb::Attachment reg;
        reg.attach(inst->installation().connection(inst->installation().registryPath()));
        fb::Transaction tr(reg);
        // A user row is inserted with a plain-text password; after a successful sign-in, the
        // stored value must have been replaced by an argon2id hash string.
        fb::exec(tr, QStringLiteral("insert into kullanici (id, kullanici_adi, sifre) values (next value for "
                                    "gen_firma_tanim_id, 'Eski', 'düz')"));
        tr.commit();
        Screen s = open();
        s.firma->setEditText(QStringLiteral("DEMO"));
        s.user->setText(QStringLiteral("Eski"));
        s.password->setText(QStringLiteral("düz"));
        s.ok->click();
        QVERIFY(s.dlg->signedIn());
        const QString stored =
            fb::queryValue(tr, QStringLiteral("select sifre from kullanici where kullanici_adi='Eski'")).toString();
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        tr.commit();
    }

    void unreachableRegistryKeepsScreenOpen()
    {
        IniFile ini(inst->installation().dbSettingsPath());
        ini.load();
        const QString good = ini.value("DB_YOL", "Veri Tabani Yol");
        // The database path is pointed at a folder that does not exist. The dialog must report one
        // message, list no companies and refuse the sign-in; after that, the good path is written
        // back for the tests that follow.
        ini.setValue("DB_YOL", "Veri Tabani Yol", inst->root() + QStringLiteral("/yok"));
        ini.save();
        MessageLog log;
        Screen s = open();
        QCOMPARE(log.messages.size(), 1);
        QVERIFY(!log.messages[0].text.isEmpty());
        QCOMPARE(s.firma->count(), 0);
        s.user->setText(QStringLiteral("Admin"));
        s.password->setText(QStringLiteral("Gizli123"));
        s.ok->click();
        QVERIFY(!s.dlg->signedIn());
        ini.setValue("DB_YOL", "Veri Tabani Yol", good);
        ini.save();
    }

    void dbSettingsVariants_data()
    {
        // Each row gives whether the file exists, its bytes, whether it must be accepted, and the
        // expected folder. A missing file or an empty folder value falls back to the default data
        // folder. Empty, cut-short, binary and control-character content is refused. UTF-16 with a
        // byte order mark, UTF-8 with a byte order mark and a single-byte Turkish code page must
        // all give the same remote folder, Turkish letters included.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("folder"); // empty: the installation's Veri/
        const QString remote = QStringLiteral("sunucu/3050:/srv/Müşteri Verisi");
        const QString text = QStringLiteral("[DB_YOL]\r\nVeri Tabani Yol=%1\r\nKullanici=SYSDBA\r\n").arg(remote);
        QByteArray binary;
        // 512 bytes from a fixed formula, so the binary row is the same on every run.
        for (int i = 0; i < 512; ++i) binary += char((i * 151 + 7) % 256);
        QTest::newRow("missing file") << false << QByteArray() << true << QString();
        QTest::newRow("empty folder value")
            << true << QByteArray("[DB_YOL]\r\nVeri Tabani Yol=\r\n") << true << QString();
        QTest::newRow("empty file") << true << QByteArray() << false << QString();
        QTest::newRow("cut short in the header") << true << QByteArray("[DB_Y") << false << QString();
        QTest::newRow("cut short before the folder")
            << true << QByteArray("[DB_YOL]\r\nKullanici=SYSDBA\r\nVeri Tab") << false << QString();
        QTest::newRow("binary") << true << binary << false << QString();
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16LE with BOM") << true << QByteArray(utf16.encode(text)) << true << remote;
        auto corpus = [](const char *name) {
            QFile f(HostileCorpus::file(QString::fromLatin1(name)));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Even when cut inside a character, this UTF-16 file must still be accepted, with the
        // folder it names.
        QTest::newRow("UTF-16 cut inside a character") << true << corpus("utf16-cut.ini") << true << "C:\\Veri";
        QTest::newRow("NUL bytes and control characters") << true << corpus("nul-bytes.ini") << false << QString();
        QTest::newRow("binary corpus file") << true << corpus("binary.bin") << false << QString();
        QTest::newRow("UTF-8 with BOM") << true << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << true << remote;
        QTest::newRow("Turkish code page")
            << true
            << QByteArray("[DB_YOL]\r\nVeri Tabani Yol=sunucu/3050:/srv/M\xFC\xFEteri Verisi\r\nKullanici=SYSDBA\r\n")
            << true << remote;
    }
    void dbSettingsVariants()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(bool, usable);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        // A second installation in a scratch folder keeps these rows away from the shared one.
        const Installation other(dir.path());
        QVERIFY(QDir().mkpath(other.settingsFolder()));
        if (exists) {
            QFile f(other.dbSettingsPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QString problem = other.dbSettingsProblem();
        // An empty problem text is what marks the file as usable.
        QCOMPARE(problem.isEmpty(), usable);
        if (usable) {
            QCOMPARE(other.databaseFolder(), folder.isEmpty() ? other.defaultDataFolder() : folder);
        } else {
            // The refusal text must carry the file's path in native separators.
            QVERIFY2(problem.contains(QDir::toNativeSeparators(other.dbSettingsPath())), qPrintable(problem));
            QVERIFY(other.databaseFolder() != other.defaultDataFolder()); // never the local data instead
        }
    }

    void damagedDbSettingsStopDeskAndCli()
    {
        IniFile good(inst->installation().dbSettingsPath());
        QVERIFY(good.load());
        // The good contents are held in memory before an empty file, one of the refused forms,
        // replaces them.
        writeDbSettings(QByteArray());
        {
            MessageLog log;
            Screen s = open();
            QCOMPARE(log.messages.size(), 1);
            QCOMPARE(log.messages[0].kind, Messages::Kind::Error);
            QVERIFY(log.messages[0].text.contains(QDir::toNativeSeparators(inst->installation().dbSettingsPath())));
            QCOMPARE(s.firma->count(), 0);
            s.firma->setEditText(QStringLiteral("DEMO"));
            s.user->setText(QStringLiteral("Admin"));
            s.password->setText(QStringLiteral("Gizli123"));
            s.ok->click();
            QVERIFY(!s.dlg->signedIn());
        }
        QString err;
        // The tool refuses the same damaged file with exit 1 and names it; once the good file is
        // saved back, the same command exits 0.
        QCOMPARE(dosya(&err), 1);
        QVERIFY2(err.contains(QDir::toNativeSeparators(inst->installation().dbSettingsPath())), qPrintable(err));
        QVERIFY(good.save());
        QCOMPARE(dosya(&err), 0);
    }

    // Each text of the hostile corpus as a value of a settings file: read back exactly as it was
    // set, or the file is refused whole with a Turkish message and left as it was; no value
    // ever turns into another key or section.
    void settingsValuesHostile_data() { HostileCorpus::addTextRows(); }
    void settingsValuesHostile()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Acilis.ini"));
        IniFile first(path);
        first.setValue(QStringLiteral("ACILIS"), QStringLiteral("FIRMA"), QStringLiteral("DEMO"));
        QVERIFY(first.save());
        // The file is first saved with FIRMA alone and then loaded and extended, so a refused save
        // can be shown to leave the earlier content as it was.
        IniFile ini(path);
        QVERIFY(ini.load());
        ini.setValue(QStringLiteral("ACILIS"), QStringLiteral("KULLANICI"), text);
        ini.setValue(QStringLiteral("ACILIS"), QStringLiteral("ANIMSA"), QStringLiteral("True"));
        QString error;
        const bool saved = ini.save(&error);
        IniFile back(path);
        QVERIFY(back.load());
        // DB_YOL is the section of the database settings file; finding it here would mean the
        // value had started a section of its own.
        QVERIFY(!back.hasSection(QStringLiteral("DB_YOL")));
        QCOMPARE(back.value(QStringLiteral("ACILIS"), QStringLiteral("FIRMA")), QStringLiteral("DEMO"));
        if (saved) {
            QCOMPARE(back.value(QStringLiteral("ACILIS"), QStringLiteral("KULLANICI")), text);
            QCOMPARE(back.value(QStringLiteral("ACILIS"), QStringLiteral("ANIMSA")), QStringLiteral("True"));
        } else {
            // A refusal names the key at fault and writes none of the new keys, not even ANIMSA,
            // whose value was valid.
            QVERIFY2(error.contains(QStringLiteral("KULLANICI")), qPrintable(error));
            QVERIFY(!back.contains(QStringLiteral("ACILIS"), QStringLiteral("KULLANICI")));
            QVERIFY(!back.contains(QStringLiteral("ACILIS"), QStringLiteral("ANIMSA")));
        }
    }

    // Every kimlik-cli option given hostile values: a Turkish message, exit 1 (refused) or 2 (wrong
    // options), no crash, nothing written and no guest added.
    void cliHostileOptions_data()
    {
        // {kurulum}, {cikti} and {dosya} stand for the installation, an empty folder and a binary file
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        const QStringList company{"--kurulum", "{kurulum}", "--firma", "DEMO"};
        const QString binary = QStringLiteral("{dosya}");
        // Each name is looked up in the corpus; a name that is not found leaves text empty, and
        // the rows then test an empty option.
        for (const QString name : {"quote", "sql", "wildcards", "control", "emoji", "long", "line break"}) {
            QString text;
            for (const HostileCorpus::Text &t : HostileCorpus::texts())
                if (t.name == name) text = t.text;
            QTest::addRow("dosya --firma %s", qPrintable(name))
                << QStringList{"dosya", "--kurulum", "{kurulum}", "--firma", text, "--klasor", "{cikti}"} << 1;
            QTest::addRow("aktar --liste %s", qPrintable(name))
                << (QStringList{"aktar"} + company + QStringList{"--liste", text, "--cikti", "{cikti}/x.xlsx"}) << 2;
        }
        for (const QString &date : HostileCorpus::dates()) {
            QTest::addRow("dosya --tarih %s", qPrintable(date))
                << (QStringList{"dosya"} + company + QStringList{"--tarih", date, "--klasor", "{cikti}"}) << 2;
            QTest::addRow("aktar --ilk %s", qPrintable(date))
                << (QStringList{"aktar"} + company +
                    QStringList{"--liste", "ayrilan", "--ilk", date, "--son", "2026-03-01", "--cikti", "{cikti}/x.xls"})
                << 2;
            // Only dates starting with 0000 or 9999 also get yazdir and belge rows; every other
            // date stops after the two rows above.
            if (!date.startsWith(QLatin1String("0000")) && !date.startsWith(QLatin1String("9999"))) continue;
            QTest::addRow("yazdir --tarih %s", qPrintable(date))
                << (QStringList{"yazdir"} + company +
                    QStringList{"--liste", "gun", "--tarih", date, "--pdf", "{cikti}/x.pdf"})
                << 2;
            QTest::addRow("belge --tarih %s", qPrintable(date)) << QStringList{"belge", "--tarih", date} << 2;
        }
        // {dosya} points at a binary file, so an XML import, a template, an output folder and an
        // installation root are each given a file of the wrong kind.
        QTest::newRow("al --xml binary") << (QStringList{"al"} + company + QStringList{"--xml", binary}) << 1;
        QTest::newRow("al --xml missing")
            << (QStringList{"al"} + company + QStringList{"--xml", "{cikti}/yok.xml"}) << 1;
        QTest::newRow("yazdir --sablon binary")
            << (QStringList{"yazdir"} + company +
                QStringList{"--liste", "gun", "--sablon", binary, "--tarih", "2026-03-01", "--pdf", "{cikti}/x.pdf"})
            << 1;
        QTest::newRow("dosya --klasor a file")
            << (QStringList{"dosya"} + company + QStringList{"--klasor", binary}) << 1;
        QTest::newRow("aktar --cikti of another kind")
            << (QStringList{"aktar"} + company + QStringList{"--liste", "tum", "--cikti", "{cikti}/x.txt"}) << 2;
        QTest::newRow("kur over a file") << QStringList{"kur", binary} << 1;
        QTest::newRow("kur in a folder that is a file") << QStringList{"kur", binary + "/yeni"} << 1;
        // bench must reject text, negatives, zero, a count beyond int range and scientific
        // notation as wrong options.
        for (const QString value : {"abc", "-1", "0", "99999999999", "1e3"})
            QTest::addRow("bench --oda %s", qPrintable(value)) << QStringList{"bench", "--oda", value} << 2;
        for (const QString value : {"", "-1", "99999999999"})
            QTest::addRow("bench --gecmis %s", qPrintable(value)) << QStringList{"bench", "--gecmis", value} << 2;
        QTest::newRow("unknown option") << QStringList{"dosya", "--firma"} << 2;
        // A command name shaped like SQL must be rejected as an unknown command.
        QTest::newRow("unknown command") << QStringList{"'; drop table kimlik; --"} << 2;
    }
    static QByteArray readAllFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void cliHostileOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QTemporaryDir out, scratch;
        // A fresh copy of the binary corpus file sits where {dosya} points, so any write to it is
        // caught by the byte comparison at the end.
        const QString file = scratch.filePath(QStringLiteral("dosya.bin"));
        QVERIFY(QFile::copy(HostileCorpus::file(QStringLiteral("binary.bin")), file));
        // Placeholders are replaced inside every argument, including longer paths such as
        // {cikti}/x.pdf.
        for (QString &a : args)
            a.replace(QStringLiteral("{kurulum}"), inst->root())
                .replace(QStringLiteral("{cikti}"), out.path())
                .replace(QStringLiteral("{dosya}"), file);
        // Counts the rows of the kimlik table in the demo database; only rows starting with al are
        // counted, before and after the run.
        auto guests = [this] {
            fb::Attachment att;
            att.attach(inst->installation().connection(inst->demoDatabase()));
            fb::Transaction tr(att);
            return fb::queryValue(tr, QStringLiteral("select count(*) from kimlik")).toInt();
        };
        const bool writesGuests = args.first() == QLatin1String("al");
        const int before = writesGuests ? guests() : 0;
        QProcess cli;
        cli.start(QStringLiteral(KIMLIK_CLI), args);
        // Closing stdin means a tool that reads input sees end of file instead of waiting until
        // the timeout.
        cli.closeWriteChannel();
        QVERIFY2(cli.waitForFinished(30000), "kimlik-cli did not end");
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QVERIFY2(cli.exitCode() == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(cli.exitCode()).arg(err)));
        // Silence on standard error fails the row, even with the right exit code.
        QVERIFY(!err.trimmed().isEmpty());
        QVERIFY2(!HostileCorpus::engineText(err), qPrintable(err));
        // The output folder must stay empty, hidden entries included.
        QVERIFY2(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), qPrintable(err));
        if (writesGuests) QCOMPARE(guests(), before);
        // The scratch folder must still hold only dosya.bin, so neither kur row may have created
        // anything beside or under the file.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"dosya.bin"});
        QFile copy(file);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), readAllFile(HostileCorpus::file(QStringLiteral("binary.bin"))));
    }

    void dbSettingsReadableByOwnerOnly()
    {
        // The group and other permission bits; the owner's bits are not checked.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QTemporaryDir parent;
        const QString alone = parent.filePath(QStringLiteral("tek")), shared = parent.filePath(QStringLiteral("ortak"));
        QVERIFY(QDir().mkpath(shared));
        // Mode 02770 sets the setgid bit and gives full rights to owner and group, so files
        // created inside take the folder's group. An installation there must let the group read
        // its settings file, but not write it.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 02770), 0); // shared through its group
        InstallOptions o;
        o.password = QStringLiteral("x");
        for (const QString &root : {alone, shared}) QVERIFY(createInstallation(root, o).ok);
        const QString aloneIni = Installation(alone).dbSettingsPath(),
                      sharedIni = Installation(shared).dbSettingsPath();
        QCOMPARE(QFile::permissions(aloneIni) & others, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(sharedIni) & others, QFileDevice::Permissions(QFileDevice::ReadGroup));
        // Rewriting the file keeps its rights.
        IniFile ini(aloneIni);
        QVERIFY(ini.load());
        ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Sifre"), QStringLiteral("yeni"));
        QVERIFY(ini.save());
        QCOMPARE(QFile::permissions(aloneIni) & others, QFileDevice::Permissions());
    }

    void noCredentialStoreRemembersCompanyAndUser()
    {
        // The store call always fails, the lookup finds nothing and the removal does nothing, so
        // the dialog behaves as on a system with no credential store.
        CredentialStore::setBackend(CredentialStore::Backend{
            [](const QString &, const QString &) { return false; },
            [](const QString &) -> std::optional<QString> { return std::nullopt; }, [](const QString &) {}});
        QFile::remove(inst->installation().signInPath());
        MessageLog log;
        {
            Screen s = open();
            s.firma->setEditText(QStringLiteral("DEMO"));
            s.user->setText(QStringLiteral("Admin"));
            s.password->setText(QStringLiteral("Gizli123"));
            s.remember->setChecked(true);
            s.ok->click();
            QVERIFY(s.dlg->signedIn());
        }
        // Remembering still succeeds for the company and the user, with one information message
        // about the password.
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0].kind, Messages::Kind::Information);
        QVERIFY(log.messages[0].text.contains(QStringLiteral("şifre anımsanamıyor")));
        QCOMPARE(acilis().value("ACILIS", "KULLANICI"), QStringLiteral("Admin"));
        DataModules::guest()->disconnectDatabase();
        log.clear();
        {
            // The next start: company and user are there, the focus waits on "Şifre", and
            // the clerk is not told again.
            Screen s = open();
            QVERIFY(s.remember->isChecked());
            QCOMPARE(s.firma->currentText(), QStringLiteral("DEMO"));
            QVERIFY(s.password->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.password));
            QTest::keyClicks(s.password, QStringLiteral("Gizli123"));
            QTest::keyClick(s.password, Qt::Key_Return);
            QVERIFY(s.dlg->signedIn());
        }
        QVERIFY(log.messages.isEmpty());
        // The in-memory store is set back for the tests that follow.
        useMemoryCredentialStore();
    }

    void olderDatabaseUpgradedAtSignIn()
    {
        const int now = SchemaUpgrade::latestVersion(SchemaUpgrade::Kind::Guest);
        // Two steps are added after the latest version: a short one, and one whose fourth field is
        // true. The test expects only that second step to show a progress dialog.
        SchemaUpgrade::overrideSteps(
            SchemaUpgrade::Kind::Guest,
            SchemaUpgrade::steps(SchemaUpgrade::Kind::Guest) +
                QList<SchemaUpgrade::Step>{
                    {now + 1, QStringLiteral("Kısa adım"), QStringLiteral("create table KISA_ADIM (ID integer)")},
                    {now + 2, QStringLiteral("Uzun adım"), QStringLiteral("create table UZUN_ADIM (ID integer)"),
                     true}});
        // The progress dialog is seen when it is shown, for the long step only.
        QStringList shown;
        // An application-wide filter that records each progress dialog's label at the moment it is
        // shown; it returns false so every event still reaches its target.
        struct Watch : QObject {
            QStringList *shown;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show)
                    if (auto *p = qobject_cast<QProgressDialog *>(o)) *shown << p->labelText();
                return false;
            }
        } watch;
        watch.shown = &shown;
        // The filter stays installed only around the sign-in and is removed before the checks.
        qApp->installEventFilter(&watch);
        {
            MessageLog log;
            Screen s = open();
            s.firma->setEditText(QStringLiteral("DEMO"));
            s.user->setText(QStringLiteral("Admin"));
            s.password->setText(QStringLiteral("Gizli123"));
            s.ok->click();
            QVERIFY(s.dlg->signedIn());
            QVERIFY(log.messages.isEmpty());
        }
        qApp->removeEventFilter(&watch);
        // Passing nullopt restores the built-in step list before any check that could fail.
        SchemaUpgrade::overrideSteps(SchemaUpgrade::Kind::Guest, std::nullopt);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(QStringLiteral("Uzun adım")), qPrintable(shown[0]));
        TFrm_DataModule *dm = DataModules::guest();
        // Version now + 2 and both new tables show that the sign-in ran both added steps.
        QCOMPARE(fb::queryValue(dm->Transaction, QStringLiteral("select SURUM from SEMA_SURUMU")).toInt(), now + 2);
        QCOMPARE(fb::queryValue(dm->Transaction, QStringLiteral("select count(*) from rdb$relations where "
                                                                "rdb$relation_name in ('KISA_ADIM', 'UZUN_ADIM')"))
                     .toInt(),
                 2);
        dm->Transaction.commit();
        dm->disconnectDatabase();
        // Sets the version row back to the latest, so later tests sign in without an upgrade.
        setGuestVersion(now);
    }

    void databaseNewerThanProgramRefused()
    {
        // One above the latest version the program knows.
        const int newer = SchemaUpgrade::latestVersion(SchemaUpgrade::Kind::Guest) + 1;
        setGuestVersion(newer);
        {
            MessageLog log;
            Screen s = open();
            s.firma->setEditText(QStringLiteral("DEMO"));
            s.user->setText(QStringLiteral("Admin"));
            s.password->setText(QStringLiteral("Gizli123"));
            s.ok->click();
            QVERIFY(!s.dlg->signedIn());
            QVERIFY(!DataModules::guest()->isConnected());
            QCOMPARE(log.messages.size(), 1);
            QVERIFY(log.messages[0].text.contains(QStringLiteral("daha yeni")));
        }
        DataModules::registry()->disconnectDatabase(); // an embedded database is one process's at a time
        QString err;
        // The tool must refuse the same database with exit 1 and the same wording.
        QCOMPARE(dosya(&err), 1);
        QVERIFY2(err.contains(QStringLiteral("daha yeni")), qPrintable(err));
        fb::Attachment att;
        att.attach(inst->installation().connection(inst->demoDatabase()));
        QCOMPARE(SchemaUpgrade::versionOf(att), newer); // left as it was
        att.detach();
        setGuestVersion(SchemaUpgrade::latestVersion(SchemaUpgrade::Kind::Guest));
    }

    void applicationSetupKeepsTitlesAndTurkishIMnemonics_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        const int alt = Qt::AltModifier;
        QTest::newRow("Alt+İ") << 0x130 << "İ" << alt << 1;
        QTest::newRow("Alt and the Turkish i key") << int(Qt::Key_I) << "i" << alt << 1;
        QTest::newRow("Alt+Shift+I") << int(Qt::Key_I) << "I" << int(alt | Qt::ShiftModifier) << 1;
        QTest::newRow("Alt+ı") << 0x131 << "ı" << alt << 1;
        QTest::newRow("i without Alt types") << int(Qt::Key_I) << "i" << 0 << 0;
        QTest::newRow("Ctrl+Alt+I") << int(Qt::Key_I) << "i" << int(alt | Qt::ControlModifier) << 0;
    }
    void applicationSetupKeepsTitlesAndTurkishIMnemonics()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        // The function-local static runs setUpApplication only once across all rows; the comma
        // expression yields true after the call.
        static const bool ready = (setUpApplication(*qApp), true);
        QVERIFY(ready);
        // The window system appends a display name to every title; only the name is set,
        // so the display name is no more than the name.
        const QString name = QCoreApplication::applicationName();
        // Switching to another name shows that the display name simply follows the name, with
        // nothing added to it.
        QCoreApplication::setApplicationName(QStringLiteral("başka"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("başka"));
        QCoreApplication::setApplicationName(name);
        QCOMPARE(name, QStringLiteral("Zerav Kimlik Bildirim 4.0.4"));
        QCOMPARE(TFRMANAFORM().windowTitle(), QStringLiteral("Zerav Yazılım - Kimlik Bildirim Programı 4.0.4"));
        QCOMPARE(TFrm_Giris().windowTitle(), QStringLiteral("Zerav Yazılım - Kimlik Bildirim - Sürüm 4.0.4"));

        MessageLog log;
        // The demo desk is connected so that the TFrm_Gonderim window holding the button can open.
        TFrm_DataModule *dm = connectDemoDesk(*inst);
        TFrm_Gonderim w(nullptr, dm);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *ileri = w.findChild<QPushButton *>(QStringLiteral("btnIleri"));
        QCOMPARE(ileri->text(), QStringLiteral("&İleri >>"));
        QSignalSpy clicked(ileri, &QPushButton::clicked);
        // The key goes to the window's focus widget, or to the window itself if none has focus.
        QTest::sendKeyEvent(QTest::Click, w.focusWidget() ? w.focusWidget() : &w, Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        // QTRY_COMPARE lets a click delivered later still count; for rows expecting 0 it passes at
        // once, because the count starts at 0.
        QTRY_COMPARE(clicked.count(), clicks);
    }
};

QTEST_MAIN(TestSignIn)
#include "test_signin.moc"
