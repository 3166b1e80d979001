#include "core/ZoneOcr.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <tesseract/baseapi.h>

namespace ZoneOcr {
namespace {

bool inAlphabet(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'<'; }

// ---- the picture

QImage grayscale(const QImage &picture)
{
    QImage g = picture.convertToFormat(QImage::Format_Grayscale8);
    // Tesseract reads letters best some 30 to 60 pixels high: a small picture is enlarged, a
    // large photograph reduced, both with smoothing.
    const int longest = std::max(g.width(), g.height());
    if (longest > 0 && longest < 1400)
        g = g.scaled(g.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (longest > 2600)
        g = g.scaled(2600, 2600, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return g;
}

int otsuThreshold(const QImage &gray)
{
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) ++histogram[line[x]];
    }
    const qint64 total = qint64(gray.width()) * gray.height();
    double sum = 0;
    for (int i = 0; i < 256; ++i) sum += double(i) * double(histogram[i]);
    double sumBack = 0, best = -1;
    qint64 back = 0;
    int threshold = 128;
    for (int t = 0; t < 256; ++t) {
        back += histogram[t];
        if (back == 0) continue;
        const qint64 fore = total - back;
        if (fore == 0) break;
        sumBack += double(t) * double(histogram[t]);
        const double meanBack = sumBack / double(back);
        const double meanFore = (sum - sumBack) / double(fore);
        const double between = double(back) * double(fore) * (meanBack - meanFore) * (meanBack - meanFore);
        if (between > best) {
            best = between;
            threshold = t;
        }
    }
    return threshold;
}

// Black and white, for a blurred or unevenly lit picture: sharpened by enlarging, then each
// pixel against the threshold that separates the picture's two tones best.
QImage blackAndWhite(const QImage &gray)
{
    QImage big = gray.scaled(gray.size() * 3 / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int threshold = otsuThreshold(big);
    for (int y = 0; y < big.height(); ++y) {
        uchar *line = big.scanLine(y);
        for (int x = 0; x < big.width(); ++x) line[x] = line[x] <= threshold ? 0 : 255;
    }
    return big;
}

// The dark pixels of a reduced copy, for the skew and turn estimates.
std::vector<std::pair<float, float>> darkPoints(const QImage &gray)
{
    const QImage small = gray.scaled(500, 500, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int threshold = otsuThreshold(small);
    std::vector<std::pair<float, float>> points;
    for (int y = 0; y < small.height(); ++y) {
        const uchar *line = small.constScanLine(y);
        for (int x = 0; x < small.width(); ++x)
            if (line[x] < threshold) points.emplace_back(float(x), float(y));
    }
    return points;
}

// How strongly the dark pixels gather into lines of text at the angle (degrees, rows turned by
// it): the sum of the squared counts of dark pixels per row.
double lineScore(const std::vector<std::pair<float, float>> &points, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    std::vector<int> rows(2048, 0);
    for (const auto &[x, y] : points) {
        const int row = int(std::lround(-x * s + y * c)) + 1024;
        if (row >= 0 && row < int(rows.size())) ++rows[size_t(row)];
    }
    double score = 0;
    for (int n : rows) score += double(n) * double(n);
    return score;
}

// The small skew of the lines of text, in degrees (between -6 and 6).
double skew(const std::vector<std::pair<float, float>> &points)
{
    double best = 0, bestScore = -1;
    for (double d = -6; d <= 6.001; d += 0.5) {
        const double score = lineScore(points, d);
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    return best;
}

QImage turned(const QImage &gray, double degrees)
{
    if (degrees == 0) return gray;
    // The corners that turning uncovers are white, like paper.
    QImage source = gray.convertToFormat(QImage::Format_ARGB32);
    QImage t = source.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    QImage white(t.size(), QImage::Format_ARGB32);
    white.fill(Qt::white);
    for (int y = 0; y < t.height(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(t.constScanLine(y));
        QRgb *to = reinterpret_cast<QRgb *>(white.scanLine(y));
        for (int x = 0; x < t.width(); ++x) {
            const int alpha = qAlpha(from[x]);
            const int v = (qGray(from[x]) * alpha + 255 * (255 - alpha)) / 255;
            to[x] = qRgb(v, v, v);
        }
    }
    return white.convertToFormat(QImage::Format_Grayscale8);
}

// ---- Tesseract

class Engine {
public:
    bool start()
    {
        // Words of the English dictionary would pull the zone's letters towards English.
        const std::vector<std::string> names = {"load_system_dawg", "load_freq_dawg"};
        const std::vector<std::string> values = {"0", "0"};
        if (m_api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0) return false;
        m_api.SetVariable("tessedit_char_whitelist", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<");
        m_api.SetPageSegMode(tesseract::PSM_AUTO);
        return true;
    }
    ~Engine() { m_api.End(); }

    QString text(const QImage &gray)
    {
        m_api.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
        m_api.SetSourceResolution(300);
        std::unique_ptr<char[]> t(m_api.GetUTF8Text());
        m_api.Clear();
        return t ? QString::fromUtf8(t.get()) : QString();
    }

private:
    tesseract::TessBaseAPI m_api;
};

// ---- the zone in the text

// Tesseract may merge or split the fillers of a long run: the longest run (the last of equal
// ones) takes up the difference to the line's width.
std::optional<QString> fitted(QString line, int width)
{
    const int diff = width - int(line.size());
    if (diff == 0) return line;
    if (std::abs(diff) > 4) return std::nullopt;
    int bestStart = -1, bestLength = 0;
    for (int i = 0; i < line.size();) {
        if (line[i] != u'<') {
            ++i;
            continue;
        }
        int j = i;
        while (j < line.size() && line[j] == u'<') ++j;
        if (j - i >= bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j;
    }
    if (bestLength < 2 || bestLength + diff < 1) return std::nullopt;
    if (diff > 0)
        line.insert(bestStart, QString(diff, u'<'));
    else
        line.remove(bestStart, -diff);
    return line;
}

QChar asDigit(QChar c)
{
    switch (c.unicode()) {
    case u'O':
    case u'Q':
    case u'D':
        return u'0';
    case u'I':
    case u'L':
        return u'1';
    case u'Z':
        return u'2';
    case u'S':
        return u'5';
    case u'G':
        return u'6';
    case u'T':
        return u'7';
    case u'B':
        return u'8';
    default:
        return c;
    }
}

QChar asLetter(QChar c)
{
    switch (c.unicode()) {
    case u'0':
        return u'O';
    case u'1':
        return u'I';
    case u'2':
        return u'Z';
    case u'5':
        return u'S';
    case u'6':
        return u'G';
    case u'8':
        return u'B';
    default:
        return c;
    }
}

// Places that hold only digits (dates and check digits) or only letters (state codes, sex)
// cannot hold the other kind: a letter read where a digit belongs is the digit it resembles.
void mendKinds(QStringList &lines)
{
    const auto digits = [&](int line, int from, int count) {
        for (int i = from; i < from + count; ++i) lines[line][i] = asDigit(lines[line][i]);
    };
    const auto letters = [&](int line, int from, int count) {
        for (int i = from; i < from + count; ++i) lines[line][i] = asLetter(lines[line][i]);
    };
    if (lines.size() == 3) {
        letters(0, 2, 3);
        digits(1, 0, 7);
        digits(1, 8, 7);
        letters(1, 15, 3);
        digits(1, 29, 1);
    } else {
        const int last = int(lines[1].size()) - 1;
        letters(0, 2, 3);
        digits(1, 13, 7);
        digits(1, 21, 7);
        letters(1, 10, 3);
        digits(1, last, 1);
    }
}

struct Attempt {
    std::optional<Mrz::Reading> read;    // a zone whose digits hold
    std::optional<Mrz::Reading> refused; // the first zone-shaped lines whose digits did not
};

Attempt findZone(const QString &ocrText, const QDate &today)
{
    Attempt a;
    const QStringList lines = candidateLines(ocrText);
    for (int i = 0; i < lines.size(); ++i) {
        for (const auto &[count, width] : {std::pair{3, 30}, std::pair{2, 44}, std::pair{2, 36}}) {
            if (i + count > lines.size()) continue;
            QStringList zone;
            for (int k = 0; k < count; ++k)
                if (const auto f = fitted(lines[i + k], width)) zone << *f;
            if (zone.size() != count) continue;
            mendKinds(zone);
            const Mrz::Reading r = Mrz::read(zone.join(u'\n'), today);
            if (r.ok) {
                a.read = r;
                return a;
            }
            if (!a.refused) a.refused = r;
        }
    }
    return a;
}

} // namespace

QStringList candidateLines(const QString &ocrText)
{
    QStringList out;
    for (const QString &raw : ocrText.split(u'\n')) {
        QString line;
        for (const QChar c : raw)
            if (!c.isSpace()) line.append(c);
        if (line.size() < 25 || !std::all_of(line.begin(), line.end(), inAlphabet)) continue;
        out << line;
    }
    return out;
}

QString notFoundMessage() { return QStringLiteral("Belge okunamadı"); }

Result read(const QImage &picture, const QDate &today, const Progress &progress)
{
    Result result;
    result.message = notFoundMessage();
    if (picture.isNull()) return result;
    Engine engine;
    if (!engine.start()) {
        result.outcome = Outcome::NoEngine;
        result.message = QStringLiteral("Belge okunamadı: Tesseract OCR veya İngilizce dil verisi (tesseract-ocr-eng) "
                                        "kurulu değil.");
        return result;
    }
    const QImage gray = grayscale(picture);
    // The quarter turn whose rows gather the dark pixels best comes first, then its opposite.
    const auto points = darkPoints(gray);
    const bool upright = lineScore(points, 0) >= lineScore(points, 90) * 0.8;
    const std::array<int, 4> turns = upright ? std::array{0, 180, 90, 270} : std::array{90, 270, 0, 180};
    const int total = int(turns.size()) * 2;
    int done = 0;
    std::optional<Mrz::Reading> refused;
    for (const int turn : turns) {
        QImage image = turned(gray, turn);
        const double s = skew(darkPoints(image));
        if (s != 0) image = turned(image, -s);
        for (int variant = 0; variant < 2; ++variant) {
            if (progress && !progress(done, total)) return result;
            const Attempt a = findZone(engine.text(variant == 0 ? image : blackAndWhite(image)), today);
            ++done;
            if (a.read) {
                result.outcome = Outcome::Read;
                result.reading = *a.read;
                result.message.clear();
                if (progress) progress(total, total);
                return result;
            }
            if (a.refused && !refused) refused = a.refused;
        }
        // The zone's lines were found this way up: another turn would not read them better.
        if (refused) break;
    }
    if (progress) progress(total, total);
    if (refused) {
        result.outcome = Outcome::Refused;
        result.reading = *refused;
        result.message = refused->error;
    }
    return result;
}

} // namespace ZoneOcr
