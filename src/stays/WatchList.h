#pragma once
#include <QString>
#include <optional>

class Dataset;

// The watch lists consulted when a registration is saved.
enum class WatchList { Kara, Vip };

// The watch-list lookup on Tbl_Kontrol (committed entries only): a guest whose nationality is
// "TC" matches an entry with the same TCNO, any other guest one with the same first name and
// surname. Returns the first matching entry's ACIKLAMA (empty text when it has none), or nothing
// when the guest is not on the list. The guest's values are those of the current row of `guest`.
std::optional<QString> watchListLookup(WatchList list, const Dataset &guest);
