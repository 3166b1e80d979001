#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "stays/GuestSearch.h"

class DataGrid;
class Dataset;
class DatasetModel;

namespace Ui {
class TFrm_Kimlik_Sec;
}

// Guest search and pick: finds earlier stays by identity number, document number and name, and
// tells the room board whether to register a new guest or copy a picked earlier stay.
class TFrm_Kimlik_Sec : public QDialog {
    Q_OBJECT
public:
    enum class Result { None, NewGuest, Existing };
    explicit TFrm_Kimlik_Sec(QWidget *parent = nullptr);
    ~TFrm_Kimlik_Sec() override;

    Result result() const { return m_result; }
    qint64 pickedId() const { return m_pickedId; } // the picked earlier stay's KIMLIK.ID when result() == Existing

    GuestSearchCriteria criteria() const;
    void setCriteria(const GuestSearchCriteria &criteria);

    // "Kayıt Sorgula": runs the search; false when it failed or was cancelled.
    bool kayitSorgula();
    void konaklayanEkle();
    void odaVer();

    // The two imports' windows, set by the program; each returns true when it added guests. A
    // button whose window is not set stays disabled.
    using ImportScreen = std::function<bool(QWidget *parent)>;
    static void setImportScreens(ImportScreen fromXml, ImportScreen fromSpreadsheet);
    void xmldenAktar();
    void exceldenAktar();

    Dataset *results() const { return m_kisiler; }
    DataGrid *grid() const { return m_grid; }

public slots:
    void reject() override; // Esc and "Kapat": no choice

private:
    void buildUi();
    void attachModel();
    void finish(int code);
    void afterImport(const ImportScreen &screen);

    std::unique_ptr<Ui::TFrm_Kimlik_Sec> ui;
    Result m_result = Result::None;
    qint64 m_pickedId = -1;
    bool m_searching = false; // the results are being read on another thread
    Dataset *m_kisiler;
    DatasetModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
};
