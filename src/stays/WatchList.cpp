#include "stays/WatchList.h"

#include "core/TurkishText.h"
#include "data/DataModules.h"
#include "data/Dataset.h"
#include "data/queries/WatchListQueries.h"

namespace {
QString rowText(const Dataset &d, const QString &column) { return d.position() >= 0 ? d.text(column) : QString(); }
} // namespace

QString watchListKey(const QString &text) { return TurkishText::upper(text.simplified()); }

std::optional<QString> watchListLookup(WatchList list, const Dataset &guest)
{
    Dataset *kontrol = DataModules::guest()->Tbl_Kontrol;
    kontrol->close();
    const bool turkish = rowText(guest, QStringLiteral("UYRUK")) == QLatin1String("TC");
    const QString tcno = watchListKey(rowText(guest, QStringLiteral("TCKIMLIKNO")));
    const QString adi = watchListKey(rowText(guest, QStringLiteral("ADI")));
    const QString soyadi = watchListKey(rowText(guest, QStringLiteral("SOYADI")));
    // A guest without the value cannot be told apart by it: an empty value matches nothing.
    if (turkish ? tcno.isEmpty() : (adi.isEmpty() || soyadi.isEmpty())) return std::nullopt;
    // Compared here, in Turkish letter case and without the spaces around, so that an entry
    // typed in small letters still matches.
    kontrol->setSelectSql(list == WatchList::Kara ? WatchListQueries::kKaraListeSql : WatchListQueries::kVipListeSql);
    kontrol->open();
    for (kontrol->first(); !kontrol->eof(); kontrol->next()) {
        const bool match = turkish ? watchListKey(kontrol->text(QStringLiteral("TCNO"))) == tcno
                                   : watchListKey(kontrol->text(QStringLiteral("ADI"))) == adi &&
                                         watchListKey(kontrol->text(QStringLiteral("SOYADI"))) == soyadi;
        if (match) return kontrol->text(QStringLiteral("ACIKLAMA"));
    }
    return std::nullopt;
}
