#pragma once
#include <QHash>
#include <QString>

// The nationality and issuing-state codes of travel documents (three letters: ISO 3166-1
// alpha-3, plus ICAO's own such as "D" for Germany and "GBD" for British dependent
// territories) mapped to the codes of the program's countries list, ULKE.KODU: the two-letter
// ISO code, and "TC" for Turkey. A front desk may map a code otherwise or leave it unmapped;
// such changes override the built-in table entry by entry.
class NationalityCodes {
public:
    // The countries-list code of a document code ("TUR" -> "TC", "D<<" -> "DE"); empty when
    // the code is not mapped. Fillers ('<') and case are ignored.
    QString countryCode(const QString &documentCode) const;

    // Maps a document code to a countries-list code; an empty countryCode leaves the document
    // code unmapped.
    void set(const QString &documentCode, const QString &countryCode);
    // Returns a document code to the built-in table.
    void reset(const QString &documentCode);
    // The changes made with set(), keyed by the document code.
    const QHash<QString, QString> &overrides() const { return m_overrides; }

    // The built-in mapping alone.
    static QString builtIn(const QString &documentCode);

private:
    QHash<QString, QString> m_overrides;
};
