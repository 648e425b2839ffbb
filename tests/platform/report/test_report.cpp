/*
 * Builds reports in code, exports them to PDF and checks what the Poppler command-line tools read
 * back. Most checks compare whole text lines, in which gaps are squeezed to one blank; where
 * position matters, pdfWords supplies each word with its box and page. Band positions and heights
 * are in pixels at 96 per inch while the PDF measures in points, so a pixel counts as 0.75 point.
 * The tests fix the order of bands, groups and rows, the page breaks, and the state in which the
 * report leaves its query.
 */
#include "pdf_text.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/report/report.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace kardo;
using namespace kardo::report;
using kardo::test::pdfPages;
using kardo::test::textLines;

namespace {

class ReportTest : public kardo::test::DatabaseTest {
protected:
    QString pdfPath(const QString& name) const { return dir_.filePath(name); }
    // Exports and reads back in one step, giving one string per page. A test that renders twice
    // under the same name overwrites its first file.
    QStringList render(Report& r, const QString& name = QStringLiteral("r.pdf"))
    {
        const QString path = pdfPath(name);
        r.exportPdf(path);
        return pdfPages(path);
    }
    // Each test gets its own directory, removed with its PDFs when the fixture is destroyed.
    QTemporaryDir dir_;
};

// Words of a PDF with their boxes, from pdftotext -bbox.
struct Word {
    QString text;
    // In points, with y growing downwards from the top of the page, so a larger yMin is a lower
    // word.
    double xMin, yMin, xMax, yMax;
    int page;
};

// Walks the HTML once, in document order. A page tag raises the counter, and the words after it
// get that number, so pages count from 1.
std::vector<Word> pdfWords(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Two alternatives: a page tag, which leaves the captures empty, or a word with its four
    // coordinates in captures 1 to 4 and its text in 5.
    static const QRegularExpression re(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    int page = 0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), page});
    }
    return words;
}

}  // namespace

TEST(ReportFormat, DisplayMasksUseTheModulesSeparators)
{
    // With "###,000" at least three digits are printed, so 5 gives 005, while 1234 gets its
    // thousands point. Under "0.##" the optional decimals vanish together with the comma, so 2.0
    // prints as 2. Letters outside quotes, as in "Total:,0", are printed as they stand.
    struct Case {
        QVariant value;
        QString mask, expected;
    } cases[] = {
        {1234.5, QStringLiteral("#,##0.00"), QStringLiteral("1.234,50")},
        {1234567.891, QStringLiteral("#,##0.00"), QStringLiteral("1.234.567,89")},
        {0.0, QStringLiteral("#,##0.00"), QStringLiteral("0,00")},
        {-3.456, QStringLiteral("0.00"), QStringLiteral("-3,46")},
        {-0.001, QStringLiteral("0.00"), QStringLiteral("0,00")},
        {5, QStringLiteral("###,000"), QStringLiteral("005")},
        {1234, QStringLiteral("###,000"), QStringLiteral("1.234")},
        {12, QStringLiteral("Total:,0"), QStringLiteral("Total:12")},
        {2.5, QStringLiteral("0.##"), QStringLiteral("2,5")},
        {2.0, QStringLiteral("0.##"), QStringLiteral("2")},
        {QDate(2024, 3, 9), QStringLiteral("dd/MM/yyyy"), QStringLiteral("09/03/2024")},
        {QVariant(), QStringLiteral("#,##0.00"), QString()},
        {2.5, QString(), QStringLiteral("2,5")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDisplay(c.value, c.mask), c.expected) << c.mask.toStdString() << " " << c.value.toString().toStdString();
}

TEST_F(ReportTest, DetailRowsInOrderWithGroupHeadersFootersAndSums)
{
    db::Query q(db());
    q.setSql(QStringLiteral(
        "SELECT grupo, item, valor, descricao\n"
        "  FROM (VALUES ('A', 1, 10.50, 'um'), ('A', 2, 21.00, 'dois'), ('B', 3, 5.25, 'tres'),\n"
        "               ('B', 4, 1000.00, 'quatro'), ('C', 5, 0.10, 'cinco')) AS t(grupo, item, valor, descricao)\n"
        " ORDER BY item"));
    q.open();
    // Leaves the query in mid-set, so that the last check can tell a restored row from a mere
    // return to the first.
    q.moveTo(2);

    Report r;
    r.setDataSet(&q);
    // Named in capitals while the column is grupo: field names match regardless of case. A group
    // breaks when this value changes, so the rows must arrive with equal values together, as ORDER
    // BY item does here.
    Group& g = r.addGroup(QStringLiteral("GRUPO"));
    g.header.height = 20;
    g.header.addExpression({0, 0, 200, 16}, [](const PrintContext& c) { return "Grupo " + c.value("grupo").toString(); });
    g.footer.height = 20;
    // The footer sees the group's last row, not the next group's first.
    g.footer.addExpression({0, 0, 200, 16}, [](const PrintContext& c) { return "Total do grupo " + c.value("grupo").toString(); });
    // A sum in a group footer covers that group only and starts again for the next: B gives 5.25 +
    // 1000.00 = 1.005,25, with nothing of A's 31,50.
    g.footer.addField({300, 0, 100, 16}, QStringLiteral("valor"), QStringLiteral("#,##0.00"))->aggregate = FieldText::Aggregate::Sum;
    g.footer.addField({420, 0, 40, 16}, QStringLiteral("item"))->aggregate = FieldText::Aggregate::Count;

    Band& d = r.detail();
    d.height = 17;
    d.addField({0, 0, 40, 16}, QStringLiteral("item"));
    d.addField({80, 0, 150, 16}, QStringLiteral("descricao"));
    // The right alignment does not show in the expected lines, because textLines squeezes the
    // gaps.
    d.addField({300, 0, 100, 16}, QStringLiteral("valor"), QStringLiteral("#,##0.00"))->alignment = Qt::AlignRight;
    // A handler reading the query itself sees the row being printed.
    d.addExpression({480, 0, 60, 16}, [&q](const PrintContext&) { return "q" + q.fieldByName("item").asString(); });

    r.summary().addLabel({0, 0, 200, 16}, QStringLiteral("Total geral"));
    // The same aggregate in the summary runs over all five rows: 31.50 + 1005.25 + 0.10 =
    // 1.036,85.
    r.summary().addField({300, 0, 100, 16}, QStringLiteral("valor"), QStringLiteral("#,##0.00"))->aggregate = FieldText::Aggregate::Sum;

    const QStringList pages = render(r);
    // An ASSERT, because pages[0] is read next and must exist.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(textLines(pages[0]), (QStringList{
                                       "Grupo A",
                                       "1 um 10,50 q1",
                                       "2 dois 21,00 q2",
                                       "Total do grupo A 31,50 2",
                                       "Grupo B",
                                       "3 tres 5,25 q3",
                                       "4 quatro 1.000,00 q4",
                                       "Total do grupo B 1.005,25 2",
                                       "Grupo C",
                                       "5 cinco 0,10 q5",
                                       "Total do grupo C 0,10 1",
                                       "Total geral 1.036,85",
                                   }));
    EXPECT_EQ(q.recNo(), 2) << "the query goes back to its row";
}

TEST_F(ReportTest, PageNumbersOfTotalAcrossAPageBreak)
{
    db::Query q(db());
    // At 17 pixels a row, 80 rows need 1360 pixels. An A4 page is about 1122 high before margins,
    // so the rows cannot fit on one.
    q.setSql(QStringLiteral("SELECT n, 'linha ' || n AS texto FROM generate_series(1, 80) AS n ORDER BY n"));
    q.open();

    Report r;
    r.setDataSet(&q);
    r.titleBand().addLabel({0, 0, 300, 20}, QStringLiteral("Relação das linhas"));
    r.columnHeader().addLabel({0, 0, 100, 16}, QStringLiteral("Número"));
    r.columnHeader().addLabel({120, 0, 100, 16}, QStringLiteral("Texto"));
    r.detail().height = 17;
    r.detail().addField({0, 0, 100, 16}, QStringLiteral("n"));
    r.detail().addField({120, 0, 200, 16}, QStringLiteral("texto"));
    r.pageFooter().height = 20;
    // The total has to be known while page 1 is being printed, so the pages must be counted before
    // the output is made.
    r.pageFooter().addSystemData({500, 2, 200, 16}, SystemData::Kind::PageOfPages);

    // Asked before any export: the count does not depend on a PDF having been written.
    EXPECT_EQ(r.pageCount(), 2);
    const QStringList pages = render(r);
    ASSERT_EQ(pages.size(), 2);

    QList<int> seen;
    for (int i = 0; i < 2; ++i) {
        const QStringList lines = textLines(pages[i]);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.contains("Relação das linhas"), i == 0) << "title only on the first page";
        EXPECT_TRUE(lines.contains("Número Texto")) << "column header on page " << i + 1;
        // The page footer must come below the last row, so it is the last line of text on either
        // page.
        EXPECT_EQ(lines.last(), QStringLiteral("Página %1 de 2").arg(i + 1));
        // Matches detail rows only, not title, header or footer. The two captures are the n column
        // and the number inside texto, which must agree.
        static const QRegularExpression row(QStringLiteral("^(\\d+) linha (\\d+)$"));
        for (const QString& l : lines)
            if (const auto m = row.match(l); m.hasMatch()) {
                EXPECT_EQ(m.captured(1), m.captured(2));
                seen << m.captured(1).toInt();
            }
    }
    QList<int> all;
    for (int n = 1; n <= 80; ++n) all << n;
    // Comparing the whole list with 1 to 80 catches a row lost at the page break as well as one
    // printed twice.
    EXPECT_EQ(seen, all) << "every row once, in order";
}

TEST_F(ReportTest, StretchingRowsPushTheNextRowDownAndMoveWholeToTheNextPage)
{
    QStringList words;
    // The numbers are padded to two digits, palavra01 to palavra40, so each word is unique and can
    // be looked up by its exact text.
    for (int i = 1; i <= 40; ++i) words << QStringLiteral("palavra%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString longText = words.join(' ');

    // Rows numbered 1 to rows; the long text in row longRow, "curtaN" in the others.
    auto renderRows = [&](int rows, int longRow, const QString& name) {
        db::Query q(db());
        q.setSql(QStringLiteral(
            "SELECT n, CASE WHEN n = :linha_longa THEN :longo ELSE 'curta' || n END AS texto\n"
            "  FROM generate_series(1, :linhas) AS n ORDER BY n"));
        // The parameters are set before open, which runs the statement with them.
        q.paramByName("linha_longa").setAsInteger(longRow);
        q.paramByName("longo").setAsString(longText);
        q.paramByName("linhas").setAsInteger(rows);
        q.open();
        Report r;
        r.setDataSet(&q);
        r.detail().height = 17;
        r.detail().addField({0, 0, 40, 16}, QStringLiteral("n"));
        // Only this field stretches: its width stays at 120 pixels, the text wraps, and the row
        // grows past its 17 pixels.
        r.detail().addField({60, 0, 120, 16}, QStringLiteral("texto"))->stretch = true;
        const QString path = pdfPath(name);
        r.exportPdf(path);
        return std::make_pair(pdfWords(path), r.pageCount());
    };
    // Gives a pointer into the vector passed in, so that vector must outlive it, or null when the
    // page lacks the word.
    auto find = [](const std::vector<Word>& all, const QString& text, int page) -> const Word* {
        for (const Word& w : all)
            if (w.text == text && w.page == page) return &w;
        return nullptr;
    };

    // Row 1 wraps inside its 120 pixels (90 points, after the 10 mm margin and the first
    // column) and row 2 starts below its last line.
    {
        const auto [all, pages] = renderRows(2, 1, QStringLiteral("wrap.pdf"));
        EXPECT_EQ(pages, 1);
        // In points: 10 mm of margin is 28.35, the 60 + 120 pixels are 135, and 1 more is
        // tolerance, 164.35 in all.
        const double right = 10 / 25.4 * 72 + (60 + 120) * 0.75 + 1;
        double lastBottom = 0;
        for (const QString& w : words) {
            const Word* x = find(all, w, 1);
            ASSERT_TRUE(x) << w.toStdString();
            EXPECT_LE(x->xMax, right) << w.toStdString();
            lastBottom = std::max(lastBottom, x->yMax);
        }
        const Word* second = find(all, "curta2", 1);
        ASSERT_TRUE(second);
        // Row 2 must start under the lowest line of the wrapped text, not at the 17 pixels of an
        // unstretched row.
        EXPECT_GT(second->yMin, lastBottom);
        // From the top of the first word to the bottom of the last must exceed 63.75 points, the
        // height of five plain rows.
        EXPECT_GT(lastBottom - find(all, "palavra01", 1)->yMin, 5 * 17 * 0.75) << "the row grew over several lines";
    }
    // 60 short rows fill most of page 1; row 61 does not fit under them and goes whole to
    // page 2, with row 62 after it.
    {
        // The 60 short rows take 60 x 17 = 1020 pixels, too much of the page for the wrapped row
        // to fit below them.
        const auto [all, pages] = renderRows(62, 61, QStringLiteral("move.pdf"));
        EXPECT_EQ(pages, 2);
        EXPECT_TRUE(find(all, "curta60", 1));
        // All 40 words must be on page 2; a row split at the break would leave the first ones on
        // page 1.
        for (const QString& w : words) EXPECT_TRUE(find(all, w, 2)) << w.toStdString();
        const Word* after = find(all, "curta62", 2);
        ASSERT_TRUE(after);
        EXPECT_GT(after->yMin, find(all, "palavra40", 2)->yMax);
    }
}

TEST_F(ReportTest, EmptyQueryPrintsTitleAndSummaryWithoutGroups)
{
    db::Query q(db());
    // WHERE false gives a result with its columns but no rows, so the field names still resolve.
    q.setSql(QStringLiteral("SELECT 'A' AS grupo, 1.5 AS valor WHERE false"));
    q.open();

    Report r;
    r.setDataSet(&q);
    r.titleBand().addLabel({0, 0, 200, 16}, QStringLiteral("Título"));
    Group& g = r.addGroup(QStringLiteral("grupo"));
    g.footer.addLabel({0, 0, 200, 16}, QStringLiteral("Rodapé do grupo"));
    r.detail().addField({0, 0, 100, 16}, QStringLiteral("valor"));
    // A sum over no rows prints as 0,00, not as a blank.
    r.summary().addField({0, 0, 100, 16}, QStringLiteral("valor"), QStringLiteral("0.00"))->aggregate = FieldText::Aggregate::Sum;

    const QStringList pages = render(r);
    ASSERT_EQ(pages.size(), 1);
    // Neither the group's footer nor a detail line may appear, as there was no row to open a
    // group.
    EXPECT_EQ(textLines(pages[0]), (QStringList{"Título", "0,00"}));
}

TEST_F(ReportTest, WithoutADataSetTheDetailPrintsOnceAndBandsCanLeaveThemselvesOut)
{
    Report r;
    r.detail().addLabel({0, 0, 200, 16}, QStringLiteral("Uma vez"));
    r.summary().addLabel({0, 0, 200, 16}, QStringLiteral("Não sai"));
    // A handler that returns false keeps its band off the page; here the summary's label must not
    // be printed.
    r.summary().beforePrint = [](Band&, const PrintContext&) { return false; };
    Band& s = r.pageFooter();
    s.height = 20;
    // The last argument is printed in front of the number, giving "Página: 1".
    s.addSystemData({0, 0, 200, 16}, SystemData::Kind::PageNumber, QStringLiteral("Página: "));

    const QStringList pages = render(r);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(textLines(pages[0]), (QStringList{"Uma vez", "Página: 1"}));
}

TEST_F(ReportTest, PageSetupGivesThePaperAndItsOrientation)
{
    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        Report r;
        r.page.orientation = orientation;
        r.detail().addLabel({0, 0, 100, 16}, QStringLiteral("x"));
        const QString path = pdfPath("page.pdf");
        r.exportPdf(path);
        const QSizeF s = kardo::test::pdfPageSize(path);
        // A4 in points: 210 mm / 25.4 x 72 = 595.28 and 297 mm gives 841.89; landscape swaps the
        // two.
        const QSizeF a4 = orientation == QPageLayout::Portrait ? QSizeF(595.28, 841.89) : QSizeF(841.89, 595.28);
        EXPECT_NEAR(s.width(), a4.width(), 1);
        EXPECT_NEAR(s.height(), a4.height(), 1);
    }
    Report r;
    // The width between the 10 mm side margins, in pixels: 190 / 25.4 x 96 is about 718. Turning
    // the page makes it 277 / 25.4 x 96, about 1047.
    EXPECT_NEAR(r.bandWidth(), (210 - 20) / 25.4 * 96, 0.5);
    r.page.orientation = QPageLayout::Landscape;
    EXPECT_NEAR(r.bandWidth(), (297 - 20) / 25.4 * 96, 0.5);
}

TEST_F(ReportTest, ListsInsideABandFollowTheirMastersRowAndBreakPages)
{
    db::Query estados(db());
    estados.setSql(QStringLiteral("SELECT uf FROM (VALUES ('MS'), ('PR'), ('SP')) AS t(uf) ORDER BY uf"));
    estados.open();
    db::Query itens(db());
    // Not opened here: its :uf comes from the state being printed, so the list's handler opens it.
    itens.setSql(QStringLiteral(
        "SELECT uf, descricao FROM (VALUES ('MS', 'ajuste ms'), ('SP', 'ajuste sp 1'), ('SP', 'ajuste sp 2'))"
        " AS t(uf, descricao) WHERE uf = :uf ORDER BY descricao"));

    Report r;
    r.setDataSet(&estados);
    Band& d = r.detail();
    d.height = 20;
    d.addExpression({0, 0, 200, 16}, [](const PrintContext& c) { return "Estado " + c.value("uf").toString(); });
    SubReport& lista = d.addSubReport();
    lista.setDataSet(&itens);
    int aberturas = 0;
    // Runs for each state before its list. The query is closed, given the state's uf and opened
    // again, as a new parameter value takes effect only on opening. PR has no items, so the
    // handler returns false and the list is left out.
    lista.beforePrint = [&](SubReport&, const PrintContext& c) {
        itens.close();
        itens.paramByName(QStringLiteral("uf")).setValue(c.value("uf"));
        itens.open();
        ++aberturas;
        return !itens.isEmpty();
    };
    // Tall enough to force a break: three state bands and one item take 3 x 20 + 500 = 560 pixels,
    // and another 500 goes past the roughly 1047 that 10 mm margins leave on the page. Both SP
    // items then fit on page 2.
    lista.detail.height = 500;
    lista.detail.addField({20, 0, 200, 16}, QStringLiteral("descricao"));
    // After the list, the band's own row is current again.
    r.summary().addExpression({0, 0, 200, 16}, [&](const PrintContext& c) { return "Fim " + c.value("uf").toString(); });

    const QStringList pages = render(r);
    QStringList linhas;
    // The "--" closes each page, so the expected list also fixes where the break falls.
    for (const QString& p : pages) linhas << textLines(p) << QStringLiteral("--");
    EXPECT_EQ(linhas, (QStringList{"Estado MS", "ajuste ms", "Estado PR", "Estado SP", "--", "ajuste sp 1",
                                   "ajuste sp 2", "Fim SP", "--"}));
    // Three states in each of the two passes. The counter rises before the emptiness test, so PR
    // counts too.
    EXPECT_EQ(aberturas, 6) << "requeried for every row of both passes";
}
