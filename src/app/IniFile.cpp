#include "app/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

namespace {
// A value in quotes, as a value is written when the quotes keep what reading would lose.
bool isQuoted(const QString &value)
{
    return value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
}
} // namespace

bool IniFile::load()
{
    m_sections.clear();
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    read(f.readAll());
    return true;
}

void IniFile::read(const QByteArray &bytes)
{
    m_sections.clear();
    QString text;
    // A byte-order mark names the encoding (Notepad's "Unicode" is UTF-16LE with one); a
    // UTF-16 file without one is known by the zero bytes around its first '['.
    const auto marked = QStringConverter::encodingForData(bytes, u'[');
    if (marked && *marked != QStringConverter::Utf8) {
        text = QStringDecoder(*marked).decode(bytes);
    } else {
        // UTF-8 where it is valid; a file written by a Windows desk is in its Turkish code page.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            QStringDecoder cp1254("windows-1254");
            text = cp1254.isValid() ? cp1254.decode(bytes) : QString::fromLatin1(bytes);
        }
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    Section *current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int end = line.indexOf(QLatin1Char(']'));
            if (end < 0) {
                current = nullptr; // a cut-off header: skip what follows until the next section
                continue;
            }
            const QString name = line.mid(1, end - 1).trimmed();
            current = find(name);
            if (!current) {
                m_sections.append(Section{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        if (isQuoted(value)) value = value.mid(1, value.size() - 2); // quoted, as Windows reads it
        bool replaced = false;
        for (Entry &e : current->entries) {
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                e.value = value;
                replaced = true;
            }
        }
        if (!replaced) current->entries.append(Entry{key, value});
    }
}

namespace {
// A line break would end the line and make the rest another key or section; a NUL byte makes the
// file read as another encoding.
bool unwritable(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.contains(QChar(0));
}

// Spaces at either end, or quotes around the whole value, would be lost on reading: such a value
// is written in quotes, which the reader (and Windows) takes off.
QString written(const QString &value)
{
    return isQuoted(value) || value.trimmed() != value ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}
} // namespace

QByteArray IniFile::bytes() const
{
    QString text;
    for (const Section &s : m_sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const Entry &e : s.entries) text += e.key + QLatin1Char('=') + written(e.value) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QString IniFile::unwritableEntry() const
{
    const QString problem = QStringLiteral("%1 satır sonu ya da NUL karakteri içeriyor; ayarlar dosyasına yazılamaz. "
                                           "Dosya değiştirilmedi.");
    for (const Section &s : m_sections) {
        if (unwritable(s.name)) return problem.arg(QStringLiteral("[%1] bölüm adı").arg(s.name));
        for (const Entry &e : s.entries)
            if (unwritable(e.key) || unwritable(e.value))
                return problem.arg(QStringLiteral("[%1] %2 değeri").arg(s.name, e.key));
    }
    return {};
}

bool IniFile::save(QString *error) const
{
    if (const QString problem = unwritableEntry(); !problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes()) < 0 || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

IniFile::Section *IniFile::find(const QString &section)
{
    for (Section &s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

const IniFile::Section *IniFile::find(const QString &section) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    if (const Section *s = find(section))
        for (const Entry &e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return fallback;
}

bool IniFile::hasSection(const QString &section) const { return find(section) != nullptr; }

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = find(section))
        for (const Entry &e : s->entries) out << e.key;
    return out;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    if (const Section *s = find(section))
        for (const Entry &e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = find(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    for (Entry &e : s->entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    s->entries.append(Entry{key, value});
}

void IniFile::remove(const QString &section, const QString &key)
{
    if (Section *s = find(section))
        s->entries.removeIf([&](const Entry &e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}
