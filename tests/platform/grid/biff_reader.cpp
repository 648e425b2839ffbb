/*
 * Turns an .xls or .xlsx file into a Sheet of values and number format codes that tests can
 * compare. Both readers first build a string table and a chain from style index to format id to
 * format code, then walk the cells and resolve each one against them. For .xls the Workbook stream
 * is loaded whole and cut into records twice, from offset 0 for the globals and from the sheet's
 * offset for the cells. For .xlsx an unzip process unpacks each XML part.
 */
#include "biff_reader.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>
#include <gtest/gtest.h>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtEndian>
#include <cstring>

namespace kardo::test {

QString cellRef(int row, int column)
{
    // The letters are base 26 without a zero digit, hence the c - 1. Column 27 starts with c = 28:
    // 27 % 26 = 1 gives B, then c = 27 / 26 = 1 puts A in front, so cellRef(0, 27) is "AB1".
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

namespace {

// body leaves out the 4-byte header; offset is where that header starts.
struct Record {
    quint16 type;
    QByteArray body;
    qint64 offset;
};

quint16 u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// Stops after the EOF record, which is included, so the globals and the sheet each need their own
// call. If a body would overrun the stream, the test fails but the records before it are still
// returned.
std::vector<Record> records(const QByteArray& stream, qint64 from)
{
    std::vector<Record> out;
    qint64 at = from;
    while (at + 4 <= stream.size()) {
        const quint16 type = u16(stream, at), size = u16(stream, at + 2);
        if (at + 4 + size > stream.size()) {
            ADD_FAILURE() << "record past the end of the stream at " << at;
            break;
        }
        out.push_back({type, stream.mid(at + 4, size), at});
        at += 4 + size;
        if (type == 0x000A) break;  // EOF
    }
    return out;
}

// Strings of the SST, which may run on into CONTINUE records.
class SstReader {
public:
    // The parts must be the SST body followed by its CONTINUE bodies in stream order; part_ and
    // pos_ form one cursor through them.
    explicit SstReader(std::vector<QByteArray> parts) : parts_(std::move(parts)) {}
    QStringList read()
    {
        const quint32 unique = u32(parts_[0], 4);
        pos_ = 8;
        QStringList out;
        for (quint32 i = 0; i < unique; ++i) {
            // A string that begins exactly at a part boundary has its whole header in the next
            // part, without the extra flags byte that a break inside the characters brings.
            if (pos_ >= parts_[part_].size()) next();
            const quint16 cch = u16(parts_[part_], pos_);
            quint8 flags = quint8(parts_[part_][pos_ + 2]);
            pos_ += 3;
            int runs = 0;
            quint32 ext = 0;
            // The run count comes before the extra size, and both come before the characters. What
            // they measure follows the characters and is skipped at the end of the loop.
            if (flags & 0x08) { runs = u16(parts_[part_], pos_); pos_ += 2; }
            if (flags & 0x04) { ext = u32(parts_[part_], pos_); pos_ += 4; }
            QString s;
            int left = cch;
            while (left > 0) {
                // After a break inside the characters the next part opens with a new flags byte,
                // so the width can change within one string. If 6 of 10 characters were read at
                // one byte each and the new byte has bit 0 set, the other 4 take 8 bytes.
                if (pos_ >= parts_[part_].size()) {
                    next();
                    flags = quint8(parts_[part_][pos_++]);
                }
                const int width = (flags & 1) ? 2 : 1;
                const int n = std::min<int>(left, int((parts_[part_].size() - pos_) / width));
                for (int k = 0; k < n; ++k)
                    s += width == 2 ? QChar(u16(parts_[part_], pos_ + 2 * k)) : QChar(quint8(parts_[part_][pos_ + k]));
                pos_ += n * width;
                left -= n;
            }
            pos_ += 4 * runs + ext;
            out << s;
        }
        return out;
    }

private:
    void next()
    {
        ++part_;
        pos_ = 0;
        if (part_ >= parts_.size()) throw std::runtime_error("SST runs past its records");
    }
    std::vector<QByteArray> parts_;
    std::size_t part_ = 0;
    qsizetype pos_ = 0;
};

// Each failure is reported here and gives an empty array, which readXls() takes as its signal to
// stop.
QByteArray workbookStream(const QString& path)
{
    gsf_init();
    GError* err = nullptr;
    GsfInput* input = gsf_input_stdio_new(path.toLocal8Bit().constData(), &err);
    if (!input) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return {};
    }
    GsfInfile* ole = gsf_infile_msole_new(input, &err);
    // The OLE object holds its own reference to the input, so this one is dropped whether or not
    // the opening worked.
    g_object_unref(input);
    if (!ole) {
        ADD_FAILURE() << "not an OLE2 compound file: " << (err ? err->message : "");
        return {};
    }
    GsfInput* stream = gsf_infile_child_by_name(ole, "Workbook");
    QByteArray data;
    if (!stream) {
        ADD_FAILURE() << "no Workbook stream";
    } else {
        data.resize(qsizetype(gsf_input_size(stream)));
        gsf_input_read(stream, gsf_input_size(stream), reinterpret_cast<guint8*>(data.data()));
        g_object_unref(stream);
    }
    g_object_unref(ole);
    return data;
}

}  // namespace

Sheet readXls(const QString& path, qint64* streamSize)
{
    Sheet sheet;
    const QByteArray stream = workbookStream(path);
    if (streamSize) *streamSize = stream.size();
    if (stream.isEmpty()) return sheet;

    const auto globals = records(stream, 0);
    if (globals.empty() || globals[0].type != 0x0809 || u16(globals[0].body, 2) != 0x0005) {
        ADD_FAILURE() << "the stream does not start with a globals BOF";
        return sheet;
    }
    // Id 0 is seeded so that "General" resolves without a format record.
    std::map<int, QString> formats = {{0, "General"}};
    std::vector<int> xfFormat;
    std::vector<QByteArray> sstParts;
    qint64 sheetOffset = -1;
    for (std::size_t i = 0; i < globals.size(); ++i) {
        const Record& r = globals[i];
        if (r.type == 0x041E) {
            const quint16 cch = u16(r.body, 2);
            const bool wide = r.body[4] & 1;
            QString code;
            for (int k = 0; k < cch; ++k) code += wide ? QChar(u16(r.body, 5 + 2 * k)) : QChar(quint8(r.body[5 + k]));
            formats[u16(r.body, 0)] = code;
        } else if (r.type == 0x00E0) {
            // Cells name an XF by its position among these records, so stream order must be kept.
            xfFormat.push_back(u16(r.body, 2));
        } else if (r.type == 0x0085) {
            // Each sheet record overwrites the offset: with several sheets the cells come from the
            // last one, while sheetNames lists them all.
            sheetOffset = u32(r.body, 0);
            const int cch = quint8(r.body[6]);
            const bool wide = r.body[7] & 1;
            QString name;
            for (int k = 0; k < cch; ++k) name += wide ? QChar(u16(r.body, 8 + 2 * k)) : QChar(quint8(r.body[8 + k]));
            sheet.sheetNames << name;
        } else if (r.type == 0x00FC) {
            sstParts.push_back(r.body);
            for (std::size_t j = i + 1; j < globals.size() && globals[j].type == 0x003C; ++j) sstParts.push_back(globals[j].body);
        }
    }
    const QStringList strings = sstParts.empty() ? QStringList() : SstReader(sstParts).read();

    const auto cells = records(stream, sheetOffset);
    if (sheetOffset < 0 || cells.empty() || cells[0].type != 0x0809 || u16(cells[0].body, 2) != 0x0010) {
        ADD_FAILURE() << "the sheet offset " << sheetOffset << " is no worksheet BOF";
        return sheet;
    }
    auto formatOf = [&](int xf) {
        // An xf past the table falls back to format 0. An id without a format record, such as 4,
        // comes out as "builtin 4".
        const int f = xf < int(xfFormat.size()) ? xfFormat[std::size_t(xf)] : 0;
        return formats.count(f) ? formats[f] : QStringLiteral("builtin %1").arg(f);
    };
    for (const Record& r : cells) {
        if (r.type != 0x0203 && r.type != 0x00FD) continue;
        const QString ref = cellRef(u16(r.body, 0), u16(r.body, 2));
        const int xf = u16(r.body, 4);
        if (r.type == 0x0203) {
            double v;
            // The double starts at byte 6 of the body, which need not be aligned, hence the copy.
            std::memcpy(&v, r.body.constData() + 6, 8);
            sheet.cells[ref] = {v, formatOf(xf)};
        } else {
            sheet.cells[ref] = {strings.value(int(u32(r.body, 6))), formatOf(xf)};
        }
    }
    return sheet;
}

namespace {

QByteArray unzipPart(const QString& path, const QString& part)
{
    // If nothing comes back, the XML loops hit a parse error on their first read and end, leaving
    // their tables empty.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    p.waitForFinished();
    return p.readAllStandardOutput();
}

}  // namespace

Sheet readXlsx(const QString& path)
{
    Sheet sheet;
    QStringList strings;
    {
        QXmlStreamReader x(unzipPart(path, "xl/sharedStrings.xml"));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            // One si can hold several t runs; they are joined so that each si adds one entry and
            // the list index stays the one the cells use.
            if (x.isStartElement() && x.name() == u"si") { inSi = true; current.clear(); }
            else if (x.isStartElement() && x.name() == u"t" && inSi) current += x.readElementText();
            else if (x.isEndElement() && x.name() == u"si") { strings << current; inSi = false; }
        }
    }
    std::map<int, QString> formats = {{0, "General"}};
    std::vector<int> xfFormat;
    {
        QXmlStreamReader x(unzipPart(path, "xl/styles.xml"));
        // xf elements also occur in cellStyleXfs, but a cell's s attribute counts only those in
        // cellXfs.
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"numFmt")
                formats[x.attributes().value("numFmtId").toInt()] = x.attributes().value("formatCode").toString();
            else if (x.isStartElement() && x.name() == u"cellXfs") inCellXfs = true;
            else if (x.isEndElement() && x.name() == u"cellXfs") inCellXfs = false;
            else if (x.isStartElement() && x.name() == u"xf" && inCellXfs) xfFormat.push_back(x.attributes().value("numFmtId").toInt());
        }
    }
    QXmlStreamReader x(unzipPart(path, "xl/worksheets/sheet1.xml"));
    // These hold the attributes of the latest c element until its v arrives; a cell without v gets
    // no entry.
    QString ref, type;
    int style = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            type = x.attributes().value("t").toString();
            style = x.attributes().value("s").toInt();
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            const int f = style < int(xfFormat.size()) ? xfFormat[std::size_t(style)] : 0;
            const QString code = formats.count(f) ? formats[f] : QStringLiteral("builtin %1").arg(f);
            sheet.cells[ref] = {type == "s" ? QVariant(strings.value(v.toInt())) : QVariant(v.toDouble()), code};
        }
    }
    return sheet;
}

}  // namespace kardo::test
