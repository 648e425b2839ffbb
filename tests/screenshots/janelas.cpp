#include "screenshots/janelas.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_Apuracao_icms_ipi.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/U_ApuracaoIcmsIPIDetalheBlocoK.h"
#include "frame/U_Erro.h"
#include "frame/base_forms/test_windows.h"
#include "frame/U_Listagem5.h"
#include "frame/U_NumEdit.h"
#include "frame/U_Preview.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_data_model.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace kardo::screenshots {

namespace {

void executa(const QString& sql) { db::Database::byAlias(QStringLiteral("Data_Base")).execDirect(sql); }

// Runs the capture from inside the window's modal loop, then closes the window.
void capturaModal(QWidget* janela, const Captura& captura)
{
    QTimer::singleShot(0, janela, [janela, captura] {
        captura(janela);
        janela->close();
    });
}

// The listing of a small query in the preview, as a browse list prints its grid.
void previewListagem(const Captura& captura)
{
    db::Query q;
    q.setSql(QStringLiteral("SELECT CFOP.CODIGO, CFOP.DESCRICAO, CFOP.ALIQUOTA\n"
                            "  FROM (VALUES ('1101', 'Compra para industrialização', 18.00),\n"
                            "               ('1102', 'Compra para comercialização', 18.00),\n"
                            "               ('1401', 'Compra para industrialização em operação com ST', 12.00),\n"
                            "               ('5101', 'Venda de produção do estabelecimento', 18.00),\n"
                            "               ('5102', 'Venda de mercadoria adquirida de terceiros', 18.00),\n"
                            "               ('5405', 'Venda de mercadoria com ST retido anteriormente', 0.00),\n"
                            "               ('6101', 'Venda de produção para outro estado', 12.00)) CFOP (CODIGO, DESCRICAO, ALIQUOTA)\n"
                            " ORDER BY CFOP.CODIGO"));
    q.open();
    ui::DataSource fonte(&q, nullptr);
    ui::DataGrid grid;
    grid.setDataSource(&fonte);
    grid.addColumn(QStringLiteral("CODIGO"), QStringLiteral("CFOP"), 60);
    grid.addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 380);
    grid.addColumn(QStringLiteral("ALIQUOTA"), QStringLiteral("Alíquota"), 80, Qt::AlignRight, QStringLiteral(",0.00"));
    QList<ListingColumn> colunas;
    for (int i = 0; i < grid.columnCount(); ++i) {
        const ui::GridColumn& c = grid.column(i);
        colunas << ListingColumn{c.caption, c.width, c.alignment ? c.alignment : Qt::AlignLeft, i};
    }
    TF_Listagem5 listagem;
    listagem.QRLabel1->caption = QStringLiteral("Listagem de CFOP");
    listagem.CriaRelatorio(grid.dataModel(), colunas);

    TF_Preview F_Preview;
    F_Preview.resize(1100, 760);
    capturaModal(&F_Preview, captura);
    F_Preview.Execute(&listagem);
}

// The error window with the server's wording of a refused change.
void erro(const Captura& captura)
{
    capturaModal(F_Erro, captura);
    F_Erro->Translate(nullptr, Error(QStringLiteral("O período 03/2024 está fechado. Reabra a apuração antes de alterá-la.")));
}

// The accounting-inconsistency window with two recorded rows.
void inconsistencias(const Captura& captura)
{
    executa(QStringLiteral(
        "INSERT INTO kardo_fis.inconsistencia_contabilizacao\n"
        "       (codigo_empresa, data, chave, especie, documento, descricao_erro)\n"
        "VALUES (1, '2024-03-04 09:12', '000123', 'NFE', '4521', 'Conta contábil não informada para o CFOP 5101 na natureza de operação 12.'),\n"
        "       (1, '2024-03-05 14:40', '000124', 'CTE', '918', 'Centro de custo inativo no plano de contas da empresa.')"));
    {
        TF_ProcessarContabilizacaoInconsistencia janela;
        janela.Q_Inconsistencia.open();
        janela.show();
        captura(&janela);
    }
    executa(QStringLiteral("DELETE FROM kardo_fis.inconsistencia_contabilizacao"));
}

// The browse list and the record editor of a small register, built on the bases.
void listaTeste(const Captura& captura)
{
    CriaTabelasTeste(db::Database::byAlias(QStringLiteral("Data_Base")));
    std::unique_ptr<QWidget> janela(CriaJanelaTesteLista(db::Database::byAlias(QStringLiteral("Data_Base"))));
    janela->resize(760, 420);
    janela->show();
    captura(janela.get());
}

void editorTeste(const Captura& captura)
{
    CriaTabelasTeste(db::Database::byAlias(QStringLiteral("Data_Base")));
    std::unique_ptr<QWidget> janela(CriaJanelaTesteLista(db::Database::byAlias(QStringLiteral("Data_Base"))));
    auto* lista = static_cast<TF_ListaTeste*>(janela.get());
    janela->show();
    capturaModal(lista->F_EditorTeste, captura);
    lista->B_AlteraClick();
}

// The list of assessments of the demo company, newest first.
void listaApuracoes(const Captura& captura)
{
    auto lista = std::make_unique<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista.get();
    lista->show();
    captura(lista.get());
    lista.reset();
    F_ApuracaoIcmsIPI = nullptr;
}

// The assessment window loads while it is shown and lets events through meanwhile; the capture
// waits for its own modal loop.
void capturaAposCarga(QWidget* janela, const std::function<void()>& antes, const Captura& captura)
{
    QTimer::singleShot(0, janela, [janela, antes, captura] {
        if (QThread::currentThread()->loopLevel() < 1) {
            capturaAposCarga(janela, antes, captura);
            return;
        }
        antes();
        captura(janela);
        janela->close();
    });
}

// The demo assessment of 11/2026 (id 3) on one tab of the window.
void detalheApuracao(int aba, const Captura& captura)
{
    // Leaving asks about the changes the load made; the answer is No.
    const ui::MessageResponder anterior =
        ui::setMessageResponder([](const ui::MessageRequest&) { return unsigned(ui::No); });
    auto lista = std::make_unique<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista.get();
    lista->show();
    db::Query& apuracoes = *lista->MainTable;
    for (apuracoes.first(); !apuracoes.eof(); apuracoes.next())
        if (apuracoes.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger() == 3) break;
    TF_ApuracaoIcmsIPIDetalhe* detalhe = F_ApuracaoIcmsIPIDetalhe;
    capturaAposCarga(detalhe, [detalhe, aba] { detalhe->PageControl1->setCurrentIndex(aba); }, captura);
    lista->B_AlteraClick();
    lista.reset();
    F_ApuracaoIcmsIPI = nullptr;
    ui::setMessageResponder(anterior);
}

// The results of the demo's open 11/2026 after "&Apurar", and once more after the close.
void resultadoApuracao(bool fechar, const Captura& captura)
{
    const ui::MessageResponder anterior =
        ui::setMessageResponder([](const ui::MessageRequest&) { return unsigned(ui::No); });
    // The close wants the payment fields of every amount to pay.
    if (fechar)
        executa(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET id_tabela_obrigacao_icms = 1000, "
                               "codigo_receita_efd = '046-2', data_vencimento_recolher = '2026-12-20' "
                               "WHERE id_apuracao_icms = 3"));
    auto lista = std::make_unique<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista.get();
    lista->show();
    db::Query& apuracoes = *lista->MainTable;
    for (apuracoes.first(); !apuracoes.eof(); apuracoes.next())
        if (apuracoes.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger() == 3) break;
    TF_ApuracaoIcmsIPIDetalhe* detalhe = F_ApuracaoIcmsIPIDetalhe;
    capturaAposCarga(
        detalhe,
        [detalhe, fechar] {
            detalhe->PageControl1->setCurrentWidget(detalhe->TabSheet4);
            ui::guard([detalhe] { detalhe->btnApurarClick(); });
            if (!fechar) return;
            // Typed on the DIFAL and FCP panels; the close posts them first.
            ui::guard([detalhe] {
                for (db::Query* q : {detalhe->Q_ResumoDIFAL, detalhe->Q_ResumoFCP}) {
                    if (q->isEmpty()) continue;
                    if (q->state() != db::Query::State::Edit) q->edit();
                    q->fieldByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS")).setValue(1000);
                    q->fieldByName(QStringLiteral("CODIGO_RECEITA_EFD")).setValue(QStringLiteral("100-1"));
                    q->fieldByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER")).setValue(QDate(2026, 12, 15));
                }
                detalhe->btnReabrirClick();
            });
        },
        captura);
    lista->B_AlteraClick();
    lista.reset();
    F_ApuracaoIcmsIPI = nullptr;
    ui::setMessageResponder(anterior);
}

void blocoK(const Captura& captura)
{
    TF_ApuracaoIcmsIPIDetalheBlocoK janela;
    capturaModal(&janela, captura);
    janela.ShowModal();
}

// The first page of the ICMS register of the demo's closed 10/2026 (id 2) in the preview.
void livroApuracao(const Captura& captura)
{
    TF_Apuracao_icms_ipi livro;
    livro.DataInicial = QDate(2026, 10, 1);
    livro.DataFinal = QDate(2026, 10, 31);
    livro.CodigoEmpresa = 1;
    livro.CodigoApuracao = 2;
    livro.NumLivro->setText(QStringLiteral("5"));
    livro.NumFolha->setText(QStringLiteral("7"));
    livro.chkICMS->setChecked(true);
    // The preview is modal; it is taken once it shows.
    auto* espera = new QTimer(&livro);
    QObject::connect(espera, &QTimer::timeout, &livro, [espera, captura] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("TF_Preview") && w->isVisible()) {
                espera->stop();
                w->resize(1100, 900);
                for (auto* area : w->findChildren<QAbstractScrollArea*>()) area->verticalScrollBar()->setValue(0);
                captura(w);
                w->close();
                return;
            }
    });
    espera->start(50);
    ui::guard([&livro] { livro.Imprimir_Relatorio(livro.B_Visualiza); });
}

}  // namespace

const std::vector<Janela>& janelas()
{
    static const std::vector<Janela> lista{
        {QStringLiteral("preview_listagem"), previewListagem},
        {QStringLiteral("erro"), erro},
        {QStringLiteral("inconsistencias_contabeis"), inconsistencias},
        {QStringLiteral("lista"), listaTeste},
        {QStringLiteral("editor"), editorTeste},
        {QStringLiteral("lista_apuracoes"), listaApuracoes},
        {QStringLiteral("apuracao_parametros"), [](const Captura& c) { detalheApuracao(0, c); }},
        {QStringLiteral("apuracao_debitos"), [](const Captura& c) { detalheApuracao(1, c); }},
        {QStringLiteral("apuracao_creditos"), [](const Captura& c) { detalheApuracao(2, c); }},
        {QStringLiteral("apuracao_parcial"), [](const Captura& c) { detalheApuracao(3, c); }},
        {QStringLiteral("apuracao_fechamento"), [](const Captura& c) { detalheApuracao(4, c); }},
        {QStringLiteral("apuracao_bloco_k"), blocoK},
        {QStringLiteral("apuracao_resultado_aberta"), [](const Captura& c) { resultadoApuracao(false, c); }},
        {QStringLiteral("apuracao_resultado_fechada"), [](const Captura& c) { resultadoApuracao(true, c); }},
        {QStringLiteral("livro_apuracao"), livroApuracao},
    };
    return lista;
}

}  // namespace kardo::screenshots
