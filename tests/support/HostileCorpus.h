#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The hostile-input corpus of tests/fixtures/hostile: texts and dates that every path taking
// input from a clerk or a file is driven with.
namespace HostileCorpus {

struct Text {
    QString name;
    QString text;
};
// texts.txt, decoded.
const QList<Text> &texts();
// dates.txt, as written.
const QStringList &dates();
// A file of the corpus folder.
QString file(const QString &name);
// Adds a QString column "text" and a row per corpus text to the current test's data.
void addTextRows();
// Whether the guest database (WIN1254) can hold the text, and no control character in it.
bool storable(const QString &text);
// Whether a message shows the engine's or the library's own English text instead of saying
// what happened in Turkish.
bool engineText(const QString &message);

} // namespace HostileCorpus
