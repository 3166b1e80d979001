/*
 * Moves the persons of a parsed notification file into the guest table inside a savepoint: each
 * row's dates and characters are checked, guests still present and repeats are skipped, and the
 * rest are inserted through one prepared statement. A refusal, an engine error or a cancel is
 * raised as a Failure or fb::Error, caught at the end of run(), and answered by rolling back to
 * the savepoint, so an import takes either every eligible person or none.
 */
#include "notify/NotificationImport.h"

#include "data/EngineFault.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/queries/ImportQueries.h"

#include <QSet>
#include <QStringEncoder>

namespace {

// Attribute of the file and the column of the guest table it fills, as text.
struct TextField {
    const char *attribute;
    const char *column;
};
// The Mahalle attribute appears twice so that one value fills both MAHALLEKOY and NUFKAYKOY;
// unfitAttribute and the insert both walk this table.
constexpr TextField textFields[] = {
    {"Uyrugu", "UYRUK"},
    {"Cinsiyet", "CINSIYET"},
    {"KimlikBelgesiTuru", "KIMLIKBELGESITURU"},
    {"KimlikSeriNo", "SERINO"},
    {"TCKimlikNo", "TCKIMLIKNO"},
    {"Adi", "ADI"},
    {"Soyadi", "SOYADI"},
    {"BabaAdi", "BABAADI"},
    {"AnaAdi", "ANAADI"},
    {"NufusaKayitliOlduguIl", "NUFKAYIL"},
    {"NufusaKayitliOlduguIlce", "NUFKAYILCE"},
    {"IkametAdresi", "IKAMETADRESI"},
    {"DogumYeri", "DOGUMYERI"},
    {"NufusaKayitliOlduguMahalle", "MAHALLEKOY"},
    {"NufusaKayitliOlduguMahalle", "NUFKAYKOY"},
    {"NufusCilt", "CILTNO"},
    {"NufusAileSira", "AILENO"},
    {"NufusSiraNo", "SIRANO"},
    {"MedeniHali", "MEDENIHALI"},
    {"Isi", "MESLEGI"},
    {"AracPlakaNo", "ARABAPLAKASI"},
    {"VerilenOdaNo", "ODANO"},
};

QString valueOf(const NotificationRow &row, const char *attribute)
{
    const int i = NotificationReader::fieldIndex(QLatin1StringView(attribute));
    // An unknown attribute (index -1) or a short row yields an empty string.
    return i >= 0 && i < row.size() ? row.at(i) : QString();
}

// The first attribute whose value the guest database (WIN1254) cannot hold; empty when all fit.
QString unfitAttribute(const NotificationRow &row)
{
    for (const TextField &f : textFields) {
        const QString value = valueOf(row, f.attribute);
        if (value.isEmpty()) continue;
        // A fresh encoder for each value keeps one value's error from marking the next; without
        // the codec, no value is refused.
        QStringEncoder encoder("windows-1254");
        if (!encoder.isValid()) return {};
        const QByteArray bytes = encoder.encode(value);
        if (encoder.hasError()) return QLatin1StringView(f.attribute);
    }
    return {};
}

// Carries the Turkish message of a refusal to run()'s catch, which rolls the import back.
class Failure {
public:
    explicit Failure(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace

QString NotificationImport::personLabel(const NotificationRow &row, int number)
{
    const QString name = (valueOf(row, "Adi") + QLatin1Char(' ') + valueOf(row, "Soyadi")).trimmed();
    // With no name, the label is just "3. kişi"; trimming drops the space when one part is empty.
    return name.isEmpty() ? QStringLiteral("%1. kişi").arg(number)
                          : QStringLiteral("%1. kişi (%2)").arg(number).arg(name);
}

NotificationImportResult NotificationImport::run(const QList<NotificationRow> &rows, const Progress &progress)
{
    NotificationImportResult r;
    const int total = static_cast<int>(rows.size());
    // The savepoint lets a failure undo only this import's rows, leaving the transaction's earlier
    // work in place.
    fb::exec(m_tr, QStringLiteral("SAVEPOINT XML_AKTARIM"));
    try {
        fb::Statement insert(m_tr, ImportQueries::insertGuest);
        fb::Statement byIdentity(m_tr, ImportQueries::stayByIdentityNumber);
        fb::Statement byDocument(m_tr, ImportQueries::stayByDocumentNumber);
        // True when any stored stay has this number and arrival; the cursor is closed so that the
        // statement can run again for the next row.
        const auto stored = [](fb::Statement &st, const QString &number, const QDate &arrival) {
            st.setParam(QStringLiteral("no"), number);
            st.setParam(QStringLiteral("gelis"), arrival);
            st.open();
            QVector<QVariant> found;
            const bool any = st.fetch(found);
            st.closeCursor();
            return any;
        };
        // Keys are "T|" or "S|" followed by the number and the ISO arrival day, catching repeats
        // within the same file that the database cannot yet show.
        QSet<QString> seen; // number and arrival of the persons taken in this import
        for (int n = 0; n < total; ++n) {
            // Asked at rows 0, 100, 200 and so on; a false answer throws, so even rows already
            // inserted are taken back.
            if (progress && n % 100 == 0 && !progress(n, total)) {
                r.cancelled = true;
                throw Failure(QStringLiteral("Aktarım iptal edildi; hiçbir kişi aktarılmadı."));
            }
            const NotificationRow &row = rows.at(n);
            const QString who = personLabel(row, n + 1);
            // A day that exists but no stay or birth can have (0001-01-01, 9999-12-31) is refused too.
            const auto plausible = [](const QDate &d) { return d.isNull() || (d.year() >= 1900 && d.year() <= 2100); };
            bool ok = false;
            const QDate departure = NotificationReader::date(valueOf(row, "AyrilisTarihi"), &ok);
            if (!ok || !plausible(departure))
                throw Failure(QStringLiteral("%1: AyrilisTarihi geçerli bir tarih değil: \"%2\"")
                                  .arg(who, valueOf(row, "AyrilisTarihi")));
            const QDate arrival = NotificationReader::date(valueOf(row, "GelisTarihi"), &ok);
            if (!ok || !plausible(arrival))
                throw Failure(QStringLiteral("%1: GelisTarihi geçerli bir tarih değil: \"%2\"")
                                  .arg(who, valueOf(row, "GelisTarihi")));
            const QDate birth = NotificationReader::date(valueOf(row, "DogumTarihi"), &ok);
            if (!ok || !plausible(birth))
                throw Failure(QStringLiteral("%1: DogumTarihi geçerli bir tarih değil: \"%2\"")
                                  .arg(who, valueOf(row, "DogumTarihi")));
            // All three dates are checked first, so a bad date fails the import even for a guest
            // still in house.
            if (departure.isNull()) {
                r.skipped << QStringLiteral("%1: hâlâ tesiste (ayrılış tarihi yok)").arg(who);
                continue;
            }
            // A value that the WIN1254 database cannot hold fails the whole import, not just this
            // person.
            if (const QString bad = unfitAttribute(row); !bad.isEmpty())
                throw Failure(QStringLiteral("%1: %2 alanında veritabanının karakter kümesinde (WIN1254) "
                                             "bulunmayan bir karakter var.")
                                  .arg(who, bad));

            const QString identity = valueOf(row, "TCKimlikNo").trimmed();
            const QString document = valueOf(row, "KimlikSeriNo").trimmed();
            // Without a valid arrival or any number, no repeat check is made and the person is
            // always inserted.
            if (arrival.isValid() && (!identity.isEmpty() || !document.isEmpty())) {
                const QString day = arrival.toString(Qt::ISODate);
                // A match on either number is enough: the same identity number with a new document
                // number on the same arrival is still a repeat.
                const bool repeat =
                    (!identity.isEmpty() &&
                     (seen.contains(QStringLiteral("T|") + identity + day) || stored(byIdentity, identity, arrival))) ||
                    (!document.isEmpty() &&
                     (seen.contains(QStringLiteral("S|") + document + day) || stored(byDocument, document, arrival)));
                if (repeat) {
                    r.skipped
                        << QStringLiteral("%1: aynı kimlik/belge numarası ve geliş tarihiyle zaten kayıtlı").arg(who);
                    continue;
                }
                // Recorded only after the row is known not to be a repeat.
                if (!identity.isEmpty()) seen.insert(QStringLiteral("T|") + identity + day);
                if (!document.isEmpty()) seen.insert(QStringLiteral("S|") + document + day);
            }

            for (const TextField &f : textFields) {
                const QString value = valueOf(row, f.attribute);
                // Empty values are bound as NULL.
                insert.setParam(QLatin1StringView(f.column), value.isEmpty() ? QVariant() : QVariant(value));
            }
            insert.setParam(QStringLiteral("DOGUMTARIHI"), birth.isValid() ? QVariant(birth) : QVariant());
            insert.setParam(QStringLiteral("GELISTARIHI"), arrival.isValid() ? QVariant(arrival) : QVariant());
            // Departure is never null here, since null departures were skipped above.
            insert.setParam(QStringLiteral("AYRILISTARIHI"), departure);
            try {
                insert.execute();
            } catch (const fb::Error &e) {
                // A value longer than its column: said in Turkish, without the engine's English.
                if (e.sqlState() == QLatin1String("22001"))
                    throw Failure(QStringLiteral("%1 aktarılamadı: bir değer, kaydedileceği alana sığmayacak kadar "
                                                 "uzun.")
                                      .arg(who));
                throw Failure(QStringLiteral("%1 aktarılamadı:\n%2").arg(who, EngineFault::message(e)));
            }
            ++r.imported;
        }
        // A last report at the full count; its answer is not checked, so no cancel happens after
        // the loop.
        if (progress) progress(total, total);
    } catch (const Failure &f) {
        fb::exec(m_tr, QStringLiteral("ROLLBACK TO SAVEPOINT XML_AKTARIM"));
        // A cancel's message already says that nothing was taken, so this sentence is added only
        // for refusals.
        r.error = f.text() + (r.cancelled ? QString() : QStringLiteral("\nHiçbir kişi aktarılmadı."));
        // Counts are cleared because the rollback undid every insert.
        r.imported = 0;
        r.skipped.clear();
        return r;
    } catch (const fb::Error &e) {
        fb::exec(m_tr, QStringLiteral("ROLLBACK TO SAVEPOINT XML_AKTARIM"));
        r.error = EngineFault::message(e) + QStringLiteral("\nHiçbir kişi aktarılmadı.");
        r.imported = 0;
        r.skipped.clear();
        return r;
    }
    // Releasing keeps the inserted rows in the transaction; committing is left to the caller.
    fb::exec(m_tr, QStringLiteral("RELEASE SAVEPOINT XML_AKTARIM"));
    r.ok = true;
    return r;
}
