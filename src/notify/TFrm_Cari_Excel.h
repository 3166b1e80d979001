#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "notify/SheetImport.h"

class TFrm_DataModule;
namespace Ui {
class TFrm_Cari_Excel;
}

// "Excel'den Veri Al": takes guests over from the first sheet of a spreadsheet file (.xls,
// .xlsx, .ods), one departed guest per row of a range, after the clerk has seen the sheet's first
// rows with their column numbers.
class TFrm_Cari_Excel : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Cari_Excel(QWidget *parent, TFrm_DataModule *dm = nullptr);
    ~TFrm_Cari_Excel() override;

    // Opens the window modally and frees it when it closes; true when guests were taken over.
    static bool open(QWidget *parent);

    SheetImportColumns columns() const;
    void setColumns(const SheetImportColumns &columns);

    // "Excel'den Aktar": asks for the file, then as importFile.
    void exceldenAktar();
    // Reads the file, shows its first rows and, when the clerk goes on, imports the range;
    // true when it committed (the window then closes).
    bool importFile(const QString &path);
    // "Ülke Kodları": the codes of the countries list.
    void ulkeKodlari();

    // Shows the sheet's first rows; true to go on. Tests put their own answer in place.
    using Preview = std::function<bool(QWidget *parent, const SheetCells &sheet)>;
    void setPreview(Preview preview) { m_preview = std::move(preview); }
    static bool showPreview(QWidget *parent, const SheetCells &sheet);

    bool imported() const { return m_imported; }

private:
    std::unique_ptr<Ui::TFrm_Cari_Excel> m_ui;
    TFrm_DataModule *m_dm;
    Preview m_preview = &TFrm_Cari_Excel::showPreview;
    bool m_imported = false;
};
