#pragma once
#include <QIcon>
#include <QList>
#include <QString>

// The icons of the room board's marks. The legend window draws the same ones.
namespace RoomIcons {

// The room state codes of ODA.ODA_DURUM, in the order of the board's state commands.
struct State {
    QString code;     // "TEMIZ"
    QString menu;     // "Temizle"
    QString shown;    // the state as the confirmation question names it: "TEMİZ"
    QString iconName; // the icon file
    QString legend;   // the legend's caption: "Oda Temiz"
};
const QList<State> &states();
const State *state(const QString &code); // nullptr for an unknown code

QIcon bedIcon(const QString &yatakDurum);    // OP_YATAK_DURUM: KAPALI, BOS, DOLU
QIcon noteIcon();                            // OP_NOT = "1"
QIcon wakeUpIcon();                          // OP_UYANDIRMA = "1"
QIcon occupancyIcon(const QString &doluBos); // OP_DOLU_BOS: DOLU, BOS
QIcon stateIcon(const QString &code);        // OP_ODA_DURUM; a null icon when there is no state
QIcon genderIcon(const QString &cinsiyet);   // CINSIYET: K, E

} // namespace RoomIcons
