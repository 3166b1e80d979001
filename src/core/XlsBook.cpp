/*
 * Writes a BIFF8 workbook inside an OLE2 compound file, streaming its sheets. Each sheet is built
 * in sheet_ between beginSheet and endSheet; its column widths and used range are written as zeros
 * and patched once the rows are known. The finished sheet is then appended to the spill file and
 * dropped from memory. finish() must come last, when all sheet sizes are known: it builds the
 * globals (fonts, formats, cell formats, the sheet list with stream positions, shared strings),
 * then writes the container header, globals, spilled sheets, padding, FAT, DIFAT and directory to
 * out.
 */
#include "core/XlsBook.h"

#include <QByteArray>
#include <QFileDevice>
#include <QHash>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// BIFF8 record identifiers.
enum : quint16 {
    rEof = 0x000A,
    rDateMode = 0x0022,
    rWindow1 = 0x003D,
    rFont = 0x0031,
    rCodePage = 0x0042,
    rColInfo = 0x007D,
    rBoundSheet = 0x0085,
    rXf = 0x00E0,
    rSst = 0x00FC,
    rLabelSst = 0x00FD,
    rExtSst = 0x00FF,
    rDimensions = 0x0200,
    rNumber = 0x0203,
    rLabel = 0x0204,
    rBoolErr = 0x0205,
    rContinue = 0x003C,
    rWindow2 = 0x023E,
    rRk = 0x027E,
    rStyle = 0x0293,
    rFormat = 0x041E,
    rBof = 0x0809,
};

// The most data bytes this code puts in one record; past it, the shared string table goes on in
// CONTINUE records.
constexpr int maxRecordData = 8224;
constexpr int labelChars = 255; // longer texts go to the shared string table

// Cell formats (XF indexes). 0-14 are the style formats every workbook has, 15 the default
// cell format.
constexpr quint16 xfGeneral = 15, xfCaption = 16, xfDate = 17, xfTime = 18, xfDateTime = 19,
                  xfAmount = 20; // + scale - 1, for scales 1..18
// Scales above 18 are shown with 18 places. Each scale from 1 to 18 has its own format and cell
// format, built in buildGlobals.
constexpr int maxScale = 18;
// Custom format indexes written in FORMAT records; the cell formats 17 to 37 refer to them.
constexpr quint16 fmtDate = 164, fmtTime = 165, fmtDateTime = 166, fmtAmount = 167; // + scale - 1

// The OLE2 container.
constexpr int sectorSize = 512;
constexpr quint32 freeSector = 0xFFFFFFFF, endOfChain = 0xFFFFFFFE, fatSector = 0xFFFFFFFD, difatSector = 0xFFFFFFFC,
                  noStream = 0xFFFFFFFF;
// finish declares a shorter Workbook stream as 4096 bytes and pads it, so the stream always lies
// in regular sectors and no mini stream is needed.
constexpr qint64 minStreamSize = 4096; // smaller streams would belong in the mini stream
constexpr int headerDifatEntries = 109;
// 128 sector numbers fit in one 512-byte sector.
constexpr int entriesPerSector = sectorSize / 4;

// Appends little-endian values to a buffer it does not own, so several Bytes can write to the same
// buffer in turn.
class Bytes {
public:
    explicit Bytes(QByteArray &b) : b_(b) {}
    void u8(quint8 v) { b_.append(char(v)); }
    void u16(quint16 v)
    {
        char c[2];
        qToLittleEndian(v, c);
        b_.append(c, 2);
    }
    void u32(quint32 v)
    {
        char c[4];
        qToLittleEndian(v, c);
        b_.append(c, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char c[8];
        qToLittleEndian(bits, c);
        b_.append(c, 8);
    }
    void zeros(qsizetype n) { b_.append(n, '\0'); }
    void utf16(const QString &s)
    {
        for (const QChar c : s) u16(c.unicode());
    }
    void record(quint16 id, quint16 size)
    {
        u16(id);
        u16(size);
    }
    qsizetype size() const { return b_.size(); }

private:
    QByteArray &b_;
};

bool isLatin1(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// XLUnicodeString without its character count: the flags byte and the characters, one byte
// each when they all fit, else UTF-16.
void appendChars(Bytes &out, const QString &s)
{
    if (isLatin1(s)) {
        out.u8(0);
        for (const QChar c : s) out.u8(quint8(c.unicode()));
    } else {
        out.u8(1);
        out.utf16(s);
    }
}

// The bytes of the characters alone, as appendChars writes them, without its flags byte: "Sayfa1"
// gives 6, while a text containing ğ gives 2 per character.
int charBytes(const QString &s) { return int(s.size()) * (isLatin1(s) ? 1 : 2); }

// Overwrite a value written earlier at a recorded offset; used for sizes and positions known only
// later.
void patch32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void patch16(QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }

void appendFont(Bytes &g, bool bold)
{
    const QString name = QStringLiteral("Arial");
    // 14 fixed bytes, the length byte and the flags byte make 16, plus one byte per character,
    // since the font name fits Latin-1.
    g.record(rFont, quint16(16 + name.size()));
    g.u16(200);               // 10 points, in twentieths
    g.u16(bold ? 0x0001 : 0); // not italic, not struck out; bit 0 repeats the weight for older readers
    g.u16(0x7FFF);            // the window text colour
    g.u16(bold ? 700 : 400);
    g.u16(0); // no super- or subscript
    g.u8(0);  // no underline
    g.u8(0);  // family
    g.u8(0);  // character set
    g.u8(0);
    g.u8(quint8(name.size()));
    appendChars(g, name);
}

void appendFormat(Bytes &g, quint16 index, const QString &code)
{
    // The index, the 16-bit count and the flags byte make 2 + 3, plus the characters.
    g.record(rFormat, quint16(2 + 3 + charBytes(code)));
    g.u16(index);
    g.u16(quint16(code.size()));
    appendChars(g, code);
}

void appendXf(Bytes &g, bool style, quint16 font, quint16 format)
{
    g.record(rXf, 20);
    g.u16(font);
    g.u16(format);
    g.u16(style ? 0xFFF5 : 0x0001); // locked; a style format has no parent, a cell format has style 0
    g.u8(0x20);                     // general, aligned to the bottom
    g.u8(0);
    g.u8(0);
    quint8 used = 0;
    // For a cell format, these bits mark the format and font it sets itself rather than taking
    // them from its style.
    if (!style && format != 0) used |= 0x04;
    if (!style && font != 0) used |= 0x08;
    g.u8(style ? 0xF4 : used);
    g.u32(0); // no borders
    g.u32(0);
    g.u16(0x20C0); // default pattern colours
}

// Scale 2 gives "#,##0.00".
QString amountFormat(int scale) { return QStringLiteral("#,##0.") + QString(scale, QLatin1Char('0')); }

class XlsBook final : public SpreadsheetSink {
public:
    // out gets the finished file in finish(); spill holds each completed sheet until then. The
    // caller owns both.
    XlsBook(QFileDevice &out, QFileDevice &spill) : out_(out), spill_(spill) {}

    int sheetRows() const override { return Spreadsheet::xlsSheetRows; }
    int maxColumns() const override { return 256; }

    bool beginSheet(const QString &name, const QStringList &captions) override
    {
        // The size stays 0 until endSheet sets it; buildGlobals adds these sizes to place each
        // sheet in the stream.
        sheets_.append({name, 0});
        columns_ = int(captions.size());
        widths_.assign(size_t(columns_), 0);
        lastRow_ = 0;
        sheet_.clear();
        sheet_.reserve(1 << 20);
        Bytes s(sheet_);
        s.record(rBof, 16);
        s.u16(0x0600);
        s.u16(0x0010); // a worksheet
        s.u16(0x0DBB);
        s.u16(0x07CC);
        s.u32(0);
        s.u32(0x00000006);
        // Column widths, filled in when the sheet is complete.
        colInfoAt_ = s.size();
        for (int c = 0; c < columns_; ++c) {
            s.record(rColInfo, 12);
            s.u16(quint16(c));
            s.u16(quint16(c));
            s.u16(0);
            s.u16(xfGeneral);
            s.u16(0);
            s.u16(0);
        }
        // DIMENSIONS is written as zeros and filled in by endSheet with the used rows and columns.
        dimensionsAt_ = s.size();
        s.record(rDimensions, 14);
        s.zeros(14);
        for (int c = 0; c < columns_; ++c) {
            SheetCell cell;
            cell.kind = SheetCell::Text;
            cell.text = captions.at(c);
            cell.width = int(cell.text.size());
            // The captions use the bold caption format, and their length counts toward the column
            // width like any cell.
            writeCell(0, c, cell, xfCaption);
        }
        // Always succeeds, because nothing reaches a file until endSheet.
        return true;
    }

    bool writeRow(int row, const Spreadsheet::Row &values) override
    {
        // Values past the captions are ignored, missing ones write nothing, and empty cells write
        // no record.
        const int n = std::min(columns_, int(values.size()));
        for (int c = 0; c < n; ++c) {
            const SheetCell cell = sheetCell(values.at(c));
            if (cell.kind != SheetCell::Empty) writeCell(row, c, cell, 0);
        }
        // lastRow_ only feeds the used range in DIMENSIONS.
        lastRow_ = row;
        return true;
    }

    bool endSheet() override
    {
        Bytes s(sheet_);
        for (int c = 0; c < columns_; ++c) {
            // characters in 1/256 of the width of a digit, with a margin
            const int chars = std::clamp(widths_[size_t(c)] + 2, 6, 60);
            patch16(sheet_, colInfoAt_ + c * 16 + 8, quint16(chars * 256));
        }
        patch32(sheet_, dimensionsAt_ + 4, 0);
        // Rows 0 to lastRow_ are used, so the range ends at lastRow_ + 1; columns run from 0 to
        // columns_.
        patch32(sheet_, dimensionsAt_ + 8, quint32(lastRow_ + 1));
        patch16(sheet_, dimensionsAt_ + 12, 0);
        patch16(sheet_, dimensionsAt_ + 14, quint16(columns_));
        s.record(rWindow2, 18);
        s.u16(sheets_.size() == 1 ? 0x06B6 : 0x00B6); // the first sheet is the selected one
        s.u16(0);
        s.u16(0);
        s.u32(64); // grid line colour: automatic
        s.u16(0);
        s.u16(0);
        s.u32(0);
        s.record(rEof, 0);
        // Recorded before the write, because buildGlobals needs each sheet's size to compute the
        // next sheet's position.
        sheets_.last().size = sheet_.size();
        // A short write on the spill file fails with writeFailure's reason.
        if (spill_.write(sheet_) != sheet_.size()) return fail(spill_);
        sheet_.clear();
        // Releasing the buffer keeps only one sheet in memory at a time.
        sheet_.squeeze();
        return true;
    }

    bool finish() override
    {
        QByteArray globals = buildGlobals();
        qint64 streamSize = globals.size();
        for (const SheetInfo &s : sheets_) streamSize += s.size;
        // 10,000 bytes need 20 sectors; 3,000 bytes are declared as 4096 and take 8.
        const qint64 declaredSize = std::max(streamSize, minStreamSize);
        const quint32 streamSectors = quint32((declaredSize + sectorSize - 1) / sectorSize);

        // Sectors after the stream: FAT, DIFAT (when the header's 109 FAT places do not do), the
        // directory. The FAT covers every sector, its own included.
        quint32 fatCount = 0, difatCount = 0;
        // The FAT must cover itself, the DIFAT and the directory, so the counts grow until they
        // stop changing. With 20 stream sectors the total is 21, which needs one FAT sector; the
        // next total is 22, still one, and the loop ends.
        for (;;) {
            const quint32 total = streamSectors + fatCount + difatCount + 1;
            const quint32 needFat = (total + entriesPerSector - 1) / entriesPerSector;
            const quint32 needDifat =
                needFat > headerDifatEntries
                    ? (needFat - headerDifatEntries + entriesPerSector - 2) / (entriesPerSector - 1)
                    : 0;
            if (needFat == fatCount && needDifat == difatCount) break;
            fatCount = needFat;
            difatCount = needDifat;
        }
        const quint32 firstFat = streamSectors;
        const quint32 firstDifat = firstFat + fatCount;
        // Sectors run as stream from sector 0, then FAT, DIFAT and directory: in the example the
        // FAT is at 20 and the directory at 21.
        const quint32 directorySector = firstDifat + difatCount;

        // The header fills exactly 512 bytes and comes before sector 0.
        if (!put(header(fatCount, firstFat, difatCount, firstDifat, directorySector))) return false;
        if (!put(globals)) return false;
        // The globals are freed before the spilled sheets are copied.
        globals = QByteArray();
        if (!spill_.seek(0)) return fail(spill_);
        QByteArray chunk;
        // The spill is copied in chunks of at most 1 MiB; an empty read before every byte has come
        // counts as a failure.
        for (qint64 left = spill_.size(); left > 0;) {
            chunk = spill_.read(std::min<qint64>(left, 1 << 20));
            if (chunk.isEmpty()) return fail(spill_);
            if (!put(chunk)) return false;
            left -= chunk.size();
        }
        // Pads to the end of the last stream sector: 10,000 bytes get 240 zeros, 3,000 bytes get
        // 1,096.
        if (!put(QByteArray(qsizetype(qint64(streamSectors) * sectorSize - streamSize), '\0'))) return false;

        std::vector<quint32> fat(size_t(fatCount) * entriesPerSector, freeSector);
        // The stream's sectors chain in order, 0 to 1 to 2 and onward, and the last one ends the
        // chain.
        for (quint32 i = 0; i + 1 < streamSectors; ++i) fat[i] = i + 1;
        fat[streamSectors - 1] = endOfChain;
        for (quint32 i = 0; i < fatCount; ++i) fat[firstFat + i] = fatSector;
        for (quint32 i = 0; i < difatCount; ++i) fat[firstDifat + i] = difatSector;
        // The directory takes one sector: four 128-byte entries.
        fat[directorySector] = endOfChain;
        QByteArray block;
        block.reserve(qsizetype(fat.size()) * 4);
        Bytes b(block);
        for (quint32 v : fat) b.u32(v);
        // FAT sector numbers beyond the header's 109, 127 to a DIFAT sector, each ending with
        // the number of the next.
        for (quint32 d = 0; d < difatCount; ++d) {
            for (quint32 k = 0; k < entriesPerSector - 1; ++k) {
                const quint32 index = headerDifatEntries + d * (entriesPerSector - 1) + k;
                b.u32(index < fatCount ? firstFat + index : freeSector);
            }
            b.u32(d + 1 < difatCount ? firstDifat + d + 1 : endOfChain);
        }
        // The Workbook entry declares declaredSize, padding included.
        block.append(directory(quint32(declaredSize)));
        if (!put(block)) return false;
        // Flushing here makes a failure of buffered writes show before finish reports success.
        if (!out_.flush()) return fail(out_);
        return true;
    }

    // Only drops the sheet held in memory; removing the files is left to their owners.
    void abandon() override { sheet_.clear(); }

private:
    struct SheetInfo {
        QString name;
        qint64 size;
    };

    bool fail(const QFileDevice &device)
    {
        reason_ = writeFailure(device);
        return false;
    }

    // Returns true when every byte was written; otherwise it records out_'s failure reason and
    // returns false.
    bool put(const QByteArray &bytes) { return out_.write(bytes) == bytes.size() || fail(out_); }

    void writeCell(int row, int col, const SheetCell &cell, quint16 xf)
    {
        Bytes s(sheet_);
        int &width = widths_[size_t(col)];
        // Every cell, even an empty text, widens its column before any record is written.
        width = std::max(width, cell.width);
        switch (cell.kind) {
        case SheetCell::Empty:
            return;
        case SheetCell::Text:
            if (cell.text.isEmpty()) return;
            if (cell.text.size() <= labelChars) {
                s.record(rLabel, quint16(6 + 3 + charBytes(cell.text)));
                s.u16(quint16(row));
                s.u16(quint16(col));
                // An xf of 0 means the default format; only captions pass their own.
                s.u16(xf ? xf : xfGeneral);
                s.u16(quint16(cell.text.size()));
                appendChars(s, cell.text);
            } else {
                s.record(rLabelSst, 10);
                s.u16(quint16(row));
                s.u16(quint16(col));
                s.u16(xf ? xf : xfGeneral);
                s.u32(sharedString(cell.text));
            }
            return;
        case SheetCell::Bool:
            s.record(rBoolErr, 8);
            s.u16(quint16(row));
            s.u16(quint16(col));
            s.u16(xfGeneral);
            s.u8(cell.number != 0 ? 1 : 0);
            // The second byte, 0, marks a Boolean value rather than an error.
            s.u8(0);
            return;
        case SheetCell::Integer:
        case SheetCell::Number:
            writeNumber(row, col, cell.number, xfGeneral);
            return;
        case SheetCell::Amount:
            writeNumber(row, col, cell.number,
                        cell.scale > 0 ? quint16(xfAmount + std::min(cell.scale, maxScale) - 1) : xfGeneral);
            return;
        case SheetCell::Date:
            writeNumber(row, col, cell.number, xfDate);
            return;
        case SheetCell::Time:
            writeNumber(row, col, cell.number, xfTime);
            return;
        case SheetCell::DateTime:
            writeNumber(row, col, cell.number, xfDateTime);
            return;
        }
    }

    // A whole number of 30 bits goes into an RK record, any other into a NUMBER record.
    void writeNumber(int row, int col, double value, quint16 xf)
    {
        Bytes s(sheet_);
        // Whole numbers from -2^29 to 2^29 - 1 fit the 30 bits, such as a date serial of 46023.
        // 0.5 or 10,000,000,000 go to NUMBER.
        if (value == std::floor(value) && value >= -(1 << 29) && value < (1 << 29)) {
            s.record(rRk, 10);
            s.u16(quint16(row));
            s.u16(quint16(col));
            s.u16(xf);
            // The value is shifted left by two, with bit 1 set to mark an integer and bit 0 clear
            // so it is not divided by 100.
            s.u32((quint32(qint32(value)) << 2) | 0x2);
        } else {
            s.record(rNumber, 14);
            s.u16(quint16(row));
            s.u16(quint16(col));
            s.u16(xf);
            s.f64(value);
        }
    }

    quint32 sharedString(const QString &text)
    {
        // sharedTotal_ counts every use and shared_ only distinct texts; a text used twice gets
        // the same index both times.
        ++sharedTotal_;
        const auto it = sharedIndex_.constFind(text);
        if (it != sharedIndex_.cend()) return it.value();
        const quint32 index = quint32(shared_.size());
        shared_.append(text);
        sharedIndex_.insert(text, index);
        return index;
    }

    QByteArray buildGlobals() const
    {
        QByteArray out;
        Bytes g(out);
        g.record(rBof, 16);
        g.u16(0x0600);
        g.u16(0x0005); // the workbook globals
        g.u16(0x0DBB);
        g.u16(0x07CC);
        g.u32(0);
        g.u32(0x00000006);
        g.record(rCodePage, 2);
        g.u16(1200); // UTF-16
        g.record(rWindow1, 18);
        g.u16(0x0168);
        g.u16(0x001E);
        g.u16(0x3A5C);
        g.u16(0x2328);
        g.u16(0x0038);
        g.u16(0); // the first sheet is active
        g.u16(0);
        g.u16(1);
        g.u16(600);
        g.record(rDateMode, 2);
        g.u16(0); // dates count from 1900
        // Font 4 does not exist in BIFF: the fifth FONT record is font 5.
        for (int i = 0; i < 4; ++i) appendFont(g, false);
        appendFont(g, true);
        appendFormat(g, fmtDate, QStringLiteral("dd.mm.yyyy"));
        appendFormat(g, fmtTime, QStringLiteral("hh:mm:ss"));
        appendFormat(g, fmtDateTime, QStringLiteral("dd.mm.yyyy hh:mm:ss"));
        for (int scale = 1; scale <= maxScale; ++scale)
            appendFormat(g, quint16(fmtAmount + scale - 1), amountFormat(scale));
        // The order fixes the indexes: 15 style formats (0 to 14), then general 15, caption 16
        // with bold font 5, date 17, time 18, date-time 19 and amounts 20 to 37, matching the xf
        // constants.
        for (int i = 0; i < 15; ++i) appendXf(g, true, 0, 0);
        appendXf(g, false, 0, 0);
        appendXf(g, false, 5, 0);
        appendXf(g, false, 0, fmtDate);
        appendXf(g, false, 0, fmtTime);
        appendXf(g, false, 0, fmtDateTime);
        for (int scale = 1; scale <= maxScale; ++scale) appendXf(g, false, 0, quint16(fmtAmount + scale - 1));
        g.record(rStyle, 4);
        g.u16(0x8000); // the built-in style "Normal" on style format 0
        g.u8(0);
        g.u8(0xFF);

        QList<qsizetype> positions;
        for (const SheetInfo &sheet : sheets_) {
            g.record(rBoundSheet, quint16(8 + charBytes(sheet.name)));
            // Remembers where each sheet's position field lies, so it can be patched once the
            // globals' size is known.
            positions.append(g.size());
            g.u32(0); // the stream position of the sheet's BOF, set below
            g.u8(0);  // visible
            g.u8(0);  // a worksheet
            g.u8(quint8(sheet.name.size()));
            appendChars(g, sheet.name);
        }
        if (!shared_.isEmpty()) appendSharedStrings(out);
        g.record(rEof, 0);

        // Sheets follow the globals in the order they were written. With globals of 2,000 bytes
        // and a first sheet of 50,000, the second starts at 52,000.
        qint64 position = out.size();
        for (qsizetype i = 0; i < sheets_.size(); ++i) {
            patch32(out, positions.at(i), quint32(position));
            position += sheets_.at(i).size;
        }
        return out;
    }

    // SST with the CONTINUE records it needs, then EXTSST. The globals start the stream, so a
    // position in out is a position in the stream.
    void appendSharedStrings(QByteArray &out) const
    {
        Bytes g(out);
        const quint32 unique = quint32(shared_.size());
        // Aims at about 128 buckets of at least 8 strings each: 1,000 strings give 8, and 5,000
        // give 39.
        const quint16 bucketSize = quint16(std::max<quint32>(8, (unique + 127) / 128));
        struct Bucket {
            quint32 position;
            quint16 offset;
        };
        QList<Bucket> buckets;

        qsizetype recordAt = g.size();
        g.record(rSst, 0);
        g.u32(sharedTotal_);
        g.u32(unique);
        // closeRecord writes the current record's data size at recordAt + 2; room is what remains
        // of 8224 in that record.
        const auto closeRecord = [&] { patch16(out, recordAt + 2, quint16(out.size() - recordAt - 4)); };
        const auto room = [&] { return maxRecordData - int(out.size() - recordAt - 4); };
        const auto newContinue = [&] {
            closeRecord();
            recordAt = out.size();
            g.record(rContinue, 0);
        };
        for (quint32 i = 0; i < unique; ++i) {
            const QString &text = shared_.at(i);
            if (room() < 3 + 2) newContinue(); // a string's header and first character stay together
            // Each bucket records its first string's stream position and that string's offset
            // within the current record.
            if (i % bucketSize == 0) buckets.append({quint32(out.size()), quint16(out.size() - recordAt)});
            g.u16(quint16(text.size()));
            // Every string is written as UTF-16, even Latin-1 text, so a string split across
            // records never changes form.
            g.u8(1); // UTF-16
            qsizetype done = 0;
            while (done < text.size()) {
                if (room() < 2) {
                    newContinue();
                    g.u8(1); // a string continued in a new record states its form again
                }
                const qsizetype take = std::min<qsizetype>(room() / 2, text.size() - done);
                // keep the two halves of a surrogate pair in one record
                qsizetype n = take;
                // When the last unit taken is a high surrogate and more follow, one fewer is
                // taken, so the pair stays in one record.
                if (done + n < text.size() && text.at(done + n - 1).isHighSurrogate() && n > 1) --n;
                g.utf16(text.mid(done, n));
                done += n;
            }
        }
        closeRecord();

        g.record(rExtSst, quint16(2 + 8 * buckets.size()));
        g.u16(bucketSize);
        for (const Bucket &b : buckets) {
            g.u32(b.position);
            g.u16(b.offset);
            g.u16(0);
        }
    }

    QByteArray header(quint32 fatCount, quint32 firstFat, quint32 difatCount, quint32 firstDifat,
                      quint32 directorySector) const
    {
        QByteArray out;
        out.reserve(sectorSize);
        Bytes h(out);
        for (const quint8 c : {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}) h.u8(c);
        h.zeros(16);   // class id
        h.u16(0x003E); // minor version
        h.u16(0x0003); // major version: 512-byte sectors
        h.u16(0xFFFE); // little-endian
        h.u16(9);      // sector size 2^9
        h.u16(6);      // mini sector size 2^6
        h.zeros(6);
        h.u32(0); // directory sectors: not counted in version 3
        h.u32(fatCount);
        h.u32(directorySector);
        h.u32(0);
        h.u32(quint32(minStreamSize));
        h.u32(endOfChain); // no mini FAT
        h.u32(0);
        // Points to the first DIFAT sector, or is end-of-chain when all FAT sector numbers fit in
        // the header.
        h.u32(difatCount ? firstDifat : endOfChain);
        h.u32(difatCount);
        // The first 109 FAT sector numbers are kept here; unused places are marked free.
        for (quint32 i = 0; i < headerDifatEntries; ++i) h.u32(i < fatCount ? firstFat + i : freeSector);
        return out;
    }

    // Writes a 128-byte entry: the name in UTF-16 padded to 64 bytes, its byte length with the
    // terminator, the type and colour, no siblings, the child, then the start sector and size.
    static void appendEntry(Bytes &d, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
    {
        d.utf16(name);
        d.zeros(64 - 2 * name.size());
        d.u16(name.isEmpty() ? 0 : quint16(2 * name.size() + 2));
        d.u8(type);
        d.u8(type ? 1 : 0); // black; an unused entry is all zeros
        d.u32(noStream);
        d.u32(noStream);
        d.u32(child);
        d.zeros(16 + 4 + 8 + 8); // class id, state, creation and modification times
        d.u32(start);
        d.u32(size);
        d.u32(0);
    }

    QByteArray directory(quint32 streamSize) const
    {
        QByteArray out;
        Bytes d(out);
        // The root (type 5) has the Workbook entry at index 1 as its child and no stream of its
        // own. The two empty entries fill the sector.
        appendEntry(d, QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
        appendEntry(d, QStringLiteral("Workbook"), 2, noStream, 0, streamSize);
        appendEntry(d, QString(), 0, noStream, 0, 0);
        appendEntry(d, QString(), 0, noStream, 0, 0);
        return out;
    }

    QFileDevice &out_;
    QFileDevice &spill_;
    QList<SheetInfo> sheets_;
    QByteArray sheet_;
    int columns_ = 0;
    int lastRow_ = 0;
    qsizetype colInfoAt_ = 0;
    qsizetype dimensionsAt_ = 0;
    std::vector<int> widths_;
    QStringList shared_;
    QHash<QString, quint32> sharedIndex_;
    quint32 sharedTotal_ = 0;
};

} // namespace

std::unique_ptr<SpreadsheetSink> makeXlsBook(QFileDevice &out, QFileDevice &spill)
{
    // The caller keeps ownership of both devices and must keep them alive for the book's lifetime.
    return std::make_unique<XlsBook>(out, spill);
}
