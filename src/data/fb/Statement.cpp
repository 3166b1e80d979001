/*
 * Prepares one SQL statement with :NAME parameters and runs it within a transaction, turning
 * QVariants into engine messages and back. The constructor rewrites the parameters to '?',
 * prepares in dialect 3 and records the output columns. setParam stores the values. Each execute
 * or open builds a fresh input message from those values with buildInput. Output rows land in
 * m_outBuffer, and readRow decodes them. open, fetch, drain and closeCursor share the one cursor
 * in m_cursor. execute on a select opens the cursor, reads the first row and closes it again.
 */
#include "data/fb/Statement.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>
#include <ibase.h>

#include "core/Decimal.h"
#include "core/Formats.h"
#include "data/fb/Attachment.h"
#include "data/fb/Client.h"
#include "data/fb/SqlText.h"
#include "data/fb/Transaction.h"

using namespace Firebird;

namespace fb {
namespace {

// These are the engine's character set ids for OCTETS and UTF8.
constexpr int kCharsetOctets = 1;
constexpr int kCharsetUtf8 = 4;
// An ISC date counts days from this epoch. For example, 2000-01-01 is Julian day 2451545, which
// encodes as 51544.
constexpr int kIscDateEpochJulian = 2400001; // 17 November 1858

ISC_DATE encodeDate(const QDate &d) { return static_cast<ISC_DATE>(d.toJulianDay() - kIscDateEpochJulian); }
QDate decodeDate(ISC_DATE d) { return QDate::fromJulianDay(static_cast<qint64>(d) + kIscDateEpochJulian); }
// An ISC time counts tenths of a millisecond since midnight. For example, 12:00:00.500 is 43200500
// ms, which encodes as 432005000.
ISC_TIME encodeTime(const QTime &t) { return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10; }
QTime decodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10)); }

// Used to scale whole numbers to a column's scale. For example, pow10(2) is 100.
qint64 pow10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

bool isText(int t) { return t == SQL_TEXT || t == SQL_VARYING; }
bool isInteger(int t) { return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64; }

// The text a value is sent as when it goes to the engine as text.
QByteArray textOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return v.toByteArray();
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case QMetaType::Bool:
        return v.toBool() ? "True" : "False";
    default:
        break;
    }
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toString().toUtf8();
    return v.toString().toUtf8();
}

// An exact scaled integer for a numeric parameter, when the value is a number.
bool scaledInteger(const QVariant &v, int scale, qint64 &out)
{
    const int digits = -scale; // engine scales are <= 0
    if (v.userType() == qMetaTypeId<Decimal>()) {
        out = v.value<Decimal>().rescaled(digits).units;
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        out = v.toLongLong() * pow10(digits);
        return true;
    case QMetaType::Bool:
        out = v.toBool() ? pow10(digits) : 0;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        out = Decimal::fromDouble(v.toDouble(), digits).units;
        return true;
    case QMetaType::QString: {
        bool ok = false;
        const Decimal d = Decimal::fromString(v.toString(), &ok);
        if (!ok) return false;
        out = d.rescaled(digits).units;
        return true;
    }
    default:
        return false;
    }
}

// Holds the first pass's choice for one parameter: the message type, length, scale, subtype and
// charset, plus the value in the field that matches that type. The second pass writes the plans
// out once the metadata is final.
struct ParamPlan {
    int type = SQL_VARYING;
    int length = 0;
    int scale = 0;
    int charset = kCharsetUtf8;
    int subType = 0;
    bool null = false;
    QByteArray text;
    qint64 integer = 0;
    double real = 0;
    ISC_DATE date = 0;
    ISC_TIME time = 0;
    bool boolean = false;
    QVariant blob;
};

} // namespace

// Each :NAME in a Code piece becomes '?', and the name is recorded upper-cased in order of
// appearance. Quoted and comment pieces are copied unchanged. For example, "a = :id or b = :Id"
// becomes "a = ? or b = ?" with names [ID, ID]. A colon followed by a digit or a second colon is
// not a parameter.
ParsedSql parseNamedParams(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    auto identStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto identPart = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    for (const SqlPiece &piece : scanSql(sql)) {
        const QStringView text = QStringView(sql).mid(piece.start, piece.length);
        if (piece.kind != SqlPiece::Kind::Code) {
            out.sql += text;
            continue;
        }
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n;) {
            if (text[i] == QLatin1Char(':') && i + 1 < n && identStart(text[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && identPart(text[j])) ++j;
                out.paramNames << text.mid(i + 1, j - i - 1).toString().toUpper();
                out.sql += QLatin1Char('?');
                i = j;
            } else {
                out.sql += text[i];
                ++i;
            }
        }
    }
    return out;
}

Statement::Statement(Transaction &tr, const QString &sql) : m_tr(tr), m_parsed(parseNamedParams(sql))
{
    detail::Status st;
    const QByteArray utf8 = m_parsed.sql.toUtf8();
    m_stmt = tr.attachment().handle()->prepare(&st, tr.handle(), static_cast<unsigned>(utf8.size()), utf8.constData(),
                                               3, IStatement::PREPARE_PREFETCH_METADATA);
    if (st.failed()) {
        const Error e = detail::errorFrom(&st);
        // The rethrown error keeps the engine's codes and appends the first 500 characters of the
        // original SQL to the text.
        throw Error(e.text() + QStringLiteral("\n") + sql.left(500), e.gdsCodes(), e.sqlCode(), e.sqlState(),
                    e.osErrors());
    }
    m_type = m_stmt->getType(&st);
    m_inMeta = m_stmt->getInputMetadata(&st);
    m_outMeta = m_stmt->getOutputMetadata(&st);
    st.check();
    // Creates one value slot per '?' marker the engine reports, all starting as null.
    m_params.resize(static_cast<int>(m_inMeta->getCount(&st)));
    const unsigned count = m_outMeta->getCount(&st);
    m_columns.reserve(static_cast<int>(count));
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        const char *alias = m_outMeta->getAlias(&st, i);
        // The alias is used when present and non-empty; otherwise the field name is used.
        c.name = QString::fromUtf8(alias && *alias ? alias : m_outMeta->getField(&st, i));
        // Clearing the low bit drops the nullable flag from the type code, so the switches below
        // compare plain types.
        c.type = static_cast<int>(m_outMeta->getType(&st, i)) & ~1;
        c.subType = m_outMeta->getSubType(&st, i);
        c.scale = m_outMeta->getScale(&st, i);
        c.length = static_cast<int>(m_outMeta->getLength(&st, i));
        m_columns << c;
    }
    st.check();
    // The buffer is sized once. Each fetch or execute overwrites it.
    m_outBuffer.resize(static_cast<int>(m_outMeta->getMessageLength(&st)));
}

Statement::~Statement()
{
    // Errors from closing are swallowed because a destructor must not throw.
    try {
        closeCursor();
    } catch (const Error &) {
    }
    detail::Status st;
    if (m_inMeta) m_inMeta->release();
    if (m_outMeta) m_outMeta->release();
    if (m_stmt) {
        m_stmt->free(&st);
        if (st.failed()) m_stmt->release();
    }
}

// The lookup is case-insensitive because names are stored upper-cased.
bool Statement::hasParam(const QString &name) const { return m_parsed.paramNames.contains(name.toUpper()); }

// Every occurrence of a repeated name gets the value. Throws fb::Error when no marker has that
// name.
void Statement::setParam(const QString &name, const QVariant &value)
{
    const QString key = name.toUpper();
    bool found = false;
    for (int i = 0; i < m_parsed.paramNames.size(); ++i) {
        if (m_parsed.paramNames[i] == key) {
            m_params[i] = value;
            found = true;
        }
    }
    if (!found) throw Error(QStringLiteral("Parametre bulunamadı: %1").arg(name));
}

// The index counts the '?' markers from zero.
void Statement::setParam(int index, const QVariant &value)
{
    if (index < 0 || index >= m_params.size()) throw Error(QStringLiteral("Parametre sırası geçersiz: %1").arg(index));
    m_params[index] = value;
}

void Statement::clearParams()
{
    for (auto &p : m_params) p = QVariant();
}

// Returns the first column whose alias or field name matches without regard to case, or -1 when
// none matches.
int Statement::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool Statement::isSelect() const
{
    return m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
}

// The message type is chosen from each value rather than the declared type, and the engine
// converts it to the column's type. New metadata is built from m_inMeta with those types, and the
// caller must release it. With no parameters, meta is null and the buffer is empty.
void Statement::buildInput(QByteArray &buffer, IMessageMetadata *&meta)
{
    detail::Status st;
    const unsigned count = m_inMeta->getCount(&st);
    if (count == 0) {
        meta = nullptr;
        buffer.clear();
        return;
    }
    QVector<ParamPlan> plans(static_cast<int>(count));
    for (unsigned i = 0; i < count; ++i) {
        ParamPlan &p = plans[static_cast<int>(i)];
        const QVariant &v = m_params[static_cast<int>(i)];
        const int t = static_cast<int>(m_inMeta->getType(&st, i)) & ~1;
        const int scale = m_inMeta->getScale(&st, i);
        // An invalid QVariant and a null one both become SQL NULL.
        p.null = !v.isValid() || v.isNull();
        auto asText = [&](int charset) {
            p.type = SQL_VARYING;
            p.text = p.null ? QByteArray() : textOf(v);
            p.length = std::max<int>(1, static_cast<int>(p.text.size()));
            p.charset = charset;
        };
        // A null is sent as a one-byte VARYING, except for blob parameters, which keep the blob
        // type and subtype.
        if (p.null) {
            // Send a null of a simple type the engine accepts for any parameter.
            asText(kCharsetUtf8);
            if (t == SQL_BLOB) {
                p.type = SQL_BLOB;
                p.length = 8;
                p.subType = m_inMeta->getSubType(&st, i);
            }
            continue;
        }
        if (isText(t)) {
            const int cs = static_cast<int>(m_inMeta->getCharSet(&st, i));
            // A QByteArray sent to an OCTETS column travels as raw bytes. Anything else is turned
            // into text first, but the charset is still OCTETS when the column is OCTETS.
            asText(v.typeId() == QMetaType::QByteArray && cs == kCharsetOctets ? kCharsetOctets : kCharsetUtf8);
            if (cs == kCharsetOctets) p.charset = kCharsetOctets;
        } else if (isInteger(t) || t == SQL_FLOAT || t == SQL_DOUBLE || t == SQL_D_FLOAT) {
            // Integer and numeric columns get an exact INT64 carrying the column's scale. For
            // example, 5 for a NUMERIC(9,2) parameter is sent as 500 with scale -2.
            if (isInteger(t) && scaledInteger(v, scale, p.integer)) {
                p.type = SQL_INT64;
                p.length = 8;
                p.scale = scale;
            } else if (!isInteger(t) && v.canConvert<double>() && v.typeId() != QMetaType::QString) {
                p.type = SQL_DOUBLE;
                p.length = 8;
                p.real = v.toDouble();
            } else {
                asText(kCharsetUtf8);
            }
        } else if (t == SQL_TYPE_DATE || t == SQL_TIMESTAMP) {
            QDateTime dt;
            // A QDate gets midnight. A string is accepted when Formats::parseDate understands it.
            // Anything else falls back to text.
            if (v.typeId() == QMetaType::QDate)
                dt = QDateTime(v.toDate(), QTime(0, 0));
            else if (v.typeId() == QMetaType::QDateTime)
                dt = v.toDateTime();
            else if (v.typeId() == QMetaType::QString && Formats::parseDate(v.toString()).isValid())
                dt = QDateTime(Formats::parseDate(v.toString()), QTime(0, 0));
            if (dt.isValid()) {
                p.type = t;
                // DATE uses only the four-byte date. TIMESTAMP uses both halves.
                p.length = t == SQL_TYPE_DATE ? 4 : 8;
                p.date = encodeDate(dt.date());
                p.time = encodeTime(dt.time());
            } else {
                asText(kCharsetUtf8);
            }
        } else if (t == SQL_TYPE_TIME) {
            QTime tm;
            if (v.typeId() == QMetaType::QTime)
                tm = v.toTime();
            else if (v.typeId() == QMetaType::QDateTime)
                tm = v.toDateTime().time();
            else if (v.typeId() == QMetaType::QString)
                tm = Formats::parseTime(v.toString());
            if (tm.isValid()) {
                p.type = SQL_TYPE_TIME;
                p.length = 4;
                p.time = encodeTime(tm);
            } else {
                asText(kCharsetUtf8);
            }
        } else if (t == SQL_BLOB) {
            p.type = SQL_BLOB;
            p.length = 8;
            p.subType = m_inMeta->getSubType(&st, i);
            // Only the value is kept here. The blob itself is created while the message is
            // written.
            p.blob = v;
        } else if (t == SQL_BOOLEAN) {
            p.type = SQL_BOOLEAN;
            p.length = 1;
            p.boolean = v.toBool();
        } else {
            asText(kCharsetUtf8);
        }
    }
    IMetadataBuilder *b = m_inMeta->getBuilder(&st);
    st.check();
    for (unsigned i = 0; i < count; ++i) {
        const ParamPlan &p = plans[static_cast<int>(i)];
        // OR-ing in 1 marks every slot nullable, so each has a null indicator.
        b->setType(&st, i, static_cast<unsigned>(p.type) | 1);
        b->setLength(&st, i, static_cast<unsigned>(p.length));
        b->setScale(&st, i, p.scale);
        b->setSubType(&st, i, p.subType);
        // A charset applies only to VARYING slots and to text blobs (subtype 1).
        if (p.type == SQL_VARYING || (p.type == SQL_BLOB && p.subType == 1))
            b->setCharSet(&st, i, static_cast<unsigned>(p.charset));
    }
    meta = b->getMetadata(&st);
    b->release();
    st.check();
    // The offsets and the message length come from the new metadata, not from m_inMeta.
    buffer = QByteArray(static_cast<int>(meta->getMessageLength(&st)), '\0');
    char *base = buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const ParamPlan &p = plans[static_cast<int>(i)];
        char *data = base + meta->getOffset(&st, i);
        auto *nul = reinterpret_cast<short *>(base + meta->getNullOffset(&st, i));
        *nul = p.null ? -1 : 0;
        if (p.null) continue;
        switch (p.type) {
        case SQL_VARYING: {
            // A VARYING slot holds a two-byte length followed by the bytes.
            const auto len = static_cast<unsigned short>(p.text.size());
            std::memcpy(data, &len, 2);
            std::memcpy(data + 2, p.text.constData(), len);
            break;
        }
        case SQL_INT64:
            std::memcpy(data, &p.integer, 8);
            break;
        case SQL_DOUBLE:
            std::memcpy(data, &p.real, 8);
            break;
        case SQL_TYPE_DATE:
            std::memcpy(data, &p.date, 4);
            break;
        case SQL_TYPE_TIME:
            std::memcpy(data, &p.time, 4);
            break;
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts{p.date, p.time};
            std::memcpy(data, &ts, 8);
            break;
        }
        case SQL_BOOLEAN:
            *reinterpret_cast<unsigned char *>(data) = p.boolean ? 1 : 0;
            break;
        case SQL_BLOB: {
            // A QByteArray value is stored raw. Any other value is stored in its textOf form.
            const QByteArray bytes = p.blob.typeId() == QMetaType::QByteArray ? p.blob.toByteArray() : textOf(p.blob);
            ISC_QUAD id{};
            IBlob *blob = m_tr.attachment().handle()->createBlob(&st, m_tr.handle(), &id, 0, nullptr);
            st.check();
            // The blob is written in 32768-byte segments. For example, 70000 bytes go as 32768,
            // 32768 and 4464. On failure the blob is cancelled and the error thrown.
            for (qsizetype off = 0; off < bytes.size(); off += 32768) {
                const auto chunk = static_cast<unsigned>(std::min<qsizetype>(32768, bytes.size() - off));
                blob->putSegment(&st, chunk, bytes.constData() + off);
                if (st.failed()) {
                    blob->cancel(&st);
                    st.check();
                }
            }
            blob->close(&st);
            st.check();
            // The message slot carries only the new blob's id.
            std::memcpy(data, &id, 8);
            break;
        }
        default:
            break;
        }
    }
    // This reports any failure left over from the offset lookups above.
    st.check();
}

QVector<QVariant> Statement::execute()
{
    // For a select, only the first row is returned, or an empty vector when there is none. The
    // cursor is closed afterwards.
    if (isSelect()) {
        open();
        QVector<QVariant> row;
        const bool got = fetch(row);
        closeCursor();
        return got ? row : QVector<QVariant>();
    }
    QByteArray in;
    IMessageMetadata *inMeta = nullptr;
    buildInput(in, inMeta);
    detail::Status st;
    // Statements that return values get the output message, which is decoded into the returned
    // row. Otherwise the row stays empty.
    const bool hasOut = !m_columns.isEmpty();
    m_stmt->execute(&st, m_tr.handle(), inMeta, in.isEmpty() ? nullptr : in.data(), hasOut ? m_outMeta : nullptr,
                    hasOut ? m_outBuffer.data() : nullptr);
    // The built metadata is released before check, so a thrown error does not leave it behind.
    if (inMeta) inMeta->release();
    st.check();
    QVector<QVariant> row;
    if (hasOut) readRow(row);
    return row;
}

void Statement::open()
{
    // Any previous cursor is closed first. The parameter values are read now, at open time.
    closeCursor();
    QByteArray in;
    IMessageMetadata *inMeta = nullptr;
    buildInput(in, inMeta);
    detail::Status st;
    m_cursor = m_stmt->openCursor(&st, m_tr.handle(), inMeta, in.isEmpty() ? nullptr : in.data(), m_outMeta, 0);
    if (inMeta) inMeta->release();
    // On failure the cursor is cleared, so a later fetch returns false instead of using it.
    if (st.failed()) m_cursor = nullptr;
    st.check();
}

bool Statement::fetch(QVector<QVariant> &row)
{
    if (!m_cursor) return false;
    detail::Status st;
    const int r = m_cursor->fetchNext(&st, m_outBuffer.data());
    st.check();
    // Anything other than a row, such as the end of the data, closes the cursor. Later fetches
    // then return false.
    if (r != IStatus::RESULT_OK) {
        closeCursor();
        return false;
    }
    readRow(row);
    return true;
}

// Fetches rows without decoding them and returns how many were read. A negative maxRows reads to
// the end, where the cursor is closed.
int Statement::drain(int maxRows)
{
    int n = 0;
    detail::Status st;
    while (m_cursor && (maxRows < 0 || n < maxRows)) {
        const int r = m_cursor->fetchNext(&st, m_outBuffer.data());
        st.check();
        if (r != IStatus::RESULT_OK) {
            closeCursor();
            break;
        }
        ++n;
    }
    return n;
}

void Statement::closeCursor()
{
    if (!m_cursor) return;
    detail::Status st;
    m_cursor->close(&st);
    // When close fails, release still drops the reference, and the pointer is cleared either way.
    if (st.failed()) m_cursor->release();
    m_cursor = nullptr;
}

int Statement::affectedRows()
{
    detail::Status st;
    const auto n = m_stmt->getAffectedRecords(&st);
    st.check();
    return static_cast<int>(n);
}

void Statement::readRow(QVector<QVariant> &row)
{
    detail::Status st;
    const int count = static_cast<int>(m_columns.size());
    row.resize(count);
    const char *base = m_outBuffer.constData();
    for (int i = 0; i < count; ++i) {
        const Column &c = m_columns[i];
        const auto ui = static_cast<unsigned>(i);
        // Each column's null indicator is checked before its data is read. The offsets come from
        // the prepared output metadata.
        const short nul = *reinterpret_cast<const short *>(base + m_outMeta->getNullOffset(&st, ui));
        if (nul) {
            row[i] = QVariant();
            continue;
        }
        const char *data = base + m_outMeta->getOffset(&st, ui);
        switch (c.type) {
        case SQL_TEXT: {
            // CHAR pads to its full byte length. OCTETS keeps all of it, while text loses trailing
            // spaces; for example, CHAR(5) 'ab' reads as "ab".
            if (m_outMeta->getCharSet(&st, ui) == kCharsetOctets) {
                row[i] = QByteArray(data, c.length);
            } else {
                int len = c.length;
                while (len > 0 && data[len - 1] == ' ') --len;
                row[i] = QString::fromUtf8(data, len);
            }
            break;
        }
        case SQL_VARYING: {
            unsigned short len;
            std::memcpy(&len, data, 2);
            if (m_outMeta->getCharSet(&st, ui) == kCharsetOctets)
                row[i] = QByteArray(data + 2, len);
            else
                row[i] = QString::fromUtf8(data + 2, len);
            break;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            qint64 v = 0;
            if (c.type == SQL_SHORT)
                v = *reinterpret_cast<const qint16 *>(data);
            else if (c.type == SQL_LONG)
                v = *reinterpret_cast<const qint32 *>(data);
            else
                std::memcpy(&v, data, 8);
            // A negative scale gives a Decimal of the raw units and the digit count. For example,
            // NUMERIC(9,2) stored as 1234 becomes Decimal{1234, 2}.
            if (c.scale < 0)
                row[i] = QVariant::fromValue(Decimal{v, -c.scale});
            else if (c.type == SQL_INT64)
                row[i] = static_cast<qlonglong>(v);
            else
                row[i] = static_cast<int>(v);
            break;
        }
        case SQL_FLOAT:
            row[i] = static_cast<double>(*reinterpret_cast<const float *>(data));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            row[i] = *reinterpret_cast<const double *>(data);
            break;
        case SQL_TYPE_DATE:
            row[i] = decodeDate(*reinterpret_cast<const ISC_DATE *>(data));
            break;
        case SQL_TYPE_TIME:
            row[i] = decodeTime(*reinterpret_cast<const ISC_TIME *>(data));
            break;
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, 8);
            row[i] = QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
            break;
        }
        case SQL_BOOLEAN:
            row[i] = *reinterpret_cast<const unsigned char *>(data) != 0;
            break;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, data, 8);
            IBlob *blob = m_tr.attachment().handle()->openBlob(&st, m_tr.handle(), &id, 0, nullptr);
            st.check();
            QByteArray bytes;
            char chunk[32768];
            // The blob is read in segments of up to 32768 bytes. RESULT_SEGMENT means a segment
            // was cut short and more follows. RESULT_NO_DATA ends the read.
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
                if (st.failed()) {
                    blob->release();
                    st.check();
                }
                bytes.append(chunk, static_cast<int>(got));
                if (r == IStatus::RESULT_NO_DATA) break;
                if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
            }
            blob->close(&st);
            st.check();
            // Subtype 1 is text and is decoded as UTF-8. Other subtypes stay as bytes.
            if (c.subType == 1)
                row[i] = QString::fromUtf8(bytes);
            else
                row[i] = bytes;
            break;
        }
        default:
            // Types not handled above read as a null QVariant.
            row[i] = QVariant();
            break;
        }
    }
}

QVector<QVariant> queryRow(Transaction &tr, const QString &sql, const QVariantList &params)
{
    Statement s(tr, sql);
    // The values bind to the '?' and :NAME markers by their order in the SQL.
    for (int i = 0; i < params.size(); ++i) s.setParam(i, params[i]);
    return s.execute();
}

QVariant queryValue(Transaction &tr, const QString &sql, const QVariantList &params)
{
    const auto row = queryRow(tr, sql, params);
    // Returns the first column of the first row, or an invalid QVariant when no row came back.
    return row.isEmpty() ? QVariant() : row.first();
}

void exec(Transaction &tr, const QString &sql, const QVariantList &params)
{
    Statement s(tr, sql);
    for (int i = 0; i < params.size(); ++i) s.setParam(i, params[i]);
    // Any returned row is discarded.
    s.execute();
}

} // namespace fb
