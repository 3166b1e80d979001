#pragma once
#include <QString>

// The statements of the blacklist and the VIP list.
namespace WatchListQueries {
// Every entry of a list, in the order they were added.
extern const QString kKaraListeSql;
extern const QString kVipListeSql;
} // namespace WatchListQueries
