/*
 * Keeps the five user rights as bits of one unsigned value and reads them from the five stored
 * registry columns. It also holds the rights of the current run in one file-level value, and maps
 * main window command names to the right each needs. fromStored treats all-empty columns as every
 * right. setCurrent replaces the value that current and currentHas read.
 */
#include "data/UserRights.h"

#include <QHash>

namespace {
// Every right until setCurrent is called, so code that runs before a sign-in is never refused.
UserRights g_current = UserRights::all();

// Null or whitespace-only after toString is empty: "  " is empty, "False" is not.
bool isEmptyValue(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
} // namespace

UserRights UserRights::all()
{
    UserRights r;
    for (Right x : {Right::Ekle, Right::Sil, Right::Degistir, Right::Incele, Right::Yonetici}) r.set(x, true);
    return r;
}

const QStringList &UserRights::columns()
{
    static const QStringList names{QStringLiteral("EKLE"), QStringLiteral("SIL"), QStringLiteral("DEGISTIR"),
                                   QStringLiteral("INCELE"), QStringLiteral("YONETICI")};
    return names;
}

// Relies on the enum order matching columns(): Right::Incele is 3, which gives "INCELE".
QString UserRights::column(Right r) { return columns().at(static_cast<int>(r)); }

// An empty list has no non-empty value, so it gives true, and fromStored then returns all().
bool UserRights::allEmpty(const QVariantList &five)
{
    for (const QVariant &v : five)
        if (!isEmptyValue(v)) return false;
    return true;
}

UserRights UserRights::fromStored(const QVariantList &five)
{
    if (allEmpty(five)) return all();
    UserRights r;
    // Reads only as many values as both lists have, so a shorter list leaves the later rights off.
    // Only an exact "True" after trimming sets a right; "true" or "1" do not. Example: {"True",
    // "", "False", null, " True "} gives Ekle and Yonetici.
    for (int i = 0; i < five.size() && i < columns().size(); ++i)
        r.set(static_cast<Right>(i), five.at(i).toString().trimmed() == QLatin1String("True"));
    return r;
}

UserRights UserRights::current() { return g_current; }
void UserRights::setCurrent(const UserRights &rights) { g_current = rights; }

// The table is built once. The lookup is case sensitive, and a name missing from the table gives
// nullopt.
std::optional<Right> rightForCommand(const QString &commandName)
{
    static const QHash<QString, Right> table{
        // The administrator's screens
        {QStringLiteral("TesisTanimlari"), Right::Yonetici},
        {QStringLiteral("KullaniciTanimlari"), Right::Yonetici},
        {QStringLiteral("GenelTanimlar"), Right::Yonetici},
        {QStringLiteral("CiktiTasarla"), Right::Yonetici},
        {QStringLiteral("IslemGecmisi"), Right::Yonetici},
        {QStringLiteral("Yedekle"), Right::Yonetici},
        {QStringLiteral("GeriYukle"), Right::Yonetici},
        // Room definitions are changes to the rooms
        {QStringLiteral("OdaTanimlari"), Right::Degistir},
        // The lists, the report tab, statistics and printed lists
        {QStringLiteral("Konaklayanlar"), Right::Incele},
        {QStringLiteral("Ayrilanlar"), Right::Incele},
        {QStringLiteral("GunSonu"), Right::Incele},
        {QStringLiteral("KonaklayanListesi"), Right::Incele},
        {QStringLiteral("OdaDurumListesi"), Right::Incele},
        {QStringLiteral("AylikOdaDurumListesi"), Right::Incele},
        {QStringLiteral("AylikKonaklayanListesi"), Right::Incele},
        {QStringLiteral("YillaraGoreKonaklayanSayisi"), Right::Incele},
        {QStringLiteral("YillaraGoreKonaklayanTipiSayisi"), Right::Incele},
        {QStringLiteral("KonaklayanTipiBazindaAylikListe"), Right::Incele},
        {QStringLiteral("UlkeBazindaKonaklayanListesi"), Right::Incele},
        {QStringLiteral("SehirBazindaKonaklayanListesi"), Right::Incele},
        {QStringLiteral("CinsiyetBazindaKonaklayanListesi"), Right::Incele},
        {QStringLiteral("GonderimArsivi"), Right::Incele},
    };
    const auto it = table.constFind(commandName);
    if (it == table.constEnd()) return std::nullopt;
    return *it;
}
