#pragma once
#include <QDialog>
#include <QHash>

#include "core/NationalityCodes.h"

class QTableWidget;

// "Uyruk Kodları": the desk's changes to the mapping of document nationality codes (three
// letters) to the countries list. Only the changes are listed; a code not listed follows the
// built-in table, and a change with an empty country code leaves its document code unmapped.
class TFrm_Uyruk_Kodlari : public QDialog {
    Q_OBJECT
public:
    // countries: the countries list, code to name.
    TFrm_Uyruk_Kodlari(const NationalityCodes &codes, const QHash<QString, QString> &countries,
                       QWidget *parent = nullptr);

    // The mapping as the table holds it; valid after "Kaydet".
    const NationalityCodes &codes() const { return m_codes; }
    QTableWidget *table() const { return m_table; }

    void ekle();
    void sil();
    // Checks the rows and accepts; false, after saying which row is wrong, when one is.
    bool kaydet();

private:
    void addRow(const QString &document, const QString &country);
    void showCountry(int row);

    NationalityCodes m_codes;
    QHash<QString, QString> m_countries;
    QTableWidget *m_table = nullptr;
};
