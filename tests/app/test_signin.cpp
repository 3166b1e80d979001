#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "TestSupport.h"
#include "app/IniFile.h"
#include "app/TFrm_Giris.h"
#include "core/Decimal.h"
#include "core/PasswordCodec.h"
#include "data/DataModules.h"
#include "data/fb/Statement.h"

class TestSignIn : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;

    struct Screen {
        std::unique_ptr<TFrm_Giris> dlg;
        QComboBox *firma;
        QLineEdit *user, *password;
        QCheckBox *remember;
        QPushButton *ok;
    };
    Screen open()
    {
        Screen s;
        s.dlg = std::make_unique<TFrm_Giris>();
        s.dlg->show();
        s.dlg->activateWindow();
        (void)QTest::qWaitForWindowActive(s.dlg.get());
        s.firma = s.dlg->findChild<QComboBox *>(QStringLiteral("cmbFirma"));
        s.user = s.dlg->findChild<QLineEdit *>(QStringLiteral("edtKullanici"));
        s.password = s.dlg->findChild<QLineEdit *>(QStringLiteral("edtSifre"));
        s.remember = s.dlg->findChild<QCheckBox *>(QStringLiteral("chkAnimsa"));
        s.ok = s.dlg->findChild<QPushButton *>(QStringLiteral("btnTamam"));
        return s;
    }
    IniFile acilis()
    {
        IniFile ini(inst->installation().signInPath());
        ini.load();
        return ini;
    }

private slots:
    void initTestCase()
    {
        Decimal::registerType();
        useMemoryCredentialStore();
        inst = std::make_unique<TempInstallation>(true, QStringLiteral("Admin"), QStringLiteral("Gizli123"));
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
    }
    void cleanup()
    {
        if (DataModules::guest()) DataModules::guest()->disconnectDatabase();
    }

    void companiesListedAndFreshStart()
    {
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
        QVERIFY(!DataModules::guest()->isConnected());
        if (message.isEmpty()) {
            QVERIFY(log.messages.isEmpty());
        } else {
            QCOMPARE(log.messages.size(), 1);
            QCOMPARE(log.messages[0].text, message);
            QCOMPARE(log.messages[0].title, QStringLiteral("Uyarı"));
            QCOMPARE(log.messages[0].icon, Messages::Icon::Error);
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
        DataModules::guest()->disconnectDatabase();
        Screen again = open();
        QCOMPARE(again.firma->currentText(), QStringLiteral("DEMO"));
        QCOMPARE(again.user->text(), QStringLiteral("Admin"));
        QCOMPARE(again.password->text(), QStringLiteral("Gizli123"));
        QVERIFY(again.remember->isChecked());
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
        for (const char *k : {"FIRMA", "KULLANICI", "SIFRE"}) {
            QVERIFY(ini.contains("ACILIS", k));
            QVERIFY(ini.value("ACILIS", k).isEmpty());
        }
    }

    void olderFileSecretDecodedOnceThenRemoved()
    {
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
};

QTEST_MAIN(TestSignIn)
#include "test_signin.moc"
