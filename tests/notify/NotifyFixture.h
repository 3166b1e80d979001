#pragma once
// Guests and settings for the notification tests, written straight into a guest database.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTime>

#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace notifyfixture {

// The day every test reports.
inline const QDate day(2024, 3, 10);

struct Guest {
    const char *name;
    int durumu;
    int arrivedDaysFromDay;
    // Departure date relative to the day; a value of 99 leaves it empty.
    int leavesDaysFromDay;
};

inline void insertGuest(fb::Transaction &tr, const Guest &g)
{
    const QVariant leaves = g.leavesDaysFromDay == 99 ? QVariant() : QVariant(day.addDays(g.leavesDaysFromDay));
    fb::exec(tr,
             QStringLiteral("insert into kimlik (id, adi, soyadi, babaadi, anaadi, dogumyeri, dogumtarihi, uyruk, "
                            "tckimlikno, kimlikbelgesituru, serino, cinsiyet, medenihali, odano, gelistarihi, "
                            "gelissaati, ayrilistarihi, ayrilissaati, durumu, ozelnot) "
                            "values (next value for gen_kimlik_id, ?, 'ŞAHİN', 'ALİ', ?, 'İZMİR', '1980-02-03', 'TC', "
                            "'10000000146', 'N', 'A12', 'E', 'E', '101', ?, '14:20:00', ?, ?, ?, ?)"),
             {QString::fromUtf8(g.name), g.durumu == 0 ? QVariant() : QVariant(QStringLiteral("AYŞE")),
              day.addDays(g.arrivedDaysFromDay), leaves, g.durumu == 1 ? QVariant(QTime(11, 5, 0)) : QVariant(),
              g.durumu, QStringLiteral("uzun not ") + QString::fromUtf8(g.name)});
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's lines (CR LF separated), the last empty piece dropped.
inline QList<QByteArray> fileLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray &l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}

} // namespace notifyfixture
