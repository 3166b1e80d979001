#pragma once
#include <QSet>
#include <QString>

#include "data/UserRights.h"

class Dataset;
class DatasetModel;

// What the signed-in clerk may do in a list edited in place: with DEGISTIR type into every
// entry; with EKLE add entries and type into those added in this window (typing a new entry is
// part of adding it); with SIL delete.
class EntryRights {
public:
    explicit EntryRights(Dataset *dataset);

    bool canAdd() const { return m_rights.has(Right::Ekle); }
    bool canDelete() const { return m_rights.has(Right::Sil); }
    bool canType() const { return m_rights.has(Right::Degistir) || canAdd(); }
    // Lets the model take typing into the rows these rights allow.
    void apply(DatasetModel *model) const;
    // The dataset's current row is an entry added in this window.
    void noteAdded();
    bool rowEditable(int row) const;

private:
    Dataset *m_dataset;
    UserRights m_rights;
    QSet<QString> m_added; // keys of the entries added in this window
};
