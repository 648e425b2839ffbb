/*
 * Lays out a base report page with a logo and title above and the emission time and page number
 * below. The constructor creates the elements and keeps pointers to them, so that derived or
 * calling code can adjust them. The logo is fetched lazily from the print hooks rather than at
 * construction.
 */
#include "frame/U_Relatorio_Default5.h"

#include "frame/U_KARDO.h"

using namespace kardo::report;

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* parent) : Report(parent)
{
    title = QStringLiteral("Visualização");
    font = QFont(QStringLiteral("Arial"), 8);
    const qreal w = bandWidth();

    QRBand2 = &pageHeader();
    QRBand2->height = 50;
    QRImage1 = QRBand2->addImage({0, 2, 120, 44});
    QRImage1->stretch = true;
    QRLabel1 = QRBand2->addLabel({w - 420, 12, 420, 24}, QStringLiteral("Título do Relatório"));
    QRLabel1->alignment = Qt::AlignRight;
    QRLabel1->font = QFont(QStringLiteral("Arial"), 12, QFont::Bold);
    QRShape2 = QRBand2->addShape({0, 46, w, 4}, Shape::Kind::HorizontalLine);

    QRBand4 = &pageFooter();
    QRBand4->height = 24;
    ShapeRodape = QRBand4->addShape({0, 0, w, 4}, Shape::Kind::HorizontalLine);
    QRLabel4 = QRBand4->addLabel({0, 6, 250, 14}, QStringLiteral(" KARDO - Sistemas Corporativos"));
    QRLabel5 = QRBand4->addLabel({420, 6, 55, 14}, QStringLiteral("Emissão:"));
    QRSysData1 = QRBand4->addSystemData({477, 6, 125, 14}, SystemData::Kind::DateTime);
    QRLabel6 = QRBand4->addLabel({610, 6, 48, 14}, QStringLiteral("Página:"));
    QRSysData2 = QRBand4->addSystemData({660, 6, 50, 14}, SystemData::Kind::PageNumber);

    beforePrint = [this](Report&) { CarregaLogotipo(); };
    QRBand2->beforePrint = [this](Band&, const PrintContext&) {
        CarregaLogotipo();
        return true;
    };
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    // A disabled image returns without setting the tag, so enabling it later still allows the
    // load.
    if (!QRImage1->enabled || logoTag_ != 0) return;
    // Set before the attempt, so an exception cannot cause another read on the next page.
    logoTag_ = 1;
    try {
        // If this throws, the image stays as it was and printing goes on.
        QRImage1->image = kardo::LogotipoEmpresa();
    } catch (...) {
    }
}
