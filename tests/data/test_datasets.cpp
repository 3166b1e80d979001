// Dataset semantics on a real guest database: run embedded, and once more through a
// Firebird server when KIMLIK_TEST_SERVER names one (several desks on one database).
#include <QtTest>

#include "TestSupport.h"
#include "core/Decimal.h"
#include "data/DataModules.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"

class TestDatasets : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    std::unique_ptr<TFrm_DataModule> dm;
    QString database;

    int inHouseCount()
    {
        dm->Tbl_Durum->close();
        dm->Tbl_Durum->open();
        return dm->Tbl_Durum->integer(QStringLiteral("OP_KISI"));
    }

private slots:
    void initTestCase()
    {
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        database = inst->demoDatabase();
        if (!testServer().isEmpty()) {
            inst->useServer(testServer());
            database =
                inst->installation().joinDb(inst->installation().databaseFolder(), QFileInfo(database).fileName());
            QVERIFY(inst->installation().isServerFolder());
        }
        dm = std::make_unique<TFrm_DataModule>();
        dm->connectTo(inst->installation().connection(database));
    }
    void cleanup()
    {
        dm->Transaction.rollbackRetaining();
        dm->Tr2.rollbackRetaining();
    }

    void cancelledNewRowStillUsesItsNumber()
    {
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), -1);
        k->open();
        k->insert();
        const qint64 first = k->value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(k->value(QStringLiteral("DURUMU")).toInt(), 0);
        k->cancel();
        QCOMPARE(k->fetchedCount(), 0);
        k->insert();
        QCOMPARE(k->value(QStringLiteral("ID")).toLongLong(), first + 1);
        k->cancel();
    }

    void replacedSelectTextStays()
    {
        Dataset *k = dm->Tbl_Kimlik;
        const qint64 id = fb::queryValue(dm->Transaction, QStringLiteral("select min(id) from kimlik")).toLongLong();
        k->setSelectSql(QStringList{QStringLiteral("select * from kimlik"), QStringLiteral("where id=:p1")});
        k->setParam(QStringLiteral("P1"), id);
        k->open();
        k->close();
        // Another screen opens it without setting it and sees that one row.
        k->open();
        QCOMPARE(k->recordCount(), 1);
        QCOMPARE(k->value(QStringLiteral("ID")).toLongLong(), id);
        QVERIFY(k->selectSql().contains(QStringLiteral("where id=:p1")));
    }

    void masterAndDetailRerun()
    {
        dm->Tbl_Odalar->open();
        dm->Tbl_Oda_Kisiler->open();
        dm->Tbl_Uyandirma->open();
        int checkedRooms = 0;
        for (dm->Tbl_Odalar->first(); !dm->Tbl_Odalar->eof(); dm->Tbl_Odalar->next()) {
            const int roomId = dm->Tbl_Odalar->integer(QStringLiteral("OP_ID"));
            const int taken = dm->Tbl_Odalar->integer(QStringLiteral("OP_DOLU_YATAK"));
            QCOMPARE(dm->Tbl_Oda_Kisiler->recordCount(), taken);
            for (dm->Tbl_Oda_Kisiler->first(); !dm->Tbl_Oda_Kisiler->eof(); dm->Tbl_Oda_Kisiler->next())
                QCOMPARE(dm->Tbl_Oda_Kisiler->integer(QStringLiteral("ODA_ID")), roomId);
            for (dm->Tbl_Uyandirma->first(); !dm->Tbl_Uyandirma->eof(); dm->Tbl_Uyandirma->next())
                QCOMPARE(dm->Tbl_Uyandirma->text(QStringLiteral("ODANO")),
                         dm->Tbl_Odalar->text(QStringLiteral("OP_ODANO")));
            if (taken > 0) ++checkedRooms;
        }
        QVERIFY(checkedRooms > 0);
    }

    void uncommittedRowsInvisibleToSecondTransaction()
    {
        const int before = inHouseCount();
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), -1);
        k->open();
        k->insert();
        k->setValue(QStringLiteral("ADI"), QStringLiteral("Deneme"));
        k->post();
        QCOMPARE(inHouseCount(), before); // not committed yet
        dm->Transaction.commitRetaining();
        QCOMPARE(inHouseCount(), before + 1);
        QVERIFY(k->isOpen()); // retaining keeps the dataset alive
        k->remove();
        dm->Transaction.commitRetaining();
        QCOMPARE(inHouseCount(), before);
    }

    void rollbackRetainingUndoesAndKeepsOpen()
    {
        Dataset *oda = dm->Tbl_Oda_Tanim;
        oda->open();
        const int rooms = oda->recordCount();
        oda->insert();
        oda->setValue(QStringLiteral("ODANO"), QStringLiteral("999"));
        oda->setValue(QStringLiteral("YATAK"), 2);
        oda->post();
        QCOMPARE(oda->recordCount(), rooms + 1);
        dm->Transaction.rollbackRetaining();
        oda->fullRefresh();
        QVERIFY(oda->isOpen());
        QCOMPARE(oda->recordCount(), rooms);
    }

    void fullRefreshKeepsPosition()
    {
        Dataset *oda = dm->Tbl_Oda_Tanim;
        oda->setSelectSql(QStringLiteral("select * from oda order by odano"));
        oda->open();
        QVERIFY(oda->setPosition(3));
        const QString roomNo = oda->text(QStringLiteral("ODANO"));
        oda->fullRefresh();
        QCOMPARE(oda->text(QStringLiteral("ODANO")), roomNo);
        QVERIFY(oda->locate(QStringLiteral("ODANO"), roomNo));
        QVERIFY(!oda->locate(QStringLiteral("ODANO"), roomNo.toLower() + QStringLiteral("x")));
    }

    void exactValuesRoundTrip()
    {
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), -1);
        k->open();
        k->insert();
        const qint64 id = k->value(QStringLiteral("ID")).toLongLong();
        k->setValue(QStringLiteral("ADI"), QStringLiteral("Şule Ğİıö"));
        k->setValue(QStringLiteral("UCRET"), QVariant::fromValue(Decimal::fromString(QStringLiteral("1200.50"))));
        k->setValue(QStringLiteral("DOGUMTARIHI"), QDate(1980, 2, 29));
        k->setValue(QStringLiteral("GELISSAATI"), QTime(23, 59, 58));
        k->setValue(QStringLiteral("OZELNOT"), QStringLiteral("uzun not ") + QString(5000, QLatin1Char('x')));
        k->post();
        k->setParam(QStringLiteral("p1"), id);
        k->open();
        QCOMPARE(k->text(QStringLiteral("ADI")), QStringLiteral("Şule Ğİıö"));
        QCOMPARE(k->value(QStringLiteral("UCRET")).toString(), QStringLiteral("1200.50"));
        QCOMPARE(k->value(QStringLiteral("DOGUMTARIHI")).toDate(), QDate(1980, 2, 29));
        QCOMPARE(k->value(QStringLiteral("GELISSAATI")).toTime(), QTime(23, 59, 58));
        QCOMPARE(k->text(QStringLiteral("OZELNOT")).size(), 5009);
    }

    void noWaitConflictIsAnErrorNotLostData()
    {
        // A second desk on the same database.
        TFrm_DataModule other;
        other.connectTo(inst->installation().connection(database));
        const qint64 id = fb::queryValue(dm->Transaction, QStringLiteral("select min(id) from oda")).toLongLong();
        fb::exec(dm->Transaction, QStringLiteral("update oda set ozellik='Masa 1' where id=?"), {id});
        bool conflict = false;
        try {
            fb::exec(other.Transaction, QStringLiteral("update oda set ozellik='Masa 2' where id=?"), {id});
        } catch (const fb::Error &e) {
            conflict = e.isLockConflict();
        }
        QVERIFY(conflict);
        dm->Transaction.commitRetaining();
        other.Transaction.rollbackRetaining();
        QCOMPARE(
            fb::queryValue(other.Transaction, QStringLiteral("select ozellik from oda where id=?"), {id}).toString(),
            QStringLiteral("Masa 1"));
    }

    void namedParametersSkipQuotedText()
    {
        const auto parsed = fb::parseNamedParams(
            QStringLiteral("select ':x' from t where a=:p1 and b = :P1 -- :c\n and d=:durum /* :e */"));
        QCOMPARE(parsed.paramNames, (QStringList{QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("DURUM")}));
        QVERIFY(parsed.sql.contains(QStringLiteral("':x'")));
    }
};

QTEST_GUILESS_MAIN(TestDatasets)
#include "test_datasets.moc"
