#pragma once
#include <QString>
#include <optional>

class Dataset;

// The watch lists consulted when a registration is saved.
enum class WatchList { Kara, Vip };

// The form in which watch-list values are compared: spaces around and doubled inside dropped,
// Turkish capitals ("Şükrü " and "ŞÜKRÜ" match, "i" matches "İ", "ı" matches "I").
QString watchListKey(const QString &text);

// The watch-list lookup on Tbl_Kontrol (committed entries only): a guest whose nationality is
// "TC" matches an entry with the same TCNO, any other guest one with the same first name and
// surname, each compared in the form of watchListKey(). Returns the first matching entry's ACIKLAMA (empty text when it
// has none), or nothing when the guest is not on the list. The guest's values are those of the current row of `guest`.
std::optional<QString> watchListLookup(WatchList list, const Dataset &guest);
