/*
 * Defines the bench's list of timed operations and the work each one runs against one shared
 * `TFrm_DataModule`. Each `BenchOp` pairs a layer run, which goes through the program's datasets
 * and modules, with an optional bare run of the same statements through `fb::Statement`, plus a
 * note function that describes or counts the result. Layer runs reuse the module's shared datasets
 * (`Tbl_Raporlar`, `Tbl_Kimlik`, `Tbl_Ayrilan`) and its `Transaction` and `Tr2`, so each helper
 * closes or re-sets the dataset before use. Imports roll back, while registrations commit. Rows
 * saved by `saveRegistration` are collected in `g_savedRegistrations` and deleted only when
 * `registrationWithoutLog` runs as that operation's note. The import inputs are built once, when
 * `benchOperations` is called, so their cost stays outside any timing.
 */
#include "cli/BenchOps.h"

#include <QDate>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

#include "core/Clock.h"
#include "core/NotificationReader.h"
#include "core/NotificationWriter.h"
#include "core/SheetReader.h"
#include "core/Spreadsheet.h"
#include "data/DataModules.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/queries/AuditQueries.h"
#include "data/queries/GuestQueries.h"
#include "data/queries/ImportQueries.h"
#include "data/queries/ListQueries.h"
#include "data/queries/ReportQueries.h"
#include "notify/NotificationImport.h"
#include "notify/NotificationJob.h"
#include "notify/NotificationSelection.h"
#include "notify/SheetImport.h"
#include "reports/Report.h"
#include "reports/ReportColumns.h"
#include "stays/GuestLists.h"
#include "stays/GuestSearch.h"
#include "stays/RoomBeds.h"

namespace {

// Reopens a dataset and reads every row, since `recordCount` is used here as the "all rows read"
// step that a grid footer triggers.
void reopenAll(Dataset *d)
{
    // Closing first makes the reopen re-execute the statement, instead of leaving an already-open
    // cursor in place.
    d->close();
    d->open();
    d->recordCount();
}

// The grids of the board read rows as they are shown; a screenful and more is 100 rows.
constexpr int kGridRows = 100;

// Reopens a dataset but reads only a screenful. After `open`, `rows - 1` more rows are fetched;
// `searchLayer` uses the same count, fetching 99 after open for its first 100 rows.
void reopenFirst(Dataset *d, int rows)
{
    d->close();
    d->open();
    d->fetchMore(rows - 1);
}

// Runs a statement on the bare engine with positional parameters bound in list order. `rows` is
// passed to `drain`; the default -1 is what `listBare` uses for reading every row of a condition.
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

// Mirrors `boardLayer` with bare statements: the same select texts for rooms and totals on `Tr2`,
// and the guest and arrival/departure grids on `Transaction`, each limited to `kGridRows`.
void boardBare(TFrm_DataModule &dm)
{
    bareAll(dm.Tr2, dm.Tbl_Odalar->selectSql());
    bareAll(dm.Tr2, dm.Tbl_Durum->selectSql());
    // The smallest room id is bound as the focused room, standing in for `boardLayer`'s move of
    // `Tbl_Odalar` to position 0.
    const QVariant firstRoom = fb::queryValue(dm.Tr2, QStringLiteral("select min(id) from oda"));
    bareAll(dm.Transaction, QStringLiteral("select * from kimlik where oda_id = ? and durumu=0"), {firstRoom},
            kGridRows);
    // Parameters are copied by name from the dataset itself, so the bare statement runs with
    // exactly the values the board's arrival grid uses; departures below do the same.
    fb::Statement giris(dm.Transaction, dm.Tbl_Bugun_Giris->selectSql());
    for (const QString &p : giris.paramNames()) giris.setParam(p, dm.Tbl_Bugun_Giris->param(p));
    giris.open();
    giris.drain(kGridRows);
    fb::Statement cikis(dm.Transaction, dm.Tbl_Bugun_Cikis->selectSql());
    for (const QString &p : cikis.paramNames()) cikis.setParam(p, dm.Tbl_Bugun_Cikis->param(p));
    cikis.open();
    cikis.drain(kGridRows);
}

// A report page's statement on the shared report dataset, every row read as the grid's footer does.
void reportLayer(TFrm_DataModule &dm, const QString &sql, const QVariantList &monthYear = {})
{
    // Every report page shares `Tbl_Raporlar`, so the dataset is closed before its SQL is swapped
    // and closed again at the end, leaving it free for the next report.
    Dataset *d = dm.Tbl_Raporlar;
    d->close();
    d->setSelectSql(sql);
    // Only monthly statistics pass parameters: `p1` gets the month and `p2` the year from
    // `thisMonth`. Yearly reports pass none and run their SQL unparameterised.
    if (!monthYear.isEmpty()) {
        d->setParam(QStringLiteral("p1"), monthYear.at(0));
        d->setParam(QStringLiteral("p2"), monthYear.at(1));
    }
    d->open();
    d->recordCount();
    d->close();
}

// Returns `{month, year}` of the program's clock, in the order `reportLayer` and `statisticBare`
// bind them; a day in March gives month 3 first.
QVariantList thisMonth()
{
    const QDate today = Clock::today();
    return {today.month(), today.year()};
}

void statisticLayer(TFrm_DataModule &dm, const QString &proc)
{
    reportLayer(dm, ReportQueries::monthly(proc), thisMonth());
}

void statisticBare(TFrm_DataModule &dm, const QString &proc)
{
    // The procedure name is spliced into the text and called as a selectable procedure, with month
    // and year bound to the two positional markers.
    bareAll(dm.Transaction, QStringLiteral("select * from %1(?,?)").arg(proc), thisMonth());
}

// The guest pick: the statement the search window runs, its first 100 rows as the grid shows them.
void searchLayer(TFrm_DataModule &dm, const GuestSearchCriteria &c)
{
    // The query is built against the dataset's own transaction, so its bound values belong to the
    // same context the dataset opens in.
    const GuestSearchQuery q = buildGuestSearch(c, dm.Tbl_Kimlik->transaction());
    Dataset *d = dm.Tbl_Kimlik;
    d->setSelectSql(q.sql);
    q.bind(*d);
    d->open();
    // 99 fetches after `open` give the 100 rows of the search window's grid, matching
    // `searchBare`'s `drain(100)`.
    d->fetchMore(99);
    d->close();
}

void searchBare(TFrm_DataModule &dm, const GuestSearchCriteria &c)
{
    // Builds the same query as `searchLayer` from the same criteria, but binds it to a bare
    // statement, so only the dataset overhead differs between the two timings.
    const GuestSearchQuery q = buildGuestSearch(c, dm.Transaction);
    fb::Statement s(dm.Transaction, q.sql);
    q.bind(s);
    s.open();
    s.drain(100);
}

// The text goes only into the third field of the criteria; `surname` puts it only into the fourth,
// with every other field left default.
GuestSearchCriteria firstName(const QString &text) { return {{}, {}, text, {}}; }
GuestSearchCriteria surname(const QString &text) { return {{}, {}, {}, text}; }

// The engine reading the whole archive once for the same match, unordered.
void fullScanBare(TFrm_DataModule &dm, const QString &column, const QString &text)
{
    // Both sides are upper-cased and the text is cast to a win1254 `varchar(200)` with `pxw_turk`
    // collation, so the containment test ignores case with Turkish letter rules. Only ids are
    // read, every row and in no order, which makes this the engine's full-scan baseline for the
    // contains searches.
    bareAll(dm.Transaction,
            QStringLiteral("select id from kimlik where upper(%1) containing "
                           "upper(cast(? as varchar(200) character set win1254) collate pxw_turk)")
                .arg(column),
            {text});
}

// A function-local static: created on first use, shared by the notification file and the exports,
// and removed with its contents when the program exits.
QTemporaryDir &benchFolder()
{
    static QTemporaryDir dir;
    return dir;
}

void notificationLayer(TFrm_DataModule &dm)
{
    NotificationJob job(dm.Transaction);
    // The same `"12345"` string is passed to `NotificationWriter::build` in `importXml`.
    const NotificationJobResult r = job.run(Clock::today(), QStringLiteral("12345"), benchFolder().path());
    // A failed job is turned into an exception, so the bench records a failure rather than a fast
    // time.
    if (!r.ok) throw fb::Error(r.error);
}

// Runs the engine-side parts of the notification job without writing a file: it clears the
// notification rows, runs the selection for today, then reads back every selected row.
void notificationBare(TFrm_DataModule &dm)
{
    fb::exec(dm.Transaction, Queries::clearNotificationRows());
    NotificationSelection(dm.Transaction).select(Clock::today());
    bareAll(dm.Transaction, Queries::notificationRows());
}

// The imports take 10,000 departed persons over; each run is rolled back, so the database stays
// as it was. The input files are made once, on first use.
constexpr int kImportPersons = 10000;

// Builds a deterministic departed guest from `i`, so the XML, the sheet, the bare inserts and the
// registrations all produce the same values for the same index.
NotificationPerson importPerson(int i)
{
    NotificationPerson p;
    // The identity number is `90000000000 + i`, e.g. `i = 7` gives `"90000000007"`, so it stays
    // unique for every `i` below `kImportPersons`. Arrival and departure share the offset `i %
    // 300`, so each departure is always two days after its arrival. The room number is `100 + i %
    // 400`, so `i = 450` gives room `150`.
    p.values = {{QStringLiteral("TCKIMLIKNO"), QString::number(90000000000LL + i)},
                {QStringLiteral("ADI"), QStringLiteral("AKTARIM%1").arg(i)},
                {QStringLiteral("SOYADI"), QStringLiteral("ŞAHİNOĞLU")},
                {QStringLiteral("BABAADI"), QStringLiteral("İSMAİL")},
                {QStringLiteral("ANAADI"), QStringLiteral("GÜLŞEN")},
                {QStringLiteral("DOGUMYERI"), QStringLiteral("İZMİR")},
                {QStringLiteral("DOGUMTARIHI"), QDate(1960, 1, 1).addDays(i)},
                {QStringLiteral("UYRUK"), QStringLiteral("TC")},
                {QStringLiteral("KIMLIKBELGESITURU"), QStringLiteral("N")},
                {QStringLiteral("SERINO"), QStringLiteral("A%1").arg(i)},
                {QStringLiteral("NUFKAYIL"), QStringLiteral("İZMİR")},
                {QStringLiteral("NUFKAYILCE"), QStringLiteral("KARŞIYAKA")},
                {QStringLiteral("NUFKAYKOY"), QStringLiteral("DAĞKENT")},
                {QStringLiteral("CINSIYET"), QStringLiteral("E")},
                {QStringLiteral("MESLEGI"), QStringLiteral("MÜHENDİS")},
                {QStringLiteral("IKAMETADRESI"), QStringLiteral("ATATÜRK CAD. NO:%1").arg(i)},
                {QStringLiteral("GELISTARIHI"), QDate(2019, 1, 1).addDays(i % 300)},
                {QStringLiteral("GELISSAATI"), QTime(14, 0)},
                {QStringLiteral("DURUMU"), QStringLiteral("1")},
                {QStringLiteral("AYRILISTARIHI"), QDate(2019, 1, 3).addDays(i % 300)},
                {QStringLiteral("AYRILISSAATI"), QTime(11, 0)},
                {QStringLiteral("ODANO"), QString::number(100 + i % 400)},
                {QStringLiteral("MEDENIHALI"), QStringLiteral("E")}};
    return p;
}

const QByteArray &importXml()
{
    // The static initializer runs once, thread-safe as the language guarantees for local statics,
    // so the 10,000-person XML is built a single time and then reused by every timed run.
    static const QByteArray bytes = [] {
        QList<NotificationPerson> persons;
        for (int i = 0; i < kImportPersons; ++i) persons << importPerson(i);
        return NotificationWriter::build(persons, QStringLiteral("12345"), QDateTime(QDate(2019, 11, 1), QTime(9, 0)))
            .bytes;
    }();
    return bytes;
}

const QString &importSheetPath()
{
    // Declared before `path` so the folder already exists when the initializer below writes into
    // it, and it stays alive for the rest of the program.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("misafirler.xlsx"));
        int next = 0;
        Spreadsheet::Table table;
        table.captions = {QStringLiteral("Uyruk"),        QStringLiteral("Cinsiyet"),     QStringLiteral("Belge"),
                          QStringLiteral("Seri No"),      QStringLiteral("TC Kimlik No"), QStringLiteral("Adı"),
                          QStringLiteral("Soyadı"),       QStringLiteral("Baba Adı"),     QStringLiteral("Ana Adı"),
                          QStringLiteral("Doğum Tarihi"), QStringLiteral("İl"),           QStringLiteral("İlçe"),
                          QStringLiteral("Adres")};
        table.expectedRows = kImportPersons;
        // Rows are produced on demand. `next` is captured by reference and lives only while this
        // initializer runs, which covers the `Spreadsheet::write` call that consumes the callback.
        table.rows = [&next](Spreadsheet::Row &row) {
            // Returning `false` ends the sheet after exactly `kImportPersons` data rows.
            if (next >= kImportPersons) return false;
            const NotificationPerson p = importPerson(next++);
            row.clear();
            // The field order here has to match `table.captions` one-to-one, and
            // `importSheetColumns` maps sheet columns 1 to 13 onto it.
            for (const char *c : {"UYRUK", "CINSIYET", "KIMLIKBELGESITURU", "SERINO", "TCKIMLIKNO", "ADI", "SOYADI",
                                  "BABAADI", "ANAADI", "DOGUMTARIHI", "NUFKAYIL", "NUFKAYILCE", "IKAMETADRESI"})
                row << p.value(QLatin1StringView(c));
            // Index 4 is `TCKIMLIKNO` in the list above. An 11-digit number is held exactly as a
            // `double`, so the numeric cell keeps every digit.
            row[4] = row[4].toDouble(); // the identity number as a number cell
            return true;
        };
        Spreadsheet::write(file, table, Spreadsheet::Format::Xlsx);
        return file;
    }();
    return path;
}

SheetImportColumns importSheetColumns()
{
    SheetImportColumns map;
    // Columns 1 to 13 in order, so each import field reads the sheet column written at the same
    // position by `importSheetPath`.
    map.columns = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // Row 1 holds the captions, so data starts at row 2 and ends at `10000 + 1 = 10001`, covering
    // all 10,000 persons.
    map.firstRow = 2;
    map.lastRow = kImportPersons + 1;
    return map;
}

void xmlImportLayer(TFrm_DataModule &dm)
{
    const NotificationReadResult read = NotificationReader::read(importXml());
    // The progress callback always returns `true`. The read result's rows are passed straight on,
    // so parsing and import are both inside the timing.
    const NotificationImportResult r = NotificationImport(dm.Transaction).run(read.rows, [](int, int) { return true; });
    // Rolled back before the result is checked, so a failed import is also undone before the
    // exception leaves, and the archive stays as it was for the next run.
    dm.Transaction.rollbackRetaining();
    if (!r.ok) throw fb::Error(r.error);
}

void sheetImportLayer(TFrm_DataModule &dm)
{
    // Reading the `.xlsx` from disk is part of the measured work; only the file's creation
    // happened earlier.
    const SheetReadResult read = SheetReader::readFirstSheet(importSheetPath());
    if (!read.ok) throw fb::Error(read.error);
    const SheetImportResult r =
        SheetImport(dm.Transaction).run(*read.sheet, importSheetColumns(), [](int, int) { return true; });
    dm.Transaction.rollbackRetaining();
    if (!r.ok) throw fb::Error(r.error);
}

// The same rows inserted by one prepared statement with their values already at hand.
void importBare(TFrm_DataModule &dm, bool sheet)
{
    // One prepared statement is reused for all 10,000 executes, so the bare timing holds no
    // per-row prepare cost.
    fb::Statement st(dm.Transaction, sheet ? ImportQueries::insertSheetGuest : ImportQueries::insertGuest);
    for (int i = 0; i < kImportPersons; ++i) {
        const NotificationPerson p = importPerson(i);
        // Each named parameter takes the person's value under the same name. `MAHALLEKOY` has no
        // such entry, so it takes the `NUFKAYKOY` value instead.
        for (const QString &name : st.paramNames()) {
            if (name == QLatin1String("MAHALLEKOY"))
                st.setParam(name, p.value(QStringLiteral("NUFKAYKOY")));
            else
                st.setParam(name, p.value(name));
        }
        st.execute();
    }
    // The inserts are undone like the layer imports, so both timings start from the same archive.
    dm.Transaction.rollbackRetaining();
}

// A registration as the registration window saves it: a new stay posted at once, then its
// fields and the room check, then the commit; every trigger of the guest table runs. The
// stays stay in the archive as departed guests of a room that is left empty.
void registrationLayer(TFrm_DataModule &dm)
{
    Dataset *k = dm.Tbl_Kimlik;
    k->close();
    k->setSelectSql(Queries::guestById());
    // Opened with id 0 so the dataset's guest-by-id query runs without loading a row before the
    // insert.
    k->setParam(QStringLiteral("p1"), 0);
    k->open();
    // The row is posted with just the two dates before any other field is set, so the stay gets
    // its id at once, as the registration window does.
    k->insert();
    const QDate today = Clock::today();
    k->setValue(QStringLiteral("GELISTARIHI"), today);
    k->setValue(QStringLiteral("AYRILISTARIHI"), today);
    k->post();
    // The id assigned on post picks the person data: an id of `23456` uses `importPerson(3456)`.
    const qint64 id = k->value(QStringLiteral("ID")).toLongLong();
    k->edit();
    const NotificationPerson p = importPerson(int(id % kImportPersons));
    // Every person field except the two dates is copied, so the stay keeps today's arrival and
    // departure set before the first post.
    for (auto it = p.values.cbegin(); it != p.values.cend(); ++it)
        if (it.key() != QLatin1String("GELISTARIHI") && it.key() != QLatin1String("AYRILISTARIHI"))
            k->setValue(it.key(), it.value());
    k->setValue(QStringLiteral("ADI"), QStringLiteral("ÖLÇÜM"));
    k->post();
    // The room check runs on both transactions with the new id, and its result is not used here;
    // it is timed as part of the save.
    const QList<int> rooms = RoomBeds::roomsTaken(dm.Transaction, dm.Tr2, {id});
    RoomBeds::overfilledRoom(dm.Transaction, rooms);
    // A retaining commit keeps the transaction context open for the next operation while making
    // the stay permanent.
    dm.Transaction.commitRetaining();
    k->close();
}

// The same stay written by two bare statements and committed.
void registrationBare(TFrm_DataModule &dm)
{
    // The id comes from the generator, standing in for what the layer's post obtains, so the
    // insert and update below can use it directly.
    const qint64 id = fb::queryValue(dm.Transaction, QStringLiteral("select next value for gen_kimlik_id from "
                                                                    "rdb$database"))
                          .toLongLong();
    fb::exec(dm.Transaction, QStringLiteral("insert into kimlik (id, gelistarihi, ayrilistarihi) values (?, ?, ?)"),
             {id, Clock::today(), Clock::today()});
    const NotificationPerson p = importPerson(int(id % kImportPersons));
    // Sets `durumu = 1` and a fixed first name along with five of the person's fields, a smaller
    // set than `registrationLayer` writes.
    fb::Statement st(dm.Transaction,
                     QStringLiteral("update kimlik set adi = 'ÖLÇÜM', soyadi = ?, tckimlikno = ?, serino = ?, "
                                    "durumu = 1, babaadi = ?, anaadi = ? where id = ?"));
    st.setParam(0, p.value(QStringLiteral("SOYADI")));
    st.setParam(1, p.value(QStringLiteral("TCKIMLIKNO")));
    st.setParam(2, p.value(QStringLiteral("SERINO")));
    st.setParam(3, p.value(QStringLiteral("BABAADI")));
    st.setParam(4, p.value(QStringLiteral("ANAADI")));
    st.setParam(5, id);
    st.execute();
    dm.Transaction.commitRetaining();
}

// A list page: its statement opened as the page opens it, the first 100 rows as the grid shows them.
void listLayer(TFrm_DataModule &dm, const ListQueries::Query &q)
{
    // List pages share `Tbl_Ayrilan`; `open` runs the bound query and 99 further fetches give the
    // grid's first 100 rows.
    Dataset *d = dm.Tbl_Ayrilan;
    d->setSelectSql(q.text());
    q.bind(*d);
    d->open();
    d->fetchMore(kGridRows - 1);
    d->close();
}

// With `rows = -1` the statement reads every matching row, which the surname-filter operation uses
// as its full-scan baseline.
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
    // A text filter on `SOYADI` added to the unfiltered departures query, in the form the list
    // page's filter row produces.
    return ListQueries::filtered(ListQueries::departuresAll(),
                                 {{QStringLiteral("SOYADI"), ListQueries::Kind::Text, QStringLiteral("yıl")}});
}

// The departures as written to a file, limited to one .xls sheet's rows.
void exportLayer(TFrm_DataModule &dm, const QString &extension)
{
    ListQueries::Query q = ListQueries::departuresAll();
    // 65,535 data rows plus the caption row make 65,536, the row limit of one `.xls` sheet. The
    // replace is case-sensitive, so the cap takes effect only when the query text holds exactly
    // `"Select *"`.
    q.sql = q.sql.replace(QStringLiteral("Select *"), QStringLiteral("Select first 65535 *"));
    // The file goes into the shared bench folder and is replaced on each run; a failed export
    // throws so the run counts as failed.
    const Spreadsheet::Result r = GuestLists::exportList(dm.Transaction, q, GuestLists::List::Departures,
                                                         benchFolder().filePath(QStringLiteral("liste.") + extension));
    if (!r.ok) throw fb::Error(r.error);
}

} // namespace

// A printed list of the first rows of a statement, laid out and written to a PDF file.
// The departure list as a clerk may set it in the designer: grouped by nationality, with the
// count of identity numbers under each group.
QString groupedDepartures()
{
    // Starts from the built-in departure list template and changes only its grouping and one
    // column total.
    const QString text = Report::defaultTemplate(QStringLiteral("Ayrılanlar_Listesi.fr3"));
    ReportPage page = ReportColumns::readPage(text);
    page.group = QStringLiteral("UYRUK");
    // A column list that cannot be read becomes empty instead of failing.
    QList<ReportColumn> columns = ReportColumns::read(text).value_or(QList<ReportColumn>{});
    // Only the column whose field is `TCKIMLIKNO` gets the `"say"` total, so each nationality
    // group ends with that count.
    for (ReportColumn &c : columns)
        if (ReportColumns::fieldOf(c.content) == QLatin1String("TCKIMLIKNO")) c.total = QStringLiteral("say");
    // Columns are written first and the page settings after, both into the same template text.
    return ReportColumns::writePage(ReportColumns::write(text, columns), page);
}

// When `text` is empty the named built-in template is used; `groupedDepartures` passes its
// modified template here instead.
void printList(TFrm_DataModule &dm, const QString &templateName, const QString &sql, const QString &text = {})
{
    // Rows are fetched before the report is set up, so the timing covers the fetch, the layout and
    // the PDF write.
    const ReportRows rows = ReportRows::fromQuery(dm.Transaction, sql);
    Report report;
    report.setTemplateText(text.isEmpty() ? Report::defaultTemplate(templateName) : text, templateName);
    report.setRows(rows);
    // The first list gives the company field names and the second their values, by position;
    // `ADRES_2` is left empty.
    report.setCompany({{QStringLiteral("UNVANI"), QStringLiteral("ADRES_1"), QStringLiteral("ADRES_2"),
                        QStringLiteral("ILCE"), QStringLiteral("IL")},
                       {QStringLiteral("Deneme Oteli"), QStringLiteral("Deniz Cad. No:1"), QString(),
                        QStringLiteral("KONAK"), QStringLiteral("İZMİR")}});
    // Layout problems become exceptions carrying the report's own message, so the bench shows why
    // a run failed.
    if (!report.prepare()) throw std::runtime_error(report.problem().toStdString());
    // The PDF goes into a folder that is deleted when this function returns, so only the time of
    // writing it is kept.
    QTemporaryDir dir;
    QString error;
    if (!report.writePdf(dir.filePath(QStringLiteral("liste.pdf")), &error))
        throw std::runtime_error(error.toStdString());
}

// A registration as the registration window saves it: a new row with the usual fields, posted
// and committed. The rows are removed again after the measurement.
QList<qint64> g_savedRegistrations;

// Saves one complete new stay through `Tbl_Kimlik`, commits it, and records its id in
// `g_savedRegistrations`.
void saveRegistration(TFrm_DataModule &dm)
{
    // The room is looked up once and kept across calls. If the query gives null it stays null and
    // is asked again on the next call.
    static QVariant room;
    if (room.isNull()) room = fb::queryValue(dm.Transaction, QStringLiteral("select min(id) from oda"));
    Dataset *k = dm.Tbl_Kimlik;
    k->close();
    k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
    // Id `-1` opens the dataset with the given select, so it is ready for the insert below.
    k->setParam(QStringLiteral("p1"), -1);
    k->open();
    k->insert();
    const QDate today = Clock::today();
    const QList<QPair<const char *, QVariant>> values{
        {"ODA_ID", room},
        {"UYRUK", QStringLiteral("TC")},
        {"KIMLIKBELGESITURU", QStringLiteral("N")},
        {"SERINO", QStringLiteral("A12B34")},
        {"TCKIMLIKNO", QStringLiteral("10000000146")},
        {"ADI", QStringLiteral("DENİZ")},
        {"SOYADI", QStringLiteral("ÖLÇÜM")},
        {"BABAADI", QStringLiteral("AHMET")},
        {"ANAADI", QStringLiteral("AYŞE")},
        {"CINSIYET", QStringLiteral("E")},
        {"DOGUMTARIHI", QDate(1980, 5, 17)},
        {"NUFKAYIL", QStringLiteral("ANKARA")},
        {"IKAMETADRESI", QStringLiteral("Atatürk Cad. No 5 Ankara")},
        {"GELISTARIHI", today},
        {"GELISSAATI", QTime(12, 30)},
        {"AYRILISTARIHI", today.addDays(2)},
        {"BILGI_KONTROL", QStringLiteral("True")},
    };
    for (const auto &[column, value] : values) k->setValue(QString::fromLatin1(column), value);
    k->post();
    dm.Transaction.commitRetaining();
    // The id is read after the commit and added to the list so `registrationWithoutLog` can delete
    // the row later.
    g_savedRegistrations << k->value(QStringLiteral("ID")).toLongLong();
    k->close();
}

// Applies each statement from `AuditQueries`, then commits so the trigger state is in effect
// before the next save.
void setAuditTriggers(TFrm_DataModule &dm, bool active)
{
    for (const QString &sql : AuditQueries::setTriggersActive(active)) fb::exec(dm.Transaction, sql);
    dm.Transaction.commitRetaining();
}

// The same save with the log's triggers switched off, then the saved rows removed.
QString registrationWithoutLog(TFrm_DataModule &dm)
{
    // Times five saves with the log triggers off and returns the median as the operation's note.
    // It then turns the triggers back on and deletes every row in `g_savedRegistrations`,
    // including rows left by earlier layer runs of the same operation.
    QString note;
    setAuditTriggers(dm, false);
    try {
        std::vector<double> times;
        // Five samples give a stable middle value: after sorting, `times[5 / 2]`, which is
        // `times[2]`, is the median. For example, 3.1, 2.9, 4.0, 3.0 and 3.5 ms sort so that index
        // 2 holds 3.1.
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            saveRegistration(dm);
            times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        note = QStringLiteral("işlem geçmişi tetikleyicileri kapalı: %1 ms").arg(times[times.size() / 2], 0, 'f', 1);
    } catch (...) {
        setAuditTriggers(dm, true);
        throw;
    }
    setAuditTriggers(dm, true);
    // The rows are deleted only after the triggers are active again, so their deletion runs with
    // the log triggers on.
    for (qint64 id : std::as_const(g_savedRegistrations))
        fb::exec(dm.Transaction, QStringLiteral("delete from kimlik where id=?"), {id});
    dm.Transaction.commitRetaining();
    g_savedRegistrations.clear();
    return note;
}

// The first 1,000 guests in id order are the rows printed with the `Egm.fr3` template.
const QString kEgmRows = QStringLiteral("select first 1000 * from kimlik order by id");
// Up to 10,000 departed guests (`durumu = 1`) in id order feed both departure list prints.
const QString kDepartureRows = QStringLiteral("select first 10000 * from kimlik where durumu = 1 order by id");

// Each entry holds the name, the time budget as text, the layer run, the bare run (`{}` where
// there is none) and optionally a note. Entries without a note use the struct's default, which
// returns an empty string.
QList<BenchOp> benchOperations()
{
    QList<BenchOp> ops;
    ops << BenchOp{QStringLiteral("oda durum yenileme (odalar, özet; kişi listeleri ilk 100 satır)"),
                   QStringLiteral("50 ms"), boardLayer, boardBare,
                   [](TFrm_DataModule &dm) { return QStringLiteral("%1 oda").arg(dm.Tbl_Odalar->recordCount()); }};
    // One operation per monthly procedure; `proc` is captured by value so each lambda keeps its
    // own name after the loop moves on.
    for (const QString &proc : ReportQueries::monthlyProcedures()) {
        ops << BenchOp{QStringLiteral("aylık istatistik %1 (bu ay)").arg(proc), QStringLiteral("1 s"),
                       [proc](TFrm_DataModule &dm) { statisticLayer(dm, proc); },
                       [proc](TFrm_DataModule &dm) { statisticBare(dm, proc); }};
    }
    const QList<std::pair<QString, QString>> yearly = {
        {QStringLiteral("yıllara göre konaklayan sayısı"), ReportQueries::yearlyByNationality()},
        {QStringLiteral("yıllara göre konaklayan tipi sayısı"), ReportQueries::yearlyByGuestType()}};
    // The note counts the rows of the same yearly SQL by wrapping it in `select count(*) from
    // (...)`.
    for (const auto &[label, sql] : yearly) {
        ops << BenchOp{
            QStringLiteral("yıllık istatistik: ") + label, QStringLiteral("2 s"),
            [sql](TFrm_DataModule &dm) { reportLayer(dm, sql); },
            [sql](TFrm_DataModule &dm) { bareAll(dm.Transaction, sql); },
            [sql](TFrm_DataModule &dm) {
                return QStringLiteral("%1 satır")
                    .arg(fb::queryValue(dm.Transaction, QStringLiteral("select count(*) from (%1)").arg(sql)).toInt());
            }};
    }
    // This operation has no bare run. Its note is `registrationWithoutLog`, which both measures
    // the save with the log off and removes the saved rows.
    ops << BenchOp{QStringLiteral("kayıt kaydetme, tüm tetikleyiciler açık (yeni konaklayan)"),
                   QStringLiteral("50 ms"),
                   saveRegistration,
                   {},
                   registrationWithoutLog};
    // A prefix search, so the bare side runs the same built query with the same 100-row limit.
    ops << BenchOp{QStringLiteral("misafir arama, yazılmaya başlanan ad ('meh'), ilk 100 satır"),
                   QStringLiteral("200 ms"),
                   [](TFrm_DataModule &dm) { searchLayer(dm, firstName(QStringLiteral("meh"))); },
                   [](TFrm_DataModule &dm) { searchBare(dm, firstName(QStringLiteral("meh"))); }};
    // For a contains search the bare side is the full unordered scan from `fullScanBare`, not the
    // same query.
    ops << BenchOp{QStringLiteral("misafir arama, ad içinde geçen ('ehm'), ilk 100 satır"), QStringLiteral("100 ms"),
                   [](TFrm_DataModule &dm) { searchLayer(dm, firstName(QStringLiteral("ehm"))); },
                   [](TFrm_DataModule &dm) { fullScanBare(dm, QStringLiteral("adi"), QStringLiteral("ehm")); },
                   [](TFrm_DataModule &) { return QStringLiteral("motor: tüm arşivin bir taraması"); }};
    ops << BenchOp{QStringLiteral("misafir arama, soyadı içinde geçen ('ldı'), ilk 100 satır"),
                   QStringLiteral("100 ms"),
                   [](TFrm_DataModule &dm) { searchLayer(dm, surname(QStringLiteral("ldı"))); },
                   [](TFrm_DataModule &dm) { fullScanBare(dm, QStringLiteral("soyadi"), QStringLiteral("ldı")); },
                   [](TFrm_DataModule &) { return QStringLiteral("motor: tüm arşivin bir taraması"); }};
    // The bare side writes a stay with a narrower set of fields than the layer, and both runs
    // commit; the note labels the baseline as two statements.
    ops << BenchOp{QStringLiteral("kayıt kaydetme, tetikleyiciler açık (ad üçlüleri dahil)"), QStringLiteral("50 ms"),
                   registrationLayer, registrationBare,
                   [](TFrm_DataModule &) { return QStringLiteral("motor: aynı kayıt iki deyimle"); }};
    // The check before the file, part of the row below; the engine reads the same guests.
    ops << BenchOp{
        QStringLiteral("bildirim öncesi denetim (bugün)"), QStringLiteral("(seçim ve dosyanın içinde)"),
        [](TFrm_DataModule &dm) { NotificationJob(dm.Transaction).check(Clock::today()); },
        [](TFrm_DataModule &dm) {
            // The guest selection statement with today bound to both of its markers.
            bareAll(dm.Transaction, NotificationSelection::guestSql(), {Clock::today(), Clock::today()});
        },
        [](TFrm_DataModule &dm) {
            // The note runs the check again to count the guests it reports.
            return QStringLiteral("%1 sorunlu kişi").arg(NotificationJob(dm.Transaction).check(Clock::today()).size());
        }};
    ops << BenchOp{QStringLiteral("bildirim seçimi ve XML dosyası (bugün)"), QStringLiteral("300 ms"),
                   notificationLayer, notificationBare, [](TFrm_DataModule &dm) {
                       // Counts the rows the engine holds in `temp` when the note is taken.
                       return QStringLiteral("%1 kişi").arg(
                           fb::queryValue(dm.Transaction, QStringLiteral("select count(*) from temp")).toInt());
                   }};
    // The input files are made here, outside the timed runs.
    importXml();
    // Building the XML and the `.xlsx` file here fills their statics, so no timed import pays for
    // generating its input.
    importSheetPath();
    // The layer run reads, checks and inserts the XML rows, while the bare run only inserts the
    // same 10,000 persons; both roll back.
    ops << BenchOp{QStringLiteral("XML'den 10.000 kişi aktarımı (okuma, denetim, kayıt)"), QStringLiteral("10 s"),
                   xmlImportLayer, [](TFrm_DataModule &dm) { importBare(dm, false); }};
    ops << BenchOp{QStringLiteral(".xlsx'ten 10.000 kişi aktarımı (okuma, kayıt)"), QStringLiteral("10 s"),
                   sheetImportLayer, [](TFrm_DataModule &dm) { importBare(dm, true); }};
    // Printing has no bare counterpart; the note counts the rows of the printed statement.
    ops << BenchOp{
        QStringLiteral("Egm.fr3 çıktısı, 1.000 kişi, PDF dosyasına"),
        QStringLiteral("1 s"),
        [](TFrm_DataModule &dm) { printList(dm, QStringLiteral("Egm.fr3"), kEgmRows); },
        {},
        [](TFrm_DataModule &dm) {
            return QStringLiteral("%1 kişi").arg(
                fb::queryValue(dm.Transaction, QStringLiteral("select count(*) from (%1)").arg(kEgmRows)).toInt());
        }};
    ops << BenchOp{
        QStringLiteral("ayrılanlar listesi, 10.000 satır, PDF dosyasına"),
        QStringLiteral("5 s"),
        [](TFrm_DataModule &dm) { printList(dm, QStringLiteral("Ayrılanlar_Listesi.fr3"), kDepartureRows); },
        {},
        [](TFrm_DataModule &dm) {
            return QStringLiteral("%1 satır")
                .arg(fb::queryValue(dm.Transaction, QStringLiteral("select count(*) from (%1)").arg(kDepartureRows))
                         .toInt());
        }};
    // Same rows and base template as the entry above, but printed through `groupedDepartures`, so
    // the difference in time comes from grouping and the group total.
    ops << BenchOp{QStringLiteral("ayrılanlar listesi gruplu, 10.000 satır, PDF dosyasına"),
                   QStringLiteral("5 s"),
                   [](TFrm_DataModule &dm) {
                       printList(dm, QStringLiteral("Ayrılanlar_Listesi.fr3"), kDepartureRows, groupedDepartures());
                   },
                   {}};
    ops << BenchOp{QStringLiteral("ayrılanların tümü, ilk 100 satır"), QStringLiteral("200 ms"),
                   [](TFrm_DataModule &dm) { listLayer(dm, ListQueries::departuresAll()); },
                   [](TFrm_DataModule &dm) { listBare(dm, ListQueries::departuresAll()); }};
    // The bare run reads every matching row, and the budget is stated relative to that full read
    // rather than as a fixed time.
    ops << BenchOp{QStringLiteral("ayrılanlar, süzgeç satırında Soyadı ('yıl'), ilk 100 satır"),
                   QStringLiteral("<= 1.2 x motorun taraması"),
                   [](TFrm_DataModule &dm) { listLayer(dm, surnameFilter()); },
                   [](TFrm_DataModule &dm) { listBare(dm, surnameFilter(), -1); },
                   [](TFrm_DataModule &) { return QStringLiteral("motor: aynı koşulun tüm satırları"); }};
    // The guest list with `0`, an empty second argument and today, opened the same way on the
    // layer and on the bare engine.
    ops << BenchOp{QStringLiteral("konaklayan listesi, Tüm Liste, ilk 100 satır"), QStringLiteral("200 ms"),
                   [](TFrm_DataModule &dm) { listLayer(dm, ListQueries::guestList(0, {}, Clock::today())); },
                   [](TFrm_DataModule &dm) { listBare(dm, ListQueries::guestList(0, {}, Clock::today())); }};
    // Both exports share `exportLayer`'s 65,535-row cap and differ only in file format, so their
    // times compare the two writers.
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
