/*
 * Loads the hostile-input corpus and turns it into test data. lines reads a corpus file without
 * its comment and blank lines, and decode expands the notation texts.txt uses for control
 * characters, code points and long runs. texts and dates parse their file once and keep the result
 * for the rest of the run. addTextRows feeds the texts to a data-driven test, while storable and
 * engineText judge those texts and the messages they produce.
 */
#include "HostileCorpus.h"

#include <QFile>
#include <QTest>

#include <QStringEncoder>

namespace HostileCorpus {
namespace {

// A missing corpus file ends the run at once instead of leaving the tests with no rows.
QStringList lines(const QString &name)
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("hostile corpus: %s missing", qPrintable(f.fileName()));
    QStringList out;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty()) continue;
        out << line;
    }
    return out;
}

// "{3*a}" gives "aaa". A backslash before t, n or r gives that control character. Before x, u or U
// it reads 2, 4 or 8 hex digits as one code point, so "\x41" gives "A". Before anything else it
// gives that character itself.
QString decode(const QString &in)
{
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype star = in.indexOf(QLatin1Char('*'), i), end = in.indexOf(QLatin1Char('}'), i);
            // Only brace, count, star, one character and closing brace form a repeat; anything
            // else copies the brace as is.
            if (star > i && end == star + 2) {
                out += QString(in.mid(i + 1, star - i - 1).toInt(), in.at(star + 1));
                i = end;
                continue;
            }
        }
        if (c != QLatin1Char('\\') || i + 1 >= in.size()) {
            out += c;
            continue;
        }
        const QChar e = in.at(++i);
        auto code = [&](int digits) {
            const char32_t u = in.mid(i + 1, digits).toUInt(nullptr, 16);
            i += digits;
            out += QString::fromUcs4(&u, 1);
        };
        switch (e.unicode()) {
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 'x':
            code(2);
            break;
        case 'u':
            code(4);
            break;
        case 'U':
            code(8);
            break;
        default:
            out += e;
            break;
        }
    }
    return out;
}

} // namespace

QString file(const QString &name) { return QStringLiteral(KIMLIK_FIXTURES "/hostile/") + name; }

const QList<Text> &texts()
{
    // A line with no tab gives the whole line as both name and text, because indexOf returns -1
    // and left(-1) and mid(0) both keep everything.
    static const QList<Text> all = [] {
        QList<Text> out;
        for (const QString &line : lines(QStringLiteral("texts.txt"))) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            out.append({line.left(tab), decode(line.mid(tab + 1))});
        }
        return out;
    }();
    return all;
}

const QStringList &dates()
{
    static const QStringList all = lines(QStringLiteral("dates.txt"));
    return all;
}

void addTextRows()
{
    QTest::addColumn<QString>("text");
    for (const Text &t : texts()) QTest::newRow(qPrintable(t.name)) << t.text;
}

bool storable(const QString &text)
{
    // Characters below U+0020 and DEL are refused before the encoding is even tried.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    QStringEncoder win1254("windows-1254");
    win1254.encode(text);
    return !win1254.hasError();
}

bool engineText(const QString &message)
{
    static const QStringList english{"string right truncation", "Dynamic SQL Error", "transliterate",
                                     "arithmetic exception",    "conversion error",  "SQL error code",
                                     "Unknown error",           "malformed string",  "No such file",
                                     "Permission denied"};
    for (const QString &e : english)
        if (message.contains(e, Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace HostileCorpus
