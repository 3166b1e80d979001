/*
 * Defines the two watch-list selects, each ordered by ID.
 */
#include "data/queries/WatchListQueries.h"

namespace WatchListQueries {
const QString kKaraListeSql = QStringLiteral("select * from kara_liste order by id");
const QString kVipListeSql = QStringLiteral("select * from vip_liste order by id");
} // namespace WatchListQueries
