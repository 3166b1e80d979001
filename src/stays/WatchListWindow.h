#pragma once
#include <QDialog>
#include <memory>

#include "stays/WatchList.h"
#include "ui/EntryRights.h"

class Dataset;
class DataGrid;
class DatasetModel;
namespace Ui {
class WatchListWindow;
}

// The window of a watch list: its entries edited in place in the main transaction; "Tamam"
// commits what was done since it opened, "İptal" undoes it.
class WatchListWindow : public QDialog {
    Q_OBJECT
public:
    WatchListWindow(WatchList list, QWidget *parent);
    ~WatchListWindow() override;

    WatchList list() const { return m_list; }
    DataGrid *grid() const;
    Dataset *entries() const;

    void kayitEkle();
    void kayitSil();
    void tamam();
    void iptal();
    // The current entry was added for this window (a guest put on the list from the board).
    void takeCurrentAsAdded() { m_rights.noteAdded(); }

    void reject() override; // Esc: as "İptal"

private:
    void saveFailed(const QString &detail);

    std::unique_ptr<Ui::WatchListWindow> ui;
    WatchList m_list;
    EntryRights m_rights;
    DatasetModel *m_model;
};

// "Kara Liste"
class TFrm_Kara_Liste : public WatchListWindow {
    Q_OBJECT
public:
    explicit TFrm_Kara_Liste(QWidget *parent = nullptr) : WatchListWindow(WatchList::Kara, parent) {}
};

// "Vip Liste"
class TFrm_Vip_Liste : public WatchListWindow {
    Q_OBJECT
public:
    explicit TFrm_Vip_Liste(QWidget *parent = nullptr) : WatchListWindow(WatchList::Vip, parent) {}
};

// Opens the list's window; justAdded: its current entry has just been added for it.
void openWatchList(WatchList list, QWidget *parent, bool justAdded = false);
// Puts the current guest of `source` on the list (unless already there, which is said) and
// opens the list's window, where "Tamam" keeps the new entry and "İptal" drops it.
void addGuestToWatchList(WatchList list, Dataset &source, QWidget *parent);
