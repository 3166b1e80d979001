#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The five rights of a user of the company registry (columns of KULLANICI, "True"/"False").
enum class Right { Ekle, Sil, Degistir, Incele, Yonetici };

class UserRights {
public:
    // Every right: a user of an older registry, whose five columns are all empty, and every tool
    // that runs without a sign-in.
    static UserRights all();
    static UserRights none() { return UserRights(); }
    // From the stored columns in the order of columns(). A column holds a right when it is
    // "True"; when all five are empty (null or blank) the user has every right.
    static UserRights fromStored(const QVariantList &five);
    static bool allEmpty(const QVariantList &five);
    // EKLE, SIL, DEGISTIR, INCELE, YONETICI
    static const QStringList &columns();
    static QString column(Right r);

    bool has(Right r) const { return (m_bits & bit(r)) != 0; }
    void set(Right r, bool on) { m_bits = on ? (m_bits | bit(r)) : (m_bits & ~bit(r)); }
    bool operator==(const UserRights &o) const { return m_bits == o.m_bits; }

    // The rights of the signed-in user of this run (every right until a sign-in sets them).
    static UserRights current();
    static void setCurrent(const UserRights &rights);
    static bool currentHas(Right r) { return current().has(r); }

private:
    static unsigned bit(Right r) { return 1u << static_cast<unsigned>(r); }
    unsigned m_bits = 0;
};

// The right a command of the main window needs, by the command's name ("TesisTanimlari");
// nullopt: every signed-in user may use it.
std::optional<Right> rightForCommand(const QString &commandName);
