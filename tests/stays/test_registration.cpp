// The registration window on the demo company's guest database: new and edit modes, the save
// steps of "Tamam", the identity-number check, deletion and a failed save.
#include <QRegularExpression>
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "HostileCorpus.h"
#include "TestSupport.h"
#include "app/Installation.h"
#include "app/NationalityMapping.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/Formats.h"
#include "core/SheetReader.h"
#include "data/AuditLog.h"
#include "data/DataModules.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "stays/AuditLogWindow.h"
#include "stays/GuestSearch.h"
#include "stays/RoomBeds.h"
#include "stays/TFrm_Belge_Oku.h"
#include "stays/TFrm_Kimlik.h"
#include "stays/TFrm_Uyruk_Kodlari.h"
#include "stays/WatchListWindow.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/GridExport.h"
#include "ui/PropertyGrid.h"

namespace {

const QString kEksik = QStringLiteral("Eksik Bilgi Girdiniz!");
const QString kKaydedildi = QStringLiteral("Bilgiler kaydedildi.");
const QString kTarih = QStringLiteral("Geliş Tarihi Ayrış Tarihinden Büyük Olamaz !");
const QString kTcYanlis = QStringLiteral("T.C. Kimlik No Yanlış Lütfen Kontrol Ediniz.");
const QString kDeletedElsewhere = QStringLiteral("Bu konaklayan kaydı başka bir bilgisayarda silinmiş");
const QString kChangedElsewhere = QStringLiteral("Bu konaklayan kaydı siz düzenlerken başka bir bilgisayarda");

// What a clerk does in an editor: change it and finish (leave it, Enter, pick an item).
void type(PropertyGrid *grid, const QString &key, const QVariant &value)
{
    QWidget *e = grid->editor(key);
    QVERIFY2(e, qPrintable(key));
    if (auto *combo = qobject_cast<QComboBox *>(e)) {
        grid->setValue(key, value);
        const int found = combo->currentIndex();
        grid->setValue(key, QVariant());
        QVERIFY2(found >= 0, qPrintable(key + QStringLiteral(": ") + value.toString()));
        combo->setCurrentIndex(found);
        emit combo->activated(found);
    } else if (auto *date = qobject_cast<DateField *>(e)) {
        date->setText(Formats::date(value.toDate()));
        emit date->editingFinished();
    } else if (auto *line = qobject_cast<QLineEdit *>(e)) {
        line->setText(value.toString());
        emit line->editingFinished();
    } else {
        QFAIL(qPrintable(key));
    }
}

} // namespace

class TestRegistration : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    TFrm_DataModule *dm = nullptr;
    std::unique_ptr<MessageLog> log;
    int roomId = 0; // a room with a free bed for each case
    QString roomNo;

    QVariant committed(const QString &sql, const QVariantList &params = {})
    {
        dm->Tr2.commitRetaining(); // a fresh read-committed view
        return fb::queryValue(dm->Tr2, sql, params);
    }
    int guestCount() { return committed(QStringLiteral("select count(*) from kimlik")).toInt(); }
    // Every committed guest row as one text, to see that nothing else was touched.
    QString archive()
    {
        dm->Tr2.commitRetaining();
        fb::Statement s(dm->Tr2, QStringLiteral("select * from kimlik order by id"));
        s.open();
        QStringList rows;
        QVector<QVariant> r;
        while (s.fetch(r)) {
            QStringList cells;
            for (const QVariant &v : r) cells << Formats::text(v);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }

    void fillGuest(TFrm_Kimlik &w, bool turkish)
    {
        PropertyGrid *g = w.genelGrid();
        type(g, QStringLiteral("UYRUK"), turkish ? QStringLiteral("TC") : QStringLiteral("DE"));
        type(g, QStringLiteral("CINSIYET"), QStringLiteral("E"));
        type(g, QStringLiteral("KIMLIKBELGESITURU"), turkish ? QStringLiteral("N") : QStringLiteral("P"));
        type(g, QStringLiteral("SERINO"), QStringLiteral("A12B34"));
        type(g, QStringLiteral("ADI"), QStringLiteral("Deniz"));
        type(g, QStringLiteral("SOYADI"), QStringLiteral("Tuncer"));
        type(g, QStringLiteral("DOGUMTARIHI"), QDate(1980, 5, 17));
        type(g, QStringLiteral("IKAMETADRESI"), QStringLiteral("Atatürk Cad. No 5 Ankara"));
        if (turkish) {
            type(g, QStringLiteral("TCKIMLIKNO"), QStringLiteral("10000000146"));
            type(g, QStringLiteral("BABAADI"), QStringLiteral("Ahmet"));
            type(g, QStringLiteral("ANAADI"), QStringLiteral("Ayşe"));
            type(g, QStringLiteral("NUFKAYIL"), QStringLiteral("ANKARA"));
            type(g, QStringLiteral("NUFKAYILCE"),
                 static_cast<QComboBox *>(g->editor(QStringLiteral("NUFKAYILCE")))->itemText(0));
        }
    }

    // A committed foreign guest whose registration passes every step of "Tamam" untouched.
    qint64 committedGuest(const QString &columns = {}, const QVariantList &values = {})
    {
        const qint64 id = dm->Database.nextValue(dm->Transaction, QStringLiteral("GEN_KIMLIK_ID"));
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
        fb::exec(dm->Transaction,
                 QStringLiteral("insert into kimlik (id, oda_id, uyruk, adi, soyadi, meslegi, gelistarihi, gelissaati, "
                                "ayrilistarihi, durumu, bilgi_kontrol%1) values (?, ?, 'DE', 'Deniz', 'Eski', "
                                "'Mühendis', '2026-03-10', '12:30:15', '2026-03-20', 0, 'True'%2)")
                     .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns,
                          marks.isEmpty() ? QString() : QStringLiteral(", ") + marks.join(QLatin1Char(','))),
                 QVariantList{id, roomId} + values);
        dm->Transaction.commitRetaining();
        return id;
    }
    void openForCorrection(qint64 id)
    {
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), id);
        k->open();
    }
    QString committedColumns(const QString &columns, qint64 id)
    {
        QStringList texts;
        const auto row = committedRow(columns, id);
        for (const QVariant &v : row) texts << Formats::text(v);
        return texts.join(QLatin1Char('|'));
    }
    QVector<QVariant> committedRow(const QString &columns, qint64 id)
    {
        dm->Tr2.commitRetaining();
        return fb::queryRow(dm->Tr2, QStringLiteral("select %1 from kimlik where id=?").arg(columns), {id});
    }

    // Leaves the demo house as the other cases expect it.
    void removeGuest(qint64 id)
    {
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik where id=?"), {id});
        dm->Transaction.commitRetaining();
    }

    bool committedStay(qint64 id)
    {
        return committed(QStringLiteral("select count(*) from kimlik where id=?"), {id}).toInt() == 1;
    }
    int addRoom(const QString &no, int beds)
    {
        const int id =
            fb::queryValue(dm->Transaction, QStringLiteral("select next value for gen_oda_id from rdb$database"))
                .toInt();
        fb::exec(dm->Transaction, QStringLiteral("insert into oda (id, odano, yatak) values (?, ?, ?)"),
                 {id, no, beds});
        dm->Transaction.commitRetaining();
        return id;
    }
    // A committed stay in house whose missing details need not be filled in.
    qint64 addStay(int room, const QString &adi)
    {
        const qint64 id =
            fb::queryValue(dm->Transaction, QStringLiteral("select next value for gen_kimlik_id from rdb$database"))
                .toLongLong();
        fb::exec(dm->Transaction,
                 QStringLiteral("insert into kimlik (id, adi, soyadi, oda_id, durumu, gelistarihi, gelissaati, "
                                "ayrilistarihi, bilgi_kontrol) values (?, ?, 'Deneme', ?, 0, '2026-03-10', '12:00', "
                                "'2026-03-20', 'True')"),
                 {id, adi, room});
        dm->Transaction.commitRetaining();
        return id;
    }
    void loadStay(qint64 id)
    {
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), id);
        k->open();
    }
    QComboBox *roomEditor(TFrm_Kimlik &w)
    {
        return static_cast<QComboBox *>(w.genelGrid()->editor(QStringLiteral("ODA_ID")));
    }

private slots:
    void initTestCase()
    {
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        dm = connectDemoDesk(*inst);
        // Beds for every registration the cases save.
        roomNo = QStringLiteral("T50");
        roomId = addRoom(roomNo, 50);
        // A guest on both lists: the blacklist's Turkish entry is also a VIP.
        fb::exec(dm->Transaction, QStringLiteral("insert into vip_liste (id, tcno, adi, soyadi, aciklama) values "
                                                 "(next value for gen_vip_liste_id, '47123608584', 'X', 'Y', 'Eski "
                                                 "müşteri')"));
        fb::exec(dm->Transaction, QStringLiteral("insert into kara_liste (id, tcno, adi, soyadi, aciklama) values "
                                                 "(next value for gen_kara_liste_id, '', 'John', 'Smith', 'Borçlu')"));
        // An entry typed in small letters, with spaces around.
        fb::exec(dm->Transaction, QStringLiteral("insert into kara_liste (id, tcno, adi, soyadi, aciklama) values "
                                                 "(next value for gen_kara_liste_id, '', ' şükrü ', 'ılıcak  ', "
                                                 "'Küçük harf')"));
        dm->Transaction.commitRetaining();
    }
    void init()
    {
        log = std::make_unique<MessageLog>();
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(10, 15, 30)));
    }
    void cleanup()
    {
        log.reset();
        dm->Transaction.rollbackRetaining();
    }

    // New mode: the row is started in the transaction at once, only it is loaded, the room preset
    // is its room and the database's room number shows after saving; "İptal" leaves no trace.
    void newRegistrationAndCancel()
    {
        const QString before = archive();
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, roomId);
        Dataset *k = dm->Tbl_Kimlik;
        QVERIFY(w.stayId() > 0);
        QCOMPARE(k->fetchedCount(), 1);
        QCOMPARE(k->value(QStringLiteral("ID")).toLongLong(), w.stayId());
        QCOMPARE(k->value(QStringLiteral("DURUMU")).toInt(), 0);
        QCOMPARE(k->value(QStringLiteral("GELISTARIHI")).toDate(), QDate(2026, 3, 14));
        QCOMPARE(k->value(QStringLiteral("AYRILISTARIHI")).toDate(), QDate(2026, 3, 14));
        QCOMPARE(k->value(QStringLiteral("GELISSAATI")).toTime(), QTime(10, 15, 30));
        QCOMPARE(k->text(QStringLiteral("ODANO")), roomNo);
        QCOMPARE(k->text(QStringLiteral("BILGI_KONTROL")), QStringLiteral("False"));
        QCOMPARE(static_cast<QComboBox *>(w.genelGrid()->editor(QStringLiteral("ODA_ID")))->currentText(), roomNo);
        // Pending in the main transaction, not visible elsewhere.
        QCOMPARE(fb::queryValue(dm->Transaction, QStringLiteral("select count(*) from kimlik where id=?"), {w.stayId()})
                     .toInt(),
                 1);
        QVERIFY(!committedStay(w.stayId()));

        type(w.genelGrid(), QStringLiteral("ADI"), QStringLiteral("Deniz"));
        type(w.detayGrid(), QStringLiteral("MESLEGI"), QStringLiteral("Mühendis"));
        QCOMPARE(k->text(QStringLiteral("MESLEGI")), QStringLiteral("Mühendis"));
        w.iptal();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(archive(), before);
        QVERIFY(log->messages.isEmpty());
    }

    // Step 1 of "Tamam": the mandatory check runs only when the box reads "False".
    void mandatoryCheck_data()
    {
        QTest::addColumn<QString>("box");         // cleared, ticked, untouched, none (no value stored)
        QTest::addColumn<int>("fill");            // 0 nothing but the dates, 1 a foreign guest, 2 a Turkish guest
        QTest::addColumn<QStringList>("cleared"); // ODANO: no room chosen
        QTest::addColumn<bool>("saved");
        const QStringList none;
        const QStringList tcFields{QStringLiteral("TCKIMLIKNO"), QStringLiteral("BABAADI"), QStringLiteral("ANAADI"),
                                   QStringLiteral("NUFKAYIL"), QStringLiteral("NUFKAYILCE")};
        const QStringList everyone{
            QStringLiteral("GELISTARIHI"), QStringLiteral("GELISSAATI"),  QStringLiteral("ODANO"),
            QStringLiteral("UYRUK"),       QStringLiteral("CINSIYET"),    QStringLiteral("KIMLIKBELGESITURU"),
            QStringLiteral("SERINO"),      QStringLiteral("ADI"),         QStringLiteral("SOYADI"),
            QStringLiteral("DOGUMTARIHI"), QStringLiteral("IKAMETADRESI")};
        QTest::newRow("cleared, dates only") << "cleared" << 0 << none << false;
        QTest::newRow("ticked, dates only") << "ticked" << 0 << none << true;
        QTest::newRow("untouched new row, dates only") << "untouched" << 0 << none << false;
        QTest::newRow("no value stored, dates only") << "none" << 0 << none << true;
        QTest::newRow("foreign guest complete") << "untouched" << 1 << none << true;
        QTest::newRow("Turkish guest complete") << "untouched" << 2 << none << true;
        // Each mandatory column on its own.
        for (const QString &column : everyone)
            QTest::addRow("foreign guest without %s", qPrintable(column))
                << "cleared" << 1 << QStringList{column} << false;
        for (const QString &column : tcFields)
            QTest::addRow("Turkish guest without %s", qPrintable(column))
                << "cleared" << 2 << QStringList{column} << false;
        QTest::newRow("foreign guest never needs the Turkish fields") << "cleared" << 1 << tcFields << true;
    }
    void mandatoryCheck()
    {
        QFETCH(QString, box);
        QFETCH(int, fill);
        QFETCH(QStringList, cleared);
        QFETCH(bool, saved);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, cleared.contains(QStringLiteral("ODANO")) ? 0 : roomId);
        if (fill > 0) fillGuest(w, fill == 2);
        for (const QString &key : cleared) {
            if (key == QLatin1String("ODANO")) continue;
            if (qobject_cast<QComboBox *>(w.genelGrid()->editor(key))) {
                auto *c = static_cast<QComboBox *>(w.genelGrid()->editor(key));
                c->setCurrentIndex(-1);
                c->setEditText(QString());
                emit c->activated(-1);
            } else if (qobject_cast<DateField *>(w.genelGrid()->editor(key))) {
                type(w.genelGrid(), key, QDate());
            } else {
                type(w.genelGrid(), key, QString());
            }
        }
        QCOMPARE(dm->Tbl_Kimlik->text(cleared.value(0, QStringLiteral("ID"))).isEmpty(), !cleared.isEmpty());
        if (box == QLatin1String("ticked") || box == QLatin1String("cleared")) {
            w.bilgiKontrolBox()->click(); // False -> True
            if (box == QLatin1String("cleared")) w.bilgiKontrolBox()->click();
        } else if (box == QLatin1String("none")) {
            dm->Tbl_Kimlik->setValue(QStringLiteral("BILGI_KONTROL"), QVariant());
        }
        log->clear();
        const qint64 id = w.stayId();
        w.tamam();
        QCOMPARE(log->texts().contains(kEksik), !saved);
        QCOMPARE(committedStay(id), saved);
        if (saved) {
            QCOMPARE(log->texts().last(), kKaydedildi);
            QCOMPARE(w.result(), int(QDialog::Accepted));
            const QString flag =
                committed(QStringLiteral("select bilgi_kontrol from kimlik where id=?"), {id}).toString();
            QCOMPARE(flag, box == QLatin1String("ticked") ? QStringLiteral("True")
                           : box == QLatin1String("none") ? QString()
                                                          : QStringLiteral("False"));
        } else {
            QCOMPARE(log->messages.last().title, QStringLiteral("Uyarı"));
            QVERIFY(w.isVisible() || w.result() == 0);
            QCOMPARE(dm->Tbl_Kimlik->value(QStringLiteral("ID")).toLongLong(), id); // still pending, same row
        }
    }

    // Step 2: the departure date may not come before the arrival date; an empty one is the earliest.
    void dateRule_data()
    {
        QTest::addColumn<QDate>("departure");
        QTest::addColumn<bool>("saved");
        QTest::newRow("same day") << QDate(2026, 3, 14) << true;
        QTest::newRow("later") << QDate(2026, 3, 20) << true;
        QTest::newRow("earlier") << QDate(2026, 3, 13) << false;
        QTest::newRow("cleared") << QDate() << false;
    }
    void dateRule()
    {
        QFETCH(QDate, departure);
        QFETCH(bool, saved);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, roomId);
        fillGuest(w, false);
        type(w.genelGrid(), QStringLiteral("AYRILISTARIHI"), departure);
        log->clear();
        w.tamam();
        QCOMPARE(committedStay(w.stayId()), saved);
        QCOMPARE(log->texts().contains(kTarih), !saved);
        if (!saved) QCOMPARE(log->messages.last().title, QStringLiteral("Bilgi"));
    }

    // Steps 3 and 4: the blacklist question (No stops), then the VIP notice; Turkish guests are
    // found by identity number alone, foreign guests by first name and surname.
    void watchLists_data()
    {
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<QString>("tcNo");
        QTest::addColumn<QString>("adi");
        QTest::addColumn<QString>("soyadi");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected"); // message texts in order, each by its start
        QTest::addColumn<bool>("saved");
        const QString kara = QStringLiteral("Kişi Kara Listede ! Kişi kaydı yapılsın mı ?\nKara Liste Açıklama :\n");
        const QString vip = QStringLiteral("Kişi Vip Listesindedir.\nVip Liste Açıklama :\n");
        // clang-format off
        QTest::newRow("Turkish on the blacklist under another name, No")
            << true << "47123608584" << "Başka" << "İsim" << false << QStringList{kara + QStringLiteral("Konaklama")}
            << false;
        QTest::newRow("Turkish on both lists, Yes")
            << true << "47123608584" << "Kemal" << "Sarı" << true
            << QStringList{kara + QStringLiteral("Konaklama"), vip + QStringLiteral("Eski müşteri"), kKaydedildi}
            << true;
        QTest::newRow("Turkish on the VIP list only")
            << true << "17490326596" << "Mustafa" << "Öztürk" << true
            << QStringList{vip + QStringLiteral("Firmamızın"), kKaydedildi} << true;
        // The blacklist's foreign entry has an empty identity number: an empty value matches nothing.
        QTest::newRow("Turkish guest without an identity number")
            << true << "" << "John" << "Smith" << false << QStringList{kKaydedildi} << true;
        QTest::newRow("foreign guest by name, No")
            << false << "" << "John" << "Smith" << false << QStringList{kara + QStringLiteral("Borçlu")} << false;
        // Names match in Turkish letter case, without the spaces around.
        QTest::newRow("foreign guest, the name differs in case")
            << false << "" << "JOHN" << "Smith" << false << QStringList{kara + QStringLiteral("Borçlu")} << false;
        QTest::newRow("entry typed in small letters")
            << false << "" << "ŞÜKRÜ" << "ILICAK" << false << QStringList{kara + QStringLiteral("Küçük harf")} << false;
        QTest::newRow("dotted and dotless i differ")
            << false << "" << "ŞÜKRÜ" << "İLİCAK" << false << QStringList{kKaydedildi} << true;
        // clang-format on
    }
    void watchLists()
    {
        QFETCH(bool, turkish);
        QFETCH(QString, tcNo);
        QFETCH(QString, adi);
        QFETCH(QString, soyadi);
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);
        QFETCH(bool, saved);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, roomId);
        fillGuest(w, turkish);
        if (turkish) type(w.genelGrid(), QStringLiteral("TCKIMLIKNO"), tcNo);
        if (tcNo.isEmpty() && turkish) w.bilgiKontrolBox()->click(); // "True": saved without the number
        type(w.genelGrid(), QStringLiteral("ADI"), adi);
        type(w.genelGrid(), QStringLiteral("SOYADI"), soyadi);
        log->clear();
        log->answers = {answer};
        w.tamam();
        QCOMPARE(log->messages.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(log->messages.at(i).text.startsWith(expected.at(i)), qPrintable(log->messages.at(i).text));
        if (expected.first().startsWith(QStringLiteral("Kişi Kara"))) {
            QCOMPARE(log->messages.first().title, QStringLiteral("Dikkat !"));
            QCOMPARE(log->messages.first().kind, Messages::Kind::Question);
        }
        QCOMPARE(committedStay(w.stayId()), saved);
    }

    // A guest put on a list from the board: "İptal" in the list's window leaves nothing, "Tamam"
    // keeps the entry, and the guest is then reported as listed instead of being added twice.
    void guestPutOnWatchList()
    {
        auto count = [this](const QString &table) {
            dm->Tr2.commitRetaining();
            return fb::queryValue(dm->Tr2, QStringLiteral("select count(*) from ") + table).toInt();
        };
        Dataset guest(QStringLiteral("guest"), dm->Transaction);
        guest.setSelectSql(
            QStringLiteral("select first 1 * from kimlik where uyruk <> 'TC' and adi > '' and soyadi > '' "
                           "order by id"));
        guest.open();
        QVERIFY(!guest.isEmpty());
        auto answerWindow = [](bool keep) {
            QTimer::singleShot(0, [keep] {
                auto *w = qobject_cast<WatchListWindow *>(QApplication::activeModalWidget());
                QVERIFY(w);
                if (keep)
                    w->tamam();
                else
                    w->iptal();
            });
        };
        const int vip = count(QStringLiteral("vip_liste"));
        answerWindow(false);
        addGuestToWatchList(WatchList::Vip, guest, nullptr);
        QCOMPARE(count(QStringLiteral("vip_liste")), vip);

        const int kara = count(QStringLiteral("kara_liste"));
        answerWindow(true);
        addGuestToWatchList(WatchList::Kara, guest, nullptr);
        QCOMPARE(count(QStringLiteral("kara_liste")), kara + 1);
        QVERIFY(log->messages.isEmpty());

        addGuestToWatchList(WatchList::Kara, guest, nullptr);
        QCOMPARE(count(QStringLiteral("kara_liste")), kara + 1);
        QCOMPARE(log->texts(), QStringList{"Kişinin Kara Listede Kaydı Mevcut !\nKara Liste Açıklama :\n"});
        QCOMPARE(log->messages[0].title, QStringLiteral("Dikkat !"));
        fb::exec(dm->Transaction, QStringLiteral("delete from kara_liste where adi = ? and soyadi = ?"),
                 {guest.value(QStringLiteral("ADI")), guest.value(QStringLiteral("SOYADI"))});
        dm->Transaction.commitRetaining();
    }

    // Leaving "TC.Kimlik No" runs the check; a failure warns and puts the cursor on "Uyruğu",
    // keeping the value as typed.
    void identityNumber_data()
    {
        QTest::addColumn<QString>("tcNo");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "10000000146" << true;
        QTest::newRow("wrong check digit") << "10000000145" << false;
        QTest::newRow("letters") << "1000000014a" << false;
        QTest::newRow("cleared") << "" << false;
    }
    void identityNumber()
    {
        QFETCH(QString, tcNo);
        QFETCH(bool, valid);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, roomId);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        type(w.genelGrid(), QStringLiteral("TCKIMLIKNO"), QStringLiteral("99999999999")); // any change first
        w.genelGrid()->focusRow(QStringLiteral("TCKIMLIKNO"));
        log->clear();
        auto *edit = static_cast<QLineEdit *>(w.genelGrid()->editor(QStringLiteral("TCKIMLIKNO")));
        edit->setText(tcNo);
        QTest::keyClick(edit, Qt::Key_Tab); // leaves the field the way a clerk does
        if (valid) {
            QVERIFY(log->messages.isEmpty());
            QTRY_COMPARE(w.genelGrid()->currentKey(), QStringLiteral("ADI"));
        } else {
            QCOMPARE(log->texts(), QStringList{kTcYanlis});
            QCOMPARE(log->messages.first().title, QStringLiteral("Uyarı"));
            QTRY_COMPARE(w.genelGrid()->currentKey(), QStringLiteral("UYRUK"));
        }
        QCOMPARE(dm->Tbl_Kimlik->text(QStringLiteral("TCKIMLIKNO")), tcNo);
        w.iptal();
    }

    // "Kayıt Sil" empties the window; "Tamam" then commits the deletion and writes no row, and no
    // other guest's row is read or changed.
    void deleteThenTamam_data()
    {
        QTest::addColumn<bool>("editMode");
        QTest::newRow("new registration") << false;
        QTest::newRow("existing registration") << true;
    }
    void deleteThenTamam()
    {
        QFETCH(bool, editMode);
        const qint64 existing = committed(QStringLiteral("select min(id) from kimlik where durumu=1")).toLongLong();
        Dataset *k = dm->Tbl_Kimlik;
        if (editMode) {
            k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
            k->setParam(QStringLiteral("p1"), existing);
            k->open();
        }
        const int count = guestCount();
        const QString before = archive();
        TFrm_Kimlik w(editMode ? TFrm_Kimlik::Mode::Edit : TFrm_Kimlik::Mode::New, editMode ? 0 : roomId);
        QCOMPARE(w.stayId() == existing, editMode);
        log->answers = {true};
        w.kayitSil();
        QCOMPARE(log->texts(), QStringList() << QStringLiteral("Seçili Kişiyi Silmek İstiyor musunuz?")
                                             << QStringLiteral("Kayıt silindi !"));
        QCOMPARE(w.stayId(), 0);
        QVERIFY(w.genelGrid()->isReadOnly());
        QVERIFY(w.genelGrid()->value(QStringLiteral("ADI")).toString().isEmpty());
        log->clear();
        w.kayitSil();
        QCOMPARE(log->texts(), QStringList{QStringLiteral("Silinecek kayıt bulunamadı !")});
        w.tamam();
        QCOMPARE(log->texts().last(), kKaydedildi);
        QCOMPARE(guestCount(), editMode ? count - 1 : count);
        QString expected = before;
        if (editMode) {
            QStringList rows = before.split(QLatin1Char('\n'));
            rows.removeIf([&](const QString &r) { return r.startsWith(QString::number(existing) + QLatin1Char('|')); });
            expected = rows.join(QLatin1Char('\n'));
        }
        QCOMPARE(archive(), expected);
    }

    // While "Oda No" is dropped down it lists only rooms with a free bed; afterwards every room
    // again, so the full room stored in the row still shows its number.
    void roomListNarrowsWhileOpen()
    {
        const auto full = fb::queryRow(dm->Tr2, QStringLiteral("select first 1 op_id, op_odano from sp_oda_durum "
                                                               "where op_bos_yatak = 0 order by op_odano"));
        QVERIFY2(!full.isEmpty(), "the demo house has a full room");
        const int all = committed(QStringLiteral("select count(*) from oda")).toInt();
        const int free = committed(QStringLiteral("select count(*) from sp_oda_durum where op_bos_yatak > 0")).toInt();
        QVERIFY(free < all);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, full.value(0).toInt());
        auto *oda = static_cast<QComboBox *>(w.genelGrid()->editor(QStringLiteral("ODA_ID")));
        QCOMPARE(oda->count(), all);
        oda->showPopup();
        QCOMPARE(oda->count(), free);
        QCOMPARE(oda->findText(full.value(1).toString()), -1);
        oda->hidePopup();
        QTRY_COMPARE(oda->count(), all);
        QCOMPARE(oda->currentText(), full.value(1).toString());
        QCOMPARE(dm->Tbl_Kimlik->value(QStringLiteral("ODA_ID")).toInt(), full.value(0).toInt());
        w.iptal();
    }

    // Letters the guest database cannot hold are refused as they are typed, so the row still saves.
    void foreignAlphabetRefused()
    {
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, roomId);
        auto *edit = static_cast<QLineEdit *>(w.genelGrid()->editor(QStringLiteral("ADI")));
        edit->insert(QStringLiteral("Şule")); // as typed or pasted
        edit->insert(QStringLiteral(" Иван"));
        QCOMPARE(edit->text(), QStringLiteral("ŞULE"));
        emit edit->editingFinished();
        QVERIFY(log->messages.isEmpty());
        QCOMPARE(dm->Tbl_Kimlik->text(QStringLiteral("ADI")), QStringLiteral("ŞULE"));
        edit->selectAll();
        edit->del(); // clearing stays possible
        QVERIFY(edit->text().isEmpty());
        w.iptal();
    }

    // Opened for correction and closed with "Tamam" untouched, a row with values the editors do
    // not offer (codes written out, a number longer than its editor takes) is not written at all.
    void untouchedRowIsNotRewritten()
    {
        const QString columns = QStringLiteral("cinsiyet, medenihali, kimlikbelgesituru, tckimlikno, ozelnot");
        const qint64 id =
            committedGuest(columns, {QStringLiteral("ERKEK"), QStringLiteral("EVLİ"), QStringLiteral("Pasaport"),
                                     QStringLiteral("123456789012345"), QStringLiteral("Geç çıkış")});
        const QString before = committedColumns(QStringLiteral("*"), id);
        const QVariant version = committedRow(QStringLiteral("rdb$record_version"), id).value(0);
        openForCorrection(id);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0);
        QCOMPARE(w.genelGrid()->value(QStringLiteral("CINSIYET")).toString(), QStringLiteral("ERKEK"));
        QCOMPARE(static_cast<QLineEdit *>(w.genelGrid()->editor(QStringLiteral("TCKIMLIKNO")))->text(),
                 QStringLiteral("123456789012345"));
        w.tamam();
        QCOMPARE(log->texts(), QStringList{kKaydedildi});
        QCOMPARE(committedColumns(QStringLiteral("*"), id), before);
        QCOMPARE(committedRow(QStringLiteral("rdb$record_version"), id).value(0), version);
        removeGuest(id);
    }

    // "Kayıtlı Olduğu İlçe" offers every district with its province while no province is chosen,
    // and the chosen province's districts after that; a stored district that is not offered is
    // shown and kept until the clerk picks another.
    void districtsFollowTheProvince()
    {
        auto districts = [](TFrm_Kimlik &w) {
            QStringList shown;
            const QAbstractItemModel *m =
                static_cast<QComboBox *>(w.genelGrid()->editor(QStringLiteral("NUFKAYILCE")))->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString province = m->columnCount() > 1 ? m->index(r, 1).data().toString() : QString();
                shown << m->index(r, 0).data().toString() +
                             (province.isEmpty() ? QString() : QLatin1Char('/') + province);
            }
            return shown;
        };
        {
            TFrm_Kimlik w(TFrm_Kimlik::Mode::New, roomId);
            const QStringList all = districts(w);
            QCOMPARE(all.size(), 973);
            QCOMPARE(all.filter(QRegularExpression(QStringLiteral("^MERKEZ/"))).size(), 51);
            QVERIFY(all.contains(QStringLiteral("KADIKÖY/İSTANBUL")));
            type(w.genelGrid(), QStringLiteral("NUFKAYIL"), QStringLiteral("İSTANBUL"));
            const QStringList istanbul = districts(w);
            QCOMPARE(istanbul.size(), 39);
            QVERIFY(istanbul.contains(QStringLiteral("KADIKÖY")));
            w.iptal();
        }
        const QString columns = QStringLiteral("nufkayil, nufkayilce");
        const qint64 id = committedGuest(columns, {QStringLiteral("İSTANBUL"), QStringLiteral("Eski Bir İlçe")});
        openForCorrection(id);
        {
            TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0);
            PropertyGrid *g = w.genelGrid();
            QCOMPARE(districts(w).size(), 39);
            QCOMPARE(static_cast<QComboBox *>(g->editor(QStringLiteral("NUFKAYILCE")))->currentText(),
                     QStringLiteral("Eski Bir İlçe"));
            type(g, QStringLiteral("NUFKAYIL"), QStringLiteral("ANKARA"));
            QCOMPARE(districts(w).size(), 25);
            QCOMPARE(g->value(QStringLiteral("NUFKAYILCE")).toString(), QStringLiteral("Eski Bir İlçe"));
            w.tamam();
        }
        QCOMPARE(committedColumns(columns, id), QStringLiteral("ANKARA|Eski Bir İlçe"));
        openForCorrection(id);
        {
            TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0);
            type(w.genelGrid(), QStringLiteral("NUFKAYILCE"), QStringLiteral("ÇANKAYA"));
            w.tamam();
        }
        QCOMPARE(committedColumns(columns, id), QStringLiteral("ANKARA|ÇANKAYA"));
        removeGuest(id);
    }

    // Another desk changes, checks out or deletes the guest while this window shows it. The clerk
    // is told; a changed row is read again with the clerk's own change on top and saved by the
    // next "Tamam" without undoing the other desk's work; a deleted row is never reported saved.
    void secondDeskMeanwhile_data()
    {
        QTest::addColumn<QString>("otherDesk"); // run and committed by the other desk (? = ID)
        QTest::addColumn<QString>("field");     // what the clerk changes here
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("result"); // MESLEGI|SOYADI|BABAADI|DOGUMYERI|DURUMU|AYRILISTARIHI at the end
        const QString occupation = QStringLiteral("update kimlik set meslegi='Öğretmen' where id=?");
        const QString checkOut =
            QStringLiteral("update kimlik set durumu=1, ayrilistarihi='2026-03-12', ayrilissaati='09:00' where id=?");
        const QString remove = QStringLiteral("delete from kimlik where id=?");
        QTest::newRow("occupation changed there, surname here")
            << occupation << "SOYADI" << kChangedElsewhere << "Öğretmen|Yeni|||0|20.03.2026";
        QTest::newRow("checked out there, father's name here")
            << checkOut << "BABAADI" << kChangedElsewhere << "Mühendis|Eski|Yeni||1|12.03.2026";
        QTest::newRow("occupation changed there, place of birth here")
            << occupation << "DOGUMYERI" << kChangedElsewhere << "Öğretmen|Eski||Yeni|0|20.03.2026";
        QTest::newRow("deleted there, surname here") << remove << "SOYADI" << kDeletedElsewhere << QString();
        QTest::newRow("deleted there, occupation here") << remove << "MESLEGI" << kDeletedElsewhere << QString();
    }
    void secondDeskMeanwhile()
    {
        QFETCH(QString, otherDesk);
        QFETCH(QString, field);
        QFETCH(QString, told);
        QFETCH(QString, result);
        Watchdog watchdog(120, QStringLiteral("registration against a second desk"));
        const qint64 id = committedGuest();
        openForCorrection(id);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0);
        {
            fb::Attachment other;
            other.attach(inst->installation().connection(inst->demoDatabase()));
            fb::Transaction otherTr(other);
            fb::exec(otherTr, otherDesk, {id});
            otherTr.commit();
        }
        PropertyGrid *grid = w.genelGrid()->editor(field) ? w.genelGrid() : w.detayGrid();
        type(grid, field, QStringLiteral("Yeni"));
        if (log->messages.isEmpty()) w.tamam(); // "Detay Bilgileri" is saved by "Tamam", "Genel" at once
        QCOMPARE(log->messages.size(), 1);
        QVERIFY2(log->messages.first().text.startsWith(told), qPrintable(log->messages.first().text));
        QCOMPARE(log->messages.first().kind, Messages::Kind::Warning);
        QCOMPARE(w.result(), 0);
        if (told == kChangedElsewhere) {
            // Shown as it is now, with the clerk's change.
            QCOMPARE(grid->value(field).toString(), QStringLiteral("Yeni"));
            QCOMPARE(w.detayGrid()->value(QStringLiteral("MESLEGI")), dm->Tbl_Kimlik->value(QStringLiteral("MESLEGI")));
            QCOMPARE(w.genelGrid()->value(QStringLiteral("AYRILISTARIHI")).toDate(),
                     dm->Tbl_Kimlik->value(QStringLiteral("AYRILISTARIHI")).toDate());
            w.tamam();
            QCOMPARE(log->texts().last(), kKaydedildi);
            QCOMPARE(log->messages.size(), 2);
        } else {
            QCOMPARE(w.stayId(), 0);
            w.tamam(); // nothing left to save: the window closes without a word of saving
            QCOMPARE(log->messages.size(), 1);
        }
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(committedColumns(QStringLiteral("meslegi, soyadi, babaadi, dogumyeri, durumu, ayrilistarihi"), id),
                 result);
        removeGuest(id);
    }

    // A scanner's control characters are dropped from what is typed or pasted.
    void controlCharactersDropped()
    {
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, roomId);
        auto *edit = static_cast<QLineEdit *>(w.genelGrid()->editor(QStringLiteral("SOYADI")));
        edit->insert(QStringLiteral("YIL\x1dMAZ\x0b\x0c\x01"));
        QCOMPARE(edit->text(), QStringLiteral("YILMAZ"));
        edit->insert(QStringLiteral("\x1f"));
        QCOMPARE(edit->text(), QStringLiteral("YILMAZ"));
        QVERIFY(!GuestTextValidator::fits(QStringLiteral("A\x1d")));
        w.iptal();
    }

    // Each text of the hostile corpus, typed or pasted into the name, address and e-mail fields:
    // saved exactly as the fields show it, or refused in Turkish with nothing saved.
    void hostileTexts_data() { HostileCorpus::addTextRows(); }
    void hostileTexts()
    {
        QFETCH(QString, text);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, roomId);
        fillGuest(w, false);
        const QStringList keys{"ADI", "SOYADI", "IKAMETADRESI", "EMAILADRESI"};
        QStringList shown;
        for (const QString &key : keys) {
            PropertyGrid *grid = w.genelGrid()->editor(key) ? w.genelGrid() : w.detayGrid();
            auto *edit = qobject_cast<QLineEdit *>(grid->editor(key));
            QVERIFY2(edit, qPrintable(key));
            edit->selectAll();
            edit->insert(text);
            if (edit->text().trimmed().isEmpty()) edit->insert(QStringLiteral("X")); // a mandatory field
            emit edit->editingFinished();
            shown << edit->text();
        }
        log->clear();
        w.tamam();
        for (const QString &message : log->texts()) QVERIFY2(!HostileCorpus::engineText(message), qPrintable(message));
        if (!committedStay(w.stayId())) {
            QVERIFY(!log->messages.isEmpty());
            w.iptal();
            return;
        }
        const QVector<QVariant> row = committedRow(keys.join(QLatin1Char(',')), w.stayId());
        for (qsizetype i = 0; i < keys.size(); ++i) QCOMPARE(row.value(i).toString(), shown.at(i));
    }

    // A save the database refuses (the row is locked by another desk) shows the engine's text and
    // leaves the registration pending; once the lock is gone "Tamam" saves it.
    void databaseErrorLeavesPending()
    {
        const qint64 id = committed(QStringLiteral("select max(id) from kimlik where durumu=0")).toLongLong();
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), id);
        k->open();
        TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0);
        w.bilgiKontrolBox()->click(); // "True": the demo row need not be complete

        fb::Attachment other;
        other.attach(inst->installation().connection(inst->demoDatabase()));
        fb::Transaction otherTr(other);
        fb::exec(otherTr, QStringLiteral("update kimlik set meslegi='Öğretmen' where id=?"), {id});

        log->clear();
        type(w.genelGrid(), QStringLiteral("SOYADI"), QStringLiteral("Yenisoyad"));
        QCOMPARE(log->messages.size(), 1);
        QCOMPARE(log->messages.first().kind, Messages::Kind::Error);
        QCOMPARE(log->messages.first().text,
                 QString::fromUtf8(RowConflict(RowConflict::Kind::Locked, QStringLiteral("KIMLIK")).what()));
        QCOMPARE(w.genelGrid()->value(QStringLiteral("SOYADI")).toString(), QStringLiteral("Yenisoyad"));
        w.tamam(); // still locked
        QCOMPARE(log->messages.size(), 2);
        QCOMPARE(log->messages.last().kind, Messages::Kind::Error);
        QCOMPARE(log->messages.last().text, log->messages.first().text);
        QCOMPARE(w.result(), 0);

        otherTr.rollback();
        w.tamam();
        QCOMPARE(log->texts().last(), kKaydedildi);
        QCOMPARE(committed(QStringLiteral("select soyadi from kimlik where id=?"), {id}).toString(),
                 QStringLiteral("Yenisoyad"));
        other.detach();
    }

    // "Oda No" is resolved by the room's key: of two rooms with the same number the one chosen is
    // kept, and a stay whose room was deleted shows the number stored with it and stays there.
    void roomChosenByKey()
    {
        const int first = addRoom(QStringLiteral("D1"), 2);
        const int second = addRoom(QStringLiteral("D1"), 2);
        {
            TFrm_Kimlik w(TFrm_Kimlik::Mode::New, second);
            w.bilgiKontrolBox()->click();
            QCOMPARE(roomEditor(w)->currentText(), QStringLiteral("D1"));
            w.tamam();
            QCOMPARE(log->texts().last(), kKaydedildi);
            QCOMPARE(committed(QStringLiteral("select oda_id from kimlik where id=?"), {w.stayId()}).toInt(), second);
            loadStay(w.stayId());
        }
        {
            TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0);
            type(w.genelGrid(), QStringLiteral("ODA_ID"), first);
            type(w.genelGrid(), QStringLiteral("SOYADI"), QStringLiteral("Yeni"));
            w.tamam();
            QCOMPARE(committed(QStringLiteral("select oda_id from kimlik where id=?"), {w.stayId()}).toInt(), first);
        }

        const int gone = addRoom(QStringLiteral("Z9"), 2);
        const qint64 stay = addStay(gone, QStringLiteral("Kalan"));
        fb::exec(dm->Transaction, QStringLiteral("delete from oda where id=?"), {gone});
        dm->Transaction.commitRetaining();
        addRoom(QString::number(gone), 2); // numbered as the deleted room's key
        loadStay(stay);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0);
        QCOMPARE(roomEditor(w)->currentText(), QStringLiteral("Z9"));
        type(w.genelGrid(), QStringLiteral("SOYADI"), QStringLiteral("Yeni"));
        QCOMPARE(roomEditor(w)->currentText(), QStringLiteral("Z9"));
        log->clear();
        w.tamam();
        QCOMPARE(log->texts(), QStringList{kKaydedildi});
        QCOMPARE(committed(QStringLiteral("select oda_id || '/' || odano from kimlik where id=?"), {stay}).toString(),
                 QStringLiteral("%1/Z9").arg(gone));
    }

    // The free bed is judged again at "Tamam", after the other desks' saves: the desk that comes
    // second is told there is no bed and keeps its entry pending; a guest already in a full room
    // is still corrected.
    void lastBedOnTwoDesks()
    {
        const int single = addRoom(QStringLiteral("TEK"), 1);
        const int last = addRoom(QStringLiteral("SON"), 1);
        fb::Attachment other;
        other.attach(inst->installation().connection(inst->demoDatabase()));
        fb::Transaction otherTr(other);

        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, single);
        w.bilgiKontrolBox()->click();
        fb::exec(otherTr,
                 QStringLiteral("insert into kimlik (id, adi, oda_id, durumu) values "
                                "(next value for gen_kimlik_id, 'Önce', ?, 0)"),
                 {single});
        otherTr.commit();
        log->clear();
        w.tamam();
        QCOMPARE(log->texts(), QStringList{QStringLiteral("Boş Yatak Yok !")});
        QCOMPARE(log->messages.first().title, QStringLiteral("Bilgi"));
        QCOMPARE(w.result(), 0);
        QVERIFY(!committedStay(w.stayId()));
        QCOMPARE(fb::queryValue(dm->Transaction, QStringLiteral("select oda_id from kimlik where id=?"), {w.stayId()})
                     .toInt(),
                 single);
        // The room is not left locked meanwhile.
        fb::queryRow(otherTr, QStringLiteral("select id from oda where id=? with lock"), {single});
        otherTr.rollback();

        // Two desks each with an entry pending for the last bed of another room: the first to
        // save takes it.
        fb::exec(otherTr,
                 QStringLiteral("insert into kimlik (id, adi, oda_id, durumu) values "
                                "(next value for gen_kimlik_id, 'Öbür', ?, 0)"),
                 {last});
        type(w.genelGrid(), QStringLiteral("ODA_ID"), last);
        log->clear();
        w.tamam();
        QCOMPARE(log->texts(), QStringList{kKaydedildi});
        QCOMPARE(RoomBeds::overfilledRoom(otherTr, {last}), last);
        otherTr.rollback();
        other.detach();

        // Correcting a guest of a full room.
        const qint64 inFullRoom = addStay(single, QStringLiteral("Dolu"));
        loadStay(inFullRoom);
        TFrm_Kimlik again(TFrm_Kimlik::Mode::Edit, 0);
        type(again.genelGrid(), QStringLiteral("SOYADI"), QStringLiteral("Düzeltme"));
        log->clear();
        again.tamam();
        QCOMPARE(log->texts(), QStringList{kKaydedildi});
    }

    // Name-like fields take what is typed or pasted in Turkish capitals; the e-mail address keeps
    // its letters, and opening a registration does not change what is stored.
    // A correction shows in "İşlem Geçmişi" with the old and the new value under the signed-in
    // user and desk; the filters narrow the rows and the export writes what the grid shows.
    void correctionInAuditLog()
    {
        AuditLog::setIdentity(QStringLiteral("admin"), QStringLiteral("MASA-1"));
        AuditLog::applyIdentity(dm->Database);
        const qint64 id = committedGuest();
        openForCorrection(id);
        {
            TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0);
            type(w.detayGrid(), QStringLiteral("MESLEGI"), QStringLiteral("Doktor"));
            w.tamam();
            QCOMPARE(log->texts(), QStringList{kKaydedildi});
        }
        const QString meslek = committedColumns(QStringLiteral("meslegi"), id);
        AuditLogWindow v;
        AuditQueries::Filter f;
        f.guest = QString::number(id);
        v.setFilter(f);
        v.list();
        Dataset *e = v.entries();
        QCOMPARE(e->recordCount(), 2);
        QVERIFY(e->first()); // newest first: the correction
        QCOMPARE(e->text(QStringLiteral("ISLEM")), QStringLiteral("DUZELTME"));
        QCOMPARE(e->text(QStringLiteral("KULLANICI")), QStringLiteral("admin"));
        QCOMPARE(e->text(QStringLiteral("MASA")), QStringLiteral("MASA-1"));
        QCOMPARE(v.shownChanges(),
                 (QList<QStringList>{{QStringLiteral("Mesleği"), QStringLiteral("Mühendis"), meslek}}));

        struct Case {
            const char *name;
            QString guest, user, operation;
            QDate from;
            int rows;
        };
        const QString idText = QString::number(id);
        const QDate today = QDate::currentDate();
        for (const Case &c :
             {Case{"registration by its number", idText, {}, QStringLiteral("KAYIT"), {}, 1},
              Case{"user", idText, QStringLiteral("admin"), {}, {}, 2},
              Case{"operation not made", idText, {}, QStringLiteral("CIKIS"), {}, 0},
              Case{"after today", idText, {}, {}, today.addDays(1), 0}, Case{"today", idText, {}, {}, today, 2}}) {
            AuditQueries::Filter g;
            g.guest = c.guest;
            g.user = c.user;
            g.operation = c.operation;
            g.from = c.from;
            v.setFilter(g);
            QCOMPARE(v.filter().operation, c.operation);
            v.list();
            QVERIFY2(e->recordCount() == c.rows, c.name);
        }
        // A part of the name finds this guest among others; every row found holds it.
        f = {};
        f.guest = QStringLiteral("niz es");
        v.setFilter(f);
        v.list();
        QVERIFY(e->recordCount() >= 2);
        for (e->first(); !e->eof(); e->next()) QCOMPARE(e->text(QStringLiteral("SOYADI")), QStringLiteral("Eski"));

        f.guest = QString::number(id);
        v.setFilter(f);
        v.list();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gecmis.xlsx"));
        QVERIFY(GridExport::write(v.grid(), path, Spreadsheet::Format::Xlsx).ok);
        const SheetReadResult sheet = SheetReader::readFirstSheet(path);
        QVERIFY2(sheet.ok, qPrintable(sheet.error));
        QCOMPARE(sheet.sheet->rowCount(), 3);
        int changes = 0;
        for (int c = 1; c <= sheet.sheet->columnCount(); ++c)
            if (sheet.sheet->text(1, c) == QStringLiteral("Değişiklikler")) changes = c;
        QVERIFY(changes > 0);
        QCOMPARE(sheet.sheet->text(2, changes), QStringLiteral("Mesleği: Mühendis → %1").arg(meslek));
        removeGuest(id);
    }

    void typedInCapitals()
    {
        const qint64 stay = addStay(roomId, QStringLiteral("Şükrü"));
        loadStay(stay);
        TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const struct {
            PropertyGrid *grid;
            const char *key;
            const char *typed;
            const char *shown;
        } fields[] = {{w.genelGrid(), "SOYADI", "ışık irmak", "IŞIK İRMAK"},
                      {w.genelGrid(), "IKAMETADRESI", "çiçek sk. no:5/b", "ÇİÇEK SK. NO:5/B"},
                      {w.detayGrid(), "DOGUMYERI", "iğdır", "İĞDIR"},
                      {w.detayGrid(), "MESLEGI", "öğretmen", "ÖĞRETMEN"},
                      {w.detayGrid(), "ARABAPLAKASI", "34 abc 12", "34 ABC 12"},
                      {w.detayGrid(), "OZELNOT", "geç çıkış", "GEÇ ÇIKIŞ"},
                      {w.detayGrid(), "EMAILADRESI", "ali.isik@ornek.com", "ali.isik@ornek.com"}};
        for (const auto &f : fields) {
            const QString key = QString::fromLatin1(f.key);
            w.tabs()->setCurrentWidget(f.grid);
            auto *edit = static_cast<QLineEdit *>(f.grid->editor(key));
            edit->setFocus();
            edit->clear();
            for (const QChar c : QString::fromUtf8(f.typed))
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
            QCOMPARE(edit->text(), QString::fromUtf8(f.shown));
            QTest::keyClick(edit, Qt::Key_Tab);
            QCOMPARE(dm->Tbl_Kimlik->text(key), QString::fromUtf8(f.shown));
        }
        auto *adi = static_cast<QLineEdit *>(w.genelGrid()->editor(QStringLiteral("ADI")));
        QCOMPARE(adi->text(), QStringLiteral("Şükrü"));
        adi->setCursorPosition(0);
        adi->insert(QStringLiteral("ali ")); // pasted before the stored name
        QCOMPARE(adi->text(), QStringLiteral("ALİ ŞÜKRÜ"));
        QCOMPARE(adi->cursorPosition(), 4);
        w.iptal();

        loadStay(stay);
        TFrm_Kimlik shown(TFrm_Kimlik::Mode::Edit, 0);
        log->clear();
        shown.tamam();
        QCOMPARE(log->texts(), QStringList{kKaydedildi});
        QCOMPARE(committed(QStringLiteral("select adi from kimlik where id=?"), {stay}).toString(),
                 QStringLiteral("Şükrü"));
    }

    // "Belge Oku": a document reader typing a Turkish identity card's zone (Enter after each line),
    // a passport's zone pasted, the card's picture, and a zone whose check digit fails. A good read
    // fills the registration after "Aktar"; a refused one names the field and fills nothing.
    // The desk's nationality mapping: the editor refuses a country the list does not hold, the
    // installation keeps the changes, and "Belge Oku" reads with them.
    void nationalityMapping()
    {
        const QHash<QString, QString> countries{{QStringLiteral("AT"), QStringLiteral("AVUSTURYA")},
                                                {QStringLiteral("DE"), QStringLiteral("ALMANYA")}};
        TFrm_Uyruk_Kodlari editor(NationalityCodes(), countries);
        editor.ekle();
        editor.table()->item(0, 0)->setText(QStringLiteral("d"));
        editor.table()->item(0, 2)->setText(QStringLiteral("XX"));
        log->clear();
        QVERIFY(!editor.kaydet());
        QCOMPARE(log->messages.size(), 1);
        QVERIFY2(log->texts().first().contains(QStringLiteral("ülke listesinde yok")),
                 qPrintable(log->texts().first()));
        editor.table()->item(0, 2)->setText(QStringLiteral("at"));
        QVERIFY(editor.kaydet());
        QCOMPARE(editor.codes().countryCode(QStringLiteral("D<<")), QStringLiteral("AT"));

        QTemporaryDir dir;
        const Installation installation(dir.path());
        NationalityCodes codes = editor.codes();
        codes.set(QStringLiteral("TUR"), QString()); // unmapped
        QVERIFY(NationalityMapping::save(installation, codes));
        const NationalityCodes back = NationalityMapping::load(installation);
        QCOMPARE(back.countryCode(QStringLiteral("D")), QStringLiteral("AT"));
        QCOMPARE(back.countryCode(QStringLiteral("TUR")), QString());
        QCOMPARE(back.countryCode(QStringLiteral("DEU")), QStringLiteral("DE")); // the built-in table

        TFrm_Belge_Oku::setMappingStore({[&installation] { return NationalityMapping::load(installation); }, {}});
        TFrm_Belge_Oku dialog(countries, {});
        TFrm_Belge_Oku::setMappingStore({});
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("uyrukKodlari"))->isHidden());
        dialog.readText(QStringLiteral("P<D<<MUSTERMANN<<ERIKA<<<<<<<<<<<<<<<<<<<<<<\n"
                                       "C01X00T478D<<6408125F3102282<<<<<<<<<<<<<<<2"));
        QVERIFY(dialog.aktarButton()->isEnabled());
        dialog.aktarButton()->click();
        QString uyruk;
        for (const TFrm_Belge_Oku::Field &f : dialog.fields())
            if (f.key == QLatin1String("UYRUK")) uyruk = f.value.toString();
        QCOMPARE(uyruk, QStringLiteral("AT"));
    }

    void documentReader_data()
    {
        QTest::addColumn<QString>("how"); // typed, pasted, picture
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("filled"); // the columns below after "Aktar"; empty when refused
        QTest::addColumn<QString>("status"); // refused: the sentence shown
        const QString card = QStringLiteral("I<TURA12B34567510000000146<<<<\n"
                                            "8503150F3107209TUR<<<<<<<<<<<2\n"
                                            "YILMAZ<<AYSE<NUR<<<<<<<<<<<<<<");
        const QString cardFilled = QStringLiteral("AYSE NUR|YILMAZ|15.03.1985|K|TC|N|A12B34567|10000000146");
        QTest::newRow("Turkish card typed by a reader") << "typed" << card << cardFilled << "";
        // A German national's passport: only the digits of its number, as the notice asks.
        QTest::newRow("German passport pasted") << "pasted"
                                                << "P<D<<MUSTERMANN<<ERIKA<<<<<<<<<<<<<<<<<<<<<<\n"
                                                   "C01X00T478D<<6408125F3102282<<<<<<<<<<<<<<<2"
                                                << "ERIKA|MUSTERMANN|12.08.1964|K|DE|P|010047|"
                                                << "";
        // The names carry no check digit: what OCR made of them is for the clerk to check ("?").
        QTest::newRow("Turkish card from a picture")
            << "picture" << card << QStringLiteral("?|?|15.03.1985|K|TC|N|A12B34567|10000000146") << "";
        QTest::newRow("birth date check digit fails")
            << "typed" << QString(card).replace(QStringLiteral("8503150"), QStringLiteral("8503157")) << ""
            << "Doğum tarihi kontrol hanesi tutmuyor.";
    }
    void documentReader()
    {
        QFETCH(QString, how);
        QFETCH(QString, zone);
        QFETCH(QString, filled);
        const QString columns =
            QStringLiteral("ADI SOYADI DOGUMTARIHI CINSIYET UYRUK KIMLIKBELGESITURU SERINO TCKIMLIKNO");
        const auto row = [&] {
            QStringList values;
            for (const QString &c : columns.split(u' ')) values << Formats::text(dm->Tbl_Kimlik->value(c));
            return values.join(u'|');
        };
        // The values with those the row does not fix ("?") taken from the actual ones.
        const auto expected = [&](const QString &actual) {
            QStringList e = filled.split(u'|');
            const QStringList a = actual.split(u'|');
            for (int i = 0; i < e.size() && i < a.size(); ++i)
                if (e[i] == QLatin1String("?")) e[i] = a[i];
            return e.join(u'|');
        };
        TFrm_Kimlik w(TFrm_Kimlik::Mode::New, roomId);
        const QString before = row();
        w.findChild<QPushButton *>(QStringLiteral("belgeOku"))->click();
        auto *dialog = w.findChild<TFrm_Belge_Oku *>();
        QVERIFY(dialog);
        QSignalSpy reads(dialog, &TFrm_Belge_Oku::readFinished);
        if (how == QLatin1String("typed")) {
            for (const QString &line : zone.split(u'\n')) {
                QTest::keyClicks(dialog->zoneEdit(), line);
                QTest::keyClick(dialog->zoneEdit(), Qt::Key_Return);
            }
        } else if (how == QLatin1String("pasted")) {
            QGuiApplication::clipboard()->setText(zone + QStringLiteral("\r\n"));
            dialog->zoneEdit()->paste();
        } else {
            dialog->readPicture(documentPicture(zone));
            QVERIFY(reads.wait(300000));
        }
        QCOMPARE(reads.count(), 1); // read once, when its last character arrived
        if (filled.isEmpty()) {
            QTEST(dialog->statusLabel()->text(), "status");
            QVERIFY(!dialog->aktarButton()->isEnabled());
            dialog->reject();
            QCOMPARE(row(), before);
            w.iptal();
            return;
        }
        QVERIFY(dialog->aktarButton()->isEnabled());
        QCOMPARE(dialog->preview()->rowCount(), 8);
        QCOMPARE(dialog->preview()->item(2, 2)->text(), filled.section(u'|', 2, 2));
        dialog->aktarButton()->click();
        const QString now = row();
        QCOMPARE(now, expected(now));
        QVERIFY(!now.section(u'|', 0, 0).isEmpty() && !now.section(u'|', 1, 1).isEmpty());
        QCOMPARE(w.genelGrid()->value(QStringLiteral("SOYADI")).toString(), now.section(u'|', 1, 1));
        QCOMPARE(w.genelGrid()->value(QStringLiteral("UYRUK")).toString(), filled.section(u'|', 4, 4));
        w.bilgiKontrolBox()->click(); // the address and the rest later
        log->clear();
        w.tamam();
        QCOMPARE(log->texts(), QStringList{kKaydedildi});
        QCOMPARE(committedColumns(QString(columns).replace(u' ', QStringLiteral(", ")), w.stayId()), now);
        removeGuest(w.stayId());
    }
};

QTEST_MAIN(TestRegistration)
#include "test_registration.moc"
