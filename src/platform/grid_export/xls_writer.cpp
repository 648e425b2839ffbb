/*
 * Turns an export table into the bytes of a workbook and stores them through libgsf. gatherCells
 * goes first and fills the Catalogue, because the workbook globals must list the formats and
 * strings that the cells refer to by index. assembleWorkbook then writes the globals and the sheet
 * into one Stream and goes back to fill in the sheet's offset. XF and font indexes are simply
 * positions in the order written, so the constants below and the loops in assembleWorkbook must
 * change together.
 */
#include "platform/grid_export/export_table.h"

#include "platform/core/errors.h"

#include <QByteArray>
#include <algorithm>
#include <QHash>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

// A BIFF8 workbook of one worksheet in the Workbook stream of an OLE2 compound file. Strings go
// into the shared string table, numbers and dates into NUMBER cells with their XF's format.

namespace kardo::grid_export {

namespace {

// The limit covers a record's data without its 4-byte header of type and size.
constexpr int MaxRecordData = 8224;
constexpr int MaxRows = 65536;
constexpr int MaxColumns = 256;
// Lower format numbers are kept for the built-in formats.
constexpr quint16 FirstCustomFormat = 164;
constexpr quint16 CellXfBase = 15;  // XFs 0-14 are the style XFs Excel expects
constexpr quint16 CaptionXf = 16;
// From here on the XFs follow Catalogue::formats one for one: the second code has format number
// 165 and XF 18.
constexpr quint16 FirstFormatXf = 17;
constexpr quint16 BoldFont = 5;  // font index 4 does not exist in BIFF

// Builds a record body in little-endian order whatever the byte order of the host.
class Bytes {
public:
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); }
    void u32(quint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); }
    void f64(double v) { char b[8]; std::memcpy(b, &v, 8); if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) std::reverse(b, b + 8); data.append(b, 8); }
    void utf16(const QString& s) { for (QChar ch : s) u16(ch.unicode()); }
    QByteArray data;
};

class Stream {
public:
    void record(quint16 type, const QByteArray& body)
    {
        Bytes b;
        b.u16(type);
        // The size field has 16 bits and nothing is split here; a body that may pass MaxRecordData
        // must be divided by the caller, as writeSst does.
        b.u16(quint16(body.size()));
        data_.append(b.data).append(body);
    }
    qsizetype size() const { return data_.size(); }
    QByteArray& data() { return data_; }

private:
    QByteArray data_;
};

// The formats and strings the cells need, gathered before anything is written.
struct Catalogue {
    QStringList formats;  // custom format codes, numbered from FirstCustomFormat
    QStringList strings;
    QHash<QString, quint32> stringIndex;
    // Counts uses, while strings holds each text once: "A" in ten cells and "B" in one give 11
    // here and 2 strings. The string table's header needs both numbers.
    quint32 stringCells = 0;

    quint16 formatXf(const QString& code)
    {
        // A linear search is enough, as there is at most one code per column plus the two date
        // formats.
        qsizetype i = formats.indexOf(code);
        if (i < 0) {
            formats << code;
            i = formats.size() - 1;
        }
        return quint16(FirstFormatXf + i);
    }
    quint32 string(const QString& s)
    {
        ++stringCells;
        auto it = stringIndex.find(s);
        if (it != stringIndex.end()) return *it;
        const quint32 i = quint32(strings.size());
        strings << s;
        stringIndex.insert(s, i);
        return i;
    }
};

// -- Records of the workbook globals

void writeBof(Stream& s, quint16 kind)
{
    Bytes b;
    b.u16(0x0600);  // BIFF8
    b.u16(kind);  // 0x0005 globals, 0x0010 worksheet
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    s.record(0x0809, b.data);
}

void writeCodepage(Stream& s)
{
    Bytes b;
    b.u16(1200);  // UTF-16
    s.record(0x0042, b.data);
}

void writeWindow1(Stream& s)
{
    Bytes b;
    b.u16(0); b.u16(0); b.u16(0x4000); b.u16(0x2000);
    b.u16(0x0038); b.u16(0); b.u16(0); b.u16(1); b.u16(0x0258);
    s.record(0x003D, b.data);
}

void writeFont(Stream& s, bool bold)
{
    Bytes b;
    b.u16(200);  // 10 points in twips
    b.u16(0);
    b.u16(0x7FFF);
    b.u16(bold ? 700 : 400);
    b.u16(0); b.u8(0); b.u8(0); b.u8(0); b.u8(0);
    const QString name = QStringLiteral("Arial");
    b.u8(quint8(name.size()));
    // Marks the characters as UTF-16. The length before it counts characters, not bytes.
    b.u8(1);
    b.utf16(name);
    s.record(0x0031, b.data);
}

void writeFormat(Stream& s, quint16 index, const QString& code)
{
    Bytes b;
    b.u16(index);
    b.u16(quint16(code.size()));
    b.u8(1);
    b.utf16(code);
    s.record(0x041E, b.data);
}

void writeXf(Stream& s, quint16 font, quint16 format, bool style, quint8 usedAttributes)
{
    Bytes b;
    b.u16(font);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001);  // locked; a style XF has no parent, a cell XF the Normal style
    b.u8(0x20);  // general alignment, bottom
    b.u8(0); b.u8(0);
    // Tells which attributes the XF sets itself: the caption XF passes 0x08 for its font, the
    // format XFs 0x04 for their number format.
    b.u8(usedAttributes);
    b.u32(0); b.u32(0);
    b.u16(0x20C0);  // automatic pattern colours
    s.record(0x00E0, b.data);
}

void writeStyle(Stream& s)
{
    Bytes b;
    b.u16(0x8000);  // built-in style on XF 0
    b.u8(0);  // Normal
    b.u8(0xFF);
    s.record(0x0293, b.data);
}

// Returns where the sheet's stream offset must go once it is known.
qsizetype writeBoundSheet(Stream& s, const QString& name)
{
    Bytes b;
    // The offset holds its place as 0 until assembleWorkbook knows where the sheet begins.
    b.u32(0);
    b.u8(0);  // visible
    b.u8(0);  // worksheet
    b.u8(quint8(name.size()));
    b.u8(1);
    b.utf16(name);
    s.record(0x0085, b.data);
    // The body was appended last and begins with the offset, so its start is the position to fill
    // in.
    return s.size() - b.data.size();
}

// The shared strings, continued in CONTINUE records past the record size; a string cut in two
// repeats its option byte at the start of the continuation.
void writeSst(Stream& s, const Catalogue& c)
{
    QList<QByteArray> records;
    Bytes current;
    current.u32(c.stringCells);
    current.u32(quint32(c.strings.size()));
    for (const QString& text : c.strings) {
        // Room is asked for the 3 bytes of length and option plus one character, so a string's
        // header is not cut and at least one character can follow it.
        if (current.data.size() + 3 + 2 > MaxRecordData) {
            records << current.data;
            current = Bytes();
        }
        current.u16(quint16(text.size()));
        current.u8(1);
        qsizetype at = 0;
        while (at < text.size()) {
            // Counts whole characters, so none is split and an odd byte stays unused. If the first
            // string has 5000 characters, 11 bytes are already taken and 4106 fit; the other 894
            // go into the next record.
            const qsizetype room = (MaxRecordData - current.data.size()) / 2;
            if (room <= 0) {
                records << current.data;
                current = Bytes();
                // The option byte is repeated only where a string is cut. A record begun between
                // two strings starts with the next string's length instead.
                current.u8(1);
                continue;
            }
            const qsizetype n = std::min(room, text.size() - at);
            current.utf16(text.mid(at, n));
            at += n;
        }
    }
    records << current.data;
    s.record(0x00FC, records.first());
    for (qsizetype i = 1; i < records.size(); ++i) s.record(0x003C, records[i]);
}

void writeEof(Stream& s) { s.record(0x000A, {}); }

// -- Records of the worksheet

void writeDimensions(Stream& s, quint32 rows, quint16 columns)
{
    Bytes b;
    // The row and column ends are one past the last used.
    b.u32(0); b.u32(rows); b.u16(0); b.u16(columns); b.u16(0);
    s.record(0x0200, b.data);
}

void writeColInfo(Stream& s, quint16 column, double width)
{
    Bytes b;
    b.u16(column); b.u16(column);
    // Widths are in 1/256 of a character: 12.5 becomes 3200. The cap at 255 gives 65280, which
    // still fits 16 bits.
    b.u16(quint16(std::min(255.0, width) * 256));
    b.u16(CellXfBase);
    b.u16(0); b.u16(0);
    s.record(0x007D, b.data);
}

void writeWindow2(Stream& s)
{
    Bytes b;
    b.u16(0x06B6); b.u16(0); b.u16(0); b.u16(0x40); b.u16(0); b.u16(0); b.u16(0); b.u32(0);
    s.record(0x023E, b.data);
}

void writeNumber(Stream& s, quint16 row, quint16 column, quint16 xf, double value)
{
    Bytes b;
    b.u16(row); b.u16(column); b.u16(xf); b.f64(value);
    s.record(0x0203, b.data);
}

void writeLabelSst(Stream& s, quint16 row, quint16 column, quint16 xf, quint32 index)
{
    Bytes b;
    b.u16(row); b.u16(column); b.u16(xf); b.u32(index);
    s.record(0x00FD, b.data);
}

// -- Assembly

struct Cell {
    // The text flag decides which of the last two fields counts: string is an index into the
    // shared strings, number the value itself.
    quint16 row, column, xf;
    bool text;
    double number;
    quint32 string;
};

std::vector<Cell> gatherCells(const ExportTable& t, Catalogue& c)
{
    std::vector<Cell> cells;
    // Captions take row 0, so row r of the table lands on sheet row r + 1.
    for (std::size_t col = 0; col < t.columns.size(); ++col)
        cells.push_back({0, quint16(col), CaptionXf, true, 0, c.string(t.columns[col].caption)});
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const auto& row = t.rows[r];
        // Values beyond the last column are dropped, and a short row just leaves its remaining
        // cells out.
        for (std::size_t col = 0; col < row.size() && col < t.columns.size(); ++col) {
            const QVariant& v = row[col];
            // The narrowing loses nothing because write_xls has already checked the row and column
            // limits.
            const auto rw = quint16(r + 1), cl = quint16(col);
            switch (cellKind(v)) {
            case CellKind::Empty:
                break;
            case CellKind::Number: {
                const QString& code = t.columns[col].numberFormat;
                cells.push_back({rw, cl, code.isEmpty() ? CellXfBase : c.formatXf(code), false, v.toDouble(), 0});
                break;
            }
            case CellKind::Date:
                // Dates take a date format of their own; the column's number format is not used
                // for them.
                cells.push_back({rw, cl,
                                 c.formatXf(hasTime(v) ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : QStringLiteral("dd/mm/yyyy")),
                                 false, excelSerial(v), 0});
                break;
            case CellKind::Text:
                cells.push_back({rw, cl, CellXfBase, true, 0, c.string(cellText(v))});
                break;
            }
        }
    }
    return cells;
}

QByteArray assembleWorkbook(const ExportTable& t)
{
    Catalogue catalogue;
    const std::vector<Cell> cells = gatherCells(t, catalogue);
    const QString sheetName = QStringLiteral("Sheet1");

    Stream s;
    writeBof(s, 0x0005);
    writeCodepage(s);
    writeWindow1(s);
    // Four plain fonts take indexes 0 to 3. With 4 skipped by the format, the bold one that
    // follows is index 5, as BoldFont says.
    for (int i = 0; i < 4; ++i) writeFont(s, false);
    writeFont(s, true);
    for (qsizetype i = 0; i < catalogue.formats.size(); ++i)
        writeFormat(s, quint16(FirstCustomFormat + i), catalogue.formats[i]);
    // XFs are numbered as written: 0 to 14 here, then CellXfBase, CaptionXf and one for each
    // custom format in catalogue order.
    for (int i = 0; i < CellXfBase; ++i) writeXf(s, 0, 0, true, 0xF4);
    writeXf(s, 0, 0, false, 0);
    writeXf(s, BoldFont, 0, false, 0x08);
    for (qsizetype i = 0; i < catalogue.formats.size(); ++i) writeXf(s, 0, quint16(FirstCustomFormat + i), false, 0x04);
    writeStyle(s);
    const qsizetype sheetOffsetAt = writeBoundSheet(s, sheetName);
    writeSst(s, catalogue);
    writeEof(s);

    // The globals end here, so the current size is where the sheet's BOF will stand, counted from
    // the start of the stream. This must run before that BOF is written.
    qToLittleEndian(quint32(s.size()), s.data().data() + sheetOffsetAt);
    writeBof(s, 0x0010);
    // One row more than the table has, for the captions.
    writeDimensions(s, quint32(t.rows.size() + 1), quint16(t.columns.size()));
    for (std::size_t col = 0; col < t.columns.size(); ++col)
        if (t.columns[col].width > 0) writeColInfo(s, quint16(col), t.columns[col].width);
    writeWindow2(s);
    for (const Cell& cell : cells) {
        if (cell.text) writeLabelSst(s, cell.row, cell.column, cell.xf, cell.string);
        else writeNumber(s, cell.row, cell.column, cell.xf, cell.number);
    }
    writeEof(s);

    // Excel reads a Workbook stream only from the big blocks of the container.
    if (s.size() < 4096) s.data().append(QByteArray(4096 - s.size(), '\0'));
    return s.data();
}

void writeCompoundFile(const QString& path, const QByteArray& workbook)
{
    gsf_init();
    GError* err = nullptr;
    GsfOutput* out = gsf_output_stdio_new(path.toLocal8Bit().constData(), &err);
    if (!out) {
        const QString why = err ? QString::fromUtf8(err->message) : QString();
        if (err) g_error_free(err);
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1: %2.").arg(path, why));
    }
    GsfOutfile* ole = gsf_outfile_msole_new(out);
    // The container holds its own reference to the output, so the local one can go.
    g_object_unref(out);
    GsfOutput* stream = gsf_outfile_new_child(ole, "Workbook", FALSE);
    const bool written = gsf_output_write(stream, gsf_off_t(workbook.size()),
                                          reinterpret_cast<const guint8*>(workbook.constData()));
    // The stream is closed before its container, which completes the file when it closes itself. A
    // failure may show only at a close, so both results are kept, and they are tested after the
    // objects have been released.
    const bool streamClosed = gsf_output_close(stream);
    g_object_unref(stream);
    const bool fileClosed = gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    if (!written || !streamClosed || !fileClosed)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
}

}  // namespace

void write_xls(const QString& path, const ExportTable& table)
{
    // The caption row counts towards the limit, which leaves 65535 rows of data. The check runs
    // before the file is created.
    if (table.rows.size() + 1 > std::size_t(MaxRows) || table.columns.size() > std::size_t(MaxColumns))
        throw Error(QStringLiteral("O grid excede o limite do formato XLS de 65536 linhas e 256 colunas."));
    writeCompoundFile(path, assembleWorkbook(table));
}

}  // namespace kardo::grid_export
