#pragma once
#include <QString>

#include "core/NationalityCodes.h"

class Installation;

// The desk's own mapping of document nationality codes to the countries list, kept in the
// installation's Ayarlar/Uyruk_Kodlari.ini ([UYRUK], one "document code=country code" line per
// change; an empty country code leaves the document code unmapped). Every desk of the
// installation reads the same file.
namespace NationalityMapping {

QString path(const Installation &installation);
// The built-in table with the installation's changes on top; a missing file is no change.
NationalityCodes load(const Installation &installation);
// Writes the changes of `codes`; false with the reason in Turkish when nothing was written.
bool save(const Installation &installation, const NationalityCodes &codes, QString *error = nullptr);

} // namespace NationalityMapping
