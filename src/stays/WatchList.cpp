#include "stays/WatchList.h"

#include <QStringList>

#include "data/DataModules.h"
#include "data/Dataset.h"
#include "data/queries/GuestQueries.h"

namespace {
QString rowText(const Dataset &d, const QString &column) { return d.position() >= 0 ? d.text(column) : QString(); }
} // namespace

std::optional<QString> watchListLookup(WatchList list, const Dataset &guest)
{
    Dataset *kontrol = DataModules::guest()->Tbl_Kontrol;
    kontrol->close();
    const bool turkish = rowText(guest, QStringLiteral("UYRUK")) == QLatin1String("TC");
    // A guest without the value cannot be told apart by it: an empty value matches nothing.
    auto param = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    if (turkish) {
        kontrol->setSelectSql(list == WatchList::Kara ? Queries::blacklistByIdentityNumber()
                                                      : Queries::vipListByIdentityNumber());
        kontrol->setParam(QStringLiteral("p1"), param(rowText(guest, QStringLiteral("TCKIMLIKNO"))));
    } else {
        kontrol->setSelectSql(list == WatchList::Kara ? Queries::blacklistByName() : Queries::vipListByName());
        kontrol->setParam(QStringLiteral("p2"), param(rowText(guest, QStringLiteral("ADI"))));
        kontrol->setParam(QStringLiteral("p3"), param(rowText(guest, QStringLiteral("SOYADI"))));
    }
    kontrol->open();
    if (kontrol->isEmpty()) return std::nullopt;
    kontrol->first();
    return kontrol->text(QStringLiteral("ACIKLAMA"));
}
