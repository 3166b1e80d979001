#pragma once
#include "data/SchemaUpgrade.h"

// The trigram table of the guests' names: every run of three characters of a stay's first name
// and surname, in the database's Turkish upper case, with the stay's key and first name. A
// search for a text of three or more letters inside a name walks the entries of one of its
// trigrams in first-name order instead of reading the whole archive, and confirms each stay
// with the exact condition. Triggers on KIMLIK keep it in step with every insert, change of a
// name and deletion.
namespace NameTrigrams {

// The columns a trigram comes from (AD_UCLU.ALAN).
enum Field { FirstName = 1, Surname = 2 };

// The guest schema step that adds the table, its triggers, and the entries of the stays
// already there.
SchemaUpgrade::Step upgradeStep(int version);

// The distinct runs of three characters of an upper-cased text, in order of appearance.
QStringList trigramsOf(const QString &raised);

} // namespace NameTrigrams
