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

// Fixture shared by every test slot: initTestCase creates the installation and connects dm, and
// the slots then run in declaration order against the same guest table.
class TestGuestSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    // Null until initTestCase connects it; its Transaction holds the guest rows every later slot
    // searches, and its Tr2 is used to look up the expected id in pickResults.
    TFrm_DataModule *dm = nullptr;

    // Reads ADI from each row by moving to position 0, 1, 2 and so on until setPosition refuses; a
    // closed dataset gives an empty list, which equals an empty expected list.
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
        // Emptying kimlik first makes the expected lists in search_data exact, because only the
        // eleven rows below exist.
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik"));
        const QList<QStringList> guests{
            {"Ali", "Kaya", "10000000146", "A12"},       {"Alican", "Demir", "20000000000", "B34"},
            {"Hülya", "Ali", "30000000000", "C56"},      {"Şule", "Işık", "40000000000", "D78"},
            {"Şulenur", "Yılmaz", "50000000000", "E90"}, {"Irmak", "Kaya", "60000000000", "F11"},
            {"İlker", "Kaya", "70000000000", "G22"},     {"Yüzde%50", "Test", "80000000000", "H33"},
            {"Ayşe_Nur", "Test", "90000000000", "J44"},  {"AyşeXNur", "Test", "11000000000", "K55"},
            {"Ali", "Kaya", "10000000146", "A12"}, // the same person, a later stay
        };
        // Each guest binds its four texts; uyruk is 'TC' and durumu is 1 for all of them.
        for (const QStringList &g : guests)
            fb::exec(dm->Transaction,
                     QStringLiteral("insert into kimlik (id, adi, soyadi, tckimlikno, serino, uyruk, durumu) values "
                                    "(next value for gen_kimlik_id, ?, ?, ?, ?, 'TC', 1)"),
                     {g[0], g[1], g[2], g[3]});
        // The rows are committed so they outlast every later test, and the retaining commit leaves
        // dm->Transaction usable.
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
        // "CAN" is inside ALİCAN but starts no name, so only the contains rule finds it.
        QTest::newRow("anywhere in the name") << "" << "" << "CAN" << "" << QStringList{"Alican"};
        // Both names start with ŞULE, so the first-name order puts the shorter Şule first.
        QTest::newRow("Turkish ş") << "" << "" << "şule" << "" << QStringList{"Şule", "Şulenur"};
        // The upper case of i is İ, which is inside ALİ and ALİCAN, while IRMAK holds only dotless
        // I. İlker starts with İ and so comes before the others.
        QTest::newRow("dotted i is İ, names starting with it first")
            << "" << "" << "i" << "" << QStringList{"İlker", "Ali", "Ali", "Alican"};
        QTest::newRow("surname starting with it first")
            << "" << "" << "" << "y" << QStringList{"Şulenur", "Ali", "Ali", "Irmak", "İlker"};
        // "ır" becomes "IR", found only in IRMAK.
        QTest::newRow("dotless ı is I") << "" << "" << "ır" << "" << QStringList{"Irmak"};
        QTest::newRow("surname with ı") << "" << "" << "" << "ışık" << QStringList{"Şule"};
        // Read as a wildcard, % would match every row; taken literally it matches one.
        QTest::newRow("percent is a character") << "" << "" << "%" << "" << QStringList{"Yüzde%50"};
        // As a single-character wildcard, _ would also match AyşeXNur.
        QTest::newRow("underscore is a character") << "" << "" << "e_n" << "" << QStringList{"Ayşe_Nur"};
        // No name contains A', and the search still must succeed without a message.
        QTest::newRow("quote is a character") << "" << "" << "a'" << "" << QStringList{};
        // Hülya's surname is Ali, but her first name fails "ali", so only the two Ali Kaya stays
        // remain.
        QTest::newRow("first name and surname") << "" << "" << "ali" << "kaya" << QStringList{"Ali", "Ali"};
        QTest::newRow("first name matches, surname does not") << "" << "" << "alican" << "kaya" << QStringList{};
        // "0000014" is found only inside 10000000146, which both Ali Kaya rows share.
        QTest::newRow("identity number inside") << "0000014" << "" << "" << "" << QStringList{"Ali", "Ali"};
        QTest::newRow("document number, small letters") << "" << "b3" << "" << "" << QStringList{"Alican"};
        // 2000 is in 20000000000, B34 is the document number, LİC is in ALİCAN and DEM in DEMİR,
        // so all four criteria hold for one row.
        QTest::newRow("all four") << "2000" << "b34" << "lic" << "dem" << QStringList{"Alican"};
        // With no criteria all eleven rows come back in first-name order; places 3 and 4 depend on
        // how '_' and 'X' collate.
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
        // Criteria reach the window in the same order as the data columns.
        w.setCriteria({tcNo, seriNo, adi, soyadi});
        QVERIFY(w.kayitSorgula());
        QStringList got = names(w.results());
        // Places 0–2 and from 5 on are compared in place. The lists are then sorted, so the final
        // compare accepts the two Ayşe names at places 3 and 4 in either order.
        if (QTest::currentDataTag() == QByteArray("no criteria: the whole archive")) {
            // '_' and 'X' have no agreed order between them.
            QCOMPARE(got.mid(0, 3), expected.mid(0, 3));
            QCOMPARE(got.mid(5), expected.mid(5));
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
        }
        QCOMPARE(got, expected);
        // A search must not raise any message, even when it finds nothing.
        QVERIFY(log.messages.isEmpty());
        // The grid must show exactly as many rows as the dataset holds.
        QCOMPARE(w.grid()->rowCount(), int(expected.size()));
    }

    // The search through the name trigrams finds exactly the rows of the plain condition, in the
    // same order, for random criteria over random Turkish names; the names are written, changed
    // and deleted before, so that the entries the triggers keep are the ones searched.
    void trigramSearchFindsThePlainRows()
    {
        fb::Transaction &tr = dm->Transaction;
        // A fixed seed gives the same names and criteria on each run, so a failure can be
        // repeated.
        QRandomGenerator random(20261213);
        // The pieces mix upper and lower Turkish letters, dotted and dotless i, a space, % and _,
        // so case folding and literal matching are tested through the trigram path.
        const QStringList pieces{"şa", "ĞI", "ği", "İL", "il", "ıl",  "ÖZ",  "öz",  "ÇE",  "çe", "ÜN", "ün",
                                 "ka", "YA", "Me", "HM", "et", "ALİ", "ali", "CAN", "nur", "a",  "I",  "ı",
                                 "i",  "İ",  "Ş",  "ğ",  "ü",  "Ö",   "ç",   " ",   "%",   "_",  "su", "an"};
        auto name = [&] {
            QString n;
            // A name joins one to four pieces, since bounded(4) yields 0 to 3.
            for (int i = 0, parts = 1 + random.bounded(4); i < parts; ++i) n += pieces[random.bounded(pieces.size())];
            return n;
        };
        QList<qint64> ids;
        // About one insert in twenty gets a null ADI, because bounded(20) is 0 one time in twenty.
        // Identity numbers fall between 10000000000 and 10089999999.
        for (int i = 0; i < 300; ++i) {
            const qint64 id = dm->Database.nextValue(tr, QStringLiteral("GEN_KIMLIK_ID"));
            fb::exec(tr,
                     QStringLiteral("insert into kimlik (id, adi, soyadi, tckimlikno, serino, durumu) "
                                    "values (?, ?, ?, ?, ?, 1)"),
                     {id, random.bounded(20) ? QVariant(name()) : QVariant(), name(),
                      QString::number(10000000000LL + random.bounded(90000000)), name()});
            ids << id;
        }
        for (int i = 0; i < 60; ++i) {
            // takeAt removes the id, so each row is deleted or updated at most once. Twenty rows
            // are deleted; every third update sets ADI to ALİ, giving many rows the same first
            // name.
            const qint64 id = ids.takeAt(random.bounded(ids.size()));
            if (i % 3 == 0)
                fb::exec(tr, QStringLiteral("delete from kimlik where id = ?"), {id});
            else
                fb::exec(tr, QStringLiteral("update kimlik set adi = ?, soyadi = ? where id = ?"),
                         {i % 3 == 1 ? name() : QStringLiteral("ALİ"), name(), id});
        }
        // Criteria are cut from the values as they stand after the changes.
        QList<QStringList> stays;
        fb::Statement all(tr, QStringLiteral("select adi, soyadi, tckimlikno, serino from kimlik"));
        all.open();
        QVector<QVariant> row;
        while (all.fetch(row))
            stays << QStringList{row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString()};
        // A piece of a stored value, or now and then a text that may be nowhere.
        auto piece = [&](const QString &source, int shortest) {
            // An empty source, such as a null ADI, or one draw in five yields random text of
            // shortest to shortest+3 characters, which may match nothing.
            if (source.isEmpty() || random.bounded(5) == 0) return name().left(shortest + random.bounded(4));
            const int length = std::min<int>(source.size(), shortest + random.bounded(4));
            // For example, a 7-character source with shortest 3 and a draw of 2 gives length 5,
            // starting at 0, 1 or 2.
            return source.mid(random.bounded(int(source.size()) - length + 1), length);
        };
        // Runs a built query directly on tr. It returns each row as ADI|SOYADI|TCKIMLIKNO|SERINO
        // and the sorted row ids.
        auto rows = [&](const GuestSearchQuery &q) {
            fb::Statement s(tr, q.sql);
            q.bind(s);
            s.open();
            QStringList out;
            QList<qint64> keys;
            QVector<QVariant> r;
            // Columns are found by name, so the plain and trigram statements may list them in
            // different orders.
            const QList<int> shown{s.columnIndex(QStringLiteral("ADI")), s.columnIndex(QStringLiteral("SOYADI")),
                                   s.columnIndex(QStringLiteral("TCKIMLIKNO")),
                                   s.columnIndex(QStringLiteral("SERINO"))};
            while (s.fetch(r)) {
                QStringList line;
                for (const int column : shown) line << r.value(column).toString();
                out << line.join(QLatin1Char('|'));
                keys << r.value(s.columnIndex(QStringLiteral("ID"))).toLongLong();
            }
            // Rows with the same first name have no agreed order among them.
            for (qsizetype from = 0, to = 0; from < out.size(); from = to) {
                const QString adi = out[from].section(QLatin1Char('|'), 0, 0);
                while (to < out.size() && out[to].section(QLatin1Char('|'), 0, 0) == adi) ++to;
                std::sort(out.begin() + from, out.begin() + to);
            }
            // Sorted ids tell apart rows whose shown texts are identical.
            std::sort(keys.begin(), keys.end());
            return std::make_pair(out, keys);
        };
        int narrowed = 0, found = 0;
        for (int i = 0; i < 200; ++i) {
            GuestSearchCriteria c;
            const QStringList &stay = stays[random.bounded(stays.size())];
            // Five criteria shapes, forty cases each.
            switch (i % 5) {
            case 0:
                c.adi = piece(stay[0], 3);
                break;
            case 1:
                c.soyadi = piece(stay[1], 3);
                break;
            case 2:
                // Braced values follow the tcNo, seriNo, adi, soyadi order; this case uses a first
                // name of at least one character with a surname.
                c = {{}, {}, piece(stay[0], 1), piece(stay[1], 3)};
                break;
            case 3:
                c = {{}, piece(stay[3], 2), piece(stay[0], 3), {}};
                break;
            default:
                c = {piece(stay[2], 2), {}, {}, piece(stay[1], 4)};
                break;
            }
            // The plain form is built without a transaction and serves as the reference for the
            // form built with tr.
            const GuestSearchQuery plain = buildGuestSearch(c);
            const GuestSearchQuery fast = buildGuestSearch(c, tr);
            narrowed += fast.sql.contains(QStringLiteral("AD_UCLU")) ? 1 : 0;
            const auto expected = rows(plain);
            found += expected.first.isEmpty() ? 0 : 1;
            // On a failure, the criteria joined by '/' are printed.
            const QByteArray what = QStringList{c.tcNo, c.seriNo, c.adi, c.soyadi}.join(QLatin1Char('/')).toUtf8();
            const auto got = rows(fast);
            QVERIFY2(got.first == expected.first, what.constData());
            QVERIFY2(got.second == expected.second, what.constData());
        }
        QVERIFY(narrowed > 120);
        QVERIFY(found > 120);
        tr.rollbackRetaining();
    }

    // Each text of the hostile corpus, typed (or pasted) into the name fields, searches for what
    // the field then holds: no engine error, only rows that contain it.
    void hostileCriteria_data() { HostileCorpus::addTextRows(); }
    void hostileCriteria()
    {
        QFETCH(QString, text);
        MessageLog log;
        TFrm_Kimlik_Sec w;
        // Each line edit is found by object name.
        for (const char *field : {"ADI", "SOYADI"}) {
            auto *edit = w.findChild<QLineEdit *>(QLatin1String(field));
            QVERIFY(edit);
            // The text goes in through the edit, so typed is what the field holds afterwards,
            // which may differ from the corpus text.
            edit->clear();
            edit->insert(text);
            const QString typed = edit->text();
            QVERIFY(GuestTextValidator::fits(typed));
            // Criteria are reset before the one field gets its text back.
            w.setCriteria({});
            edit->setText(typed);
            QVERIFY(w.kayitSorgula());
            QVERIFY2(log.messages.isEmpty(), qPrintable(log.texts().join(QLatin1Char('\n'))));
            Dataset *d = w.results();
            // Each row's column, in Turkish upper case, must contain the trimmed typed text in
            // upper case.
            for (int r = 0; d->setPosition(r); ++r)
                QVERIFY(
                    TurkishText::upper(d->text(QLatin1String(field))).contains(TurkishText::upper(typed.trimmed())));
        }
    }

    // The statement carries the typed text only as parameters.
    void criteriaAreParameters()
    {
        // The criteria include quotes, %, and an "or 1=1" text. The statement may contain none of
        // them, and there must be one parameter per given criterion.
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
            // A search with no rows gives odaVer nothing to pick, so the result stays None and
            // pickedId stays -1.
            w.odaVer(); // nothing to give a room to: stays open
            QCOMPARE(w.result(), TFrm_Kimlik_Sec::Result::None);
            QCOMPARE(w.pickedId(), -1);
            // konaklayanEkle gives NewGuest without any pick.
            w.konaklayanEkle();
            QCOMPARE(w.result(), TFrm_Kimlik_Sec::Result::NewGuest);
            QCOMPARE(w.pickedId(), -1);
        }
        {
            TFrm_Kimlik_Sec w;
            // Only Alican has a surname containing DEMİR, so row 0 is that guest. His id is read
            // through Tr2, which sees the rows committed in initTestCase.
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
            // Closing after a search picks nothing.
            w.reject(); // "Kapat" and Esc
            QCOMPARE(w.result(), TFrm_Kimlik_Sec::Result::None);
            QCOMPARE(w.pickedId(), -1);
        }
        // None of the three windows may show a message.
        QVERIFY(log.messages.isEmpty());
    }
};

QTEST_MAIN(TestGuestSearch)
#include "test_guestsearch.moc"
