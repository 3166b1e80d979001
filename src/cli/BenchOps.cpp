#include "cli/BenchOps.h"

#include <QDate>

#include "core/Clock.h"
#include "data/DataModules.h"
#include "data/fb/Statement.h"

namespace {

void reopenAll(Dataset *d)
{
    d->close();
    d->open();
    d->recordCount();
}

void bareAll(fb::Transaction &tr, const QString &sql, const QVariantList &params = {})
{
    fb::Statement s(tr, sql);
    for (int i = 0; i < params.size(); ++i) s.setParam(i, params[i]);
    s.open();
    s.drain();
}

// The room board: rooms, totals, the focused room's guests, today's arrivals and departures.
void boardLayer(TFrm_DataModule &dm)
{
    reopenAll(dm.Tbl_Odalar);
    dm.Tbl_Odalar->setPosition(0);
    reopenAll(dm.Tbl_Durum);
    reopenAll(dm.Tbl_Oda_Kisiler);
    reopenAll(dm.Tbl_Bugun_Giris);
    reopenAll(dm.Tbl_Bugun_Cikis);
}

void boardBare(TFrm_DataModule &dm)
{
    bareAll(dm.Tr2, dm.Tbl_Odalar->selectSql());
    bareAll(dm.Tr2, dm.Tbl_Durum->selectSql());
    const QVariant firstRoom = fb::queryValue(dm.Tr2, QStringLiteral("select min(id) from oda"));
    bareAll(dm.Transaction, QStringLiteral("select * from kimlik where oda_id = ? and durumu=0"), {firstRoom});
    bareAll(dm.Transaction, dm.Tbl_Bugun_Giris->selectSql());
    bareAll(dm.Transaction, dm.Tbl_Bugun_Cikis->selectSql());
}

void statisticLayer(TFrm_DataModule &dm, const QString &proc)
{
    const QDate today = Clock::today();
    Dataset *d = dm.Tbl_Raporlar;
    d->setSelectSql(QStringLiteral("select * from %1(:p1,:p2)").arg(proc));
    d->setParam(QStringLiteral("p1"), today.month());
    d->setParam(QStringLiteral("p2"), today.year());
    d->open();
    d->recordCount();
    d->close();
}

void statisticBare(TFrm_DataModule &dm, const QString &proc)
{
    const QDate today = Clock::today();
    bareAll(dm.Transaction, QStringLiteral("select * from %1(?,?)").arg(proc), {today.month(), today.year()});
}

} // namespace

QList<BenchOp> benchOperations()
{
    QList<BenchOp> ops;
    ops << BenchOp{QStringLiteral("oda durum yenileme (odalar, özet, oda kişileri, bugün giriş/çıkış)"),
                   QStringLiteral("50 ms"), boardLayer, boardBare,
                   [](TFrm_DataModule &dm) {
                       return QStringLiteral("%1 oda").arg(dm.Tbl_Odalar->recordCount());
                   }};
    for (const QString &proc : {QStringLiteral("SP_RAPOR2"), QStringLiteral("SP_RAPOR4"), QStringLiteral("SP_RAPOR5")}) {
        ops << BenchOp{QStringLiteral("aylık istatistik %1 (bu ay)").arg(proc), QStringLiteral("1 s"),
                       [proc](TFrm_DataModule &dm) { statisticLayer(dm, proc); },
                       [proc](TFrm_DataModule &dm) { statisticBare(dm, proc); }};
    }
    return ops;
}
