#pragma once
#include <QList>
#include <QString>

namespace fb {

// A stretch of SQL text as the engine reads it: statement text, a quoted literal or name
// ('...' or "..." with the quote doubled inside), or a comment (-- to the end of the line,
// /* ... */). A quote or comment left open runs to the end of the text.
struct SqlPiece {
    enum class Kind { Code, Quoted, Comment };
    Kind kind;
    qsizetype start;
    qsizetype length;
};

// The one reading of quotes and comments that named parameters and script splitting share.
QList<SqlPiece> scanSql(const QString &sql);

} // namespace fb
