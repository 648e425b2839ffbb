#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_Apuracao_icms_ipi.h"
#include "assessment/U_ApuracaoIcmsIPIDetalheBlocoK.h"
#include "assessment/janela_modal.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using kardo::db::Query;
namespace ui = kardo::ui;
using kardo::test::enquantoModal;
using Detalhe = TF_ApuracaoIcmsIPIDetalhe;

namespace {

// Company 1 (SP, block K since 01/01/2022) shares its tax number with company 2; 3 is in MS, 4
// in SC, 5 in BA. Company 1 has two closed months, 09 and 10/2026 (ids 1, 2), and the open
// month 11/2026 (id 3) with an accounting office and the returns history 10.
const char* const Dados = R"SQL(
INSERT INTO kardo.config_kardo (id_config_kardo, permite_alt_periodo_apuracao) VALUES (1, 0);
INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social, cgc, uf, perfil_efd, versao_pref, data_vigencia_bloco_k)
VALUES (1, 'Frigorífico Vale do Tietê Ltda', '45723174000110', 'SP', 'A', '0210', '2022-01-01'),
       (2, 'Frigorífico Vale do Tietê Ltda - Filial', '45723174000110', 'SP', 'A', '0210', NULL),
       (3, 'Campo Grande Carnes Ltda', '03774688000155', 'MS', 'B', NULL, '2027-01-01'),
       (4, 'Laticínios Serra Catarinense Ltda', '82901000000127', 'SC', 'A', NULL, NULL),
       (5, 'Cacau Sul da Bahia Ltda', '15139629000194', 'BA', 'A', NULL, NULL);
INSERT INTO kardo_ven.entidade (id_entidade, codigo_entidade, nome, nome_fantasia, tipo_pessoa, uf)
VALUES (1, 501, 'Contabilidade Paulista Ltda', 'Contábil Paulista', 'J', 'SP'),
       (2, 502, 'Escritório Pantanal Contadores', 'Pantanal', 'J', 'MS');
INSERT INTO kardo_mat.fornecedor (codigo_fornecedor, id_entidade, situacao) VALUES (1, 1, 'A'), (2, 2, 'A');
INSERT INTO kardo_fis.historico_icms (id_historico_icms, descricao, tipo, estorno)
VALUES (10, 'Devolução de mercadorias vendidas', 'D', 0),
       (11, 'Crédito de ativo imobilizado', 'C', 0),
       (12, 'Estorno de débito de devolução', 'D', 1),
       (13, 'Débito de diferencial de alíquota', 'D', 0);
INSERT INTO kardo_fis.historico_ipi (id_historico_ipi, descricao, tipo) VALUES (1, 'Outros débitos de IPI', 'D');
INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, ano, mes,
       nome_contador, crc_contador, id_entidade_escritorio, atividade_preponderante, gera_bloco_1400, gera_bloco_k,
       bloco_k_completo, tipo_doc_bloco_k, utiliza_data_averbacao_1100, considera_nota_cancelada_1100,
       gera_registro_c197, saida_credito_registro_e110, saida_registro_e111, devolucao_saida_debito_e110,
       devolucao_saida_credito_e110, devolucao_saida_e111, id_historico_icms, usuario_fechamento, data_fechamento)
VALUES (1, 1, 'P', '2026-09-01', '2026-09-30', 2026, 9, 'Maria Souza', '1SP123456/O-5', 1, 0, '0', 1, 0, 0, 0, 0,
        1, 1, 0, 1, 1, 1, 10, 'FISCAL', '2026-10-05 10:00'),
       (2, 1, 'P', '2026-10-01', '2026-10-31', 2026, 10, 'Maria Souza', '1SP123456/O-5', 1, 0, '0', 1, 0, 0, 0, 0,
        1, 1, 0, 1, 1, 1, 10, 'FISCAL', '2026-11-05 10:00'),
       (3, 1, 'P', '2026-11-01', '2026-11-30', 2026, 11, 'Maria Souza', '1SP123456/O-5', 1, 0, '0', 0, 0, 0, 0, 0,
        1, 1, 0, 1, 1, 1, 10, NULL, NULL),
       (4, 3, 'P', '2026-11-01', '2026-11-30', 2026, 11, 'João Lima', '1MS654321/O-1', 2, 2, '0', 1, 0, 0, 0, 0,
        1, 1, 0, 1, 1, 1, 10, NULL, NULL),
       (5, 4, 'P', '2026-11-01', '2026-11-30', 2026, 11, 'Ana Costa', '1SC111111/O-1', NULL, 2, '0', 0, 0, 0, 0, 0,
        1, 1, 0, 1, 1, 1, 10, NULL, NULL),
       (6, 5, 'P', '2026-11-01', '2026-11-30', 2026, 11, 'Rui Matos', '1BA222222/O-1', NULL, 2, '0', 0, 0, 0, 0, 0,
        1, 1, 0, 1, 1, 1, 10, NULL, NULL),
       (7, 3, 'P', '2020-05-01', '2020-05-31', 2020, 5, 'João Lima', '1MS654321/O-1', 2, 0, '0', 0, 0, 0, 0, 0,
        1, 1, 0, 1, 1, 1, 10, NULL, NULL);
SELECT setval('kardo_fis.sq_apuracao_icms', 100);
)SQL";

class JanelaApuracao : public kardo::test::ClerkDatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (!demoData()) exec(QString::fromUtf8(Dados));
        kardo::InicializaBiblioteca();
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        // Closing with changes is answered No unless a test queues its answers.
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            if (!respostas.isEmpty()) return respostas.takeFirst();
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
        });
        ui::setSaveDialogResponder([this](const ui::SaveDialogRequest&) {
            ++dialogosSalvar;
            return QString();
        });
        lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
        lista->show();
        ASSERT_NE(F_ApuracaoIcmsIPIDetalhe, nullptr);
    }
    void TearDown() override
    {
        lista.reset();
        F_ApuracaoIcmsIPI = nullptr;
        ui::setMessageResponder({});
        ui::setSaveDialogResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        if (kardo::DataModule_Library) kardo::LibExit();
        DatabaseTest::TearDown();
    }

    Detalhe& detalhe() { return *F_ApuracaoIcmsIPIDetalhe; }
    Query& apuracoes() { return *lista->MainTable; }

    // The company list and the assessments read again, with what the test changed in the database.
    void releLista()
    {
        lista->QryEmpresa->close();
        lista->QryEmpresa->open();
        apuracoes().close();
        apuracoes().open();
    }
    void escolheEmpresa(int codigo)
    {
        const int i = lista->cmbEmpresa->findData(codigo);
        ASSERT_GE(i, 0) << "company " << codigo << " is not listed";
        lista->cmbEmpresa->setCurrentIndex(i);
        emit lista->cmbEmpresa->activated(i);
        ASSERT_EQ(lista->QryEmpresa->fieldByName("CODIGO_EMPRESA").asInteger(), codigo);
    }
    void posiciona(int id)
    {
        Query& t = apuracoes();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("ID_APURACAO_ICMS").asInteger() == id) return;
        FAIL() << "assessment " << id << " is not listed";
    }
    // The window on a stored assessment, as "&Altera" of the list opens it; the steps run
    // inside it and the window is left with "&Sair".
    void altera(int empresa, int id, const std::function<void(Detalhe&)>& passos)
    {
        releLista();
        escolheEmpresa(empresa);
        posiciona(id);
        bool rodou = false;
        enquantoModal([&] {
            rodou = true;
            passos(detalhe());
            if (detalhe().isVisible()) detalhe().B_Sair->click();
        });
        lista->B_Altera->click();
        EXPECT_TRUE(rodou) << "the window was not shown";
    }
    void novo(int empresa, const std::function<void(Detalhe&)>& passos)
    {
        releLista();
        escolheEmpresa(empresa);
        enquantoModal([&] {
            passos(detalhe());
            if (detalhe().isVisible()) detalhe().B_Sair->click();
        });
        lista->B_Novo->click();
    }
    QVariant campo(const char* nome) { return apuracoes().fieldByName(QLatin1String(nome)).value(); }
    int conta(const QString& sql) { return scalar(sql).toInt(); }

    std::unique_ptr<TF_ApuracaoIcmsIPI> lista;
    QStringList mensagens, erros;
    QList<unsigned> respostas;
    int dialogosSalvar = 0;
};

// -- The state returns of the company's state

struct AbasEstado {
    const char* uf;
    int empresa, id;
    bool dime, dma;
};

class AbasArquivoPorEstado : public JanelaApuracao, public ::testing::WithParamInterface<AbasEstado> {};

TEST_P(AbasArquivoPorEstado, DimeForSantaCatarinaDmaForBahia)
{
    const AbasEstado& c = GetParam();
    altera(c.empresa, c.id, [&](Detalhe& d) {
        EXPECT_EQ(d.PgcArquivos->isTabVisible(d.PgcArquivos->indexOf(d.tbsDIME)), c.dime);
        EXPECT_EQ(d.PgcArquivos->isTabVisible(d.PgcArquivos->indexOf(d.tbsDMA)), c.dma);
        for (QWidget* aba : {d.tbsEFD, d.tbsSintegra, d.tbsGIA, d.tbsPGVAT, d.tbsDIEF})
            EXPECT_TRUE(d.PgcArquivos->isTabVisible(d.PgcArquivos->indexOf(aba)));
        EXPECT_EQ(d.PgcArquivos->currentWidget(), d.tbsEFD);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Estados, AbasArquivoPorEstado,
                         ::testing::Values(AbasEstado{"SC", 4, 5, true, false}, AbasEstado{"BA", 5, 6, false, true},
                                           AbasEstado{"MS", 3, 4, false, false}, AbasEstado{"SP", 1, 3, false, false}),
                         [](const auto& info) { return std::string(info.param.uf); });

// One list window opens the periods of several companies: each shows its own state's tabs.
TEST_F(JanelaApuracao, TabsFollowTheCompanyOfEachPeriodOpened)
{
    for (const AbasEstado& c : {AbasEstado{"SP", 1, 3, false, false}, AbasEstado{"SC", 4, 5, true, false},
                                AbasEstado{"BA", 5, 6, false, true}, AbasEstado{"SC", 4, 5, true, false}}) {
        escolheEmpresa(c.empresa);
        posiciona(c.id);
        bool rodou = false;
        enquantoModal([&] {
            rodou = true;
            Detalhe& d = detalhe();
            EXPECT_EQ(d.PgcArquivos->isTabVisible(d.PgcArquivos->indexOf(d.tbsDIME)), c.dime) << c.uf;
            EXPECT_EQ(d.PgcArquivos->isTabVisible(d.PgcArquivos->indexOf(d.tbsDMA)), c.dma) << c.uf;
            // What the clerk sees: each tab shown has its own room in the tab bar.
            for (QWidget* aba : {d.tbsEFD, d.tbsDIME, d.tbsDMA}) {
                const int i = d.PgcArquivos->indexOf(aba);
                EXPECT_EQ(d.PgcArquivos->tabBar()->tabRect(i).width() > 0, d.PgcArquivos->isTabVisible(i))
                    << c.uf << " " << aba->objectName().toStdString();
            }
            d.B_Sair->click();
        });
        lista->B_Altera->click();
        EXPECT_TRUE(rodou) << c.uf;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// A company of SP: the arrow keys over every tab bar of the window land only on tabs shown
// (the DIME and DMA tabs and the summaries without rows are hidden).
TEST_F(JanelaApuracao, TheArrowKeysNeverReachAHiddenTab)
{
    for (int id : {2, 3})
        altera(1, id, [&](Detalhe& d) {
            int ocultas = 0;
            for (QTabWidget* abas : d.findChildren<QTabWidget*>()) {
                QTabBar* barra = abas->tabBar();
                int visiveis = 0;
                for (int i = 0; i < abas->count(); ++i) {
                    visiveis += abas->isTabVisible(i);
                    ocultas += !abas->isTabVisible(i);
                    if (!abas->isTabVisible(i))
                        EXPECT_FALSE(abas->isTabEnabled(i)) << abas->widget(i)->objectName().toStdString();
                }
                // A tab bar with every tab hidden (a period without ST, DIFAL and the funds) shows nothing.
                if (visiveis == 0) continue;
                for (int tecla : {Qt::Key_Right, Qt::Key_Left})
                    for (int i = 0; i < abas->count(); ++i) {
                        QTest::keyClick(barra, Qt::Key(tecla));
                        EXPECT_TRUE(abas->isTabVisible(abas->currentIndex()))
                            << abas->objectName().toStdString() << " reached "
                            << abas->widget(abas->currentIndex())->objectName().toStdString();
                    }
            }
            EXPECT_GE(ocultas, 2) << "at least the DIME and DMA tabs are hidden";
        });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// A date that does not exist, typed and left with Tab: the system's message, the focus stays
// with what was typed, and the row keeps its date.
TEST_F(JanelaApuracao, AnImpossibleStartDateIsRefusedAndKeepsTheFocus)
{
    altera(1, 3, [&](Detalhe& d) {
        const QVariant antes = d.MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).value();
        QApplication::setActiveWindow(&d);
        d.dtpDataInicial->setFocus();
        mensagens.clear();
        QTest::keyClicks(d.dtpDataInicial, "31022026");
        QTest::keyClick(d.dtpDataInicial, Qt::Key_Tab);
        EXPECT_EQ(mensagens, QStringList{"'31/02/2026' não é uma data válida."});
        EXPECT_TRUE(d.dtpDataInicial->hasFocus());
        EXPECT_EQ(d.dtpDataInicial->findChild<QLineEdit*>()->text(), "31/02/2026");
        EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).value(), antes);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// The accountant's CPF typed as it is written goes in as its digits, with no refusal.
TEST_F(JanelaApuracao, TheAccountantsCpfIsTypedWithItsPunctuation)
{
    altera(1, 3, [&](Detalhe& d) {
        d.DBEdt_CpfContador->selectAll();
        QTest::keyClicks(d.DBEdt_CpfContador, "123.456.789-09");
        emit d.DBEdt_CpfContador->editingFinished();
        EXPECT_EQ(d.MainTable->fieldByName("CPF_CONTADOR").value(), QVariant(12345678909.0));
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        respostas = {ui::No};
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// -- Open and closed periods

struct Periodo {
    const char* caso;
    int id;
    bool fechado;
};

class EstadoDoPeriodo : public JanelaApuracao, public ::testing::WithParamInterface<Periodo> {};

TEST_P(EstadoDoPeriodo, AClosedPeriodLocksWhatMayChange)
{
    const bool aberto = !GetParam().fechado;
    altera(1, GetParam().id, [&](Detalhe& d) {
        EXPECT_EQ(d.btnReabrir->text(), aberto ? "Fechar" : "Reabrir");
        EXPECT_EQ(d.dtpDataInicial->isReadOnly(), !aberto);
        EXPECT_TRUE(d.dtpDataFinal->isReadOnly());
        for (ui::DBEdit* e : {d.DBEdt_NomeContador, d.DBEdt_CpfContador, d.DBEdt_CrcContador, d.edtEscritorioContabilidade})
            EXPECT_EQ(e->isReadOnly(), !aberto) << e->objectName().toStdString();
        EXPECT_EQ(d.b_entidade->isEnabled(), aberto);
        EXPECT_EQ(d.rgpAtividade->isEnabled(), aberto);
        EXPECT_EQ(d.cmbClassificacaoEstabelecimento->isEnabled(), aberto);
        for (QWidget* w : std::initializer_list<QWidget*>{d.chkRegistro1400, d.rdgRegistro1100,
                                                          d.chkConsideracao1105_1110, d.CK_GeraRegistro_c197,
                                                          d.CK_SaidaCreditoRegistro_e110, d.CK_DevolucaoSaida_e111})
            EXPECT_EQ(w->isEnabled(), aberto) << w->objectName().toStdString();
        EXPECT_EQ(d.DBEdt_HistoricoDevolucaoSaida->isEnabled(), aberto);
        for (QWidget* b : std::initializer_list<QWidget*>{d.B_IncluiApuracaoParcial, d.B_ModificaApuracaoParcial,
                                                          d.B_ExcluiApuracaoParcial, d.btnApurar})
            EXPECT_EQ(b->isEnabled(), aberto) << b->objectName().toStdString();
        for (QAction* a : {d.Adiciona1, d.Modifica1, d.Exclui1}) EXPECT_EQ(a->isEnabled(), aberto);
        for (QFrame* p : {d.Panel12, d.Panel23, d.Panel179, d.pnlFCP}) EXPECT_EQ(p->isEnabled(), aberto);
        EXPECT_TRUE(d.Panel263->isEnabled()) << "FUNDERSUL stays usable after the close";
        // Block K is ticked for company 1 in both, but only an open period may change it.
        EXPECT_TRUE(d.chkGeraBlocoK->isChecked());
        EXPECT_EQ(d.gbBlocoK->isEnabled(), aberto);
        EXPECT_EQ(d.rdgTipoDocBlocoK->isEnabled(), aberto);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Periodos, EstadoDoPeriodo,
                         ::testing::Values(Periodo{"Aberto", 3, false}, Periodo{"Fechado", 2, true}),
                         [](const auto& info) { return std::string(info.param.caso); });

struct Fechamento {
    const char* caso;
    const char* usuario;  // SQL
    const char* data;
    bool aberta;
    const char* botao;
};

class TesteDeFechamento : public JanelaApuracao, public ::testing::WithParamInterface<Fechamento> {};

TEST_P(TesteDeFechamento, OpenNeedsNeitherStampButTheButtonReadsTheDate)
{
    const Fechamento& c = GetParam();
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET usuario_fechamento = %1, data_fechamento = %2 "
                        "WHERE id_apuracao_icms = 3")
             .arg(QLatin1String(c.usuario), QLatin1String(c.data)));
    escolheEmpresa(1);
    posiciona(3);
    detalhe().MainTable = &apuracoes();
    EXPECT_EQ(detalhe().ApuracaoFechada(3), c.aberta);
    EXPECT_EQ(detalhe().ReabrirOuFechar(0), c.botao) << "the argument is not used";
}

INSTANTIATE_TEST_SUITE_P(
    Carimbos, TesteDeFechamento,
    ::testing::Values(Fechamento{"Nenhum", "NULL", "NULL", true, "Fechar"},
                      Fechamento{"UsuarioEmBranco", "' '", "NULL", true, "Fechar"},
                      Fechamento{"SoUsuario", "'FISCAL'", "NULL", false, "Fechar"},
                      Fechamento{"SoData", "NULL", "'2026-12-01'", false, "Reabrir"},
                      Fechamento{"Ambos", "'FISCAL'", "'2026-12-01'", false, "Reabrir"}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(JanelaApuracao, ARowNotStoredYetIsOpen)
{
    EXPECT_TRUE(detalhe().ApuracaoFechada(999));
}

// -- Block K

struct BlocoK {
    const char* caso;
    int empresa;
    const char* vigencia;  // SQL; the company's block K start
    int id;  // 0: a new row
    int gravado;  // GERA_BLOCO_K stored on the row
    bool marcado, livre;
};

class BlocoKDaEmpresa : public JanelaApuracao, public ::testing::WithParamInterface<BlocoK> {};

TEST_P(BlocoKDaEmpresa, TickedAndLockedFromTheCompanysStart)
{
    const BlocoK& c = GetParam();
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET data_vigencia_bloco_k = %1 WHERE codigo_empresa = %2")
             .arg(QLatin1String(c.vigencia))
             .arg(c.empresa));
    if (c.id) exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = %1 WHERE id_apuracao_icms = %2")
                       .arg(c.gravado)
                       .arg(c.id));
    bool marcado = !c.marcado, livre = !c.livre;
    auto confere = [&](Detalhe& d) {
        marcado = d.chkGeraBlocoK->isChecked();
        livre = d.chkGeraBlocoK->isEnabled();
    };
    if (c.id) altera(c.empresa, c.id, confere);
    else novo(c.empresa, confere);
    EXPECT_EQ(marcado, c.marcado);
    EXPECT_EQ(livre, c.livre);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Vigencias, BlocoKDaEmpresa,
    ::testing::Values(BlocoK{"InicioAnterior", 1, "'2022-01-01'", 3, 0, true, false},
                      BlocoK{"InicioNoDiaDoPeriodo", 1, "'2026-11-01'", 3, 0, true, false},
                      BlocoK{"InicioComHoraNoDiaDoPeriodo", 1, "'2026-11-01 15:30'", 3, 0, true, false},
                      BlocoK{"InicioPosteriorNovaLinha", 3, "'2027-01-01'", 0, 0, false, true},
                      BlocoK{"InicioAnteriorNovaLinha", 3, "'2020-01-01'", 0, 0, true, false},
                      BlocoK{"InicioPosteriorLinhaGravada", 3, "'2027-01-01'", 4, 1, true, true},
                      BlocoK{"SemInicio", 4, "NULL", 5, 0, false, true}),
    [](const auto& info) { return std::string(info.param.caso); });

struct OpcaoBlocoK {
    const char* caso;
    int id;
    int botao;  // 0 "Completo", 1 "Simplificado", 2 "Apenas registro de Saldos"
    bool producao;
};

class OpcoesBlocoK : public JanelaApuracao, public ::testing::WithParamInterface<OpcaoBlocoK> {};

TEST_P(OpcoesBlocoK, BalancesOnlyHasNoProductionRegisters)
{
    const OpcaoBlocoK& c = GetParam();
    bool producao = !c.producao;
    QVariant gravado;
    altera(1, c.id, [&](Detalhe& d) {
        // Starting from the other extreme, so the click has something to change.
        d.rdgBlocoKCompleto->buttons().at(c.botao == 2 ? 0 : 2)->click();
        d.rdgBlocoKCompleto->buttons().at(c.botao)->click();
        producao = d.rdgTipoDocBlocoK->isEnabledTo(d.gbBlocoK);
        gravado = campo("BLOCO_K_COMPLETO");
        EXPECT_TRUE(d.BTN_Informacao->isEnabledTo(d.gbBlocoK));
    });
    EXPECT_EQ(producao, c.producao);
    if (GetParam().id == 3) {
        EXPECT_EQ(gravado.toInt(), (QList<int>{0, 2, 1}).at(c.botao));
    }
}

INSTANTIATE_TEST_SUITE_P(Opcoes, OpcoesBlocoK,
                         ::testing::Values(OpcaoBlocoK{"Completo", 3, 0, true}, OpcaoBlocoK{"Simplificado", 3, 1, true},
                                           OpcaoBlocoK{"ApenasSaldos", 3, 2, false},
                                           OpcaoBlocoK{"CompletoFechado", 2, 0, false}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(JanelaApuracao, UntickingBlockKDisablesItsChoices)
{
    exec("UPDATE kardo_fis.empresa SET data_vigencia_bloco_k = NULL WHERE codigo_empresa = 1");
    exec("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 1 WHERE id_apuracao_icms = 3");
    altera(1, 3, [&](Detalhe& d) {
        ASSERT_TRUE(d.chkGeraBlocoK->isChecked());
        EXPECT_TRUE(d.gbBlocoK->isEnabled());
        d.chkGeraBlocoK->click();
        EXPECT_FALSE(d.gbBlocoK->isEnabled());
        EXPECT_FALSE(d.rdgBlocoKCompleto->isEnabled());
        EXPECT_FALSE(d.rdgTipoDocBlocoK->isEnabled());
        d.chkGeraBlocoK->click();
        EXPECT_TRUE(d.gbBlocoK->isEnabled());
        EXPECT_TRUE(d.rdgTipoDocBlocoK->isEnabled());
    });
}

// -- Returns of outbound invoices

struct Devolucao {
    const char* caso;
    bool desmarcaEstorno;  // which box is unticked: "Estorno de Créditos" or "Outros Débitos"
};

class SwitchesDeDevolucao : public JanelaApuracao, public ::testing::WithParamInterface<Devolucao> {};

TEST_P(SwitchesDeDevolucao, UntickingEitherClearsTheHistory)
{
    altera(1, 3, [&](Detalhe& d) {
        ASSERT_TRUE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        ASSERT_EQ(campo("ID_HISTORICO_ICMS").toInt(), 10);
        ASSERT_FALSE(campo("DESCRICAO_HISTORICO_ICMS").toString().isEmpty());
        (GetParam().desmarcaEstorno ? d.CK_DevolucaoSaidaDebito_e110 : d.CK_DevolucaoSaidaCredito_e110)->click();
        EXPECT_FALSE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_FALSE(d.SpB_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_FALSE(d.lblHistoricoDevolucaoSaida->isEnabled());
        EXPECT_TRUE(campo("ID_HISTORICO_ICMS").isNull());
        EXPECT_TRUE(campo("DESCRICAO_HISTORICO_ICMS").isNull());
        EXPECT_EQ(campo(GetParam().desmarcaEstorno ? "DEVOLUCAO_SAIDA_CREDITO_E110" : "DEVOLUCAO_SAIDA_DEBITO_E110").toInt(),
                  0);
    });
}

INSTANTIATE_TEST_SUITE_P(Caixas, SwitchesDeDevolucao,
                         ::testing::Values(Devolucao{"EstornoDeCreditos", true}, Devolucao{"OutrosDebitos", false}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(JanelaApuracao, TickingCreditReversalAlsoTicksOtherDebitsAndFreesTheHistory)
{
    exec("UPDATE kardo_fis.apuracao_icms SET devolucao_saida_debito_e110 = 0, devolucao_saida_credito_e110 = 0, "
         "id_historico_icms = NULL WHERE id_apuracao_icms = 3");
    altera(1, 3, [&](Detalhe& d) {
        ASSERT_FALSE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        d.CK_DevolucaoSaidaDebito_e110->click();
        EXPECT_EQ(campo("DEVOLUCAO_SAIDA_CREDITO_E110").toInt(), 1);
        EXPECT_EQ(campo("DEVOLUCAO_SAIDA_DEBITO_E110").toInt(), 1);
        EXPECT_TRUE(d.CK_DevolucaoSaidaCredito_e110->isChecked());
        EXPECT_TRUE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled()) << "both switches are on: the history is needed";
        EXPECT_TRUE(d.SpB_HistoricoDevolucaoSaida->isEnabled());
    });
}

TEST_F(JanelaApuracao, TickingOtherDebitsAloneTicksNothingElse)
{
    exec("UPDATE kardo_fis.apuracao_icms SET devolucao_saida_debito_e110 = 0, devolucao_saida_credito_e110 = 0 "
         "WHERE id_apuracao_icms = 3");
    altera(1, 3, [&](Detalhe& d) {
        d.CK_DevolucaoSaidaCredito_e110->click();
        EXPECT_EQ(campo("DEVOLUCAO_SAIDA_DEBITO_E110").toInt(), 1);
        EXPECT_EQ(campo("DEVOLUCAO_SAIDA_CREDITO_E110").toInt(), 0);
        EXPECT_FALSE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
    });
}

// -- The history code of the returns

struct Historico {
    const char* caso;
    const char* digitado;
    const char* mensagem;  // empty: accepted
    const char* descricao;
};

class CodigoHistorico : public JanelaApuracao, public ::testing::WithParamInterface<Historico> {};

TEST_P(CodigoHistorico, OnlyADebitWithoutReversalIsAccepted)
{
    const Historico& c = GetParam();
    bool abortou = false;
    QVariant descricao;
    altera(1, 3, [&](Detalhe& d) {
        d.DBEdt_HistoricoDevolucaoSaida->selectAll();
        QTest::keyClicks(d.DBEdt_HistoricoDevolucaoSaida, QString::fromUtf8(c.digitado));
        try {
            d.DBEdt_HistoricoDevolucaoSaidaExit();
        } catch (const kardo::Abort&) {
            abortou = true;
        }
        descricao = campo("DESCRICAO_HISTORICO_ICMS");
    });
    const QString mensagem = QString::fromUtf8(c.mensagem);
    EXPECT_EQ(abortou, !mensagem.isEmpty());
    if (mensagem.isEmpty()) {
        EXPECT_EQ(descricao.toString(), QString::fromUtf8(c.descricao));
        EXPECT_FALSE(mensagens.contains(QStringLiteral("Código Histórico ") + QString::fromUtf8(c.digitado)
                                        + QStringLiteral(" inválido ou não cadastrado.")));
    } else {
        EXPECT_TRUE(mensagens.contains(mensagem)) << mensagens.join('\n').toStdString();
        EXPECT_TRUE(descricao.isNull()) << "a refused code leaves no description";
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, CodigoHistorico,
    ::testing::Values(
        Historico{"Debito", "13", "", "Débito de diferencial de alíquota"},
        Historico{"SemLinha", "999", "Código Histórico 999 inválido ou não cadastrado.", ""},
        Historico{"Credito", "11", "Atenção! O Histórico \"Crédito de ativo imobilizado\" Não é do tipo \"Débito\".", ""},
        Historico{"Estorno", "12",
                  "Atenção! O Histórico \"Estorno de débito de devolução\" Não pode ser do tipo \"Estorno\".", ""}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(JanelaApuracao, AnEmptyHistoryCodeClearsTheDescription)
{
    QVariant descricao = QStringLiteral("<não lido>");
    altera(1, 3, [&](Detalhe& d) {
        d.DBEdt_HistoricoDevolucaoSaida->selectAll();
        QTest::keyClick(d.DBEdt_HistoricoDevolucaoSaida, Qt::Key_Delete);
        d.DBEdt_HistoricoDevolucaoSaidaExit();
        descricao = campo("DESCRICAO_HISTORICO_ICMS");
    });
    EXPECT_TRUE(descricao.isNull());
    EXPECT_TRUE(mensagens.filter(QStringLiteral("Histórico")).isEmpty());
}

TEST_F(JanelaApuracao, HistorySearchOffersOnlyDebitsWithoutReversalAndFillsTheCode)
{
    QStringList oferecidos;
    QVariant codigo, descricao;
    altera(1, 3, [&](Detalhe& d) {
        QTimer::singleShot(0, [&] {
            Query* q = kardo::F_PesquisaGlobal5->Query();
            ASSERT_NE(q, nullptr);
            for (q->first(); !q->eof(); q->next()) oferecidos << q->field(0).asString() + "|" + q->field(3).asString();
            // Choose "Débito de diferencial de alíquota".
            for (q->first(); !q->eof() && q->field(0).asInteger() != 13;) q->next();
            kardo::F_PesquisaGlobal5->B_OK->click();
            if (kardo::F_PesquisaGlobal5->isVisible()) kardo::F_PesquisaGlobal5->close();
        });
        d.SpB_HistoricoDevolucaoSaida->click();
        codigo = campo("ID_HISTORICO_ICMS");
        descricao = campo("DESCRICAO_HISTORICO_ICMS");
    });
    EXPECT_EQ(oferecidos, (QStringList{"10|Débito", "13|Débito"}));
    EXPECT_EQ(codigo.toInt(), 13);
    EXPECT_EQ(descricao.toString(), "Débito de diferencial de alíquota");
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(JanelaApuracao, OfficeSearchByF3FillsTheOfficeAndItsName)
{
    QVariant escritorio, nome;
    QString colunas;
    altera(1, 3, [&](Detalhe& d) {
        QTimer::singleShot(0, [&] {
            Query* q = kardo::F_PesquisaGlobal5->Query();
            ASSERT_NE(q, nullptr);
            colunas = q->fieldNames().join('|');
            kardo::F_PesquisaGlobal5->Word_Search->setText(QStringLiteral("PANT"));
            kardo::F_PesquisaGlobal5->B_Localiza->click();
            if (kardo::F_PesquisaGlobal5->isVisible()) kardo::F_PesquisaGlobal5->close();
        });
        QTest::keyClick(d.edtEscritorioContabilidade, Qt::Key_F3);
        escritorio = campo("ID_ENTIDADE_ESCRITORIO");
        nome = campo("NOME");
    });
    EXPECT_EQ(colunas, "ID Entidade|Código Entidade|Razão Social|Nome Fantasia");
    EXPECT_EQ(escritorio.toInt(), 2);
    EXPECT_EQ(nome.toString(), "Escritório Pantanal Contadores");
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(JanelaApuracao, LeavingTheOfficeFieldLooksTheNameUp)
{
    QVariant nome;
    altera(1, 3, [&](Detalhe& d) {
        d.edtEscritorioContabilidade->selectAll();
        QTest::keyClicks(d.edtEscritorioContabilidade, "2");
        d.edtEscritorioContabilidadeExit();
        nome = campo("NOME");
    });
    EXPECT_EQ(nome.toString(), "Escritório Pantanal Contadores");
}

// -- The period

struct Datas {
    const char* caso;
    int permite;
    QDate inicioDigitado, fimDigitado;  // an invalid end: not typed
    QDate inicio, fim;
};

class SaidaDaDataInicial : public JanelaApuracao, public ::testing::WithParamInterface<Datas> {};

TEST_P(SaidaDaDataInicial, EndFollowsTheStartUnlessThePeriodMayBeChanged)
{
    const Datas& c = GetParam();
    exec(QStringLiteral("UPDATE kardo.config_kardo SET permite_alt_periodo_apuracao = %1").arg(c.permite));
    QDate inicio, fim, campoInicio;
    bool fimEditavel = false;
    altera(1, 3, [&](Detalhe& d) {
        fimEditavel = !d.dtpDataFinal->isReadOnly();
        d.dtpDataInicialEnter();
        if (c.fimDigitado.isValid()) d.dtpDataFinal->setValue(c.fimDigitado);
        d.dtpDataInicial->setValue(c.inicioDigitado);
        d.dtpDataInicialExit();
        inicio = d.dtpDataInicial->value();
        fim = d.dtpDataFinal->value();
        campoInicio = campo("DATA_INICIAL").toDateTime().date();
    });
    EXPECT_EQ(fimEditavel, c.permite == 1);
    EXPECT_EQ(inicio, c.inicio);
    EXPECT_EQ(campoInicio, c.inicio) << "the row holds what the field shows";
    EXPECT_EQ(fim, c.fim);
}

INSTANTIATE_TEST_SUITE_P(
    Configuracao, SaidaDaDataInicial,
    ::testing::Values(Datas{"FimDoMes", 0, QDate(2026, 12, 10), {}, QDate(2026, 12, 1), QDate(2026, 12, 31)},
                      Datas{"FevereiroBissexto", 0, QDate(2028, 2, 10), {}, QDate(2028, 2, 1), QDate(2028, 2, 29)},
                      Datas{"FimDigitadoFica", 1, QDate(2026, 12, 10), QDate(2026, 12, 20), QDate(2026, 12, 1),
                            QDate(2026, 12, 20)}),
    [](const auto& info) { return std::string(info.param.caso); });

// -- Header and parameters

struct Consolidacao {
    const char* caso;
    int empresa, id;
    bool visivel;
};

class GrupoConsolidado : public JanelaApuracao, public ::testing::WithParamInterface<Consolidacao> {};

TEST_P(GrupoConsolidado, ShownOnlyForASharedTaxNumber)
{
    bool visivel = !GetParam().visivel;
    QString cnpj, empresas;
    altera(GetParam().empresa, GetParam().id, [&](Detalhe& d) {
        visivel = d.GpB_ApuracaoConsolidada->isVisible();
        cnpj = d.dbtxtCGC->text();
        empresas = d.dbtxtListaEmpresa->text();
    });
    EXPECT_EQ(visivel, GetParam().visivel);
    if (GetParam().visivel) {
        EXPECT_EQ(cnpj, "45.723.174/0001-10");
        EXPECT_EQ(empresas, "1,2");
    }
}

INSTANTIATE_TEST_SUITE_P(Empresas, GrupoConsolidado,
                         ::testing::Values(Consolidacao{"CnpjCompartilhado", 1, 3, true},
                                           Consolidacao{"CnpjProprio", 3, 4, false}),
                         [](const auto& info) { return std::string(info.param.caso); });

struct Classificacao {
    const char* caso;
    int id;
    int atividade;
    bool visivel;
};

class PainelClassificacao : public JanelaApuracao, public ::testing::WithParamInterface<Classificacao> {};

TEST_P(PainelClassificacao, OnlyForIndustryInLayout014)
{
    const Classificacao& c = GetParam();
    bool visivel = !c.visivel;
    int itens = 0;
    altera(3, c.id, [&](Detalhe& d) {
        d.rgpAtividade->buttons().at(c.atividade)->click();
        visivel = d.pnlClassificacaoEstabelecimento->isVisibleTo(d.gbAtividade);
        itens = d.cmbClassificacaoEstabelecimento->count();
    });
    EXPECT_EQ(visivel, c.visivel);
    EXPECT_EQ(itens, 10) << "the classification list is read on every load";
}

INSTANTIATE_TEST_SUITE_P(Atividades, PainelClassificacao,
                         ::testing::Values(Classificacao{"Industria014", 7, 0, true},
                                           Classificacao{"Comercio014", 7, 2, false},
                                           Classificacao{"Industria017", 4, 0, false}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(JanelaApuracao, ObligationListsAreFilledOnceInTheTablesOrder)
{
    Detalhe& d = detalhe();
    d.AtualizaListTabelaObrigacao(d.rcbCodigoObrigacaoSt);
    d.AtualizaListTabelaObrigacao(d.rcbCodigoObrigacaoSt);
    ASSERT_EQ(d.rcbCodigoObrigacaoSt->count(), 9);
    EXPECT_EQ(d.rcbCodigoObrigacaoSt->itemText(0), "(000) - ICMS a recolher");
    EXPECT_EQ(d.rcbCodigoObrigacaoSt->itemData(0).toInt(), 1000);
    EXPECT_EQ(d.rcbCodigoObrigacaoSt->itemText(8), "(999) - ICMS da substituição tributária pelas saídas para outro Estado");
}

// -- New row, save, exports

TEST_F(JanelaApuracao, NewInsideTheWindowSavesAndStartsTheServersMonth)
{
    const QDate hoje = QDate::fromString(scalar("SELECT CAST(localtimestamp AS date)::text"), Qt::ISODate);
    QDate inicio, fim;
    QVariant escritorio, atividade;
    Query::State estado = Query::State::Inactive;
    altera(1, 3, [&](Detalhe& d) {
        d.DBEdt_NomeContador->selectAll();
        QTest::keyClicks(d.DBEdt_NomeContador, "Marta Souza");
        d.B_Novo->click();
        estado = apuracoes().state();
        inicio = d.dtpDataInicial->value();
        fim = d.dtpDataFinal->value();
        escritorio = campo("ID_ENTIDADE_ESCRITORIO");
        atividade = campo("ATIVIDADE_PREPONDERANTE");
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT nome_contador FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3"), "Marta Souza");
    EXPECT_EQ(estado, Query::State::Insert);
    EXPECT_EQ(inicio, QDate(hoje.year(), hoje.month(), 1));
    EXPECT_EQ(fim, QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    EXPECT_TRUE(escritorio.isNull());
    EXPECT_TRUE(atividade.isNull());
}

TEST_F(JanelaApuracao, SaveStoresTheRowAndCloses)
{
    altera(1, 3, [&](Detalhe& d) {
        d.DBEdt_CrcContador->selectAll();
        QTest::keyClicks(d.DBEdt_CrcContador, "1SP999999/O-9");
        d.B_Grava->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT crc_contador FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3"), "1SP999999/O-9");
    // Block K of company 1 applies to the month, and the save stores what the box shows.
    EXPECT_EQ(scalar("SELECT gera_bloco_k FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3"), "1");
}

TEST_F(JanelaApuracao, ExportButtonsOfEmptyGridsDoNothing)
{
    altera(1, 3, [&](Detalhe& d) {
        for (ui::SpeedButton* b : {d.btnExportaExcel, d.SpeedButton1, d.SpeedButton2, d.SpeedButton6, d.SpeedButton7,
                                   d.SpeedButton8})
            b->click();
    });
    EXPECT_EQ(dialogosSalvar, 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// "&Imprimir" opens the assessment book on the assessment's period, company and id, modally.
TEST_F(JanelaApuracao, ImprimirOpensTheBookOnTheAssessment)
{
    QString aberto;
    altera(1, 3, [&](Detalhe& d) {
        QTimer::singleShot(0, [&aberto] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* livro = qobject_cast<TF_Apuracao_icms_ipi*>(w); livro && livro->isVisible()) {
                    aberto = QStringLiteral("%1 %2 %3 %4 %5")
                                 .arg(livro->windowTitle(), livro->DataInicial.toString(QStringLiteral("dd/MM/yyyy")),
                                      livro->DataFinal.toString(QStringLiteral("dd/MM/yyyy")))
                                 .arg(livro->CodigoEmpresa)
                                 .arg(livro->CodigoApuracao);
                    livro->close();
                }
        });
        d.btnImprimirApuracao->click();
    });
    EXPECT_EQ(aberto, QStringLiteral("Apuração ICMS/IPI 01/11/2026 30/11/2026 1 3"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

[[maybe_unused]] void clicaRotulo(QLabel* l)
{
    QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), l->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(l, &solta);
}


// -- Block K information

TEST_F(JanelaApuracao, BlockKInformationShowsTheFixedTableAndIsFreed)
{
    QString titulo, cabecalhos, primeira, k302, k270;
    int linhas = 0;
    bool soSair = false;
    altera(1, 3, [&](Detalhe& d) {
        QTimer::singleShot(0, [&] {
            TF_ApuracaoIcmsIPIDetalheBlocoK* k = F_ApuracaoIcmsIPIDetalheBlocoK;
            ASSERT_NE(k, nullptr);
            titulo = k->windowTitle();
            QTableWidget* g = k->grdRegistros;
            linhas = g->rowCount();
            for (int c = 0; c < g->columnCount(); ++c) cabecalhos += g->horizontalHeaderItem(c)->text() + "|";
            primeira = g->item(0, 0)->text() + "|" + g->item(0, 1)->text() + g->item(0, 2)->text() + g->item(0, 3)->text();
            k270 = g->item(11, 1)->text() + g->item(11, 2)->text() + g->item(11, 3)->text();
            k302 = g->item(19, 0)->text() + "|" + g->item(19, 1)->text() + g->item(19, 2)->text() + g->item(19, 3)->text();
            soSair = !k->SpeedButton2->isVisibleTo(k) && k->SpeedButton1->isVisibleTo(k)
                     && k->SpeedButton1->text() == "&Sair";
            k->SpeedButton1->click();
        });
        d.BTN_Informacao->click();
    });
    EXPECT_EQ(titulo, "Detalhes Bloco K");
    EXPECT_EQ(linhas, 20);
    EXPECT_EQ(cabecalhos, "Registros|Saldos|Simplificados|Completo|");
    EXPECT_EQ(primeira, "   K100 Período de Apuração do ICMS/IPI|SimSimSim");
    EXPECT_EQ(k270, "NãoSimNão");
    EXPECT_EQ(k302,
              "   K302 Produção Conjunta - Industrialização Efetuada por Terceiros - Insumos  Consumidos|NãoNãoSim");
    EXPECT_TRUE(soSair);
    EXPECT_EQ(F_ApuracaoIcmsIPIDetalheBlocoK, nullptr);
}

// -- Deletion

TEST_F(JanelaApuracao, DeletingAClosedPeriodIsRefusedAfterTheQuestion)
{
    exec("INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) VALUES (1, 2, 'SP')");
    escolheEmpresa(1);
    posiciona(2);
    respostas << ui::Yes;
    lista->B_Exclui->click();
    EXPECT_EQ(mensagens, QStringList{"Deseja excluir registro?"});
    EXPECT_EQ(erros, QStringList{"Operação não permitida! \r O Regsitro de Apuração está fechado."});
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms = 2"), 1);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(JanelaApuracao, DeletingAnsweredNoDeletesNothing)
{
    escolheEmpresa(1);
    posiciona(3);
    respostas << ui::No;
    lista->B_Exclui->click();
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3"), 1);
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_FALSE(db().inTransaction());
}

class Exclusao : public JanelaApuracao {
protected:
    void SetUp() override
    {
        JanelaApuracao::SetUp();
        exec("INSERT INTO kardo_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) VALUES (3, 1)");
        exec("INSERT INTO kardo_fis.apuracao_ipi_item (id_apuracao_ipi_item, id_apuracao_ipi, id_historico_ipi) "
             "VALUES (1, 3, 1)");
        exec("INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) "
             "VALUES (1, 3, 'SP'), (2, 3, 'PR')");
        exec("INSERT INTO kardo_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, "
             "id_apuracao_icms, id_historico_icms, valor) VALUES (1, 1, 3, 13, 10), (2, 2, 3, 13, 20)");
    }
    QString restantes()
    {
        return scalar("SELECT concat_ws(',', (SELECT count(*) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3),"
                      " (SELECT count(*) FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = 3),"
                      " (SELECT count(*) FROM kardo_fis.apuracao_ipi_item WHERE id_apuracao_ipi = 3),"
                      " (SELECT count(*) FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms = 3),"
                      " (SELECT count(*) FROM kardo_fis.apuracao_icms_st_item))");
    }
};

TEST_F(Exclusao, AnOpenPeriodGoesWithItsSummariesAndEntries)
{
    escolheEmpresa(1);
    posiciona(3);
    respostas << ui::Yes;
    lista->B_Exclui->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(restantes(), "0,0,0,0,0");
    EXPECT_FALSE(db().inTransaction());
    apuracoes().first();
    EXPECT_NE(apuracoes().fieldByName("ID_APURACAO_ICMS").asInteger(), 3);
    EXPECT_EQ(apuracoes().recordCount(), 2);
}

TEST_F(Exclusao, AFailureInTheCascadeRollsEverythingBack)
{
    exec("CREATE FUNCTION recusa_exclusao_st() RETURNS trigger LANGUAGE plpgsql AS "
         "$$ BEGIN RAISE EXCEPTION 'exclusao do item ST recusada'; END $$");
    exec("CREATE TRIGGER tg_recusa BEFORE DELETE ON kardo_fis.apuracao_icms_st_item "
         "FOR EACH ROW WHEN (OLD.id_apuracao_icms_st = 2) EXECUTE FUNCTION recusa_exclusao_st()");
    escolheEmpresa(1);
    posiciona(3);
    respostas << ui::Yes;
    lista->B_Exclui->click();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains("exclusao do item ST recusada")) << erros[0].toStdString();
    EXPECT_EQ(restantes(), "1,1,1,2,2");
    EXPECT_FALSE(db().inTransaction());
    // The row is back in the list, as it was.
    EXPECT_EQ(apuracoes().state(), Query::State::Browse);
    EXPECT_EQ(apuracoes().recordCount(), 3);
    EXPECT_FALSE(apuracoes().updatesPending());
    posiciona(3);
    EXPECT_EQ(apuracoes().fieldByName("NOME_CONTADOR").asString(), "Maria Souza");
}

// Another session closed the period after the list was read: the stored row decides.
TEST_F(Exclusao, APeriodClosedMeanwhileIsNotDeleted)
{
    escolheEmpresa(1);
    posiciona(3);
    exec("UPDATE kardo_fis.apuracao_icms SET usuario_fechamento = 'outro', data_fechamento = now() "
         "WHERE id_apuracao_icms = 3");
    respostas << ui::Yes;
    lista->B_Exclui->click();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], QString("Operação não permitida! \r O Regsitro de Apuração está fechado."));
    EXPECT_EQ(restantes(), "1,1,1,2,2");
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(apuracoes().recordCount(), 3);
    EXPECT_FALSE(apuracoes().updatesPending());
}

// -- Without update permission

TEST_F(JanelaApuracao, WithoutUpdatePermissionNothingCanBeSaved)
{
    db().execDirect("SELECT pkg_kardo.set_tela('F_APURACAOICMSIPI')");
    exec("INSERT INTO kardo.permissao_tela (usuario, tela, no_insert, no_update, no_delete) "
         "VALUES ('" + sessionUser() + "', 'F_APURACAOICMSIPI', 0, 1, 0)");
    QStringList ativos;
    auto confereBotoes = [&](Detalhe& d, const char* momento) {
        for (ui::SpeedButton* b : d.findChildren<ui::SpeedButton*>())
            if (b != d.B_Sair && b->isEnabled()) ativos << QLatin1String(momento) + ":" + b->objectName();
        for (QAction* a : d.findChildren<QAction*>())
            if (a != d.Sair1 && !a->isSeparator() && !a->menu() && a->isEnabled())
                ativos << QLatin1String(momento) + ":" + a->objectName();
    };
    altera(1, 3, [&](Detalhe& d) {
        confereBotoes(d, "ao mostrar");
        EXPECT_TRUE(d.DBEdt_NomeContador->isEnabled()) << "edits stay usable";
        // What would switch buttons on again: a reload, the block K and returns switches, the tabs.
        d.dtpDataInicialEnter();
        d.dtpDataInicial->setValue(QDate(2026, 12, 5));
        d.dtpDataInicialExit();
        d.chkGeraBlocoKClick();
        d.rdgBlocoKCompletoClick();
        d.CK_DevolucaoSaidaCredito_e110->click();
        d.CK_DevolucaoSaidaCredito_e110->click();
        for (QWidget* aba : {d.TabSheet2, d.TabSheet3, d.TabSheet4, d.TbsParametros}) d.PageControl1->setCurrentWidget(aba);
        d.AtivaDesativaCampos(QStringLiteral("PARAMETROS"), true);
        confereBotoes(d, "depois");
        d.DBEdt_NomeContador->selectAll();
        QTest::keyClicks(d.DBEdt_NomeContador, "Outro Nome");
        d.B_Grava->click();
        d.Grava1->trigger();
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(ativos.isEmpty()) << ativos.join(' ').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << "closing asks nothing: " << mensagens.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT nome_contador FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3"), "Maria Souza");
    EXPECT_EQ(scalar("SELECT data_inicial::date::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3"),
              "2026-11-01");
    EXPECT_EQ(apuracoes().state(), Query::State::Browse);
}

// -- On the demo data: company 1 with 09 and 10/2026 closed and 11/2026 open

class JanelaDemo : public JanelaApuracao {
protected:
    bool demoData() const override { return true; }
};

TEST_F(JanelaDemo, TheOpenMonthMayChangeTheClosedOnesMayNot)
{
    for (const auto& [id, aberto] : {std::pair{3, true}, std::pair{2, false}, std::pair{1, false}}) {
        altera(1, id, [&, aberto = aberto](Detalhe& d) {
            EXPECT_EQ(d.btnReabrir->text(), aberto ? "Fechar" : "Reabrir");
            EXPECT_EQ(d.dtpDataInicial->isReadOnly(), !aberto);
            EXPECT_EQ(d.btnApurar->isEnabled(), aberto);
            EXPECT_EQ(d.Panel12->isEnabled(), aberto);
            EXPECT_TRUE(d.Panel263->isEnabled());
            EXPECT_TRUE(d.chkGeraBlocoK->isChecked());
            EXPECT_FALSE(d.chkGeraBlocoK->isEnabled()) << "block K since 2022 for company 1";
        });
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(JanelaDemo, AClosedMonthKeepsItsEntriesWhenItsDeletionIsRefused)
{
    const QString entradas = scalar("SELECT count(*) FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms = 2");
    ASSERT_NE(entradas, "0");
    escolheEmpresa(1);
    posiciona(2);
    respostas << ui::Yes;
    lista->B_Exclui->click();
    EXPECT_EQ(erros, QStringList{"Operação não permitida! \r O Regsitro de Apuração está fechado."});
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms = 2"), entradas);
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = 2"), 1);
}

}  // namespace
