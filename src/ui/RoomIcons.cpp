/*
 * Maps room-board codes to icons. Room states come from one fixed table searched by code, and each
 * state names its icon file. Bed, occupancy and gender marks are chosen by exact string
 * comparison. Any value not matched gives a null QIcon. The gender icons are drawn with QPainter
 * rather than loaded from files, and are built once and then reused.
 */
#include "ui/RoomIcons.h"

#include <QPainter>
#include <QPixmap>

#include "ui/Icons.h"

namespace RoomIcons {

const QList<State> &states()
{
    // The function-local static is built on the first call and lives until exit. The pointers that
    // state() returns into it therefore stay valid.
    static const QList<State> all = {
        {QStringLiteral("TEMIZ"), QStringLiteral("Temizle"), QStringLiteral("TEMİZ"), QStringLiteral("temiz"),
         QStringLiteral("Oda Temiz")},
        {QStringLiteral("KIRLI"), QStringLiteral("Kirli"), QStringLiteral("KİRLİ"), QStringLiteral("kirli"),
         QStringLiteral("Oda Kirli")},
        {QStringLiteral("ARIZALI"), QStringLiteral("Arızalı"), QStringLiteral("ARIZALI"), QStringLiteral("arizali"),
         QStringLiteral("Arızalı")},
        {QStringLiteral("PERSONEL"), QStringLiteral("Personel"), QStringLiteral("PERSONEL"), QStringLiteral("personel"),
         QStringLiteral("Personel")},
        {QStringLiteral("BLOKE"), QStringLiteral("Bloke"), QStringLiteral("BLOKE"), QStringLiteral("bloke"),
         QStringLiteral("Bloke")},
        {QStringLiteral("SATIS_KAPALI"), QStringLiteral("Satışa Kapalı"), QStringLiteral("SATIŞA KAPALI"),
         QStringLiteral("satis_kapali"), QStringLiteral("Satışa Kapalı")},
        {QStringLiteral("RAHATSIZ_ETMEYIN"), QStringLiteral("Rahatsız Etmeyin"), QStringLiteral("RAHATSIZ ETMEYİN"),
         QStringLiteral("rahatsiz_etmeyin"), QStringLiteral("Rahatsız Etmeyiniz")},
    };
    return all;
}

const State *state(const QString &code)
{
    // A linear, case-sensitive scan that returns the first entry whose code matches exactly.
    for (const State &s : states())
        if (s.code == code) return &s;
    return nullptr;
}

QIcon bedIcon(const QString &yatakDurum)
{
    // Only these three exact strings map to icons; empty, lower-case or any other text falls
    // through to a null icon.
    if (yatakDurum == QLatin1String("KAPALI")) return uiIcon(QStringLiteral("yatak_bos"));
    if (yatakDurum == QLatin1String("BOS")) return uiIcon(QStringLiteral("yatak_kisi_var"));
    if (yatakDurum == QLatin1String("DOLU")) return uiIcon(QStringLiteral("yatak_dolu"));
    return {};
}

QIcon noteIcon() { return uiIcon(QStringLiteral("not")); }

QIcon wakeUpIcon() { return uiIcon(QStringLiteral("zil")); }

QIcon occupancyIcon(const QString &doluBos)
{
    if (doluBos == QLatin1String("DOLU")) return uiIcon(QStringLiteral("oda_dolu"));
    if (doluBos == QLatin1String("BOS")) return uiIcon(QStringLiteral("oda_bos"));
    return {};
}

QIcon stateIcon(const QString &code)
{
    const State *s = state(code);
    // An unknown or empty code gives a null QIcon, so the caller can draw no state mark.
    return s ? uiIcon(s->iconName) : QIcon();
}

namespace {
// The sign of Venus or Mars drawn as a line icon in the kit's colours; on a selected row in
// white, so that it stays visible on the highlight.
QPixmap genderPixmap(bool female, bool selected)
{
    // A 48×48 canvas cleared to transparent, so only the strokes show; QIcon scales it to the size
    // requested.
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // When selected, the pen is white and the brush transparent, so neither the outline nor the
    // fill hides the highlight colour.
    const QColor colour = selected ? QColor(Qt::white) : female ? QColor(0xc2, 0x41, 0x7a) : QColor(0x2f, 0x6d, 0xb5);
    p.setPen(QPen(colour, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(selected ? Qt::transparent : female ? QColor(0xf8, 0xe1, 0xec) : QColor(0xe0, 0xec, 0xf8));
    if (female) {
        // The circle is centred at (24,18) with radius 11, so its bottom is at y=29, where the
        // stem starts; the stem runs to 44 and is crossed at 37.
        p.drawEllipse(QPointF(24, 18), 11, 11);
        p.drawLine(QPointF(24, 29), QPointF(24, 44));
        p.drawLine(QPointF(17, 37), QPointF(31, 37));
    } else {
        // The circle is centred at (19,29); the diagonal runs up-right to (41,7), and the two
        // short strokes from that corner form the arrowhead.
        p.drawEllipse(QPointF(19, 29), 11, 11);
        p.drawLine(QPointF(27, 21), QPointF(41, 7));
        p.drawLine(QPointF(30, 7), QPointF(41, 7));
        p.drawLine(QPointF(41, 7), QPointF(41, 18));
    }
    return pm;
}

QIcon drawnGender(bool female)
{
    QIcon icon;
    icon.addPixmap(genderPixmap(female, false), QIcon::Normal);
    // Views use the Selected-mode pixmap for highlighted rows and the Normal one elsewhere.
    icon.addPixmap(genderPixmap(female, true), QIcon::Selected);
    return icon;
}
} // namespace

QIcon genderIcon(const QString &cinsiyet)
{
    // The static icons are drawn on the first call, which therefore needs a running
    // QGuiApplication, as QPixmap does.
    static const QIcon female = drawnGender(true), male = drawnGender(false);
    if (cinsiyet == QLatin1String("K")) return female;
    if (cinsiyet == QLatin1String("E")) return male;
    return {};
}

} // namespace RoomIcons
