#pragma once
#include <QString>

namespace TurkishText {
// Capitals as Turkish writes them: "i" -> "İ", "ı" -> "I", every other letter to its capital
// ("ç" -> "Ç", "é" -> "É"). A letter whose capital is more than one character ("ß") is kept, so
// the text keeps its length and a cursor its place.
QString upper(const QString &text);
} // namespace TurkishText
