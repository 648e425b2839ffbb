#include "screenshots/janelas.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_Apuracao_icms_ipi.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/U_ApuracaoIcmsIPIDetalheBlocoK.h"
#include "assessment/U_ApuracaoParcial.h"
#include "bank_slips/blBancos.h"
#include "bank_slips/forms/blPreencherBoleto.h"
#include "bank_slips/forms/blSaidaBoleto.h"
#include "book_parameters/U_DetalhesDIEF.h"
#include "book_parameters/U_ListaParametro.h"
#include "book_parameters/U_ParametroLivros.h"
#include "book_parameters/U_ParametroLivrosDetalhe.h"
#include "book_parameters/U_ParametroLivrosICMSInsumosDetalhe.h"
#include "book_parameters/U_ParametrosNotaTecnica.h"
#include "book_parameters/U_PesquisaMultiplaSelecao5.h"
#include "efd/U_ExportacaoEFD.h"
#include "efd/U_ExportacaoEFDPrimeiraGeracao.h"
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
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_data_model.h"
#include "platform/ui/grid/grid_view_model.h"
#include "platform/ui/message_box.h"
#include "platform/ui/panel_grid.h"
#include "platform/ui/toolbar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTabWidget>
#include <QToolButton>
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
// The demo assessment of 11/2026 (id 3) opened from its list; `antes` runs in the window's
// modal loop before the picture is taken.
void naApuracaoDeNovembro(const std::function<void(TF_ApuracaoIcmsIPIDetalhe*)>& antes, const Captura& captura)
{
    const ui::MessageResponder anterior =
        ui::setMessageResponder([](const ui::MessageRequest&) { return unsigned(ui::No); });
    auto lista = std::make_unique<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista.get();
    lista->show();
    db::Query& apuracoes = *lista->MainTable;
    for (apuracoes.first(); !apuracoes.eof(); apuracoes.next())
        if (apuracoes.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger() == 3) break;
    TF_ApuracaoIcmsIPIDetalhe* detalhe = F_ApuracaoIcmsIPIDetalhe;
    capturaAposCarga(detalhe, [detalhe, antes] { antes(detalhe); }, captura);
    lista->B_AlteraClick();
    lista.reset();
    F_ApuracaoIcmsIPI = nullptr;
    ui::setMessageResponder(anterior);
}

void resultadoApuracao(bool fechar, const Captura& captura)
{
    // The close wants the payment fields of every amount to pay.
    if (fechar)
        executa(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET id_tabela_obrigacao_icms = 1000, "
                               "codigo_receita_efd = '046-2', data_vencimento_recolher = '2026-12-20' "
                               "WHERE id_apuracao_icms = 3"));
    naApuracaoDeNovembro(
        [fechar](TF_ApuracaoIcmsIPIDetalhe* detalhe) {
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
}

// The open month with taxes owed to two states (the fixture of the assessment tests), run, on
// the ST or the DIFAL results.
void resultadoDoisEstados(bool difal, const Captura& captura)
{
    executa(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL "
                           "WHERE id_apuracao_icms = 3"));
    db::Query existe;
    existe.setSql(QStringLiteral("SELECT count(*) FROM kardo_ven.entidade WHERE id_entidade = 90"));
    existe.open();
    if (existe.field(0).asInteger() == 0) {
        QFile fixture(QStringLiteral(KARDO_FIXTURES_DIR "/apuracao_dois_estados.sql"));
        if (!fixture.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("Sem ") + fixture.fileName());
        executa(QString::fromUtf8(fixture.readAll()));
    }
    naApuracaoDeNovembro(
        [difal](TF_ApuracaoIcmsIPIDetalhe* detalhe) {
            detalhe->PageControl1->setCurrentWidget(detalhe->TabSheet4);
            ui::guard([detalhe] { detalhe->btnApurarClick(); });
            detalhe->cxPageControl1->setCurrentWidget(difal ? detalhe->tbsDIFAL : detalhe->tbsICMSST);
            // Where the first state's panel ends and the second's begins.
            ui::PanelGrid* grade = difal ? detalhe->grdPaineisDIFAL : detalhe->grdPaineisST;
            QApplication::processEvents();
            if (QWidget* segundo = grade->slotWidget(1))
                grade->verticalScrollBar()->setValue(segundo->y() - grade->viewport()->height() / 2);
        },
        captura);
}

// A partial assessment of the first half of 11/2026 with ST owed to two states, in its window.
void janelaParcial(const Captura& captura)
{
    executa(QStringLiteral(
        "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, ano, mes) "
        "VALUES (60, 1, 'P', '2026-11-01', '2026-11-15', 2026, 11) ON CONFLICT (id_apuracao_icms) DO NOTHING;"
        "INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, id_apuracao_icms_parcial, "
        "id_apuracao_icms_principal) VALUES (60, 60, 3) ON CONFLICT DO NOTHING;"
        "INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, total_debito, "
        "saldo_devedor, imposto_recolher) VALUES (7101, 60, 'MG', 1280.40, 1280.40, 1280.40, 1280.40), "
        "(7102, 60, 'RJ', 310.75, 310.75, 310.75, 310.75) ON CONFLICT DO NOTHING"));
    const ui::MessageResponder anterior =
        ui::setMessageResponder([](const ui::MessageRequest&) { return unsigned(ui::No); });
    auto lista = std::make_unique<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista.get();
    lista->show();
    db::Query& apuracoes = *lista->MainTable;
    for (apuracoes.first(); !apuracoes.eof(); apuracoes.next())
        if (apuracoes.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger() == 3) break;
    TF_ApuracaoIcmsIPIDetalhe* detalhe = F_ApuracaoIcmsIPIDetalhe;
    capturaAposCarga(
        detalhe,
        [detalhe, captura] {
            detalhe->PageControl1->setCurrentWidget(detalhe->TabApuracaoParcial);
            TF_ApuracaoIcmsIPIDetalheApuracaoParcial* parcial = F_ApuracaoIcmsIPIDetalheApuracaoParcial;
            auto espera = std::make_shared<std::function<void()>>();
            *espera = [parcial, captura, espera] {
                if (!parcial->isVisible()) {
                    QTimer::singleShot(0, *espera);
                    return;
                }
                parcial->cxPageControl1->setCurrentWidget(parcial->tbsICMSST);
                QApplication::processEvents();
                // Where the first state's panel ends and the second's begins.
                ui::PanelGrid* grade = parcial->grdPaineisST;
                if (QWidget* segundo = grade->slotWidget(1))
                    grade->verticalScrollBar()->setValue(segundo->y() - grade->viewport()->height() / 2);
                QApplication::processEvents();
                captura(parcial);
                parcial->close();
            };
            QTimer::singleShot(0, *espera);
            ui::guard([] { F_ApuracaoIcmsIPIDetalheApuracaoParcial->ModificaParcial(); });
        },
        [](QWidget*) {});
    lista->B_AlteraClick();
    lista.reset();
    F_ApuracaoIcmsIPI = nullptr;
    ui::setMessageResponder(anterior);
}

// The EFD export window of the demo's closed month (layout 017) with block H on and the
// inventory built from the stock: the saved items in the grid, one added by hand.
void inventarioEFD(const Captura& captura)
{
    const ui::MessageResponder anterior =
        ui::setMessageResponder([](const ui::MessageRequest&) { return unsigned(ui::Yes); });
    efd::RegistraJanelasEFD();
    arquivos::ParametrosExportacao p;
    p.codigoEmpresa = 1;
    p.idApuracao = 2;
    p.dataInicial = QDate(2026, 10, 1);
    p.dataFinal = QDate(2026, 10, 31);
    p.caminhoArquivo = QStringLiteral("/tmp/EFD-10-2026.txt");
    auto janela = arquivos::CriaJanelaExportacao(QStringLiteral("TF_ExportacaoEFD312"), p);
    auto* w = static_cast<TF_ExportacaoEFD*>(janela->janela());
    w->show();
    w->CheckBox2->setChecked(true);
    w->CheckBox2Click();
    w->cxRadioGroup2ValorUnitario->setItemIndex(1);
    w->DBEdtConta->setText(QStringLiteral("11304"));
    w->DBEdtContaExit();
    w->cxRadioGroup3->setItemIndex(0);
    w->SpeedButton1->click();
    w->b_AdicionaProduto->click();
    ui::DataGrid* g = w->cxGrid1;
    db::Query& q = *w->Q_InventarioEFD;
    const auto celula = [&](const char* campo, const QString& valor) {
        g->viewModel()->setData(g->viewModel()->index(q.recNo(), g->columnIndex(QLatin1String(campo))), valor, Qt::EditRole);
    };
    celula("COD_ITEM", QStringLiteral("1007"));
    celula("QTD", QStringLiteral("24"));
    celula("VL_UNIT", QStringLiteral("12,5"));
    q.post();
    QApplication::processEvents();
    captura(w);
    janela.reset();
    for (const char* c : {"TF_ExportacaoEFD306", "TF_ExportacaoEFD308", "TF_ExportacaoEFD312"})
        arquivos::RegistraJanelaExportacao(QLatin1String(c), {});
    db::Database::byAlias(QStringLiteral("Data_Base")).execDirect(QStringLiteral("DELETE FROM kardo_fis.inventario_efd"));
    ui::setMessageResponder(anterior);
}

// The first-generation window of layout 002 as the launch opens it, block H on and the stock
// items of the base date in its selection grid, all marked.
void primeiraGeracaoEFD(const Captura& captura)
{
    efd::RegistraJanelasEFDPrimeiraGeracao();
    arquivos::ParametrosExportacao p;
    p.codigoEmpresa = 1;
    p.dataInicial = QDate(2026, 10, 1);
    p.dataFinal = QDate(2026, 10, 31);
    p.caminhoArquivo = QStringLiteral("/tmp/EFD-10.txt");
    auto janela = arquivos::CriaJanelaExportacao(QStringLiteral("TF_ExportacaoEFD202"), p);
    auto* w = static_cast<TF_ExportacaoEFDPrimeiraGeracao*>(janela->janela());
    capturaModal(w, [w, captura](QWidget*) {
        w->CheckBox2->click();
        w->CheckBox1->click();
        w->SpeedButton1->click();
        QApplication::processEvents();
        captura(w);
    });
    janela->Mostra();
    janela.reset();
    for (const char* c : {"TF_ExportacaoEFD202", "TF_ExportacaoEFD", "TF_ExportacaoEFD203"})
        arquivos::RegistraJanelaExportacao(QLatin1String(c), {});
}

void blocoK(const Captura& captura)
{
    TF_ApuracaoIcmsIPIDetalheBlocoK janela;
    capturaModal(&janela, captura);
    janela.ShowModal();
}

// A demo title of the bank on its form, in the boleto preview.
void boleto(const QString& banco, int registrada, bool fichaRegistro, const Captura& captura)
{
    using namespace bank_slips;
    RegistraClassesBancos();
    TblTitulo t;
    auto& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(banco);
    conta.CodigoAgencia = QStringLiteral("1234");
    conta.DigitoAgencia = QStringLiteral("5");
    conta.NumeroConta = QStringLiteral("12345");
    conta.DigitoConta = QStringLiteral("6");
    conta.ImprimirDigitoBoleto = 1;
    t.Cedente.CodigoCedente = QStringLiteral("123456");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
    t.Cedente.CodigoConvenio = QStringLiteral("1234567");
    t.Cedente.Nome = QStringLiteral("Frigorífico Modelo Ltda");
    t.Cedente.RazaoSocial = QStringLiteral("Frigorífico Modelo Ltda");
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000195");
    t.Cedente.EnderecoCedente = QStringLiteral("Rua das Palmeiras, 100 - Centro - Campo Grande/MS - 79000-000");
    t.Cedente.Endereco.Rua = QStringLiteral("Rua das Palmeiras, 100 - Centro");
    t.Cedente.Endereco.Complemento = QStringLiteral("79000-000 Campo Grande MS");
    t.Cedente.LinhaDigitavelRecibPagador = QStringLiteral("1");
    t.Sacado.Nome = QStringLiteral("Açougue São João Ltda");
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    t.Sacado.Endereco.Rua = QStringLiteral("Avenida Afonso Pena");
    t.Sacado.Endereco.Numero = QStringLiteral("2500");
    t.Sacado.Endereco.Complemento = QStringLiteral("loja 3");
    t.Sacado.Endereco.CEP = QStringLiteral("79002070");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.Cidade = QStringLiteral("Campo Grande");
    t.Sacado.Endereco.Estado = QStringLiteral("MS");
    t.Carteira = QStringLiteral("09");
    t.NossoNumero = QStringLiteral("12345678");
    t.NumeroDocumento = QStringLiteral("000123-1");
    t.Parcela = QStringLiteral("1/3");
    t.LocalPagamento = QStringLiteral("Pagável em qualquer banco até o vencimento");
    t.DataDocumento = DataParaDataHora(QDate(2026, 11, 30));
    t.DataVencimento = DataParaDataHora(QDate(2026, 12, 30));
    t.ValorDocumento = 154320000;  // 15.432,00
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.ValorMoraJuros = 51400;
    t.DataProtesto = DataParaDataHora(QDate(2027, 1, 14));
    t.Instrucoes = QStringList{QStringLiteral("Referente à NF-e 123, parcela 1 de 3")};
    t.CobrancaRegistrada = registrada;
    t.ImprimeFichaRegistro = fichaRegistro ? tSim : tNao;
    TblVisualizacaoBoleto janela(FormularioBoleto(t));
    janela.resize(1000, 780);
    capturaModal(&janela, captura);
    janela.exec();
}

// The fiscal book parameters of demo company 1, the set's window on one of its pages, or one
// editor of its lists opened from it (the window's loop is level 1, the editor's level 2).
void aposNivel(int nivel, const std::function<void()>& passos)
{
    QTimer::singleShot(0, [nivel, passos] {
        if (QThread::currentThread()->loopLevel() < nivel) {
            aposNivel(nivel, passos);
            return;
        }
        passos();
    });
}

void parametros(const std::function<void(TF_ParametroLivrosDetalhe&)>& passos)
{
    const ui::MessageResponder anterior =
        ui::setMessageResponder([](const ui::MessageRequest&) { return unsigned(ui::No); });
    auto lista = std::make_unique<TF_ParametroLivros>();
    F_ParametroLivros = lista.get();
    lista->show();
    TF_ParametroLivrosDetalhe* detalhe = F_ParametroLivrosDetalhe;
    aposNivel(1, [detalhe, passos] {
        ui::guard([&] { passos(*detalhe); });
        detalhe->close();
    });
    lista->B_AlteraClick();
    lista.reset();
    F_ParametroLivros = nullptr;
    ui::setMessageResponder(anterior);
}

void paginaParametros(QWidget* TF_ParametroLivrosDetalhe::*pagina, QWidget* TF_ParametroLivrosDetalhe::*sub,
                      const Captura& captura)
{
    parametros([&](TF_ParametroLivrosDetalhe& d) {
        d.PageControl1->setCurrentWidget(d.*pagina);
        if (sub) d.PageControlApuracao->setCurrentWidget(d.*sub);
        captura(&d);
    });
}

void estornoParametros(int regra, const Captura& captura)
{
    parametros([&](TF_ParametroLivrosDetalhe& d) {
        d.Estorno[regra].gera->click();
        d.PageControl1->setCurrentWidget(d.tsApuracao);
        d.PageControlApuracao->setCurrentWidget(d.tsEstornos);
        d.PageControlEstornos->setCurrentWidget(d.Estorno[regra].pagina);
        captura(&d);
    });
}

template <typename Editor>
void editorParametros(const std::function<std::unique_ptr<Editor>(TF_ParametroLivrosDetalhe&)>& cria,
                      const std::function<kardo::TListaParametro&(TF_ParametroLivrosDetalhe&)> lista, const Captura& captura)
{
    parametros([&](TF_ParametroLivrosDetalhe& d) {
        d.PageControl1->setCurrentWidget(d.tsApuracao);
        std::unique_ptr<Editor> editor = cria(d);
        Editor* janela = editor.get();
        aposNivel(2, [janela, captura] {
            captura(janela);
            janela->close();
        });
        kardo::TListaParametro& l = lista(d);
        if (l.Query->isEmpty()) janela->NovoRegistro(*l.Query);
        else janela->AlteraRegistro(*l.Query);
    });
}

void pesquisaMultipla(const Captura& captura)
{
    aposNivel(1, [captura] {
        F_PesquisaMultiplaSelecao5->B_SelecionaTudo->click();
        captura(F_PesquisaMultiplaSelecao5);
        F_PesquisaMultiplaSelecao5->close();
    });
    PesquisaMultiplaSelecao(QStringLiteral("SELECT CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\", "
                                           "CODIGO_GRUPO AS \"Grupo\", CODIGO_FAMILIA AS \"Família\" "
                                           "FROM KARDO_MAT.MATERIAL WHERE SITUACAO = 'A' ORDER BY CODIGO_MATERIAL"),
                            1, 2, 1);
}

// Each kind of control enabled and, beside it, disabled: disabled ones are grey.
void controlesDesabilitados(const Captura& captura)
{
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Controles habilitados e desabilitados"));
    auto* grade = new QGridLayout(&janela);
    for (const bool habilitado : {true, false}) {
        const int coluna = habilitado ? 0 : 1;
        grade->addWidget(new QLabel(habilitado ? QStringLiteral("Habilitados") : QStringLiteral("Desabilitados")), 0, coluna);
        auto* botao = new ui::SpeedButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QString(), nullptr);
        auto* link = new QLabel(QStringLiteral("Detalhes"));
        QFont sublinhado = link->font();
        sublinhado.setUnderline(true);
        link->setFont(sublinhado);
        ui::setEnabledTextColour(link, QPalette::WindowText, QColor(0, 0, 255));
        auto* edit = new QLineEdit(QStringLiteral("Texto"));
        auto* marca = new QCheckBox(QStringLiteral("Gera registro 1400"));
        marca->setChecked(true);
        auto* data = new ui::DBDateEdit;
        data->setValue(QDate(2026, 12, 15));
        int linha = 1;
        for (QWidget* w : std::initializer_list<QWidget*>{botao, link, edit, marca, data}) {
            w->setEnabled(habilitado);
            grade->addWidget(w, linha++, coluna);
        }
    }
    janela.resize(420, 220);
    janela.show();
    captura(&janela);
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
        {QStringLiteral("apuracao_debitos_resumo"), [](const Captura& c) {
             naApuracaoDeNovembro([](TF_ApuracaoIcmsIPIDetalhe* d) {
                 d->PageControl1->setCurrentWidget(d->TabSheet2);
                 d->PgcDebitos->setCurrentWidget(d->tbsResumoSaidas);
             }, c);
         }},
        {QStringLiteral("apuracao_debitos_credito_presumido"), [](const Captura& c) {
             // Three rows selected, the grid scrolled to the presumed-credit band and its editable codes.
             naApuracaoDeNovembro([](TF_ApuracaoIcmsIPIDetalhe* d) {
                 d->PageControl1->setCurrentWidget(d->TabSheet2);
                 ui::DataGrid* g = d->cxGrid1DBBandedTableView1;
                 for (int linha : {0, 2, 3})
                     g->viewModel()->setData(g->viewModel()->index(linha, g->columnIndex(QStringLiteral("SELECIONADO"))),
                                             Qt::Checked, Qt::CheckStateRole);
                 QApplication::processEvents();
                 g->view()->horizontalScrollBar()->setValue(g->view()->horizontalScrollBar()->maximum());
             }, c);
         }},
        {QStringLiteral("apuracao_creditos_resumo"), [](const Captura& c) {
             naApuracaoDeNovembro([](TF_ApuracaoIcmsIPIDetalhe* d) {
                 d->PageControl1->setCurrentWidget(d->TabSheet3);
                 d->PgcCreditos->setCurrentWidget(d->tbsResumoEntradas);
             }, c);
         }},
        {QStringLiteral("apuracao_parcial"), [](const Captura& c) { detalheApuracao(3, c); }},
        {QStringLiteral("apuracao_fechamento"), [](const Captura& c) { detalheApuracao(4, c); }},
        {QStringLiteral("apuracao_bloco_k"), blocoK},
        {QStringLiteral("exportacao_efd_inventario"), inventarioEFD},
        {QStringLiteral("exportacao_efd_primeira_geracao"), primeiraGeracaoEFD},
        {QStringLiteral("apuracao_parcial_janela"), janelaParcial},
        {QStringLiteral("apuracao_resultado_aberta"), [](const Captura& c) { resultadoApuracao(false, c); }},
        {QStringLiteral("apuracao_resultado_fechada"), [](const Captura& c) { resultadoApuracao(true, c); }},
        {QStringLiteral("apuracao_st_dois_estados"), [](const Captura& c) { resultadoDoisEstados(false, c); }},
        {QStringLiteral("apuracao_difal_dois_estados"), [](const Captura& c) { resultadoDoisEstados(true, c); }},
        {QStringLiteral("boleto"), [](const Captura& c) { boleto(QStringLiteral("748"), 1, true, c); }},
        {QStringLiteral("boleto_104"), [](const Captura& c) { boleto(QStringLiteral("104"), 1, false, c); }},
        {QStringLiteral("boleto_021"), [](const Captura& c) { boleto(QStringLiteral("021"), 1, false, c); }},
        {QStringLiteral("boleto_sem_registro"), [](const Captura& c) { boleto(QStringLiteral("399"), 0, false, c); }},
        {QStringLiteral("parametros_lista"), [](const Captura& c) {
             TF_ParametroLivros lista;
             lista.show();
             c(&lista);
         }},
        {QStringLiteral("parametros_livros"), [](const Captura& c) { paginaParametros(&TF_ParametroLivrosDetalhe::tsLivrosEntradas, nullptr, c); }},
        {QStringLiteral("parametros_efd"), [](const Captura& c) { paginaParametros(&TF_ParametroLivrosDetalhe::tsEFD, nullptr, c); }},
        {QStringLiteral("parametros_geral"), [](const Captura& c) { paginaParametros(&TF_ParametroLivrosDetalhe::tsApuracao, &TF_ParametroLivrosDetalhe::tsGeral, c); }},
        {QStringLiteral("parametros_dief"), [](const Captura& c) { paginaParametros(&TF_ParametroLivrosDetalhe::tsApuracao, &TF_ParametroLivrosDetalhe::tsDIEF, c); }},
        {QStringLiteral("parametros_estorno_consumo"), [](const Captura& c) { estornoParametros(0, c); }},
        {QStringLiteral("parametros_estorno_beneficiadas"), [](const Captura& c) { estornoParametros(1, c); }},
        {QStringLiteral("parametros_notas_tecnicas"), [](const Captura& c) { paginaParametros(&TF_ParametroLivrosDetalhe::tsNotasTecnicas, nullptr, c); }},
        {QStringLiteral("parametros_despesa_dief"), [](const Captura& c) {
             editorParametros<TF_LinhaDIEF_Detalhes>([](TF_ParametroLivrosDetalhe& d) { return CriaEditorDIEF(TTipoDIEF::Despesa, &d); },
                                                     [](TF_ParametroLivrosDetalhe& d) -> kardo::TListaParametro& { return *d.DespesasDIEF.lista; }, c);
         }},
        {QStringLiteral("parametros_estoque_dief"), [](const Captura& c) {
             editorParametros<TF_LinhaDIEF_Detalhes>([](TF_ParametroLivrosDetalhe& d) { return CriaEditorDIEF(TTipoDIEF::Estoque, &d); },
                                                     [](TF_ParametroLivrosDetalhe& d) -> kardo::TListaParametro& { return *d.EstoqueDIEF.lista; }, c);
         }},
        {QStringLiteral("parametros_nota_tecnica"), [](const Captura& c) {
             editorParametros<TF_ParametrosNotaTecnica>([](TF_ParametroLivrosDetalhe& d) { return std::make_unique<TF_ParametrosNotaTecnica>(&d); },
                                                        [](TF_ParametroLivrosDetalhe& d) -> kardo::TListaParametro& { return *d.NotaTecnica.lista; }, c);
         }},
        {QStringLiteral("parametros_insumos_escriturada"), [](const Captura& c) {
             editorParametros<TF_ParametroLivrosICMSInsumosDetalhe>([](TF_ParametroLivrosDetalhe& d) { return CriaEditorInsumos(false, &d); },
                                                                    [](TF_ParametroLivrosDetalhe& d) -> kardo::TListaParametro& { return *d.EstornoCreditoEscriturada.lista; }, c);
         }},
        {QStringLiteral("parametros_insumos_devolucao"), [](const Captura& c) {
             editorParametros<TF_ParametroLivrosICMSInsumosDetalhe>([](TF_ParametroLivrosDetalhe& d) { return CriaEditorInsumos(true, &d); },
                                                                    [](TF_ParametroLivrosDetalhe& d) -> kardo::TListaParametro& { return *d.EstornoCreditoDevolucao.lista; }, c);
         }},
        {QStringLiteral("parametros_pesquisa_multipla"), pesquisaMultipla},
        {QStringLiteral("controles_desabilitados"), controlesDesabilitados},
        {QStringLiteral("livro_apuracao"), livroApuracao},
    };
    return lista;
}

}  // namespace kardo::screenshots
