#pragma once
#include "core/SpreadsheetSink.h"

#include <memory>

// A .xlsx workbook written by libxlsxwriter to path, with its temporary files in tempFolder.
// The cells are held until the end, when the texts go to the shared string table that every
// reader knows; streaming writes each row out at once with its texts in the cells, for a list
// too long to hold.
std::unique_ptr<SpreadsheetSink> makeXlsxBook(const QString &path, const QString &tempFolder, bool streaming);
