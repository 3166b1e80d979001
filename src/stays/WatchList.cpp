#include "stays/WatchList.h"

#include <QStringList>

#include "data/DataModules.h"
#include "data/Dataset.h"

namespace {
QString rowText(const Dataset &d, const QString &column) { return d.position() >= 0 ? d.text(column) : QString(); }
} // namespace

std::optional<QString> watchListLookup(WatchList list, const Dataset &guest)
{
    Dataset *kontrol = DataModules::guest()->Tbl_Kontrol;
    kontrol->close();
    const bool turkish = rowText(guest, QStringLiteral("UYRUK")) == QLatin1String("TC");
    QStringList sql{list == WatchList::Kara ? QStringLiteral("select * from kara_liste where 1=1 ")
                                            : QStringLiteral("select * from vip_liste where 1=1 ")};
    // A guest without the value cannot be told apart by it: an empty value matches nothing.
    auto param = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    if (turkish) {
        sql << QStringLiteral("and tcno=:p1 ");
        kontrol->setSelectSql(sql);
        kontrol->setParam(QStringLiteral("p1"), param(rowText(guest, QStringLiteral("TCKIMLIKNO"))));
    } else {
        sql << QStringLiteral("and (adi=:p2 and soyadi=:p3) ");
        kontrol->setSelectSql(sql);
        kontrol->setParam(QStringLiteral("p2"), param(rowText(guest, QStringLiteral("ADI"))));
        kontrol->setParam(QStringLiteral("p3"), param(rowText(guest, QStringLiteral("SOYADI"))));
    }
    kontrol->open();
    if (kontrol->isEmpty()) return std::nullopt;
    kontrol->first();
    return kontrol->text(QStringLiteral("ACIKLAMA"));
}
