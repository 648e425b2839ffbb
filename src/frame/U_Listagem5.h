#pragma once

#include "frame/U_Relatorio_Default5.h"

#include <QList>

class QAbstractItemModel;

// One column of a listing, as the grid shows it.
struct ListingColumn {
    QString caption;
    int width = 0;  // pixels
    Qt::Alignment alignment = Qt::AlignLeft;
    int modelColumn = -1;  // the model's column; -1: the column's place in the list
};

// A listing built at run time from a grid's columns over its model.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject* parent = nullptr);

    kardo::report::Band* ColumnHeaderBand1;
    kardo::report::Band* DetailBand1;

    // Without a model nothing is built.
    void CriaRelatorio(QAbstractItemModel* model, const QList<ListingColumn>& columns);
    // A column that does not fit even on a landscape page is left out.
    void AdicionaColuna(const ListingColumn& column, int modelColumn);
};
