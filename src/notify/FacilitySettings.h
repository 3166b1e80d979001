#pragma once
#include <QString>
#include <QTime>
#include <QVariant>

namespace fb {
class Transaction;
}
class TFrm_DataModule;

// The facility's settings row (TANIMLAR): facility code, folder of the notification files,
// path of the police terminal program, reminder time and switch.
struct FacilitySettings {
    bool exists = false;
    QString tesisAdi;
    QString xmlDizin;
    QString programDizin;
    QTime gonderimSaat; // null when none is stored
    QString saatAktif;

    // The reminder is on only for the exact text "True".
    bool reminderOn() const { return saatAktif == QLatin1String("True"); }

    // Reads the row as the transaction sees it (its own uncommitted changes included).
    static FacilitySettings read(fb::Transaction &tr);
};

// The facility code is the five-digit code that the police give the facility; the police
// program refuses a file with any other.
bool facilityCodeValid(const QString &code);
inline const QString facilityCodeMessage =
    QStringLiteral("Tesis Adı, Emniyet tarafından verilen 5 rakamdan oluşan kod olmalıdır.");

// The settings row as the screens edit it: the shared dataset Tbl_Tanimlar in Tr2. A value
// set here goes into the row at once (the row is created when the table is empty); save()
// commits Tr2, discard() rolls it back.
class SettingsRow {
public:
    explicit SettingsRow(TFrm_DataModule *dm);
    void open();   // opens the dataset when it is not open
    void reread(); // reads the row afresh
    QVariant value(const QString &column) const;
    QString text(const QString &column) const;
    void set(const QString &column, const QVariant &value);
    void save();
    void discard();

private:
    TFrm_DataModule *m_dm;
};
