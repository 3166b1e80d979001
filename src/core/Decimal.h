#pragma once
#include <QMetaType>
#include <QString>

// An exact fixed-point number, as the engine's NUMERIC and DECIMAL types hold it:
// value = units / 10^scale. Converts to QString and double inside a QVariant.
struct Decimal {
    qint64 units = 0;
    int scale = 0; // digits after the point, 0..18

    static Decimal fromString(const QString &text, bool *ok = nullptr); // "1200.5", "-0.25"
    static Decimal fromDouble(double value, int scale);
    QString toString() const; // plain, "." decimals, all scale digits: "1200.50"
    double toDouble() const;
    Decimal rescaled(int newScale) const; // rounds half away from zero
    bool operator==(const Decimal &o) const;
    static void registerType(); // registers the QVariant converters once
};
Q_DECLARE_METATYPE(Decimal)
