#pragma once
#include <QHash>
#include <QList>
#include <QString>

class Dataset;

// The districts the registration offers under "Kayıtlı Olduğu İlçe": those of the chosen
// province, or, while none is chosen (or the one typed is not in the list), every district
// with its province beside it. The value stored stays the district's name.
class Districts {
public:
    struct Entry {
        QString name;     // ILCE
        QString province; // IL of the province it is kept under; empty when there is none
    };

    // Reads the two lists (provinces: IL_TANIM rows, districts: ILCE_TANIM rows); each is
    // opened when it is not.
    void load(Dataset *provinces, Dataset *districts);
    // Every district (province empty, or not a province of the list) or the chosen province's,
    // in Turkish alphabetical order of name (then province).
    QList<Entry> offered(const QString &province) const;
    // The key of the list offered() gives for the province: equal keys, equal lists.
    QString keyOf(const QString &province) const;

private:
    QHash<QString, int> m_codeOfProvince; // Turkish capitals of IL -> KODU
    QList<QPair<int, QString>> m_districts;
    QHash<int, QString> m_provinceOfCode;
};
