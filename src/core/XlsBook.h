#pragma once
#include "core/SpreadsheetSink.h"

#include <memory>

class QFileDevice;

// A .xls workbook: BIFF8 records in the "Workbook" stream of an OLE2 compound file. The sheets
// are written to spill as they are completed, because the workbook's global records, which
// come first in the stream, name every sheet and its position; finish() then writes the
// complete file to out.
std::unique_ptr<SpreadsheetSink> makeXlsBook(QFileDevice &out, QFileDevice &spill);
