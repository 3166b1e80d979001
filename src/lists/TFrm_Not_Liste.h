#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class Dataset;
class DatasetModel;
namespace Ui {
class TFrm_Not_Liste;
}

// "NOTLAR": the notes of every room, or of one room, read-only; a note is written and changed
// in its own window. A deletion is committed at once.
class TFrm_Not_Liste : public QDialog {
    Q_OBJECT
public:
    // An empty room: every room's notes.
    explicit TFrm_Not_Liste(const QString &room = {}, QWidget *parent = nullptr);
    ~TFrm_Not_Liste() override;

    DataGrid *grid() const;
    Dataset *list() const { return m_list; }

    void yeniNot();
    void duzenle();
    void sil();

private:
    void showText();
    void reload();

    std::unique_ptr<Ui::TFrm_Not_Liste> ui;
    Dataset *m_list;
    DatasetModel *m_model;
};
