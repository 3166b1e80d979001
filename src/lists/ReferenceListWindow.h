#pragma once
#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

#include "ui/DataGrid.h"
#include "ui/EntryRights.h"

class Dataset;
class DatasetModel;
namespace fb {
class Transaction;
}
namespace Ui {
class ReferenceListWindow;
}

// A reference list edited in place: every change goes to the database at once, in the list's
// transaction; "Tamam" commits what was done since the window opened, "İptal" (and Esc) undoes it.
class ReferenceListWindow : public QDialog {
    Q_OBJECT
public:
    struct Spec {
        QString objectName, title;
        Dataset *dataset = nullptr;
        fb::Transaction *transaction = nullptr;
        QString selectSql;
        QList<DataGrid::Column> columns;
        QString countColumn;
        QString addCaption, deleteCaption, deleteQuestion;
        // A key typed by the clerk (countries): a new row is written once its key is typed,
        // and the key of a stored row is not changed.
        bool typedKey = false;
        // Called once the grid has its columns (e.g. to give a column its drop-down).
        std::function<void(DataGrid *)> setUpGrid;
    };

    explicit ReferenceListWindow(const Spec &spec, QWidget *parent = nullptr);
    ~ReferenceListWindow() override;

    DataGrid *grid() const;
    Dataset *dataset() const { return m_spec.dataset; }

    void kayitEkle();
    void kayitSil();
    void tamam();
    void iptal();

    void reject() override; // Esc: as "İptal"

private:
    void saveFailed(const QString &detail);
    void dropUnkeyedRow();

    std::unique_ptr<Ui::ReferenceListWindow> ui;
    Spec m_spec;
    EntryRights m_rights;
    DatasetModel *m_model;
};

// "İl Bilgileri"
class TFrm_Il_Tanim : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TFrm_Il_Tanim(QWidget *parent = nullptr);
};

// "İlçe Bilgileri"
class TFrm_Ilce_Tanim : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TFrm_Ilce_Tanim(QWidget *parent = nullptr);
};

// "Ülke Tanımları"
class TFrm_Ulke_Tanimlari : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TFrm_Ulke_Tanimlari(QWidget *parent = nullptr);
};

// "Konaklayan Tipi"
class TFrm_Misafir_Tipi : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TFrm_Misafir_Tipi(QWidget *parent = nullptr);
};
