/*
 * Qt Test cases for the company registry screen, the users screen and the mapping of rights to
 * commands. All slots share one TempInstallation made in initTestCase with user admin and password
 * Gizli123; Qt Test runs slots in declaration order, and later tests depend on earlier ones, e.g.
 * the user "katip" created in usersScreen is changed by secondDeskChangedTheUser and deleted by
 * lastAdministratorStays. Reads go through the registry module's own transaction, committed first
 * so they see what the screens saved. A MessageLog made before a screen collects the messages that
 * screen raises.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TestSupport.h"
#include "app/Passwords.h"
#include "app/Screens.h"
#include "app/TFRMANAFORM.h"
#include "app/TFrm_Firma_Tanimlari.h"
#include "app/TFrm_Giris.h"
#include "app/TFrm_Kullanici.h"
#include "core/Clock.h"
#include "data/DataModules.h"
#include "data/UserRights.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "stays/RoomBoard.h"
#include "ui/DataGrid.h"
#include "ui/PropertyGrid.h"
#include "ui/RowEditing.h"

// The company registry, the users and their rights.
class TestAdmin : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;

    // Every registry read and write of these tests goes through this one transaction.
    fb::Transaction &registry() { return DataModules::registry()->IBTransaction; }
    QVariant registryValue(const QString &sql, const QVariantList &params = {})
    {
        // Commits pending work while keeping the transaction open, so the value read follows the
        // screens' latest saves.
        registry().commitRetaining();
        return fb::queryValue(registry(), sql, params);
    }
    int companyCount() { return registryValue(QStringLiteral("select count(*) from firma_tanim")).toInt(); }
    int userCount() { return registryValue(QStringLiteral("select count(*) from kullanici")).toInt(); }
    QStringList databaseFiles()
    {
        // Both spellings of the extension are listed because file names can be case-sensitive;
        // sorting by name lets two lists be compared for equality.
        return QDir(inst->installation().databaseFolder())
            .entryList({QStringLiteral("*.Fdb"), QStringLiteral("*.FDB")}, QDir::Files, QDir::Name);
    }
    // Adds a company through the screen; the messages it gave.
    QStringList addCompany(const QString &code, const QString &name)
    {
        // Made before the screen so it catches every message the screen raises.
        MessageLog log;
        TFrm_Firma_Tanimlari w;
        w.tesisEkle();
        w.editor()->setValue(QStringLiteral("FIRMA_KODU"), code);
        w.editor()->setValue(QStringLiteral("UNVANI"), name);
        w.tamam();
        // No message means the save went through; an empty list tells the caller so.
        if (log.messages.isEmpty()) return {};
        // On a refusal the row is still in edit state; cancelling drops it before the screen is
        // destroyed.
        w.iptal();
        return log.texts();
    }
    void setRights(const QString &user, const QVariantList &five)
    {
        // The five values go in the order ekle, sil, degistir, incele, yonetici, and the user name
        // is appended as the last parameter.
        fb::exec(registry(),
                 QStringLiteral("update kullanici set ekle=?, sil=?, degistir=?, incele=?, yonetici=? "
                                "where kullanici_adi=?"),
                 five + QVariantList{user});
        // Committed so the screens opened afterwards read the new rights.
        registry().commitRetaining();
    }

private slots:
    void initTestCase()
    {
        useMemoryCredentialStore();
        // The admin user and password given here are the ones the sign-in test types later.
        inst = std::make_unique<TempInstallation>(true, QStringLiteral("admin"), QStringLiteral("Gizli123"));
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        connectDemoDesk(*inst);
    }
    void init()
    {
        // Reattaches the registry before each test when an earlier one left it detached.
        if (!DataModules::registry()->IBDatabase.isAttached())
            DataModules::registry()->connectTo(inst->installation().connection(inst->installation().registryPath()));
    }
    void cleanupTestCase()
    {
        // Clears the fixed clock in case a test stopped before resetting it.
        Clock::setFixed({});
        DataModules::destroy();
    }

    // Every command of the main window against the right that opens it.
    void rightsTable_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("right"); // -1: every signed-in user
        const int every = -1;
        const QList<QPair<const char *, int>> rows{
            {"TesisTanimlari", int(Right::Yonetici)},
            {"KullaniciTanimlari", int(Right::Yonetici)},
            {"GenelTanimlar", int(Right::Yonetici)},
            {"CiktiTasarla", int(Right::Yonetici)},
            {"IslemGecmisi", int(Right::Yonetici)},
            {"Yedekle", int(Right::Yonetici)},
            {"GeriYukle", int(Right::Yonetici)},
            {"OdaTanimlari", int(Right::Degistir)},
            {"Konaklayanlar", int(Right::Incele)},
            {"Ayrilanlar", int(Right::Incele)},
            {"GunSonu", int(Right::Incele)},
            {"KonaklayanListesi", int(Right::Incele)},
            {"OdaDurumListesi", int(Right::Incele)},
            {"AylikOdaDurumListesi", int(Right::Incele)},
            {"AylikKonaklayanListesi", int(Right::Incele)},
            {"YillaraGoreKonaklayanSayisi", int(Right::Incele)},
            {"YillaraGoreKonaklayanTipiSayisi", int(Right::Incele)},
            {"KonaklayanTipiBazindaAylikListe", int(Right::Incele)},
            {"UlkeBazindaKonaklayanListesi", int(Right::Incele)},
            {"SehirBazindaKonaklayanListesi", int(Right::Incele)},
            {"CinsiyetBazindaKonaklayanListesi", int(Right::Incele)},
            {"GonderimArsivi", int(Right::Incele)},
            // Sending the day's file is every clerk's duty; the lists decide by their buttons.
            {"EmniyetDosyasi", every},
            {"OdaDurum", every},
            {"KaraListe", every},
            {"VipListe", every},
            {"KonaklayanTipi", every},
            {"IlTanimlari", every},
            {"IlceTanimlari", every},
            {"UlkeTanimlari", every},
            {"Hakkinda", every},
            {"WebSayfasi", every},
            {"UrunWebSayfasi", every},
            {"EMailGonder", every},
            {"ProgramKlasoru", every},
            {"ProgramdanCikis", every},
        };
        // Each row is named after its command, so a failure names the command.
        for (const auto &[command, right] : rows) QTest::newRow(command) << QString::fromLatin1(command) << right;
    }
    void rightsTable()
    {
        QFETCH(QString, command);
        QFETCH(int, right);
        // keyToValue gives -1 for a name that is not a key of Command, and that value is then not
        // among commands(), so a misspelt row fails here.
        QVERIFY(TFRMANAFORM::commands().contains(static_cast<TFRMANAFORM::Command>(
            QMetaEnum::fromType<TFRMANAFORM::Command>().keyToValue(qPrintable(command)))));
        const std::optional<Right> needed = rightForCommand(command);
        // A command with no required right maps to -1, matching the rows marked every.
        QCOMPARE(needed ? int(*needed) : -1, right);
    }

    void storedRights_data()
    {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QString>("has"); // letters of the rights held: E S D I Y
        // A row with no stored values, as an older registry has, counts as holding every right.
        QTest::newRow("older registry: all null") << QVariantList{{}, {}, {}, {}, {}} << "ESDIY";
        // Blank and space-only values count as held, like null.
        QTest::newRow("all blank") << QVariantList{"", " ", "", "", ""} << "ESDIY";
        QTest::newRow("all False") << QVariantList{"False", "False", "False", "False", "False"} << "";
        // Only the texts "True" count; here Sil and Yonetici are missing, giving "EDI".
        QTest::newRow("clerk without SIL") << QVariantList{"True", "False", "True", "True", "False"} << "EDI";
        // Once any right is stored, the null ones count as not held: only S remains.
        QTest::newRow("one set, rest null") << QVariantList{{}, "True", {}, {}, {}} << "S";
    }
    void storedRights()
    {
        QFETCH(QVariantList, stored);
        QFETCH(QString, has);
        const UserRights r = UserRights::fromStored(stored);
        const QString letters = QStringLiteral("ESDIY");
        QString held;
        for (int i = 0; i < 5; ++i)
            if (r.has(static_cast<Right>(i))) held += letters.at(i);
        QCOMPARE(held, has);
    }

    // A user without a right finds its commands disabled, on the main window and on the board.
    void commandsFollowRights()
    {
        TFRMANAFORM w;
        wireMainWindow(&w);
        RoomBoard *board = w.findChild<RoomBoard *>();
        QVERIFY(board);
        using C = TFRMANAFORM::Command;
        // Before applyRights every command is enabled, so the checks below show what the rights
        // turned off.
        QVERIFY(w.command(C::KullaniciTanimlari)->isEnabled());
        QVERIFY(board->action(QStringLiteral("Kayıt Sil"))->isEnabled());
        // A clerk with every right except deleting and administering.
        UserRights clerk = UserRights::all();
        clerk.set(Right::Sil, false);
        clerk.set(Right::Yonetici, false);
        applyRights(&w, board, clerk);
        // On the board only the deletion action follows Sil; updating and check-in stay enabled.
        QVERIFY(!board->action(QStringLiteral("Kayıt Sil"))->isEnabled());
        QVERIFY(board->action(QStringLiteral("Kayıt Güncelle"))->isEnabled());
        QVERIFY(board->action(QStringLiteral("Konaklayan Giriş"))->isEnabled());
        for (C c : {C::KullaniciTanimlari, C::TesisTanimlari, C::GenelTanimlar, C::IslemGecmisi})
            QVERIFY2(!w.command(c)->isEnabled(), qPrintable(TFRMANAFORM::commandName(c)));
        // Commands needing Degistir or Incele, or none at all, stay enabled for this clerk.
        for (C c : {C::EmniyetDosyasi, C::OdaTanimlari, C::Konaklayanlar})
            QVERIFY2(w.command(c)->isEnabled(), qPrintable(TFRMANAFORM::commandName(c)));
    }

    void companyCancelAfterAddLeavesNothing()
    {
        // Count and file list are taken first so the test holds whatever earlier tests added.
        const int companies = companyCount();
        const QStringList files = databaseFiles();
        {
            MessageLog log;
            TFrm_Firma_Tanimlari w;
            w.tesisEkle();
            w.editor()->setValue(QStringLiteral("FIRMA_KODU"), QStringLiteral("VAZGEC"));
            // Cancelling right after Ekle must neither save a row nor create a database file.
            w.iptal();
            QVERIFY(log.messages.isEmpty());
        }
        QCOMPARE(companyCount(), companies);
        QCOMPARE(databaseFiles(), files);
    }

    void emptyCodeAndUnstorableTextsSaveNothing()
    {
        const int companies = companyCount();
        const QStringList files = databaseFiles();
        // An empty code is refused with one message and nothing is written.
        QCOMPARE(addCompany(QString(), QStringLiteral("Adsız")), QStringList{"Firma Kodu boş bırakılamaz"});
        // The Turkish letters of the code pass; the unstorable characters of the name are named in
        // the refusal.
        QCOMPARE(addCompany(QStringLiteral("ÇİN"), QStringLiteral("酒店")),
                 QStringList{"Şu karakterler kaydedilemez: 酒店"});
        QCOMPARE(companyCount(), companies);
        QCOMPARE(databaseFiles(), files);
    }

    // Two companies added in the same second get two files; the second signs in at once; a
    // later change of its code leaves its file where it is.
    void newCompaniesGetTheirOwnFilesAndSignIn()
    {
        // Both companies are added at one fixed moment, so their derived file names collide and
        // the second gets the "_2" suffix checked below.
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
        QVERIFY(addCompany(QStringLiteral("IKI"), QStringLiteral("İkinci Otel")).isEmpty());
        // A quote and a percent sign in the code, and double quotes in the name, must be stored
        // verbatim, so the lookups below pass them as parameters.
        QVERIFY(addCompany(QStringLiteral("UC'%"), QStringLiteral("\"Üçüncü\" Pansiyon %")).isEmpty());
        Clock::setFixed({});
        const QString first =
            registryValue(QStringLiteral("select data_yol from firma_tanim where firma_kodu='IKI'")).toString();
        const QString second =
            registryValue(QStringLiteral("select data_yol from firma_tanim where firma_kodu=?"), {"UC'%"}).toString();
        QCOMPARE(first, QStringLiteral("2026_09_05_07"));
        QCOMPARE(second, QStringLiteral("2026_09_05_07_2"));
        QVERIFY(QFile::exists(inst->installation().guestDatabasePath(first)));
        QVERIFY(QFile::exists(inst->installation().guestDatabasePath(second)));
        QCOMPARE(
            registryValue(QStringLiteral("select unvani from firma_tanim where firma_kodu=?"), {"UC'%"}).toString(),
            QStringLiteral("\"Üçüncü\" Pansiyon %"));

        {
            MessageLog log;
            TFrm_Firma_Tanimlari w;
            // At least the demo company and the two just added.
            QVERIFY(DataModules::registry()->Tbl_Firma_Tanim->recordCount() >= 3);
            // locate makes the company current, and tesisDegistir edits the current row.
            QVERIFY(
                DataModules::registry()->Tbl_Firma_Tanim->locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("IKI")));
            w.tesisDegistir();
            w.editor()->setValue(QStringLiteral("FIRMA_KODU"), QStringLiteral("IKINCI"));
            QVERIFY(w.tamam());
            QVERIFY(log.messages.isEmpty());
        }
        // The renamed company still points at the same data folder, and its file stays in place.
        QCOMPARE(registryValue(QStringLiteral("select data_yol from firma_tanim where firma_kodu='IKINCI'")).toString(),
                 first);
        QVERIFY(QFile::exists(inst->installation().guestDatabasePath(first)));

        // The sign-in offers the new company and opens its database.
        MessageLog log;
        TFrm_Giris giris;
        giris.show();
        QVERIFY(QTest::qWaitForWindowExposed(&giris));
        auto *firma = giris.findChild<QComboBox *>(QStringLiteral("cmbFirma"));
        // The sign-in combo lists the renamed company's new code.
        QVERIFY(firma->findText(QStringLiteral("IKINCI")) >= 0);
        firma->setEditText(QStringLiteral("IKINCI"));
        giris.findChild<QLineEdit *>(QStringLiteral("edtKullanici"))->setText(QStringLiteral("admin"));
        giris.findChild<QLineEdit *>(QStringLiteral("edtSifre"))->setText(QStringLiteral("Gizli123"));
        giris.signIn();
        // On failure the collected messages are printed to show why.
        QVERIFY2(giris.signedIn(), qPrintable(log.texts().join(QLatin1Char('\n'))));
        QVERIFY(DataModules::guest()->Database.isAttached());
        // The sign-in attached the guest module to the new company; it is put back on the demo
        // database for the following tests.
        DataModules::guest()->connectTo(inst->installation().connection(inst->demoDatabase()));
    }

    // A template that cannot be copied is reported and no company is saved.
    void missingTemplateSavesNoCompany()
    {
        const QString templ = inst->installation().templatePath();
        // The template is renamed away and restored right after the attempt, before any check, so
        // a failing check cannot leave it missing for later tests.
        QVERIFY(QFile::rename(templ, templ + QStringLiteral(".yok")));
        const int companies = companyCount();
        const QStringList files = databaseFiles();
        const QStringList messages = addCompany(QStringLiteral("SABLONSUZ"), QString());
        QVERIFY(QFile::rename(templ + QStringLiteral(".yok"), templ));
        QCOMPARE(messages.size(), 1);
        // The message starts with a fixed text and names the template path that could not be
        // copied.
        QVERIFY2(messages[0].startsWith(QStringLiteral("Tesisin veri tabanı oluşturulamadı; tesis kaydedilmedi.")) &&
                     messages[0].contains(templ),
                 qPrintable(messages[0]));
        QCOMPARE(companyCount(), companies);
        QCOMPARE(databaseFiles(), files);
    }

    void usersScreen()
    {
        const int users = userCount();
        MessageLog log;
        TFrm_Kullanici w;
        PropertyGrid *v = w.editor();
        // The list shows no password and no hash.
        for (int c = 0; c < w.grid()->model()->columnCount(); ++c)
            if (w.grid()->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("SIFRE"))
                QVERIFY(!w.grid()->visibleColumns().contains(c));

        // İptal after Ekle leaves nothing.
        w.kullaniciEkle();
        v->setValue(QStringLiteral("KULLANICI_ADI"), QStringLiteral("vazgec"));
        w.iptal();
        QCOMPARE(userCount(), users);

        // A new user needs a name, a password and a name of its own.
        w.kullaniciEkle();
        QVERIFY(!w.tamam());
        v->setValue(QStringLiteral("KULLANICI_ADI"), QStringLiteral("admin"));
        QVERIFY(!w.tamam());
        v->setValue(QStringLiteral("SIFRE"), QStringLiteral("x"));
        QVERIFY(!w.tamam());
        QCOMPARE(log.texts(), (QStringList{"Kullanıcı Adı boş bırakılamaz", "Şifre boş bırakılamaz",
                                           "\"admin\" adlı bir kullanıcı zaten var. Başka bir ad yazınız."}));
        log.clear();
        // "Admin" differs from "admin" in letter case: a name of its own, as sign-in compares them.
        v->setValue(QStringLiteral("KULLANICI_ADI"), QStringLiteral("katip"));
        // A password with a circumflex, a quote and a percent sign checks that it is hashed and
        // verified unchanged.
        v->setValue(QStringLiteral("SIFRE"), QStringLiteral("Kâtip'1%"));
        // A new user starts without the administrator right.
        QCOMPARE(v->value(QStringLiteral("YONETICI")).toString(), QStringLiteral("False"));
        // With SIL turned off, the stored rights become True False True True False.
        v->setValue(QStringLiteral("SIL"), QStringLiteral("False"));
        QVERIFY(w.tamam());
        QVERIFY(log.messages.isEmpty());
        QCOMPARE(userCount(), users + 1);
        const QVector<QVariant> row = fb::queryRow(
            registry(), QStringLiteral("select sifre, ekle, sil, degistir, incele, yonetici from kullanici "
                                       "where kullanici_adi='katip'"));
        // The column holds a hash, not the typed password, and the hash verifies against it.
        QVERIFY(Passwords::isHash(row[0].toString()));
        QVERIFY(Passwords::verify(row[0].toString(), QStringLiteral("Kâtip'1%")));
        QCOMPARE(QVariantList(row.begin() + 1, row.end()), (QVariantList{"True", "False", "True", "True", "False"}));

        // A change with the password field left empty keeps the password.
        QVERIFY(
            DataModules::registry()->Tbl_Kullanici->locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("katip")));
        w.kullaniciDegistir();
        // The password field starts empty on a change; left empty it keeps the stored hash, as the
        // next check shows.
        QVERIFY(v->value(QStringLiteral("SIFRE")).toString().isEmpty());
        v->setValue(QStringLiteral("INCELE"), QStringLiteral("False"));
        QVERIFY(w.tamam());
        QCOMPARE(registryValue(QStringLiteral("select sifre from kullanici where kullanici_adi='katip'")), row[0]);
        QCOMPARE(registryValue(QStringLiteral("select incele from kullanici where kullanici_adi='katip'")).toString(),
                 QStringLiteral("False"));
        QVERIFY(log.messages.isEmpty());
    }

    // Another desk changed the user meanwhile: the clerk is told, the row is read again with the
    // clerk's change on top, and a second "Tamam" saves it without undoing the other desk's.
    void secondDeskChangedTheUser()
    {
        MessageLog log;
        TFrm_Kullanici w;
        QVERIFY(
            DataModules::registry()->Tbl_Kullanici->locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("katip")));
        w.kullaniciDegistir();
        w.editor()->setValue(QStringLiteral("DEGISTIR"), QStringLiteral("False"));
        {
            // A separate attachment with its own committed transaction plays the other desk, so
            // the row shown on the screen becomes stale.
            fb::Attachment other;
            other.attach(inst->installation().connection(inst->installation().registryPath()));
            fb::Transaction tr(other);
            fb::exec(tr, QStringLiteral("update kullanici set ekle='False' where kullanici_adi='katip'"));
            tr.commit();
        }
        // The first save is refused with the changed-elsewhere message.
        QVERIFY(!w.tamam());
        QCOMPARE(log.texts(), QStringList{RowEditing::kChangedElsewhere});
        // The clerk's change is kept on top of the row read again, which shows the other desk's
        // EKLE.
        QCOMPARE(w.editor()->value(QStringLiteral("DEGISTIR")).toString(), QStringLiteral("False"));
        QCOMPARE(w.editor()->value(QStringLiteral("EKLE")).toString(), QStringLiteral("False"));
        QVERIFY(w.tamam());
        // Concatenating the two columns checks both saved values in one query.
        QCOMPARE(registryValue(QStringLiteral("select ekle||degistir from kullanici where kullanici_adi='katip'"))
                     .toString(),
                 QStringLiteral("FalseFalse"));
    }

    // The only administrator (here the installation's user, whose rights were never set) can
    // neither lose the right nor be deleted; once another has it, both can.
    void lastAdministratorStays()
    {
        // Null rights count as every right, so admin holds Yonetici while katip, saved without it
        // above, does not: admin is the only administrator.
        setRights(QStringLiteral("admin"), {{}, {}, {}, {}, {}});
        MessageLog log;
        TFrm_Kullanici w;
        Dataset *d = DataModules::registry()->Tbl_Kullanici;
        QVERIFY(d->locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("admin")));
        // The deletion is refused; only the refusal message appears and the row is still current.
        w.kullaniciSil();
        QVERIFY(d->locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("admin")));
        w.kullaniciDegistir();
        // A null stored right shows as "True" in the editor.
        QCOMPARE(w.editor()->value(QStringLiteral("YONETICI")).toString(), QStringLiteral("True"));
        w.editor()->setValue(QStringLiteral("YONETICI"), QStringLiteral("False"));
        QVERIFY(!w.tamam());
        // Cancelling drops the refused edit, so the stored value stays null.
        w.iptal();
        QCOMPARE(log.texts(), (QStringList{"Son yönetici kullanıcı silinemez.",
                                           "Son yönetici kullanıcının Yönetici yetkisi kaldırılamaz."}));
        QVERIFY(registryValue(QStringLiteral("select yonetici from kullanici where kullanici_adi='admin'")).isNull());

        // Giving another rights box to a user whose rights were never set writes all five.
        log.clear();
        QVERIFY(d->locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("admin")));
        w.kullaniciDegistir();
        // Changing one box on a user whose rights are all null stores all five, the others as
        // "True".
        w.editor()->setValue(QStringLiteral("SIL"), QStringLiteral("False"));
        QVERIFY(w.tamam());
        QCOMPARE(registryValue(QStringLiteral("select ekle||sil||degistir||incele||yonetici from kullanici "
                                              "where kullanici_adi='admin'"))
                     .toString(),
                 QStringLiteral("TrueFalseTrueTrueTrue"));

        // Making katip an administrator too lifts the last-administrator rule.
        setRights(QStringLiteral("katip"), {"True", "True", "True", "True", "True"});
        QVERIFY(d->locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("katip")));
        w.kullaniciSil();
        // The only message is the deletion question; the row is gone afterwards.
        QVERIFY(log.messages.size() == 1 &&
                log.messages[0].text == QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"));
        QCOMPARE(registryValue(QStringLiteral("select count(*) from kullanici where kullanici_adi='katip'")).toInt(),
                 0);
    }

    // A registry that already holds two users of one name: the screen names them.
    void duplicateNamesMarked()
    {
        // A second "admin" row is added directly, with "eski" as its password so the cleanup below
        // can find it.
        fb::exec(registry(), QStringLiteral("insert into kullanici (id, kullanici_adi, sifre) values "
                                            "(next value for gen_firma_tanim_id, 'admin', 'eski')"));
        registry().commitRetaining();
        TFrm_Kullanici w;
        QLabel *mark = w.findChild<QLabel *>(QStringLiteral("lblAyniAd"));
        QVERIFY(!mark->isHidden());
        // The mark names the duplicated user.
        QVERIFY(mark->text().contains(QStringLiteral(": admin.")));
        // Removes the added row so the registry again holds one user of that name.
        fb::exec(registry(), QStringLiteral("delete from kullanici where sifre='eski'"));
        registry().commitRetaining();
    }
};

// Creates the application object and runs the private slots in the order they are declared.
QTEST_MAIN(TestAdmin)
#include "test_admin.moc"
