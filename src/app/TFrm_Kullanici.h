#pragma once
#include <QDialog>
#include <QVariant>
#include <memory>

#include "ui/EditPanel.h"

class DataGrid;
class DatasetModel;
class PropertyGrid;
namespace Ui {
class TFrm_Kullanici;
}

// "Kullanıcı Bilgisi": the users who may sign in, with their rights. Passwords are never
// shown; an empty password field on a change keeps the password.
class TFrm_Kullanici : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Kullanici(QWidget *parent = nullptr);
    ~TFrm_Kullanici() override;

    static void open(QWidget *parent);

    DataGrid *grid() const;
    PropertyGrid *editor() const;

    void kullaniciEkle();
    void kullaniciDegistir();
    void kullaniciSil();
    bool tamam(); // false when nothing was saved
    void iptal();
    void kapat();

protected:
    void reject() override; // Esc: as "Kapat"

private:
    bool resolvePending(); // an edit left on the second page: saved or dropped, as the clerk says
    void showEditing(bool on);
    void setEditingEnabled(bool on);
    void showCurrent();
    void reload();

    std::unique_ptr<Ui::TFrm_Kullanici> ui;
    DatasetModel *m_model;
    EditPanel m_panel;
};
