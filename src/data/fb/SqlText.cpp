/*
 * Cuts SQL text in one left-to-right pass into pieces that cover it completely and in order.
 * Quoted literals and names, line comments and block comments each become their own piece. Every
 * stretch between them becomes a Code piece. parseNamedParams relies on this split to leave
 * markers inside quotes and comments alone.
 */
#include "data/fb/SqlText.h"

namespace fb {

QList<SqlPiece> scanSql(const QString &sql)
{
    QList<SqlPiece> out;
    const qsizetype n = sql.size();
    qsizetype codeStart = 0;
    // Any code text pending before the new piece is emitted first. For example, "a 'b''c' --x"
    // gives Code "a ", Quoted "'b''c'", Code " ", Comment "--x".
    auto push = [&](SqlPiece::Kind kind, qsizetype start, qsizetype end) {
        if (codeStart < start) out.append({SqlPiece::Kind::Code, codeStart, start - codeStart});
        out.append({kind, start, end - start});
        codeStart = end;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote character is an escaped quote and does not end the literal.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            push(SqlPiece::Kind::Quoted, i, std::min(j, n));
            i = std::min(j, n);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i + 2);
            j = j < 0 ? n : j; // the line break stays with the code
            push(SqlPiece::Kind::Comment, i, j);
            i = j;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            push(SqlPiece::Kind::Comment, i, j);
            i = j;
        } else {
            ++i;
        }
    }
    // This emits code that follows the last quote or comment, or the whole text when there was
    // none.
    if (codeStart < n) out.append({SqlPiece::Kind::Code, codeStart, n - codeStart});
    return out;
}

} // namespace fb
