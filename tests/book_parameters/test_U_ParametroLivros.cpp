#include "book_parameters/U_DetalhesDIEF.h"
#include "book_parameters/U_HabilitaControle.h"
#include "book_parameters/U_ListaParametro.h"
#include "book_parameters/U_ParametroLivros.h"
#include "book_parameters/U_ParametroLivrosDetalhe.h"
#include "book_parameters/U_ParametroLivrosICMSInsumosDetalhe.h"
#include "book_parameters/U_ParametrosNotaTecnica.h"
#include "book_parameters/U_PesquisaMultiplaSelecao5.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <ostream>

// Readable values in the failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using kardo::db::Query;
namespace ui = kardo::ui;
using Detalhe = TF_ParametroLivrosDetalhe;

namespace {

// Runs the steps once the modal loop of depth nivel is up (1: the set's window).
void enquantoModal(const std::function<void()>& passos, int nivel = 1)
{
    QTimer::singleShot(0, [passos, nivel] {
        if (QThread::currentThread()->loopLevel() < nivel) {
            enquantoModal(passos, nivel);
            return;
        }
        ui::guard(passos);
    });
}

struct Mensagem {
    QString texto;
    ui::MsgType tipo;
};

class ParametroLivros : public kardo::test::DemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        kardo::InicializaBiblioteca(std::function<void()>());
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << Mensagem{r.text, r.type};
            if (!respostas.isEmpty()) return respostas.takeFirst();
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::Yes) : unsigned(ui::Ok);
        });
        // Company 8 has no set yet.
        exec("INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social, uf) VALUES (8, 'Laticínios Serra Azul Ltda', 'MG')");
        exec("SELECT pkg_kardo.set_empresa(8)");
        lista = std::make_unique<TF_ParametroLivros>();
        F_ParametroLivros = lista.get();
        lista->show();
    }
    void TearDown() override
    {
        lista.reset();
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        if (kardo::DataModule_Library) kardo::LibExit();
        DemoDatabaseTest::TearDown();
    }

    Query& conjuntos() { return *lista->MainTable; }
    bool posiciona(int empresa)
    {
        for (conjuntos().first(); !conjuntos().eof(); conjuntos().next())
            if (conjuntos().fieldByName("CODIGO_EMPRESA").asInteger() == empresa) return true;
        return false;
    }
    // The set's window, opened by "&Novo" (empresa 0) or by "&Altera" on the company's set; the
    // steps run while it is shown, and it is closed after them (answering No to the save).
    void naJanela(int empresa, const std::function<void(Detalhe&)>& passos)
    {
        if (empresa) {
            ASSERT_TRUE(posiciona(empresa)) << "company " << empresa << " has no set";
        }
        bool rodou = false;
        enquantoModal([&] {
            rodou = true;
            ui::guard([&] { passos(*F_ParametroLivrosDetalhe); });
            if (F_ParametroLivrosDetalhe->isVisible()) {
                respostas = {ui::No};
                F_ParametroLivrosDetalhe->B_Sair->click();
            }
        });
        (empresa ? lista->B_Altera : lista->B_Novo)->click();
        EXPECT_TRUE(rodou) << "the window was not shown";
    }
    void define(Detalhe& d, const char* campo, const QVariant& valor)
    {
        d.MainTable->fieldByName(QLatin1String(campo)).setValue(valor);
    }
    QStringList textos() const
    {
        QStringList t;
        for (const Mensagem& m : mensagens) t << m.texto;
        return t;
    }
    int conta(const QString& sql) { return scalar(sql).toInt(); }

    std::unique_ptr<TF_ParametroLivros> lista;
    QList<Mensagem> mensagens;
    QStringList erros;
    QList<unsigned> respostas;
};

TEST_F(ParametroLivros, ListShowsOnlyTheCompaniesTheUserMayUse)
{
    EXPECT_EQ(lista->windowTitle(), "Parâmetros Livros Fiscais");
    EXPECT_EQ(conjuntos().recordCount(), 7);
    EXPECT_TRUE(posiciona(3));
    EXPECT_EQ(conjuntos().fieldByName("RAZAO_SOCIAL").asString(), "Frigorífico Pantanal Sul Ltda");
    exec("INSERT INTO kardo.permissao_empresa_usuario (usuario, codigo_empresa) VALUES (upper(session_user), 1), "
         "(upper(session_user), 3)");
    conjuntos().close();
    conjuntos().open();
    QStringList empresas;
    for (conjuntos().first(); !conjuntos().eof(); conjuntos().next()) empresas << conjuntos().fieldByName("CODIGO_EMPRESA").asString();
    EXPECT_EQ(empresas, QStringList({"1", "3"}));
}

// -- The set's checks on every post

struct CasoFeef {
    const char* caso;
    QVariant percentual, competencia, historico;
    const char* mensagem;  // "" when the set saves
};

class ChecagemFeef : public ParametroLivros, public ::testing::WithParamInterface<CasoFeef> {};

TEST_P(ChecagemFeef, EachPostChecksTheFeefFieldsInOrder)
{
    const CasoFeef& c = GetParam();
    naJanela(1, [&](Detalhe& d) {
        d.ckbCalculaFEEF->click();
        ASSERT_EQ(d.MainTable->fieldByName("CALCULA_FEEF").asInteger(), 1);
        define(d, "PERCENTUAL_FEEF", c.percentual);
        define(d, "COMPETENCIA_INICIO_FEEF", c.competencia);
        define(d, "ID_HISTORICO_ICMS", c.historico);
        d.B_Grava->click();
        if (*c.mensagem) {
            EXPECT_TRUE(d.isVisible()) << "a refused save keeps the window open";
            EXPECT_EQ(d.MainTable->state(), Query::State::Edit);
        }
    });
    if (*c.mensagem) {
        ASSERT_FALSE(mensagens.isEmpty());
        EXPECT_EQ(mensagens.first().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(mensagens.first().tipo, ui::MsgType::Error);
        EXPECT_EQ(scalar("SELECT calcula_feef FROM kardo_fis.parametro_livros WHERE id_parametro_livro = 1"), "0");
    } else {
        EXPECT_EQ(textos(), QStringList());
        EXPECT_EQ(scalar("SELECT concat(calcula_feef, ' ', percentual_feef) FROM kardo_fis.parametro_livros "
                         "WHERE id_parametro_livro = 1"),
                  "1 2.5000");
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ChecagemFeef,
    ::testing::Values(
        CasoFeef{"AliquotaZero", 0, QDate(2026, 1, 1), 11, "É necessário informar a Alíquota Referente ao Calculo do FEEF."},
        CasoFeef{"NadaInformado", QVariant(), QVariant(), QVariant(),
                 "É necessário informar a Alíquota Referente ao Calculo do FEEF."},
        CasoFeef{"SemCompetencia", 2.5, QVariant(), 11,
                 "É necessário informar a Data Compotencia Inicial Referente ao Calculo do FEEF."},
        CasoFeef{"HistoricoZero", 2.5, QDate(2026, 1, 1), 0,
                 "É necessário informar o Histórico ICMS Referente ao Calculo do FEEF."},
        CasoFeef{"Completo", 2.5, QDate(2026, 1, 1), 11, ""}),
    [](const ::testing::TestParamInfo<CasoFeef>& i) { return std::string(i.param.caso); });

// The FEEF "Alíquota" (four decimals) typed as the clerk writes numbers, then Tab: what does
// not fit is refused at once and stays in the field, with the set's rate unchanged.
TEST_F(ParametroLivros, TypedRatesAreStoredAsTheClerkWritesThemOrRefusedAndKept)
{
    const struct {
        const char* digitado;
        QVariant gravado;  // invalid: refused, the rate stays 2,5
        const char* mensagem;
    } casos[] = {
        {"1,5", 1.5, ""},
        {"17,0001", 17.0001, ""},
        {"1.5", QVariant(), "'1.5' não é um valor numérico válido."},
        {"0,00001", QVariant(), "O valor '0,00001' aceita no máximo 4 casas decimais."},
        {"1,2,3", QVariant(), "'1,2,3' não é um valor numérico válido."},
        {"12,5", 12.5, ""},
    };
    naJanela(1, [&](Detalhe& d) {
        d.PageControlApuracao->setCurrentWidget(d.tsGeral);
        d.ckbCalculaFEEF->click();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        for (const auto& c : casos) {
            SCOPED_TRACE(c.digitado);
            define(d, "PERCENTUAL_FEEF", 2.5);
            mensagens.clear();
            d.edtAliquotaFEEF->setFocus(Qt::TabFocusReason);
            d.edtAliquotaFEEF->selectAll();
            QTest::keyClicks(d.edtAliquotaFEEF, c.digitado);
            QTest::keyClick(d.edtAliquotaFEEF, Qt::Key_Tab);
            const bool recusado = !c.gravado.isValid();
            EXPECT_EQ(d.MainTable->fieldByName("PERCENTUAL_FEEF").value(), recusado ? QVariant(2.5) : c.gravado);
            EXPECT_EQ(textos(), recusado ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
            if (recusado) {
                EXPECT_EQ(d.edtAliquotaFEEF->text(), QString::fromUtf8(c.digitado));
                EXPECT_TRUE(d.edtAliquotaFEEF->hasFocus());
            } else {
                EXPECT_FALSE(d.edtAliquotaFEEF->hasFocus());
            }
        }
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(ParametroLivros, WithoutFeefASetWithoutItsFieldsSaves)
{
    naJanela(0, [&](Detalhe& d) {
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_EMPRESA").asInteger(), 8) << "the session's company";
        EXPECT_TRUE(d.cmbEmpresa->isEnabled());
        d.B_Grava->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(textos(), QStringList());
    EXPECT_EQ(scalar("SELECT concat(abreviacao_entrada, abreviacao_saida, exibir_ipi_observacoes, calcula_feef, "
                     "gera_estorno_consumo_proprio, gera_est_saidas_beneficiadas) FROM kardo_fis.parametro_livros "
                     "WHERE codigo_empresa = 8"),
              "000000");
    ASSERT_TRUE(posiciona(8));
    EXPECT_EQ(conjuntos().fieldByName("RAZAO_SOCIAL").asString(), "Laticínios Serra Azul Ltda");
}

TEST_F(ParametroLivros, SecondSetOfACompanyIsRefused)
{
    exec("SELECT pkg_kardo.set_empresa(3)");
    naJanela(0, [&](Detalhe& d) {
        d.B_Grava->click();
        EXPECT_TRUE(d.isVisible());
    });
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.first().texto,
              "A empresa já possui um parâmetro de livros fiscais cadastrado. Por favor, altere o parâmetro existente.");
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_livros WHERE codigo_empresa = 3"), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

struct CasoEstorno {
    const char* caso;
    int regra;
    const char* codigo;
    QVariant historico;
    const char* mensagem;
    bool focoNoCodigo;
};

class ChecagemEstorno : public ParametroLivros, public ::testing::WithParamInterface<CasoEstorno> {};

// A ticked reversal needs its code, then its history; the window shows the empty one.
TEST_P(ChecagemEstorno, RefusalShowsTheReversalPageAndItsEdit)
{
    const CasoEstorno& c = GetParam();
    naJanela(1, [&](Detalhe& d) {
        Detalhe::TRegraEstorno& e = d.Estorno[c.regra];
        e.gera->click();
        define(d, e.codigo->dataField().toLatin1().constData(), QString::fromUtf8(c.codigo));
        define(d, e.historico->dataField().toLatin1().constData(), c.historico);
        d.B_Grava->click();
        EXPECT_EQ(d.PageControl1->currentWidget(), d.tsApuracao);
        EXPECT_EQ(d.PageControlApuracao->currentWidget(), d.tsEstornos);
        EXPECT_EQ(d.PageControlEstornos->currentWidget(), e.pagina);
        EXPECT_EQ(d.focusWidget(), c.focoNoCodigo ? static_cast<QWidget*>(e.codigo) : static_cast<QWidget*>(e.historico));
    });
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.first().texto, QString::fromUtf8(c.mensagem)) << "only the first empty field is reported";
    EXPECT_EQ(mensagens.value(1).texto, "Dados alterados. Deseja gravar o registro?");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ChecagemEstorno,
    ::testing::Values(
        CasoEstorno{"ConsumoProprioSemNada", 0, "", QVariant(),
                    "O campo Código Ajuste Apuração ICMS da Apuração ICMS e IPI Estornos da aba \"Estorno Consumo "
                    "Próprio\" deve ser informado!",
                    true},
        CasoEstorno{"CodigoEmBranco", 0, "   ", 11,
                    "O campo Código Ajuste Apuração ICMS da Apuração ICMS e IPI Estornos da aba \"Estorno Consumo "
                    "Próprio\" deve ser informado!",
                    true},
        CasoEstorno{"SaidasBeneficiadasSemHistorico", 1, "SP010001", QVariant(),
                    "O campo Histórico da Apuração ICMS e IPI Estornos da aba \"Estorno de Créditos Proporcional as "
                    "Saídas Beneficiadas\" deve ser informado!",
                    false}),
    [](const ::testing::TestParamInfo<CasoEstorno>& i) { return std::string(i.param.caso); });

// -- The lists wait for the set

// Picks rows of the multi-selection dialog once it is up.
void escolheNaPesquisa(std::initializer_list<int> linhas)
{
    enquantoModal(
        [linhas] {
            auto* d = kardo::F_PesquisaMultiplaSelecao5;
            ASSERT_NE(d, nullptr);
            QTableView* v = d->DBGrid1->view();
            for (int l : linhas)
                v->selectionModel()->select(v->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            d->B_OK->click();
        },
        2);
}

void preencheListas(Detalhe& d)
{
    const QVariant id = d.IdParametroLivro();
    d.CategoriaSaida.lista->NovaLinha({{"ID_PARAMETRO_LIVRO", id}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 1}, {"CODIGO_IPM", " spipm01 "}});
    d.Estorno[0].gera->click();
    escolheNaPesquisa({0, 2});
    d.EstornoConsumoProprio.inclui->click();
    d.NotaTecnica.lista->NovaLinha({{"ID_PARAMETRO_LIVRO", id}, {"CODIGO_EMPRESA", 8}, {"CODIGO", "2024.001"}});
    d.MainTable->fieldByName("CODIGO_AJUSTE_CONSUMO_PROPRIO").setValue("MG010001");
    d.MainTable->fieldByName("ID_HISTORICO_CONSUMO_PROPRIO").setValue(11);
}

TEST_F(ParametroLivros, ListRowsAreWrittenWithTheSetInItsSave)
{
    QString id;
    naJanela(0, [&](Detalhe& d) {
        id = d.IdParametroLivro().toString();
        preencheListas(d);
        EXPECT_EQ(d.EstornoConsumoProprio.lista->Query->recordCount(), 2);
        EXPECT_FALSE(db().inTransaction()) << "no transaction while the window is shown";
        EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_dipam WHERE id_parametro_livro = " + id), 0);
        EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.estorno_consumo_proprio WHERE id_parametro_livro = " + id), 0);
        d.B_Grava->click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT codigo_empresa FROM kardo_fis.parametro_livros WHERE id_parametro_livro = " + id), "8");
    EXPECT_EQ(scalar("SELECT string_agg(codigo_ipm, ',') FROM kardo_fis.parametro_dipam WHERE id_parametro_livro = " + id),
              "SPIPM01");
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_item_grupo_icms::text, ',' ORDER BY 1) FROM "
                     "kardo_fis.estorno_consumo_proprio WHERE id_parametro_livro = " + id),
              "1,2");
    EXPECT_EQ(scalar("SELECT codigo FROM kardo_fis.parametro_nota_tecnica WHERE id_parametro_livro = " + id), "2024.001");
}

TEST_F(ParametroLivros, CancellingTheSetUndoesItsLists)
{
    naJanela(0, [&](Detalhe& d) { preencheListas(d); });
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_livros WHERE codigo_empresa = 8"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.estorno_consumo_proprio"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_nota_tecnica WHERE codigo_empresa = 8"), 0);
    // Lists changed on a stored set alone still ask before they are dropped.
    mensagens.clear();
    naJanela(1, [&](Detalhe& d) {
        d.CategoriaEntrada.lista->NovaLinha({{"ID_PARAMETRO_LIVRO", 1}, {"SEQUENCIAL_CATEGORIA_ENTRADA", 2}, {"CODIGO_IPM", "X"}});
    });
    EXPECT_TRUE(textos().contains("Dados alterados. Deseja gravar o registro?")) << textos().join('\n').toStdString();
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_dipam WHERE id_parametro_livro = 1"), 2);
}

TEST_F(ParametroLivros, AFailingListRollsTheWholeSetBack)
{
    exec("CREATE FUNCTION public.falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'falha de teste'; END $$;"
         "CREATE TRIGGER falha BEFORE INSERT ON kardo_fis.parametro_nota_tecnica FOR EACH ROW EXECUTE FUNCTION public.falha()");
    naJanela(0, [&](Detalhe& d) {
        preencheListas(d);
        d.B_Grava->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.MainTable->state(), Query::State::Browse) << "the set is back in editing";
        EXPECT_TRUE(d.ListasPendentes()) << "the rows wait for the next save";
    });
    EXPECT_EQ(erros.size(), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_livros WHERE codigo_empresa = 8"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_dipam"), 2) << "only the demo's rows";
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.estorno_consumo_proprio"), 0);
}

TEST_F(ParametroLivros, Register1400CategoryOncePerSet)
{
    naJanela(1, [&](Detalhe& d) {
        EXPECT_EQ(d.CategoriaSaida.lista->Query->recordCount(), 1);
        d.CategoriaSaida.lista->NovaLinha({{"ID_PARAMETRO_LIVRO", 1}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 1}, {"CODIGO_IPM", "B"}});
    });
    EXPECT_TRUE(textos().contains("A categoria 1 já possui código IPM neste parâmetro. Por favor, verifique!"))
        << textos().join('\n').toStdString();
}

TEST_F(ParametroLivros, DeletingASetDeletesItsLists)
{
    ASSERT_TRUE(posiciona(1));
    lista->B_Exclui->click();
    EXPECT_EQ(textos(), QStringList({"Deseja excluir registro?"}));
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_livros WHERE id_parametro_livro = 1"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_dipam WHERE id_parametro_livro = 1"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.parametro_nota_tecnica WHERE id_parametro_livro = 1"), 0);
}

TEST_F(ParametroLivros, UpdateLeavesPisCofinsAlone)
{
    exec("UPDATE kardo_fis.parametro_livros SET codigo_situacao_pis_cofins = '01', aliquota_pis = 1.65 "
         "WHERE id_parametro_livro = 1");
    conjuntos().close();
    conjuntos().open();
    naJanela(1, [&](Detalhe& d) {
        define(d, "ALIQUOTA_PIS", 9);
        d.ckbAbreviacaoSaida->click();
        d.B_Grava->click();
    });
    EXPECT_EQ(scalar("SELECT concat(abreviacao_saida, ' ', codigo_situacao_pis_cofins, ' ', aliquota_pis) "
                     "FROM kardo_fis.parametro_livros WHERE id_parametro_livro = 1"),
              "1 01 1.6500");
}

// -- Controls that follow the switches

TEST_F(ParametroLivros, FeefControlsLockTogetherWithTheirObligation)
{
    naJanela(1, [&](Detalhe& d) {
        QWidget* feef[] = {d.edtAliquotaFEEF, d.edtCompetenciaFEEF, d.edtHistoricoICMS, d.cmbObrigacaoFEEF, d.edtReceitaFEEF};
        for (QWidget* w : feef) EXPECT_TRUE(kardo::SomenteLeitura(w)) << w->objectName().toStdString();
        EXPECT_FALSE(d.btnHistoricoICMS->isEnabled());
        EXPECT_FALSE(kardo::SomenteLeitura(d.cmbObrigacaoFundersul));
        d.ckbCalculaFEEF->click();
        for (QWidget* w : feef) EXPECT_FALSE(kardo::SomenteLeitura(w)) << w->objectName().toStdString();
        EXPECT_TRUE(d.btnHistoricoICMS->isEnabled());
    });
}

TEST_F(ParametroLivros, LeavingARevenueCodeRefreshesTheHistoryDescriptionFromTheHistory)
{
    naJanela(1, [&](Detalhe& d) {
        d.ckbCalculaFEEF->click();
        define(d, "ID_HISTORICO_ICMS", 11);
        define(d, "CODIGO_RECEITA_FEEF", "1");
        d.edtHistoricoICMSExit();
        EXPECT_EQ(d.MainTable->fieldByName("DescricaoHistoricoICMS").asString(), "Recolhimento do FEEF");
    });
}

TEST_F(ParametroLivros, ReversalSwitchGovernsItsButtons)
{
    exec("INSERT INTO kardo_fis.estorno_faturamento_efetivo (id_estorno_fat_efetivo, id_parametro_livro, "
         "sequencial_item_grupo_icms) VALUES (900, 1, 2)");
    naJanela(1, [&](Detalhe& d) {
        for (TPainelLista* p : d.Estorno[0].listas) {
            EXPECT_FALSE(p->inclui->isEnabled());
            EXPECT_FALSE(p->exclui->isEnabled()) << "off even over a full list";
        }
        d.Estorno[0].gera->click();
        for (TPainelLista* p : d.Estorno[0].listas) EXPECT_TRUE(p->inclui->isEnabled());
        EXPECT_TRUE(d.EstornoFaturamentoEfetivo.exclui->isEnabled());
        EXPECT_FALSE(d.EstornoConsumoProprio.exclui->isEnabled()) << "nothing to remove";
        EXPECT_TRUE(d.Estorno[0].codigo->isEnabled());
        EXPECT_FALSE(d.Estorno[1].codigo->isEnabled()) << "the other rule keeps its own switch";
        // An item of one list is still offered to the other; cancelling adds nothing.
        auto oferecidos = [](QStringList& ids) {
            enquantoModal(
                [&ids] {
                    kardo::db::Query& q = *kardo::F_PesquisaMultiplaSelecao5->QueryConsulta();
                    for (q.first(); !q.eof(); q.next()) ids << q.fieldByName("ID").asString();
                    kardo::F_PesquisaMultiplaSelecao5->B_Cancela->click();
                },
                2);
        };
        QStringList proprio, efetivo;
        oferecidos(proprio);
        d.EstornoConsumoProprio.inclui->click();
        oferecidos(efetivo);
        d.EstornoFaturamentoEfetivo.inclui->click();
        EXPECT_TRUE(proprio.contains("2"));
        EXPECT_FALSE(efetivo.contains("2"));
        EXPECT_EQ(efetivo.size(), 5);
        EXPECT_EQ(d.EstornoConsumoProprio.lista->Query->recordCount(), 0);
    });
}

TEST_F(ParametroLivros, EmptyHistoryOfARuleClearsItsDescription)
{
    exec("UPDATE kardo_fis.parametro_livros SET gera_estorno_consumo_proprio = 1, codigo_ajuste_consumo_proprio = 'X', "
         "id_historico_consumo_proprio = 11 WHERE id_parametro_livro = 1");
    conjuntos().close();
    conjuntos().open();
    naJanela(1, [&](Detalhe& d) {
        EXPECT_EQ(d.MainTable->fieldByName("HISTORICO_ICMS").asString(), "Recolhimento do FEEF");
        define(d, "ID_HISTORICO_CONSUMO_PROPRIO", QVariant());
        d.HistoricoEstornoExit(0);
        EXPECT_TRUE(d.MainTable->fieldByName("HISTORICO_ICMS").isNull());
        define(d, "ID_HISTORICO_CONSUMO_PROPRIO", 999);
        ui::guard([&] { d.HistoricoEstornoExit(0); });
        EXPECT_TRUE(d.MainTable->fieldByName("HISTORICO_ICMS").isNull());
    });
    EXPECT_TRUE(textos().contains("Histórico não cadastrado."));
}

// -- The editors of the lists

TEST_F(ParametroLivros, DiefCodesOncePerCompanyLeavingOutTheLineOnView)
{
    naJanela(1, [&](Detalhe& d) {
        d.PageControl1->setCurrentWidget(d.tsApuracao);
        kardo::TListaParametro& estoque = *d.EstoqueDIEF.lista;
        estoque.NovaLinha({{"ID_PARAMETROS", 1}, {"CODIGO_ESTOQUE_DIEF", 1}});
        estoque.NovaLinha({{"ID_PARAMETROS", 1}, {"CODIGO_ESTOQUE_DIEF", 2}});
        estoque.Query->first();
        // The changed line saves with its own code; another line cannot take it.
        auto editor = CriaEditorDIEF(TTipoDIEF::Estoque, &d);
        enquantoModal([&] { editor->B_Grava->click(); }, 2);
        editor->AlteraRegistro(*estoque.Query);
        EXPECT_TRUE(mensagens.isEmpty()) << textos().join('\n').toStdString();
        estoque.Query->last();
        enquantoModal(
            [&] {
                editor->MainTable->fieldByName("CODIGO_ESTOQUE_DIEF").setValue(1);
                editor->Grava();
            },
            2);
        enquantoModal(
            [&] {
                respostas = {ui::No};
                editor->close();
            },
            2);
        editor->AlteraRegistro(*estoque.Query);
        EXPECT_TRUE(textos().contains("Já existe uma estoque cadastrada para esse código. Por Favor, verifique!"))
            << textos().join('\n').toStdString();
        // A new expense line with a code the company has is refused on its post.
        mensagens.clear();
        kardo::TListaParametro& despesas = *d.DespesasDIEF.lista;
        despesas.NovaLinha({{"ID_PARAMETROS", 1}, {"CODIGO_DESPESA_DIEF", 5}});
        ui::guard([&] { despesas.NovaLinha({{"ID_PARAMETROS", 1}, {"CODIGO_DESPESA_DIEF", 5}}); });
        EXPECT_EQ(textos(), QStringList({"Já existe uma despesa cadastrada para esse código. Por Favor, verifique!"}));
        EXPECT_EQ(despesas.Query->recordCount(), 1);
    });
}

TEST_F(ParametroLivros, ExpenseLineWithAccountsCannotBeRemoved)
{
    naJanela(1, [&](Detalhe& d) {
        d.PageControl1->setCurrentWidget(d.tsApuracao);
        kardo::TListaParametro& despesas = *d.DespesasDIEF.lista;
        despesas.NovaLinha({{"ID_PARAMETROS", 1}, {"CODIGO_DESPESA_DIEF", 5}});
        const QVariant linha = despesas.Query->fieldByName("ID_PARAMETROS_DESPESAS_DIEF").value();
        kardo::TListaParametro& contas = d.ListaFilha(TipoContasDIEF(TTipoDIEF::Despesa), linha);
        contas.NovaLinha({{"ID_PARAMETROS_DESPESAS_DIEF", linha}, {"CODIGO_CONTA_CONTABIL", 1011}});
        EXPECT_EQ(contas.Query->fieldByName("DESCRICAO").asString(), "Energia elétrica");
        d.DespesasDIEF.exclui->click();
        EXPECT_EQ(textos(), QStringList({"Existem Contas Cadastradas! Faça a exclusão primeiro! "}));
        EXPECT_EQ(despesas.Query->recordCount(), 1);
        d.B_Grava->click();
    });
    EXPECT_EQ(scalar("SELECT c.codigo_conta_contabil FROM kardo_fis.despesas_contas_dief c JOIN "
                     "kardo_fis.parametros_despesas_dief l USING (id_parametros_despesas_dief) WHERE l.id_parametros = 1"),
              "1011");
}

TEST_F(ParametroLivros, TechnicalNoteCodeTakesItsMask)
{
    naJanela(1, [&](Detalhe& d) {
        kardo::TListaParametro& notas = *d.NotaTecnica.lista;
        EXPECT_EQ(notas.Query->recordCount(), 1) << "the demo's note of company 1";
        TF_ParametrosNotaTecnica editor(&d);
        EXPECT_TRUE(editor.edtCodigo->inputMask().startsWith("####.###")) << editor.edtCodigo->inputMask().toStdString();
        enquantoModal(
            [&] {
                editor.edtCodigo->setFocus();
                QTest::keyClicks(editor.edtCodigo, "2024002");
                EXPECT_EQ(editor.edtCodigo->text(), "2024.002");
                editor.MainTable->fieldByName("CODIGO_EFD").setValue("99");
                ui::guard([&] { editor.edtModeloDocumentoExit(); });
                EXPECT_TRUE(editor.MainTable->fieldByName("CODIGO_EFD").isNull());
                editor.MainTable->fieldByName("CODIGO_EFD").setValue("55");
                editor.edtModeloDocumentoExit();
                editor.B_Grava->click();
            },
            2);
        editor.NovoRegistro(*notas.Query);
        d.B_Grava->click();
    });
    EXPECT_TRUE(textos().contains("Modelo de Documento não encontrado. Por favor, verifique!"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT string_agg(coalesce(n.codigo, '-') || '/' || coalesce(m.codigo, '-'), ',' ORDER BY n.codigo) "
                     "FROM kardo_fis.parametro_nota_tecnica n LEFT JOIN kardo_fis.modelo_documento_efd m "
                     "ON m.id_modelo_documento_efd = n.modelo_doc WHERE n.codigo_empresa = 1"),
              "2023.001/55,2024.002/55");
}

TEST_F(ParametroLivros, ReturnCategoryMustBeActiveOfTheReturnKindAndNew)
{
    exec("INSERT INTO kardo_fis.estorno_benef_devolucao (id_estorno_benef_devolucao, id_parametro_livro, "
         "sequencial_categoria_pedido) VALUES (900, 1, 5)");
    naJanela(1, [&](Detalhe& d) {
        kardo::TListaParametro& categorias = *d.EstornoCreditoDevolucao.lista;
        ASSERT_EQ(categorias.Query->recordCount(), 1);
        auto editor = CriaEditorInsumos(true, &d);
        const struct {
            QVariant categoria;
            const char* mensagem;
        } casos[] = {
            {1, "Categoria 1 - Venda atacado não é do tipo DEVOLUÇÃO."},
            {5, "Categoria 5 - Devolução de compra Já cadastrada."},
            {77, "Categoria não cadastrado."},
        };
        enquantoModal(
            [&] {
                for (const auto& c : casos) {
                    mensagens.clear();
                    editor->MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(c.categoria);
                    ui::guard([&] { editor->edtCategoriaExit(); });
                    EXPECT_EQ(textos(), QStringList({QString::fromUtf8(c.mensagem)}));
                    EXPECT_TRUE(editor->MainTable->fieldByName("DESCRICAO").isNull());
                }
                respostas = {ui::No};
                editor->close();
            },
            2);
        editor->NovoRegistro(*categorias.Query);
        // The row being changed does not count against itself.
        mensagens.clear();
        enquantoModal(
            [&] {
                editor->edtCategoriaExit();
                EXPECT_EQ(editor->MainTable->fieldByName("DESCRICAO").asString(), "Devolução de compra");
                editor->close();
            },
            2);
        categorias.Query->first();
        editor->AlteraRegistro(*categorias.Query);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(ParametroLivros, CategoryWithMaterialsKeepsItsCategoryAndStays)
{
    exec("INSERT INTO kardo_fis.estorno_benef_escriturada (id_estorno_benef_escriturada, id_parametro_livro, "
         "sequencial_categoria_entrada) VALUES (900, 1, 1)");
    exec("INSERT INTO kardo_fis.estorno_material_escriturada (id_est_material_escriturada, id_estorno_benef_escriturada, "
         "codigo_material) VALUES (900, 900, 101)");
    naJanela(1, [&](Detalhe& d) {
        d.Estorno[1].gera->click();
        ASSERT_EQ(d.EstornoCreditoEscriturada.lista->Query->fieldByName("QTDE").asInteger(), 1);
        d.EstornoCreditoEscriturada.exclui->click();
        EXPECT_EQ(d.EstornoCreditoEscriturada.lista->Query->recordCount(), 1);
        auto editor = CriaEditorInsumos(false, &d);
        enquantoModal(
            [&] {
                EXPECT_FALSE(editor->edtCategoria->isEnabled());
                EXPECT_FALSE(editor->btnPesquisaCategoria->isEnabled());
                editor->close();
            },
            2);
        editor->AlteraRegistro(*d.EstornoCreditoEscriturada.lista->Query);
    });
    EXPECT_EQ(textos().mid(0, 2), QStringList({"Deseja excluir o registro?",
                                               "Não é possível excluir esta categoria. Existem materiais cadastrados."}));
}

}  // namespace
