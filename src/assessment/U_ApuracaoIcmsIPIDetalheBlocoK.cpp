#include "assessment/U_ApuracaoIcmsIPIDetalheBlocoK.h"

#include "platform/ui/toolbar.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TF_ApuracaoIcmsIPIDetalheBlocoK* F_ApuracaoIcmsIPIDetalheBlocoK = nullptr;

namespace {

struct Registro {
    const char* registro;
    bool saldos, simplificados, completo;
};

// The registers written by "Apenas registro de Saldos", "Simplificado" and "Completo".
const Registro Registros[] = {
    {"K100 Período de Apuração do ICMS/IPI", true, true, true},
    {"K200 Estoque Escriturado", true, true, true},
    {"K210 Desmontagem de mercadorias - Item de Origem", false, false, false},
    {"K215 Desmontagem de mercadorias - Item de Destino", false, false, false},
    {"K220 Outras Movimentações Internas entre Mercadorias", false, true, true},
    {"K230 Itens Produzidos", false, true, true},
    {"K235 Insumos Consumidos", false, false, true},
    {"K250 Industrialização Efetuada por Terceiros - Itens Produzidos", false, true, true},
    {"K255 Industrialização em Terceiros - Insumos Consumidos", false, false, true},
    {"K260 Reprocessamento/Reparo de Produto/Insumo", false, false, false},
    {"K265 Reprocessamento/Reparo - Mercadorias Consumidas e/ou Retornadas", false, false, false},
    {"K270 Correção de Apontamento dos Registros K210, K220, K230, K250, K260, K291, K292, K301 e K302", false, true,
     false},
    {"K275 Correção de Apontamento e Retorno de Insumos dos Registros K215, K220,K235, K255 e K265", false, false, false},
    {"K280 Correção de Apontamento - Estoque Escriturado", false, true, false},
    {"K290 Produção Conjunta - Ordem de Produção", false, true, true},
    {"K291 Produção Conjunta - Itens Produzidos", false, true, true},
    {"K292 Produção Conjunta - Insumos Consumidos", false, false, true},
    {"K300 Produção Conjunta - Industrialização Efetuada por Terceiros", false, true, true},
    {"K301 Produção Conjunta - Industrialização Efetuada por Terceiros - Itens Produzidos", false, true, true},
    {"K302 Produção Conjunta - Industrialização Efetuada por Terceiros - Insumos  Consumidos", false, false, true},
};

QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento)
{
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(alinhamento | Qt::AlignVCenter);
    return item;
}

}  // namespace

TF_ApuracaoIcmsIPIDetalheBlocoK::TF_ApuracaoIcmsIPIDetalheBlocoK(QWidget* owner) : TFilter5(owner)
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPIDetalheBlocoK"));
    setWindowTitle(QStringLiteral("Detalhes Bloco K"));
    // Only the exit button.
    SpeedButton2->hide();
    SpeedButton1->setCaption(QStringLiteral("&Sair"));

    grdRegistros = new QTableWidget(int(std::size(Registros)), 4, this);
    grdRegistros->setObjectName(QStringLiteral("grdRegistros"));
    grdRegistros->setHorizontalHeaderLabels(
        {QStringLiteral("Registros"), QStringLiteral("Saldos"), QStringLiteral("Simplificados"), QStringLiteral("Completo")});
    grdRegistros->verticalHeader()->hide();
    grdRegistros->setSelectionMode(QAbstractItemView::NoSelection);
    grdRegistros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRegistros->setFocusPolicy(Qt::NoFocus);
    const auto simNao = [](bool v) { return v ? QStringLiteral("Sim") : QStringLiteral("Não"); };
    for (int i = 0; i < int(std::size(Registros)); ++i) {
        const Registro& r = Registros[i];
        grdRegistros->setItem(i, 0, celula(QStringLiteral("   ") + QString::fromUtf8(r.registro), Qt::AlignLeft));
        grdRegistros->setItem(i, 1, celula(simNao(r.saldos), Qt::AlignCenter));
        grdRegistros->setItem(i, 2, celula(simNao(r.simplificados), Qt::AlignCenter));
        grdRegistros->setItem(i, 3, celula(simNao(r.completo), Qt::AlignCenter));
        grdRegistros->setRowHeight(i, 20);
    }
    // Every register reads whole.
    grdRegistros->resizeColumnToContents(0);
    grdRegistros->setColumnWidth(0, grdRegistros->columnWidth(0) + 12);
    for (int c = 1; c < 4; ++c) grdRegistros->setColumnWidth(c, 95);
    grdRegistros->horizontalHeader()->setStretchLastSection(true);
    grdRegistros->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdRegistros->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bodyLayout()->addWidget(grdRegistros, 1);
    const int largura = grdRegistros->horizontalHeader()->length() + 2 * grdRegistros->frameWidth() + 12;
    const int altura = grdRegistros->horizontalHeader()->height() + grdRegistros->verticalHeader()->length()
                       + 2 * grdRegistros->frameWidth();
    grdRegistros->setMinimumSize(largura - 12, altura);
    resize(largura, altura + 60);
}
