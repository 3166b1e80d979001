#pragma once
#include <QString>
#include <functional>

#include "core/Spreadsheet.h"

class DataGrid;
class QWidget;

// "Excel'e Aktar" of a grid: the rows the grid's view shows (every one of them, also those not
// read yet), its visible columns in their order with their captions, each value in its own type.
namespace GridExport {

// Writes the grid to path in the given format.
Spreadsheet::Result write(DataGrid *grid, const QString &path, Spreadsheet::Format format,
                          const Spreadsheet::Progress &progress = {});

// The button: an empty grid is told ("Kayıt bulunamadı !"); otherwise the save dialog asks for
// the file and the grid is written to it, with progress and "İptal" while it takes long. A
// cancelled dialog writes nothing; a failure is told naming the file. True when written.
bool run(QWidget *parent, DataGrid *grid);

// The save dialog: the chosen path (empty when cancelled) and, in selectedFilter, the filter
// that was chosen. A test replaces it; an empty function restores the real one.
using SaveDialog = std::function<QString(QWidget *parent, const QString &filters, QString *selectedFilter)>;
void setSaveDialog(SaveDialog dialog);

} // namespace GridExport
