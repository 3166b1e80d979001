// The guest search of the pick window, run through the window on a guest table holding only
// the rows below, and the three results the window gives its caller.
#include <QtTest>

#include "HostileCorpus.h"
#include "TestSupport.h"
#include "core/TurkishText.h"
#include "data/DataModules.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "stays/GuestSearch.h"
#include "stays/TFrm_Kimlik_Sec.h"
#include "ui/DataGrid.h"

#include <QLineEdit>

class TestGuestSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    TFrm_DataModule *dm = nullptr;

    static QStringList names(Dataset *d)
    {
        QStringList out;
        if (!d->isOpen()) return out;
        for (int r = 0; d->setPosition(r); ++r) out << d->text(QStringLiteral("ADI"));
        return out;
    }

private slots:
    void initTestCase()
    {
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        dm = connectDemoDesk(*inst);
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik"));
        const QList<QStringList> guests{
            {"Ali", "Kaya", "10000000146", "A12"},       {"Alican", "Demir", "20000000000", "B34"},
            {"Hülya", "Ali", "30000000000", "C56"},      {"Şule", "Işık", "40000000000", "D78"},
            {"Şulenur", "Yılmaz", "50000000000", "E90"}, {"Irmak", "Kaya", "60000000000", "F11"},
            {"İlker", "Kaya", "70000000000", "G22"},     {"Yüzde%50", "Test", "80000000000", "H33"},
            {"Ayşe_Nur", "Test", "90000000000", "J44"},  {"AyşeXNur", "Test", "11000000000", "K55"},
            {"Ali", "Kaya", "10000000146", "A12"}, // the same person, a later stay
        };
        for (const QStringList &g : guests)
            fb::exec(dm->Transaction,
                     QStringLiteral("insert into kimlik (id, adi, soyadi, tckimlikno, serino, uyruk, durumu) values "
                                    "(next value for gen_kimlik_id, ?, ?, ?, ?, 'TC', 1)"),
                     {g[0], g[1], g[2], g[3]});
        dm->Transaction.commitRetaining();
    }

    // Each criterion is a "contains" match on the database's Turkish upper case of its column,
    // taken literally; all given criteria hold together. Rows where the first given criterion
    // starts its column come first, then the others, each group in Turkish first-name order.
    void search_data()
    {
        QTest::addColumn<QString>("tcNo");
        QTest::addColumn<QString>("seriNo");
        QTest::addColumn<QString>("adi");
        QTest::addColumn<QString>("soyadi");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("small letters") << "" << "" << "ali" << "" << QStringList{"Ali", "Ali", "Alican"};
        QTest::newRow("anywhere in the name") << "" << "" << "CAN" << "" << QStringList{"Alican"};
        QTest::newRow("Turkish ş") << "" << "" << "şule" << "" << QStringList{"Şule", "Şulenur"};
        QTest::newRow("dotted i is İ, names starting with it first")
            << "" << "" << "i" << "" << QStringList{"İlker", "Ali", "Ali", "Alican"};
        QTest::newRow("surname starting with it first")
            << "" << "" << "" << "y" << QStringList{"Şulenur", "Ali", "Ali", "Irmak", "İlker"};
        QTest::newRow("dotless ı is I") << "" << "" << "ır" << "" << QStringList{"Irmak"};
        QTest::newRow("surname with ı") << "" << "" << "" << "ışık" << QStringList{"Şule"};
        QTest::newRow("percent is a character") << "" << "" << "%" << "" << QStringList{"Yüzde%50"};
        QTest::newRow("underscore is a character") << "" << "" << "e_n" << "" << QStringList{"Ayşe_Nur"};
        QTest::newRow("quote is a character") << "" << "" << "a'" << "" << QStringList{};
        QTest::newRow("first name and surname") << "" << "" << "ali" << "kaya" << QStringList{"Ali", "Ali"};
        QTest::newRow("first name matches, surname does not") << "" << "" << "alican" << "kaya" << QStringList{};
        QTest::newRow("identity number inside") << "0000014" << "" << "" << "" << QStringList{"Ali", "Ali"};
        QTest::newRow("document number, small letters") << "" << "b3" << "" << "" << QStringList{"Alican"};
        QTest::newRow("all four") << "2000" << "b34" << "lic" << "dem" << QStringList{"Alican"};
        QTest::newRow("no criteria: the whole archive")
            << "" << "" << "" << ""
            << QStringList{"Ali",    "Ali",   "Alican",  "AyşeXNur", "Ayşe_Nur", "Hülya",
                           "Irmak",  "İlker", "Şule",    "Şulenur",  "Yüzde%50"};
        // clang-format on
    }
    void search()
    {
        QFETCH(QString, tcNo);
        QFETCH(QString, seriNo);
        QFETCH(QString, adi);
        QFETCH(QString, soyadi);
        QFETCH(QStringList, expected);
        MessageLog log;
        TFrm_Kimlik_Sec w;
        w.setCriteria({tcNo, seriNo, adi, soyadi});
        QVERIFY(w.kayitSorgula());
        QStringList got = names(w.results());
        if (QTest::currentDataTag() == QByteArray("no criteria: the whole archive")) {
            // '_' and 'X' have no agreed order between them.
            QCOMPARE(got.mid(0, 3), expected.mid(0, 3));
            QCOMPARE(got.mid(5), expected.mid(5));
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
        }
        QCOMPARE(got, expected);
        QVERIFY(log.messages.isEmpty());
        QCOMPARE(w.grid()->rowCount(), int(expected.size()));
    }

    // Each text of the hostile corpus, typed (or pasted) into the name fields, searches for what
    // the field then holds: no engine error, only rows that contain it.
    void hostileCriteria_data() { HostileCorpus::addTextRows(); }
    void hostileCriteria()
    {
        QFETCH(QString, text);
        MessageLog log;
        TFrm_Kimlik_Sec w;
        for (const char *field : {"ADI", "SOYADI"}) {
            auto *edit = w.findChild<QLineEdit *>(QLatin1String(field));
            QVERIFY(edit);
            edit->clear();
            edit->insert(text);
            const QString typed = edit->text();
            QVERIFY(GuestTextValidator::fits(typed));
            w.setCriteria({});
            edit->setText(typed);
            QVERIFY(w.kayitSorgula());
            QVERIFY2(log.messages.isEmpty(), qPrintable(log.texts().join(QLatin1Char('\n'))));
            Dataset *d = w.results();
            for (int r = 0; d->setPosition(r); ++r)
                QVERIFY(
                    TurkishText::upper(d->text(QLatin1String(field))).contains(TurkishText::upper(typed.trimmed())));
        }
    }

    // The statement carries the typed text only as parameters.
    void criteriaAreParameters()
    {
        const GuestSearchQuery q = buildGuestSearch({"1'2", "%", "ali' or 1=1 --", "x"});
        QVERIFY(!q.sql.contains(QStringLiteral("ali")));
        QVERIFY(!q.sql.contains(QLatin1Char('\'')));
        QCOMPARE(q.params.size(), 4);
        QVERIFY(buildGuestSearch({}).params.isEmpty());
    }

    void pickResults()
    {
        MessageLog log;
        {
            TFrm_Kimlik_Sec w;
            QCOMPARE(w.result(), TFrm_Kimlik_Sec::Result::None);
            w.setCriteria({"", "", "nobody", ""});
            QVERIFY(w.kayitSorgula());
            w.odaVer(); // nothing to give a room to: stays open
            QCOMPARE(w.result(), TFrm_Kimlik_Sec::Result::None);
            QCOMPARE(w.pickedId(), -1);
            w.konaklayanEkle();
            QCOMPARE(w.result(), TFrm_Kimlik_Sec::Result::NewGuest);
            QCOMPARE(w.pickedId(), -1);
        }
        {
            TFrm_Kimlik_Sec w;
            w.setCriteria({"", "", "", "demir"});
            QVERIFY(w.kayitSorgula());
            w.grid()->setCurrentRow(0);
            w.odaVer();
            QCOMPARE(w.result(), TFrm_Kimlik_Sec::Result::Existing);
            QCOMPARE(w.pickedId(),
                     fb::queryValue(dm->Tr2, QStringLiteral("select id from kimlik where adi='Alican'")).toLongLong());
        }
        {
            TFrm_Kimlik_Sec w;
            w.setCriteria({"", "", "ali", ""});
            QVERIFY(w.kayitSorgula());
            w.reject(); // "Kapat" and Esc
            QCOMPARE(w.result(), TFrm_Kimlik_Sec::Result::None);
            QCOMPARE(w.pickedId(), -1);
        }
        QVERIFY(log.messages.isEmpty());
    }
};

QTEST_MAIN(TestGuestSearch)
#include "test_guestsearch.moc"
