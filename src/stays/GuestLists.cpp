/*
 * Builds the column layouts of the three guest lists and writes a list's rows to a spreadsheet
 * file. columns() fixes each list's column order and band, reusing one shared middle block.
 * exportList() resolves every column to its index in the prepared statement, opens the cursor, and
 * gives Spreadsheet::write a row callback that fetches one record per call and turns the state
 * column's number into its text.
 */
#include "stays/GuestLists.h"

#include <memory>

#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace GuestLists {

namespace {

using K = ListQueries::Kind;

// Every column starts as a non-state column; the name is read as Latin-1 and the caption as UTF-8
// so Turkish letters survive.
Column col(const char *name, const char *caption, Band band = Band::Middle, K kind = K::Text)
{
    return Column{QString::fromLatin1(name), QString::fromUtf8(caption), band, kind, false};
}

// The identity and contact columns shared by all three lists, all in the middle band.
QList<Column> middle()
{
    return {col("TCKIMLIKNO", "T.C. Kimlik No"),
            col("ADI", "Adı"),
            col("SOYADI", "Soyadı"),
            col("MISAFIR_TIPI", "Konaklayan Tipi"),
            col("UCRET", "Konaklama Ücreti", Band::Middle, K::Number),
            col("BABAADI", "Baba Adı"),
            col("ANAADI", "Ana Adı"),
            col("DOGUMYERI", "Doğum Yeri"),
            col("DOGUMTARIHI", "Doğum Tarihi", Band::Middle, K::Date),
            col("KIMLIKBELGESITURU", "Kimlik Belgesi Türü"),
            col("SERINO", "Kimlik Seri No"),
            col("CINSIYET", "Cinsiyeti"),
            col("MEDENIHALI", "Medeni Hali"),
            col("MESLEGI", "Mesleği"),
            col("ARABAPLAKASI", "Araç Plaka No"),
            col("IKAMETADRESI", "İkametgah Adresi"),
            col("NUFKAYIL", "Kayıtlı Olduğu İl"),
            col("NUFKAYILCE", "Kayıtlı Olduğu İlçe"),
            col("NUFKAYKOY", "Kayıtlı Olduğu Mahalle"),
            col("CILTNO", "Cilt No"),
            col("AILENO", "Aile Sıra No"),
            col("SIRANO", "Sıra No"),
            col("EVTELEFONU", "Ev Telefonu"),
            col("ISTELEFONU", "İş Telefonu"),
            col("CEPTELEFONU", "Cep Telefonu"),
            col("EMAILADRESI", "E- Posta Adresi"),
            col("REFERANSI", "Referansı"),
            col("OZELNOT", "Özel Notlar")};
}

// The state column has an empty caption and is flagged so the export writes its value as text
// rather than a number.
Column stateColumn()
{
    Column c = col("DURUMU", "", Band::Left);
    c.state = true;
    return c;
}

} // namespace

QList<Column> columns(List list)
{
    const Column oda = col("ODANO", "Oda No", Band::Left);
    const Column gelis = col("GELISTARIHI", "Geliş Tarihi", Band::Left, K::Date);
    const Column gelisSaat = col("GELISSAATI", "Geliş Saati", Band::Left, K::Time);
    const Column uyruk = col("UYRUK", "Uyruğu", Band::Right);
    QList<Column> all;
    switch (list) {
    case List::InHouse:
        all << oda << stateColumn() << gelis << gelisSaat << middle() << uyruk;
        break;
    case List::Departures: {
        // In the departure list the departure date and time take the left slots, so copies of the
        // arrival columns move to the right band.
        Column g = gelis, gs = gelisSaat;
        g.band = gs.band = Band::Right;
        all << oda << stateColumn() << col("AYRILISTARIHI", "Ayrılış Tarihi", Band::Left, K::Date)
            << col("AYRILISSAATI", "Ayrılış Saati", Band::Left, K::Time) << middle() << g << gs << uyruk;
        break;
    }
    case List::Guests:
        all << oda << stateColumn() << gelis << gelisSaat << middle()
            << col("AYRILISTARIHI", "Ayrılış Tarihi", Band::Right, K::Date)
            << col("AYRILISSAATI", "Ayrılış Saati", Band::Right, K::Time) << uyruk;
        break;
    }
    return all;
}

// Only 0 reads as a check-in; any other value, such as 1 or 2, reads as a check-out.
QString stateText(int durumu) { return durumu == 0 ? QStringLiteral("GİRİŞ") : QStringLiteral("ÇIKIŞ"); }

Spreadsheet::Result exportList(fb::Transaction &tr, const ListQueries::Query &query, List list, const QString &path,
                               const Spreadsheet::Progress &progress)
{
    QList<Column> cols = columns(list);
    // Only the guest-list export keeps the state column.
    if (list != List::Guests) cols.removeIf([](const Column &c) { return c.state; });

    auto statement = std::make_shared<fb::Statement>(tr, query.text());
    query.bind(*statement);
    QList<int> at;
    QList<bool> state;
    Spreadsheet::Table table;
    for (const Column &c : cols) {
        at << statement->columnIndex(c.name);
        state << c.state;
        table.captions << c.caption;
    }
    statement->open();
    // Both the statement and the row buffer are shared pointers, so every copy of the callback
    // uses the same open cursor and buffer after this function returns.
    auto row = std::make_shared<QVector<QVariant>>();
    table.rows = [statement, row, at, state](Spreadsheet::Row &out) {
        if (!statement->fetch(*row)) return false;
        out.clear();
        for (int i = 0; i < at.size(); ++i) {
            // A column the statement lacks has index below zero and gives an empty cell instead of
            // a failed lookup.
            const QVariant v = at[i] >= 0 ? row->value(at[i]) : QVariant();
            out << (state[i] && !v.isNull() ? QVariant(stateText(v.toInt())) : v);
        }
        return true;
    };
    Spreadsheet::Result result = Spreadsheet::write(path, table, progress);
    // The cursor is closed whatever write returned, including after a failed or cancelled export.
    statement->closeCursor();
    return result;
}

} // namespace GuestLists
