#include "frame/U_Listagem5.h"
#include "platform/core/clock.h"
#include "platform/report/pdf_text.h"
#include "support/db_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kardo::report;
using kardo::test::pdfPages;
using kardo::test::textLines;

namespace {

class ListagemTest : public kardo::test::ClerkDatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        kardo::setRelogioLocal([] { return QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30)); });
        model_.setHorizontalHeaderLabels({"Código", "Nome", "Cidade", "Saldo"});
        const QStringList rows[] = {{"1", "Frigorífico Um", "Campo Grande", "1.500,00"},
                                    {"2", "Frigorífico Dois", "Cuiabá", "20,50"}};
        for (const QStringList& r : rows) {
            QList<QStandardItem*> items;
            for (const QString& v : r) items << new QStandardItem(v);
            model_.appendRow(items);
        }
    }
    void TearDown() override
    {
        kardo::setRelogioLocal({});
        DatabaseTest::TearDown();
    }
    QList<ListingColumn> columns(int nameWidth) const
    {
        return {{"Código", 60, Qt::AlignRight}, {"Nome", nameWidth, Qt::AlignLeft}, {"Cidade", 150, Qt::AlignLeft},
                {"Saldo", 100, Qt::AlignRight}};
    }
    QStandardItemModel model_;
    QTemporaryDir dir_;
};

QByteArray png(QColor c)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

int imagesIn(const QString& pdf)
{
    QProcess p;
    p.start("pdfimages", {"-list", pdf});
    p.waitForFinished(30000);
    return int(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size()) - 2;
}

}  // namespace

TEST_F(ListagemTest, ANarrowListingStaysPortraitWithTitleColumnsAndFooter)
{
    TF_Listagem5 l;
    l.QRLabel1->caption = "Listagem Clientes";
    l.CriaRelatorio(&model_, columns(250));
    EXPECT_EQ(l.page.orientation, QPageLayout::Portrait);
    EXPECT_EQ(l.ColumnHeaderBand1->elements().size(), 4u);
    // Each column 10 pixels right of the previous one.
    EXPECT_EQ(l.ColumnHeaderBand1->elements()[0]->rect.left(), 1);
    EXPECT_EQ(l.ColumnHeaderBand1->elements()[1]->rect.left(), 71);
    EXPECT_EQ(l.DetailBand1->elements()[3]->rect.left(), 1 + 60 + 10 + 250 + 10 + 150 + 10);

    const QString path = dir_.filePath("l.pdf");
    l.exportPdf(path);
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = textLines(pages[0]);
    EXPECT_EQ(lines.value(0), "Listagem Clientes");
    EXPECT_EQ(lines.value(1), "Código Nome Cidade Saldo");
    EXPECT_EQ(lines.value(2), "1 Frigorífico Um Campo Grande 1.500,00");
    EXPECT_EQ(lines.value(3), "2 Frigorífico Dois Cuiabá 20,50");
    EXPECT_EQ(lines.value(4), "KARDO - Sistemas Corporativos Emissão: 01/02/2024 10:20:30 Página: 1");
    EXPECT_NEAR(kardo::test::pdfPageSize(path).width(), 595.3, 1);
}

TEST_F(ListagemTest, AListingWiderThanPortraitTurnsLandscapeAndMovesTheFooter)
{
    TF_Listagem5 l;
    const qreal before[] = {l.QRLabel4->rect.left(), l.QRLabel5->rect.left(), l.QRSysData1->rect.left(),
                            l.QRLabel6->rect.left(), l.QRSysData2->rect.left()};
    l.CriaRelatorio(&model_, columns(500));
    EXPECT_EQ(l.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(l.QRLabel4->rect.left(), before[0]) << "the company text stays";
    EXPECT_EQ(l.QRLabel5->rect.left(), before[1] + 328);
    EXPECT_EQ(l.QRSysData1->rect.left(), before[2] + 328);
    EXPECT_EQ(l.QRLabel6->rect.left(), before[3] + 328);
    EXPECT_EQ(l.QRSysData2->rect.left(), before[4] + 328);
    EXPECT_LE(l.QRSysData2->rect.right(), l.bandWidth());

    const QString path = dir_.filePath("l.pdf");
    l.exportPdf(path);
    const QSizeF size = kardo::test::pdfPageSize(path);
    EXPECT_NEAR(size.width(), 841.9, 1);
    EXPECT_NEAR(size.height(), 595.3, 1);
    const QStringList lines = textLines(pdfPages(path).value(0));
    EXPECT_TRUE(lines.contains("1 Frigorífico Um Campo Grande 1.500,00"));
}

TEST_F(ListagemTest, AColumnThatFitsNotEvenLandscapeIsLeftOut)
{
    TF_Listagem5 l;
    l.CriaRelatorio(&model_, {{"Código", 60, Qt::AlignRight}, {"Nome", 700, Qt::AlignLeft},
                              {"Cidade", 400, Qt::AlignLeft}, {"Saldo", 100, Qt::AlignRight, 3}});
    EXPECT_EQ(l.page.orientation, QPageLayout::Landscape);
    ASSERT_EQ(l.ColumnHeaderBand1->elements().size(), 3u);
    EXPECT_EQ(l.DetailBand1->elements().size(), 3u);
    const QString path = dir_.filePath("l.pdf");
    l.exportPdf(path);
    const QString text = pdfPages(path).value(0);
    EXPECT_FALSE(text.contains("Cidade"));
    EXPECT_FALSE(text.contains("Cuiabá"));
    EXPECT_TRUE(text.contains("Saldo")) << "a later column that fits comes in";
    EXPECT_TRUE(text.contains("20,50"));
}

TEST_F(ListagemTest, WithoutAModelNothingIsBuilt)
{
    TF_Listagem5 l;
    l.CriaRelatorio(nullptr, columns(250));
    EXPECT_TRUE(l.ColumnHeaderBand1->isEmpty());
    EXPECT_TRUE(l.DetailBand1->isEmpty());
    EXPECT_EQ(l.data(), nullptr);
}

TEST_F(ListagemTest, TheLogoIsReadOnceAndAFailureIsNotRetried)
{
    exec("INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social) VALUES (31, 'Frigorífico Logo')");
    db().execDirect("SELECT pkg_kardo.set_empresa(31)");
    const QString path = dir_.filePath("d.pdf");

    // No logo: the report prints without it, and a logo stored later is not read.
    TF_Relatorio_Default5 semLogo;
    semLogo.exportPdf(path);
    EXPECT_TRUE(semLogo.logotipoLido());
    EXPECT_TRUE(semLogo.QRImage1->image.isNull());
    EXPECT_EQ(imagesIn(path), 0);
    exec("UPDATE kardo_fis.empresa SET logotipo = decode('" + QString::fromLatin1(png(Qt::red).toHex()) +
         "', 'hex') WHERE codigo_empresa = 31");
    semLogo.exportPdf(path);
    EXPECT_TRUE(semLogo.QRImage1->image.isNull());

    // A new report reads it, once: a changed logo stays as it was read.
    TF_Relatorio_Default5 comLogo;
    comLogo.exportPdf(path);
    ASSERT_FALSE(comLogo.QRImage1->image.isNull());
    EXPECT_EQ(comLogo.QRImage1->image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(imagesIn(path), 1);
    exec("UPDATE kardo_fis.empresa SET logotipo = decode('" + QString::fromLatin1(png(Qt::blue).toHex()) +
         "', 'hex') WHERE codigo_empresa = 31");
    comLogo.exportPdf(path);
    EXPECT_EQ(comLogo.QRImage1->image.pixelColor(0, 0), QColor(Qt::red));

    // A disabled logo is not read at all.
    TF_Relatorio_Default5 desligado;
    desligado.QRImage1->enabled = false;
    desligado.exportPdf(path);
    EXPECT_FALSE(desligado.logotipoLido());
}
