#pragma once
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/MachineReadableZone.h"

// Reads the machine-readable zone of an identity document from a picture (a scanned page, a
// photograph, a camera frame) with Tesseract, on the zone's own character set. A picture taken
// sideways or upside down, slightly askew or a little blurred is still read: the picture is
// tried in each quarter turn, straightened, enlarged and made black and white.
namespace ZoneOcr {

enum class Outcome {
    Read,     // a zone whose check digits hold
    Refused,  // a zone was found, but its check digits do not hold: reading.field names the field
    NotFound, // no zone in the picture
    NoEngine, // Tesseract or its English data is not installed
};

struct Result {
    Outcome outcome = Outcome::NotFound;
    Mrz::Reading reading; // Read: the document; Refused: the field and the sentence
    QString message;      // for the clerk, when not Read
};

// Steps done and the number of steps; returning false stops the reading (NotFound).
using Progress = std::function<bool(int done, int total)>;

Result read(const QImage &picture, const QDate &today, const Progress &progress = {});

// The lines of text that could be a zone's, from what Tesseract read: blanks removed, lines of
// the zone's alphabet only, at least 25 characters long.
QStringList candidateLines(const QString &ocrText);

// The "Belge okunamadı" sentence of a picture without a readable zone.
QString notFoundMessage();

} // namespace ZoneOcr
