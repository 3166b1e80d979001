/*
 * Upper-cases each UTF-16 unit on its own, with Turkish dotted and dotless i; surrogate halves
 * pass through unchanged.
 */
#include "core/TurkishText.h"

namespace TurkishText {

QString upper(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        if (ch == u'i')
            ch = QChar(u'\u0130');
        else if (ch == u'\u0131')
            ch = QChar(u'I');
        else if (!ch.isSurrogate())
            ch = ch.toUpper();
    }
    return out;
}

} // namespace TurkishText
