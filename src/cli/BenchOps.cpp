#include "cli/BenchOps.h"

#include <QDate>

#include <QDir>
#include <QTemporaryDir>

#include "core/Clock.h"
#include "data/DataModules.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/queries/ListQueries.h"
#include "notify/NotificationJob.h"
#include "notify/NotificationSelection.h"
#include "stays/GuestLists.h"
#include "stays/GuestSearch.h"

namespace {

void reopenAll(Dataset *d)
{
    d->close();
    d->open();
    d->recordCount();
}

// The grids of the board read rows as they are shown; a screenful and more is 100 rows.
constexpr int kGridRows = 100;

void reopenFirst(Dataset *d, int rows)
{
    d->close();
    d->open();
    d->fetchMore(rows - 1);
}

void bareAll(fb::Transaction &tr, const QString &sql, const QVariantList &params = {}, int rows = -1)
{
    fb::Statement s(tr, sql);
    for (int i = 0; i < params.size(); ++i) s.setParam(i, params[i]);
    s.open();
    s.drain(rows);
    s.closeCursor();
}

// The room board: rooms, totals, the focused room's guests, today's arrivals and departures.
void boardLayer(TFrm_DataModule &dm)
{
    reopenAll(dm.Tbl_Odalar);
    dm.Tbl_Odalar->setPosition(0);
    reopenAll(dm.Tbl_Durum);
    reopenFirst(dm.Tbl_Oda_Kisiler, kGridRows);
    reopenFirst(dm.Tbl_Bugun_Giris, kGridRows);
    reopenFirst(dm.Tbl_Bugun_Cikis, kGridRows);
}

void boardBare(TFrm_DataModule &dm)
{
    bareAll(dm.Tr2, dm.Tbl_Odalar->selectSql());
    bareAll(dm.Tr2, dm.Tbl_Durum->selectSql());
    const QVariant firstRoom = fb::queryValue(dm.Tr2, QStringLiteral("select min(id) from oda"));
    bareAll(dm.Transaction, QStringLiteral("select * from kimlik where oda_id = ? and durumu=0"), {firstRoom},
            kGridRows);
    fb::Statement giris(dm.Transaction, dm.Tbl_Bugun_Giris->selectSql());
    for (const QString &p : giris.paramNames()) giris.setParam(p, dm.Tbl_Bugun_Giris->param(p));
    giris.open();
    giris.drain(kGridRows);
    fb::Statement cikis(dm.Transaction, dm.Tbl_Bugun_Cikis->selectSql());
    for (const QString &p : cikis.paramNames()) cikis.setParam(p, dm.Tbl_Bugun_Cikis->param(p));
    cikis.open();
    cikis.drain(kGridRows);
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

// The guest pick: the statement the search window runs, its first 100 rows as the grid shows them.
void searchLayer(TFrm_DataModule &dm, const QString &name)
{
    GuestSearchCriteria c;
    c.adi = name;
    const GuestSearchQuery q = buildGuestSearch(c);
    Dataset *d = dm.Tbl_Kimlik;
    d->setSelectSql(q.sql);
    q.bind(*d);
    d->open();
    d->fetchMore(99);
    d->close();
}

void searchBare(TFrm_DataModule &dm, const QString &name)
{
    GuestSearchCriteria c;
    c.adi = name;
    const GuestSearchQuery q = buildGuestSearch(c);
    fb::Statement s(dm.Transaction, q.sql);
    q.bind(s);
    s.open();
    s.drain(100);
}

// The engine reading the whole archive once for the same match, unordered.
void fullScanBare(TFrm_DataModule &dm, const QString &name)
{
    bareAll(dm.Transaction,
            QStringLiteral("select id from kimlik where upper(adi) containing "
                           "upper(cast(? as varchar(200) character set win1254) collate pxw_turk)"),
            {name});
}

QTemporaryDir &benchFolder()
{
    static QTemporaryDir dir;
    return dir;
}

void notificationLayer(TFrm_DataModule &dm)
{
    NotificationJob job(dm.Transaction);
    const NotificationJobResult r = job.run(Clock::today(), QStringLiteral("12345"), benchFolder().path());
    if (!r.ok) throw fb::Error(r.error);
}

void notificationBare(TFrm_DataModule &dm)
{
    fb::exec(dm.Transaction, QStringLiteral("Delete from temp"));
    NotificationSelection(dm.Transaction).select(Clock::today());
    bareAll(dm.Transaction, QStringLiteral("select * from temp order by id"));
}

// A list page: its statement opened as the page opens it, the first 100 rows as the grid shows them.
void listLayer(TFrm_DataModule &dm, const ListQueries::Query &q)
{
    Dataset *d = dm.Tbl_Ayrilan;
    d->setSelectSql(q.text());
    q.bind(*d);
    d->open();
    d->fetchMore(kGridRows - 1);
    d->close();
}

void listBare(TFrm_DataModule &dm, const ListQueries::Query &q, int rows = kGridRows)
{
    fb::Statement s(dm.Transaction, q.text());
    q.bind(s);
    s.open();
    s.drain(rows);
    s.closeCursor();
}

// A surname start that the synthetic archive holds, as a clerk types it in the filter row.
ListQueries::Query surnameFilter()
{
    return ListQueries::filtered(ListQueries::departuresAll(),
                                 {{QStringLiteral("SOYADI"), ListQueries::Kind::Text, QStringLiteral("yıl")}});
}

// The departures as written to a file, limited to one .xls sheet's rows.
void exportLayer(TFrm_DataModule &dm, const QString &extension)
{
    ListQueries::Query q = ListQueries::departuresAll();
    q.sql = q.sql.replace(QStringLiteral("Select *"), QStringLiteral("Select first 65535 *"));
    const Spreadsheet::Result r = GuestLists::exportList(dm.Transaction, q, GuestLists::List::Departures,
                                                         benchFolder().filePath(QStringLiteral("liste.") + extension));
    if (!r.ok) throw fb::Error(r.error);
}

} // namespace

QList<BenchOp> benchOperations()
{
    QList<BenchOp> ops;
    ops << BenchOp{QStringLiteral("oda durum yenileme (odalar, özet; kişi listeleri ilk 100 satır)"),
                   QStringLiteral("50 ms"), boardLayer, boardBare,
                   [](TFrm_DataModule &dm) { return QStringLiteral("%1 oda").arg(dm.Tbl_Odalar->recordCount()); }};
    for (const QString &proc :
         {QStringLiteral("SP_RAPOR2"), QStringLiteral("SP_RAPOR4"), QStringLiteral("SP_RAPOR5")}) {
        ops << BenchOp{QStringLiteral("aylık istatistik %1 (bu ay)").arg(proc), QStringLiteral("1 s"),
                       [proc](TFrm_DataModule &dm) { statisticLayer(dm, proc); },
                       [proc](TFrm_DataModule &dm) { statisticBare(dm, proc); }};
    }
    ops << BenchOp{QStringLiteral("misafir arama, yazılmaya başlanan ad ('meh'), ilk 100 satır"),
                   QStringLiteral("200 ms"), [](TFrm_DataModule &dm) { searchLayer(dm, QStringLiteral("meh")); },
                   [](TFrm_DataModule &dm) { searchBare(dm, QStringLiteral("meh")); }};
    ops << BenchOp{QStringLiteral("misafir arama, ad içinde geçen ('ehm'), ilk 100 satır"),
                   QStringLiteral("<= 1.2 x motorun tam taraması"),
                   [](TFrm_DataModule &dm) { searchLayer(dm, QStringLiteral("ehm")); },
                   [](TFrm_DataModule &dm) { fullScanBare(dm, QStringLiteral("ehm")); },
                   [](TFrm_DataModule &) { return QStringLiteral("motor: tüm arşivin bir taraması"); }};
    ops << BenchOp{QStringLiteral("bildirim seçimi ve XML dosyası (bugün)"), QStringLiteral("300 ms"),
                   notificationLayer, notificationBare, [](TFrm_DataModule &dm) {
                       return QStringLiteral("%1 kişi").arg(
                           fb::queryValue(dm.Transaction, QStringLiteral("select count(*) from temp")).toInt());
                   }};
    ops << BenchOp{QStringLiteral("ayrılanların tümü, ilk 100 satır"), QStringLiteral("200 ms"),
                   [](TFrm_DataModule &dm) { listLayer(dm, ListQueries::departuresAll()); },
                   [](TFrm_DataModule &dm) { listBare(dm, ListQueries::departuresAll()); }};
    ops << BenchOp{QStringLiteral("ayrılanlar, süzgeç satırında Soyadı ('yıl'), ilk 100 satır"),
                   QStringLiteral("<= 1.2 x motorun taraması"),
                   [](TFrm_DataModule &dm) { listLayer(dm, surnameFilter()); },
                   [](TFrm_DataModule &dm) { listBare(dm, surnameFilter(), -1); },
                   [](TFrm_DataModule &) { return QStringLiteral("motor: aynı koşulun tüm satırları"); }};
    ops << BenchOp{QStringLiteral("konaklayan listesi, Tüm Liste, ilk 100 satır"), QStringLiteral("200 ms"),
                   [](TFrm_DataModule &dm) { listLayer(dm, ListQueries::guestList(0, {}, Clock::today())); },
                   [](TFrm_DataModule &dm) { listBare(dm, ListQueries::guestList(0, {}, Clock::today())); }};
    ops << BenchOp{QStringLiteral("Excel'e aktarım .xls, 65,536 satır"),
                   QStringLiteral("2 s"),
                   [](TFrm_DataModule &dm) { exportLayer(dm, QStringLiteral("xls")); },
                   {}};
    ops << BenchOp{QStringLiteral("Excel'e aktarım .xlsx, 65,536 satır"),
                   QStringLiteral("4 s"),
                   [](TFrm_DataModule &dm) { exportLayer(dm, QStringLiteral("xlsx")); },
                   {}};
    return ops;
}
