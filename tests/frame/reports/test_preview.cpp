#include "frame/U_NumEdit.h"
#include "frame/U_Preview.h"
#include "platform/report/pdf_text.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QStandardItemModel>
#include <functional>
#include <gtest/gtest.h>

using namespace kardo::report;

namespace {

// A report of three pages, 50 rows a page.
struct ThreePages {
    QStandardItemModel model{150, 1};
    Report report;
    ThreePages()
    {
        model.setHeaderData(0, Qt::Horizontal, "linha");
        for (int i = 0; i < 150; ++i) model.setItem(i, 0, new QStandardItem(QStringLiteral("linha %1").arg(i + 1)));
        report.setModel(&model);
        report.showPrintDialog = false;
        report.detail().height = 20;
        report.detail().addField({0, 0, 200, 16}, "linha");
        report.pageFooter().height = 20;
        report.pageFooter().addSystemData({0, 0, 200, 16}, SystemData::Kind::PageOfPages);
    }
};

// Runs the checks while Execute's modal loop runs, then closes the window.
void whileShown(TF_Preview& f, Report& r, const std::function<void()>& checks)
{
    bool ran = false;
    QTimer::singleShot(0, &f, [&] {
        checks();
        ran = true;
        f.B_Sair->click();
    });
    f.Execute(&r);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(f.isVisible());
}

}  // namespace

TEST(TF_Preview, OpensAtPageWidthWithThePagesGenerated)
{
    ThreePages t;
    TF_Preview f;
    EXPECT_EQ(f.windowTitle(), "Visualização");
    EXPECT_EQ(f.L_Status->text(), "...");
    whileShown(f, t.report, [&] {
        EXPECT_EQ(f.pageCount(), 3);
        EXPECT_EQ(f.currentPage(), 1);
        EXPECT_EQ(f.NumEdit1->Value(), 1);
        EXPECT_EQ(f.NumEdit1->Decimals(), 0);
        EXPECT_EQ(f.AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(f.ppViewer1->zoomMode(), QPrintPreviewWidget::FitToWidth);
        EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(f.printer()->pageLayout().orientation(), QPageLayout::Portrait);
    });
}

TEST(TF_Preview, PageNavigationFollowsTheButtonsAndTheTypedPage)
{
    ThreePages t;
    TF_Preview f;
    whileShown(f, t.report, [&] {
        f.SpeedButton6->click();
        EXPECT_EQ(f.currentPage(), 3);
        EXPECT_EQ(f.NumEdit1->Value(), 3) << "the page field follows the viewer";
        f.SpeedButton4->click();
        EXPECT_EQ(f.currentPage(), 2);
        f.SpeedButton3->click();
        EXPECT_EQ(f.currentPage(), 1);
        f.SpeedButton5->click();
        EXPECT_EQ(f.currentPage(), 2);

        f.NumEdit1->selectAll();
        QTest::keyClicks(f.NumEdit1, "3");
        QTest::keyClick(f.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(f.currentPage(), 3);

        QTest::keyClick(f.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(f.currentPage(), 1);
        QTest::keyClick(f.NumEdit1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(f.currentPage(), 3);
        QTest::keyClick(f.NumEdit1, Qt::Key_Home, Qt::ControlModifier);

        // The whole page in view: its bottom is on screen, so Page Down turns the page.
        f.AdrockComboBox1->setCurrentIndex(f.AdrockComboBox1->findText("Página Inteira"));
        f.AdrockComboBox1Change();
        EXPECT_EQ(f.ppViewer1->zoomMode(), QPrintPreviewWidget::FitInView);
        QTest::keyClick(f.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(f.currentPage(), 2);
        QTest::keyClick(f.NumEdit1, Qt::Key_PageUp);
        EXPECT_EQ(f.currentPage(), 1);

        // At 150% a page is taller than the view: Page Down scrolls before it turns.
        f.AdrockComboBox1->setCurrentIndex(f.AdrockComboBox1->findText("150%"));
        f.AdrockComboBox1Change();
        EXPECT_DOUBLE_EQ(f.ppViewer1->zoomFactor(), 1.5);
        QTest::keyClick(f.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(f.currentPage(), 1);
        for (int i = 0; i < 200 && f.currentPage() == 1; ++i) QTest::keyClick(f.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(f.currentPage(), 2);
    });
}

// Where the top of the first page is in the view: 0 at the view's top edge.
int topoDaPrimeiraPagina(TF_Preview& f)
{
    auto* v = f.ppViewer1->findChild<QGraphicsView*>();
    QGraphicsItem* primeira = nullptr;
    for (QGraphicsItem* item : v->scene()->items())
        if (!item->parentItem() && (!primeira || item->pos().y() < primeira->pos().y())) primeira = item;
    return v->mapFromScene(primeira->sceneBoundingRect()).boundingRect().top();
}

TEST(TF_Preview, OpensAtTheTopOfTheFirstPageAndFirstPageBringsItBack)
{
    ThreePages t;
    TF_Preview f;
    bool visto = false;
    QTimer::singleShot(50, &f, [&] {
        visto = true;
        const int aoAbrir = topoDaPrimeiraPagina(f);
        EXPECT_TRUE(aoAbrir >= 0 && aoAbrir <= 20) << aoAbrir;
        QTest::keyClick(f.NumEdit1, Qt::Key_Down);
        QTest::keyClick(f.NumEdit1, Qt::Key_Down);
        EXPECT_LT(topoDaPrimeiraPagina(f), aoAbrir) << "scrolled down within page 1";
        f.SpeedButton3->click();
        EXPECT_EQ(f.currentPage(), 1);
        EXPECT_EQ(topoDaPrimeiraPagina(f), aoAbrir) << "|< brings the top of page 1 back";
        f.SpeedButton6->click();
        f.SpeedButton3->click();
        EXPECT_EQ(topoDaPrimeiraPagina(f), aoAbrir);
        f.B_Sair->click();
    });
    f.Execute(&t.report);
    EXPECT_TRUE(visto);
}

TEST(TF_Preview, PrintsTheReportOnItsPrinter)
{
    ThreePages t;
    QTemporaryDir dir;
    TF_Preview f;
    const QString path = dir.filePath("impresso.pdf");
    f.printer()->setOutputFormat(QPrinter::PdfFormat);
    f.printer()->setOutputFileName(path);
    whileShown(f, t.report, [&] { f.B_Imprime->click(); });
    const QStringList pages = kardo::test::pdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains("Página 3 de 3"));
    EXPECT_TRUE(pages[2].contains("linha 150"));
}
