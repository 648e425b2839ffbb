#include "frame/U_Listagem5.h"

#include <QAbstractItemModel>

using namespace kardo::report;

namespace {
// How far the footer's date and page items move when the page turns landscape.
constexpr qreal kDeslocamentoPaisagem = 328;
}  // namespace

TF_Listagem5::TF_Listagem5(QObject* parent) : TF_Relatorio_Default5(parent)
{
    QRBand2->height = 66;
    QRImage1->rect = QRectF(0, 2, 150, 61);
    QRLabel1->font = QFont(QStringLiteral("Arial"), 14, QFont::Bold);
    QRLabel1->rect = QRectF(bandWidth() - 450, 20, 450, 26);
    for (Label* l : {QRLabel4, QRLabel5, QRLabel6}) l->font.setPointSize(10);
    for (SystemData* s : {QRSysData1, QRSysData2}) s->font.setPointSize(10);
    QRLabel5->rect = QRectF(410, 6, 65, 14);
    QRSysData1->rect.setWidth(140);
    QRLabel6->rect.moveLeft(622);
    QRSysData2->rect.moveLeft(674);
    QRSysData2->rect.setWidth(40);
    QRShape2->enabled = false;
    ShapeRodape->enabled = false;
    QRBand4->frameTop = true;

    ColumnHeaderBand1 = &columnHeader();
    ColumnHeaderBand1->height = 20;
    DetailBand1 = &detail();
    DetailBand1->height = 17;
}

void TF_Listagem5::CriaRelatorio(QAbstractItemModel* model, const QList<ListingColumn>& columns)
{
    if (!model) return;
    setModel(model);
    for (int i = 0; i < columns.size(); ++i)
        AdicionaColuna(columns[i], columns[i].modelColumn >= 0 ? columns[i].modelColumn : i);
}

void TF_Listagem5::AdicionaColuna(const ListingColumn& column, int modelColumn)
{
    const qreal left = ColumnHeaderBand1->isEmpty() ? 1 : ColumnHeaderBand1->rightmost() + 10;
    Label* label = ColumnHeaderBand1->addLabel({left, 2, qreal(column.width), 16}, column.caption);
    label->font.setBold(true);
    label->alignment = column.alignment;
    FieldText* field = DetailBand1->addField({left, 0, qreal(column.width), 16}, column.caption);
    field->column = modelColumn;
    field->alignment = column.alignment;

    if (field->rect.right() > bandWidth() && page.orientation == QPageLayout::Portrait) {
        page.orientation = QPageLayout::Landscape;
        for (Element* e : std::initializer_list<Element*>{QRLabel5, QRSysData1, QRLabel6, QRSysData2})
            e->rect.translate(kDeslocamentoPaisagem, 0);
        QRLabel1->rect.moveRight(bandWidth());
    }
    if (field->rect.right() > bandWidth()) {
        ColumnHeaderBand1->remove(label);
        DetailBand1->remove(field);
    }
}
