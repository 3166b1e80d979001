#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

// A small INI file: [section] and key=value lines, in UTF-8, the Turkish Windows code page,
// or any encoding its byte-order mark names. A damaged or partly written file is read as
// far as it goes; writing goes through a temporary file, so a file is never left
// half-written. Section and key names compare without letter case. A value is read back as it
// was set: one with spaces at its ends is written in quotes; one holding a line break cannot be
// written, and save() refuses the whole file.
class IniFile {
public:
    explicit IniFile(QString path);
    bool load(); // false when the file is missing or unreadable; what could be read is kept
    bool save(QString *error = nullptr) const; // false, with the reason in Turkish, when nothing was written
    // The file's contents: read() takes them as load() does; bytes() as save() writes them.
    void read(const QByteArray &bytes);
    QByteArray bytes() const;
    // Why save() would refuse the contents (a value that cannot stand on one line); empty when
    // they can be written.
    QString unwritableEntry() const;
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    bool hasSection(const QString &section) const;
    QStringList keys(const QString &section) const; // in the file's order
    bool contains(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);
    const QString &path() const { return m_path; }

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    Section *find(const QString &section);
    const Section *find(const QString &section) const;
    QString m_path;
    QList<Section> m_sections;
};
