/*
 * Builds in-memory lookups from the province and district datasets so offered() can answer for a
 * province name typed in any case. load() fills two maps, trimmed upper-case name to code and code
 * to name, plus a list of province code and district name pairs. offered() filters that list by
 * the code found for the name and sorts it with a Turkish collator. keyOf() gives that code as
 * text. load() must run first, and results stay as read until the next load().
 */
#include "stays/Districts.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "core/TurkishText.h"
#include "data/Dataset.h"

namespace {
// Keys are trimmed and upper-cased with TurkishText::upper, so differently cased or padded
// spellings of one name find the same code.
QString provinceKey(const QString &name) { return TurkishText::upper(name.trimmed()); }
} // namespace

void Districts::load(Dataset *provinces, Dataset *districts)
{
    // All three lookups are cleared, so a second load() replaces the data instead of merging.
    m_codeOfProvince.clear();
    m_provinceOfCode.clear();
    m_districts.clear();
    for (Dataset *d : {provinces, districts})
        if (!d->isOpen()) d->open();
    // The loop ends when setPosition() fails past the last row. Rows with a null KODU are skipped.
    for (int r = 0; provinces->setPosition(r); ++r) {
        if (provinces->isNull(QStringLiteral("KODU"))) continue;
        const int code = provinces->value(QStringLiteral("KODU")).toInt();
        const QString name = provinces->text(QStringLiteral("IL"));
        // For a repeated code or a repeated name, the first row wins. Blank names get a
        // code-to-name entry but no name key.
        if (!m_provinceOfCode.contains(code)) m_provinceOfCode.insert(code, name);
        if (!name.trimmed().isEmpty() && !m_codeOfProvince.contains(provinceKey(name)))
            m_codeOfProvince.insert(provinceKey(name), code);
    }
    for (int r = 0; districts->setPosition(r); ++r) {
        const QString name = districts->text(QStringLiteral("ILCE"));
        if (name.trimmed().isEmpty()) continue;
        const QVariant code = districts->value(QStringLiteral("IL_ID"));
        // A district without IL_ID is kept under -1. It appears only in the every-district list.
        m_districts.append({code.isNull() ? -1 : code.toInt(), name});
    }
}

QString Districts::keyOf(const QString &province) const
{
    const auto it = m_codeOfProvince.constFind(provinceKey(province));
    // An unknown province gives an empty key. This matches every other unknown name, since they
    // all get the same every-district list.
    return it == m_codeOfProvince.cend() ? QString() : QString::number(*it);
}

QList<Districts::Entry> Districts::offered(const QString &province) const
{
    const auto chosen = m_codeOfProvince.constFind(provinceKey(province));
    // No match, including an empty name, means every district with its province name. A match
    // lists only that code's districts and leaves the province empty.
    const bool all = chosen == m_codeOfProvince.cend();
    QList<Entry> out;
    for (const auto &[code, name] : m_districts)
        if (all || code == *chosen) out.append({name, all ? m_provinceOfCode.value(code) : QString()});
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Stable sort by name, then by province. For example, two districts with the same name in
    // different provinces are ordered by their province names.
    std::stable_sort(out.begin(), out.end(), [&](const Entry &a, const Entry &b) {
        const int byName = collator.compare(a.name, b.name);
        return byName != 0 ? byName < 0 : collator.compare(a.province, b.province) < 0;
    });
    return out;
}
