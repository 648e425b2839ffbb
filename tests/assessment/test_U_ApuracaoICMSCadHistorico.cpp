#include "assessment/U_ApuracaoICMSCadHistorico.h"

#include "assessment/U_ApuracaoICMSInserirCadHistorico.h"
#include "assessment/U_ApuracaoICMSInserirDocumentos.h"
#include "assessment/U_ApuracaoICMSInserirInfoAdicional.h"
#include "assessment/janela_modal.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

using kardo::db::Query;
namespace ui = kardo::ui;
using kardo::test::enquantoModal;
using Lista = TF_ApuracaoICMSCadHistorico;
using Editor = TF_ApuracaoICMSInserirCadHistorico;

namespace {

// On top of the demo data (company 1: 09 and 10/2026 closed, ids 1 and 2; 11/2026 open, id 3):
// entries of 11/2026 for every total, of the run (AUTOMATICO 1) and of the run's FEEF,
// FUNDERSUL and FUNDEINFRA steps; 12/2026 (901) without its IPI summary row; 08/2026 (902)
// closed with a date only; the partial assessment 903 inside 11/2026, whose entry 31 has the
// copy 32 in the main one; ST rows 501 (SP) and 502 (RJ) of 11/2026 and 503 of the closed
// 10/2026; DIFAL 701 and FCP 702 of 11/2026 and DIFAL 703 of the closed 09/2026.
const char* const Lancamentos = R"SQL(
INSERT INTO kardo_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, codigo_subitem,
       descricao_fundamentacao_legal, extra_apuracao, efd_gia)
VALUES (20, 'Dedução extra-apuração', 'E', 0, NULL, 'Dedução fora da apuração', 1, 1),
       (21, 'Outros débitos fora da EFD', 'D', 0, NULL, 'Sem EFD', 0, 0);
INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,
       data_fechamento, usuario_fechamento)
VALUES (901, 1, 'P', '2026-12-01', '2026-12-31', NULL, NULL),
       (902, 1, 'P', '2026-08-01', '2026-08-31', '2026-09-10 12:00', NULL),
       (903, 1, 'P', '2026-11-01', '2026-11-15', NULL, NULL);
INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, id_apuracao_icms_parcial,
       id_apuracao_icms_principal)
VALUES (nextval('kardo_fis.sq_relaciona_apuracao_icms'), 903, 3);
INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
       codigo_ajuste, observacao, origem, automatico, id_apuracao_icms_item_parcial)
VALUES (11, 3, 1, 100, 'SP000207', 'Outros débitos', 'M', NULL, NULL),
       (12, 3, 3, 200, 'SP040299', 'Estorno de débitos', NULL, 0, NULL),
       (13, 3, 8, 300, 'SP040399', 'Dedução', 'M', 0, NULL),
       (14, 3, 9, 400, 'MS000001', 'Extra-apuração', 'M', 0, NULL),
       (15, 3, 1, 500, 'SP000207', 'FEEF', 'F', 1, NULL),
       (16, 3, 1, 600, 'SP000207', 'FUNDERSUL', 'U', 1, NULL),
       (17, 3, 1, 700, 'SP000207', 'FUNDEINFRA', 'I', 0, NULL),
       (18, 3, 6, 800, 'SP010399', 'Da apuração', 'M', 1, NULL),
       (31, 903, 4, 90, 'SP020799', 'Parcial', 'M', 0, NULL),
       (32, 3, 4, 90, 'SP020799', 'Cópia da parcial', 'M', 0, 31),
       (41, 902, 1, 10, 'SP000207', 'Agosto', 'M', 0, NULL);
INSERT INTO kardo_fis.apuracao_ipi_item (id_apuracao_ipi_item, id_apuracao_ipi, id_historico_ipi, observacao, valor)
VALUES (21, 3, 1, 'Outros débitos de IPI', 50),
       (22, 901, 1, 'Antes da primeira apuração', 60);
INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf)
VALUES (501, 3, 'SP'), (502, 3, 'RJ'), (503, 2, 'SP');
INSERT INTO kardo_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_historico_icms,
       id_apuracao_icms, observacao, valor, codigo_ajuste)
VALUES (601, 501, 1, 3, 'ST SP débito', 10, 'SP100001'),
       (602, 501, 4, 3, 'ST SP crédito', 20, 'SP120001'),
       (603, 502, 1, 3, 'ST RJ débito', 30, 'RJ100001'),
       (604, 503, 1, 2, 'ST outubro', 40, 'SP100001');
INSERT INTO kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem)
VALUES (701, 3, 'BA', 'D'), (702, 3, 'BA', 'F'), (703, 1, 'BA', 'D');
INSERT INTO kardo_fis.apuracao_difal_item (id_apuracao_difal_item, id_apuracao_difal, id_historico_icms,
       observacao, valor, codigo_ajuste)
VALUES (801, 701, 2, 'DIFAL débito', 11, 'BA100001'),
       (802, 701, 8, 'DIFAL dedução', 12, 'BA140001'),
       (803, 702, 2, 'FCP débito', 13, 'BA100002'),
       (804, 703, 2, 'DIFAL setembro', 14, 'BA100001');
SELECT setval('kardo_fis.sq_apuracao_icms_item', 1000);
SELECT setval('kardo_fis.sq_apuracao_ipi_item', 1000);
SELECT setval('kardo_fis.sq_apuracao_icms_st_item', 1000);
SELECT setval('kardo_fis.sq_apuracao_difal_item', 1000);
)SQL";

// For an action that must open nothing: a window it opens after all is failed and hidden.
class SemModal {
public:
    SemModal()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isModal()) {
                    ADD_FAILURE() << "a window was opened: " << w->objectName().toStdString();
                    w->hide();
                }
        });
        timer_.start(0);
    }
    ~SemModal() { timer_.stop(); }

private:
    QTimer timer_;
};

const QString PerguntaAutomatico =
    QStringLiteral("Este registro foi gerado automaticamente pelo processo de apuração. Confirma a exclusão?");
const QString PerguntaExclusao = QStringLiteral("Deseja excluir registro?");
const QString PerguntaGravar = QStringLiteral("Dados alterados. Deseja gravar o registro?");
const QString Fechada = QStringLiteral("Apuração já está fechada.");
const QString NaoEncontrada = QStringLiteral("Apuração do lançamento não encontrada. Por favor verifique!");

class Lancamento : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        exec(QString::fromUtf8(Lancamentos));
        kardo::InicializaBiblioteca();
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        // Questions are answered No unless a test queues its answers.
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            if (r.type == ui::MsgType::Confirmation)
                return respostas.isEmpty() ? unsigned(ui::No) : respostas.takeFirst();
            return unsigned(ui::Ok);
        });
    }
    void TearDown() override
    {
        lista.reset();
        F_ApuracaoICMSCadHistorico = nullptr;
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        if (kardo::DataModule_Library) kardo::LibExit();
        DemoDatabaseTest::TearDown();
    }

    // The list as a drill-down label opens it, shown.
    Lista& abre(const QString& tipo, const QString& detalhe, int id, int parcial = 0, int empresa = 1)
    {
        lista = std::make_unique<Lista>(nullptr, tipo, detalhe, empresa, id, parcial);
        F_ApuracaoICMSCadHistorico = lista.get();
        lista->show();
        return *lista;
    }
    Editor& editor() { return *F_ApuracaoICMSInserirCadHistorico; }
    Query& entradas() { return *lista->MainTable; }

    // The keys of the listed entries, in list order.
    QList<int> chaves()
    {
        QList<int> r;
        Query& q = entradas();
        for (q.first(); !q.eof(); q.next()) r << int(q.field(4).asInteger());
        return r;
    }
    void posiciona(int chave)
    {
        Query& q = entradas();
        for (q.first(); !q.eof(); q.next())
            if (q.field(4).asInteger() == chave) return;
        FAIL() << "entry " << chave << " is not listed";
    }
    // A click of the list's button whose editor the steps work in; the editor is left with
    // "&Sair" when the steps did not close it.
    void noEditor(ui::SpeedButton* botao, const std::function<void(Editor&)>& passos)
    {
        bool mostrou = false;
        enquantoModal([&] {
            mostrou = true;
            passos(editor());
            if (editor().isVisible()) editor().B_Sair->click();
        });
        botao->click();
        EXPECT_TRUE(mostrou) << "the editor was not shown";
    }
    void preenche(const QVariant& codigo, const QString& observacao, const QVariant& valor, const QVariant& ajuste)
    {
        Query& t = entradas();
        t.fieldByName("Código").setValue(codigo);
        t.fieldByName("Observação").setValue(observacao);
        t.fieldByName("Valor").setValue(valor);
        t.fieldByName("CODIGO_AJUSTE").setValue(ajuste);
    }
    int conta(const QString& sql) { return scalar(sql).toInt(); }
    QStringList semPerguntaGravar() const
    {
        QStringList r = mensagens;
        r.removeAll(PerguntaGravar);
        return r;
    }

    std::unique_ptr<Lista> lista;
    QStringList mensagens, erros;
    QList<unsigned> respostas;
};

// -- Opening the list

struct Recusa {
    const char* tipo;
    const char* detalhe;
    int empresa, id;
    const char* mensagem;
};

TEST_F(Lancamento, ConstructorRefusesMissingArgumentsInOrder)
{
    const Recusa casos[] = {
        {"", "", 0, 0, "Campos não foram preenchidos.(Tipo)"},
        {" ", "Outros Débitos - ICMS", 1, 3, "Campos não foram preenchidos.(Tipo)"},
        {"ICMS", "", 0, 0, "Campos não foram preenchidos.(Detalhe)"},
        {"ICMS", "Outros Débitos - ICMS", 0, 0, "Código da empresa é obrigatório"},
        {"ICMS", "Outros Débitos - ICMS", -1, 3, "Código da empresa é obrigatório"},
        {"ICMS", "Outros Débitos - ICMS", 1, 0, "Id da Apuração é obrigatório"},
        {"ISS", "Outros Débitos - ISS", 1, 3, "Os Tipos de Apuração só podem ser :\"ICMS,ST,IPI,DIFAL\". Por favor verifique!"},
    };
    for (const Recusa& c : casos) {
        QString mensagem;
        try {
            Lista l(nullptr, QString::fromUtf8(c.tipo), QString::fromUtf8(c.detalhe), c.empresa, c.id, 0);
        } catch (const kardo::Error& e) {
            mensagem = e.message();
        }
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem)) << c.tipo << " / " << c.detalhe;
        EXPECT_EQ(F_ApuracaoICMSInserirCadHistorico, nullptr) << "no editor is left behind";
    }

    Lista& l = abre("icms", "Outros Débitos - ICMS", 3);
    EXPECT_EQ(l.vTipo, "ICMS");
    EXPECT_EQ(l.windowTitle(), "Detalhes Outros Débitos - ICMS");
    EXPECT_TRUE(entradas().active());
    ASSERT_NE(F_ApuracaoICMSInserirCadHistorico, nullptr);
    EXPECT_EQ(editor().parent(), lista.get());
    EXPECT_TRUE(l.B_Localiza->isHidden());
    EXPECT_TRUE(l.B_Filtro->isHidden());
    EXPECT_TRUE(l.B_Print->isHidden());
    EXPECT_FALSE(l.Imprime1->isVisible());
    lista.reset();
    EXPECT_EQ(F_ApuracaoICMSInserirCadHistorico, nullptr) << "the editor goes with its list";
}

struct Total {
    const char* tipo;
    const char* detalhe;
    int id;
    int empresa;
    QList<int> chaves;
};

TEST_F(Lancamento, EachTotalListsOnlyItsOwnEntries)
{
    const Total casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 3, 1, {11, 17}},
        {"ICMS", "Estorno de Créditos - ICMS", 3, 1, {18}},
        {"ICMS", "Outros Créditos - ICMS", 3, 1, {4, 32}},
        {"ICMS", "Estorno de Débitos - ICMS", 3, 1, {12}},
        {"ICMS", "Deduções - ICMS", 3, 1, {13}},
        {"ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS", 3, 1, {14}},
        {"ICMS", "Outros Créditos - ICMS", 903, 1, {31}},
        {"ICMS", "Estorno de Créditos - ICMS", 2, 1, {3}},
        {"ICMS", "Outros Débitos - ICMS", 3, 2, {}},
        {"IPI", "Estorno de Créditos - IPI", 3, 1, {3}},
        {"IPI", "Outros Débitos - IPI", 3, 1, {21}},
        {"IPI", "Outros Débitos - IPI", 901, 1, {22}},
        {"IPI", "Outros Créditos - ICMS IPI", 3, 1, {}},
        {"ST", "Outros Débitos - ICMS ST", 501, 1, {601}},
        {"ST", "Outros Créditos - ICMS ST", 501, 1, {602}},
        {"ST", "Outros Débitos - ICMS ST", 502, 1, {603}},
        {"ST", "Outros Débitos - ICMS ST", 501, 3, {}},
        {"DIFAL", "Outros Débitos - DIFAL", 701, 1, {801}},
        {"DIFAL", "Deduções - DIFAL", 701, 1, {802}},
        {"FCP", "Outros Débitos - FCP", 702, 1, {803}},
        {"DIFAL", "Outros Débitos - DIFAL", 701, 5, {}},
    };
    for (const Total& c : casos) {
        abre(c.tipo, QString::fromUtf8(c.detalhe), c.id, 0, c.empresa);
        EXPECT_EQ(chaves(), c.chaves) << c.detalhe << " of " << c.id << ", company " << c.empresa;
    }

    abre("ICMS", "Outros Débitos - ICMS", 3);
    for (const char* coluna : {"Código", "Fundamentação Legal", "Observação", "Valor", "ID_APURACAO_ICMS_ITEM",
                               "ID_APURACAO_ICMS", "CODIGO_AJUSTE", "AUTOMATICO", "ORIGEM",
                               "ID_APURACAO_ICMS_ITEM_PARCIAL", "EFD_GIA", "DIEF"})
        EXPECT_TRUE(entradas().findField(QString::fromUtf8(coluna))) << coluna;
    posiciona(11);
    EXPECT_EQ(entradas().fieldByName("AUTOMATICO").asInteger(), 0) << "an empty flag reads as 0";
    EXPECT_EQ(entradas().fieldByName("Fundamentação Legal").asString(), "Art. 4º do RICMS/SP (Decreto 45.490/2000)");
    QStringList colunas;
    for (int i = 0; i < lista->dbgrid_Pricipal->columnCount(); ++i) colunas << lista->dbgrid_Pricipal->column(i).caption;
    EXPECT_EQ(colunas, (QStringList{"Fundamentação Legal", "Observação", "Valor"}));
    EXPECT_TRUE(lista->dbgrid_Pricipal->readOnly());
}

// -- New, change and delete

struct Novo {
    const char* tipo;
    const char* detalhe;
    int id;
    int codigo;
    const char* ajuste;
    const char* linha;  // what the second session reads of the stored row
    const char* sql;
};

TEST_F(Lancamento, NewEntryIsCommittedToItsTableUnderItsParent)
{
    const Novo casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 3, 2, "SP000299", "3|2|M|SP000299|12.50",
         "SELECT concat_ws('|', id_apuracao_icms, id_historico_icms, origem, codigo_ajuste, valor) "
         "FROM kardo_fis.apuracao_icms_item WHERE observacao = 'novo'"},
        {"ICMS", "Outros Créditos - ICMS", 903, 5, "SP020999", "903|5|M|SP020999|12.50",
         "SELECT concat_ws('|', id_apuracao_icms, id_historico_icms, origem, codigo_ajuste, valor) "
         "FROM kardo_fis.apuracao_icms_item WHERE observacao = 'novo'"},
        {"IPI", "Outros Débitos - IPI", 901, 1, "", "901|1|12.50",
         "SELECT concat_ws('|', id_apuracao_ipi, id_historico_ipi, valor) "
         "FROM kardo_fis.apuracao_ipi_item WHERE observacao = 'novo'"},
        {"ST", "Outros Débitos - ICMS ST", 502, 2, "RJ100002", "502|3|2|RJ100002|12.50",
         "SELECT concat_ws('|', id_apuracao_icms_st, id_apuracao_icms, id_historico_icms, codigo_ajuste, valor) "
         "FROM kardo_fis.apuracao_icms_st_item WHERE observacao = 'novo'"},
        {"FCP", "Outros Débitos - FCP", 702, 1, "BA100009", "702|1|BA100009|12.50",
         "SELECT concat_ws('|', id_apuracao_difal, id_historico_icms, codigo_ajuste, valor) "
         "FROM kardo_fis.apuracao_difal_item WHERE observacao = 'novo'"},
    };
    auto outra = openSecondSession();
    for (const Novo& c : casos) {
        abre(c.tipo, QString::fromUtf8(c.detalhe), c.id, c.id == 903 ? 1 : 0);
        const QList<int> antes = chaves();
        int chave = 0;
        noEditor(lista->B_Novo, [&](Editor& e) {
            chave = int(entradas().field(4).asInteger());
            preenche(c.codigo, "novo", 12.5, c.ajuste[0] ? QVariant(QString::fromUtf8(c.ajuste)) : QVariant());
            e.B_Grava->click();
            EXPECT_FALSE(e.isVisible()) << c.detalhe << ": the save closes the editor";
        });
        EXPECT_GT(chave, 1000) << "the key comes from the kind's sequence";
        Query lido(*outra);
        lido.setSql(QString::fromUtf8(c.sql));
        lido.open();
        ASSERT_EQ(lido.recordCount(), 1) << c.detalhe << ": committed, seen by another session";
        EXPECT_EQ(lido.field(0).asString().replace(',', '.'), QString::fromUtf8(c.linha)) << c.detalhe;
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(chaves(), antes + QList<int>{chave}) << c.detalhe << ": the list is read again";
        EXPECT_TRUE(semPerguntaGravar().isEmpty()) << semPerguntaGravar().join('\n').toStdString();
        exec("DELETE FROM kardo_fis.apuracao_icms_item WHERE observacao = 'novo';"
             "DELETE FROM kardo_fis.apuracao_ipi_item WHERE observacao = 'novo';"
             "DELETE FROM kardo_fis.apuracao_icms_st_item WHERE observacao = 'novo';"
             "DELETE FROM kardo_fis.apuracao_difal_item WHERE observacao = 'novo'");
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

struct Alteracao {
    const char* tipo;
    const char* detalhe;
    int id, chave;
    const char* tabela;
    const char* coluna;
};

TEST_F(Lancamento, ChangeAndDeleteReachOnlyTheirRow)
{
    const Alteracao casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 3, 11, "apuracao_icms_item", "id_apuracao_icms_item"},
        {"IPI", "Outros Débitos - IPI", 3, 21, "apuracao_ipi_item", "id_apuracao_ipi_item"},
        {"ST", "Outros Débitos - ICMS ST", 501, 601, "apuracao_icms_st_item", "id_apuracao_icms_st_item"},
        {"DIFAL", "Outros Débitos - DIFAL", 701, 801, "apuracao_difal_item", "id_apuracao_difal_item"},
    };
    for (const Alteracao& c : casos) {
        const QString tabela = QStringLiteral("kardo_fis.") + QLatin1String(c.tabela);
        const int total = conta("SELECT count(*) FROM " + tabela);
        abre(c.tipo, QString::fromUtf8(c.detalhe), c.id);
        posiciona(c.chave);
        noEditor(lista->B_Altera, [&](Editor& e) {
            entradas().fieldByName("Observação").setValue(QStringLiteral("alterado"));
            entradas().fieldByName("Valor").setValue(99);
            e.B_Grava->click();
        });
        EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', observacao, valor) FROM %1 WHERE %2 = %3")
                             .arg(tabela, QLatin1String(c.coluna))
                             .arg(c.chave)),
                  "alterado|99.00")
            << c.tabela;
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM %1 WHERE observacao = 'alterado'").arg(tabela)), 1) << c.tabela;

        mensagens.clear();
        posiciona(c.chave);
        respostas = {ui::Yes};
        lista->B_Exclui->click();
        EXPECT_EQ(mensagens, QStringList{PerguntaExclusao}) << c.tabela;
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3").arg(tabela, QLatin1String(c.coluna)).arg(c.chave)), 0)
            << c.tabela;
        EXPECT_EQ(conta("SELECT count(*) FROM " + tabela), total - 1) << c.tabela;
        EXPECT_FALSE(chaves().contains(c.chave));
        EXPECT_FALSE(db().inTransaction());
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Lancamento, EmptyListChangesAndDeletesNothing)
{
    abre("ICMS", "Outros Débitos - ICMS", 901);
    ASSERT_TRUE(entradas().isEmpty());
    {
        SemModal nada;
        lista->B_AlteraClick();
        lista->B_ExcluiClick();
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_FALSE(lista->B_Altera->isEnabled());
    EXPECT_FALSE(lista->B_Exclui->isEnabled());
}

// -- Closed periods and rows of no assessment

struct Refusal {
    const char* tipo;
    const char* detalhe;
    int id, empresa;
    QString mensagem;
};

TEST_F(Lancamento, ClosedOrUnknownAssessmentRefusesNewChangeAndDelete)
{
    const Refusal casos[] = {
        {"ICMS", "Outros Créditos - ICMS", 2, 1, Fechada},
        {"ICMS", "Outros Débitos - ICMS", 902, 1, Fechada},  // closed with a date only
        {"IPI", "Estorno de Créditos - IPI", 2, 1, Fechada},
        {"ST", "Outros Débitos - ICMS ST", 503, 1, Fechada},
        {"DIFAL", "Outros Débitos - DIFAL", 703, 1, Fechada},
        {"ST", "Outros Débitos - ICMS ST", 999, 1, NaoEncontrada},
        {"DIFAL", "Outros Débitos - DIFAL", 999, 1, NaoEncontrada},
        {"FCP", "Outros Débitos - FCP", 702, 3, NaoEncontrada},  // a row of another company's assessment
        {"ST", "Outros Débitos - ICMS ST", 501, 4, NaoEncontrada},
    };
    const QString contagem = QStringLiteral(
        "SELECT (SELECT count(*) FROM kardo_fis.apuracao_icms_item) + (SELECT count(*) FROM kardo_fis.apuracao_ipi_item)"
        " + (SELECT count(*) FROM kardo_fis.apuracao_icms_st_item) + (SELECT count(*) FROM kardo_fis.apuracao_difal_item)");
    const int total = conta(contagem);
    for (const Refusal& c : casos) {
        abre(c.tipo, QString::fromUtf8(c.detalhe), c.id, 0, c.empresa);
        const bool temLinhas = !entradas().isEmpty();
        EXPECT_EQ(temLinhas, c.mensagem == Fechada) << c.detalhe << " " << c.id << ": a closed period still lists its entries";
        mensagens.clear();
        respostas = {ui::Yes, ui::Yes};
        {
            SemModal nada;
            ui::guard([&] { lista->B_NovoClick(); });
            ui::guard([&] { lista->B_AlteraClick(); });
            ui::guard([&] { lista->B_ExcluiClick(); });
        }
        const QStringList esperadas = temLinhas ? QStringList{c.mensagem, c.mensagem, c.mensagem} : QStringList{c.mensagem};
        EXPECT_EQ(mensagens, esperadas) << c.detalhe << " " << c.id;
        EXPECT_NE(entradas().state(), Query::State::Insert);
    }
    EXPECT_EQ(conta(contagem), total);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Lancamento, OpenCheckOfAnAssessment)
{
    Lista& l = abre("ICMS", "Outros Débitos - ICMS", 3);
    EXPECT_TRUE(l.ApuracaoAberta(3, 1));
    EXPECT_FALSE(l.ApuracaoAberta(1, 1));
    EXPECT_FALSE(l.ApuracaoAberta(902, 1));
    EXPECT_TRUE(l.ApuracaoAberta(1, 2)) << "the company is part of the check";
    EXPECT_TRUE(l.ApuracaoAberta(9999, 1)) << "an id of no assessment counts as open";
    exec("UPDATE kardo_fis.apuracao_icms SET usuario_fechamento = 'FISCAL' WHERE id_apuracao_icms = 901");
    EXPECT_FALSE(l.ApuracaoAberta(901, 1)) << "a closing user is enough";

    abre("ST", "Outros Débitos - ICMS ST", 502);
    EXPECT_EQ(lista->IdApuracaoIcms(), 3);
    abre("DIFAL", "Deduções - DIFAL", 703);
    EXPECT_EQ(lista->IdApuracaoIcms(), 1);
    abre("DIFAL", "Deduções - DIFAL", 703, 0, 2);
    EXPECT_EQ(lista->IdApuracaoIcms(), 0);
}

// -- Entries of the run and copies of a partial assessment

struct Respostas {
    const char* caso;
    QList<unsigned> respostas;
    int chave;
    QStringList perguntas;
    bool excluido;
};

TEST_F(Lancamento, DeletingAnEntryOfTheRunAsksTwice)
{
    const Respostas casos[] = {
        {"No to the first", {ui::No}, 18, {PerguntaAutomatico}, false},
        {"Yes, then No", {ui::Yes, ui::No}, 18, {PerguntaAutomatico, PerguntaExclusao}, false},
        {"Yes to both", {ui::Yes, ui::Yes}, 18, {PerguntaAutomatico, PerguntaExclusao}, true},
        {"a typed entry asks once", {ui::Yes}, 12, {PerguntaExclusao}, true},
    };
    for (const Respostas& c : casos) {
        abre("ICMS", c.chave == 18 ? "Estorno de Créditos - ICMS" : "Estorno de Débitos - ICMS", 3);
        posiciona(c.chave);
        mensagens.clear();
        respostas = c.respostas;
        lista->B_Exclui->click();
        EXPECT_EQ(mensagens, c.perguntas) << c.caso;
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms_item = %1")
                            .arg(c.chave)),
                  c.excluido ? 0 : 1)
            << c.caso;
        EXPECT_EQ(chaves().contains(c.chave), !c.excluido) << c.caso;
        EXPECT_FALSE(db().inTransaction()) << c.caso;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Lancamento, DeletingAPartialsEntryTakesItsCopiesInOneTransaction)
{
    exec("CREATE FUNCTION public.recusa_exclusao() RETURNS trigger LANGUAGE plpgsql AS "
         "$$BEGIN RAISE EXCEPTION 'exclusão recusada'; END$$;"
         "CREATE TRIGGER tg_recusa AFTER DELETE ON kardo_fis.apuracao_icms_item FOR EACH ROW "
         "WHEN (OLD.id_apuracao_icms_item = 31) EXECUTE FUNCTION public.recusa_exclusao()");
    const QString ambas = QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms_item IN (31, 32)");

    abre("ICMS", "Outros Créditos - ICMS", 903, 1);
    posiciona(31);
    respostas = {ui::Yes};
    lista->B_Exclui->click();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains("exclusão recusada")) << erros.first().toStdString();
    EXPECT_EQ(conta(ambas), 2) << "the failed delete leaves the copy too";
    EXPECT_EQ(chaves(), QList<int>{31}) << "the entry is back in the list";
    EXPECT_FALSE(db().inTransaction());

    exec("DROP TRIGGER tg_recusa ON kardo_fis.apuracao_icms_item");
    erros.clear();
    posiciona(31);
    respostas = {ui::Yes};
    lista->B_Exclui->click();
    EXPECT_EQ(conta(ambas), 0) << "the entry and its copy in the main assessment";
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms = 3"), 9);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Lancamento, ACopyOfAPartialsEntryIsReadOnlyInTheMainAssessment)
{
    abre("ICMS", "Outros Créditos - ICMS", 3);
    posiciona(4);
    EXPECT_TRUE(lista->B_Exclui->isEnabled());
    posiciona(32);
    EXPECT_FALSE(lista->B_Exclui->isEnabled());
    EXPECT_FALSE(lista->Exclui1->isEnabled());
    EXPECT_TRUE(lista->B_Altera->isEnabled());
    EXPECT_TRUE(lista->B_Novo->isEnabled());
    EXPECT_TRUE(lista->B_Sair->isEnabled());

    noEditor(lista->B_Altera, [&](Editor& e) {
        EXPECT_TRUE(e.edt_Codigo->isReadOnly());
        EXPECT_TRUE(e.edt_Valor->isReadOnly());
        EXPECT_FALSE(e.memo_Observacao->isEnabled());
        EXPECT_FALSE(e.b_Historico->isEnabled());
        EXPECT_FALSE(e.B_Grava->isEnabled());
        EXPECT_FALSE(e.Grava1->isEnabled());
        EXPECT_TRUE(e.B_Sair->isEnabled());
        EXPECT_TRUE(e.Sair1->isEnabled());
    });
    posiciona(32);
    EXPECT_FALSE(lista->B_Exclui->isEnabled()) << "still after the change";
    posiciona(4);
    noEditor(lista->B_Altera, [&](Editor& e) {
        EXPECT_FALSE(e.edt_Codigo->isReadOnly());
        EXPECT_TRUE(e.memo_Observacao->isEnabled());
        EXPECT_TRUE(e.B_Grava->isEnabled());
    });

    // In the partial window the entry is the partial's own.
    abre("ICMS", "Outros Créditos - ICMS", 903, 1);
    posiciona(31);
    EXPECT_TRUE(lista->B_Exclui->isEnabled());
    noEditor(lista->B_Altera, [&](Editor& e) {
        EXPECT_FALSE(e.edt_Codigo->isReadOnly());
        EXPECT_TRUE(e.Grava1->isEnabled());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Lancamento, DeniedDeleteStaysDeniedWhileMovingThroughTheList)
{
    db().execDirect("SELECT pkg_kardo.set_tela('F_APURACAOICMSCADHISTORICO')");
    exec("INSERT INTO kardo.permissao_tela (usuario, tela, no_insert, no_update, no_delete) "
         "VALUES ('" + sessionUser() + "', 'F_APURACAOICMSCADHISTORICO', 0, 0, 1)");
    abre("ICMS", "Outros Débitos - ICMS", 3);
    for (int chave : {11, 17, 11}) {
        posiciona(chave);
        EXPECT_FALSE(lista->B_Exclui->isEnabled()) << chave;
        EXPECT_FALSE(lista->Exclui1->isEnabled()) << chave;
        EXPECT_TRUE(lista->B_Novo->isEnabled());
    }
}

// -- Checks of the save

struct Checagem {
    const char* caso;
    const char* tipo;
    const char* detalhe;
    int id;
    QVariant codigo;
    QVariant ajuste;
    QString mensagem;  // empty: saved
    QVariant valor = 10;
};

TEST_F(Lancamento, SaveChecks)
{
    const QString ajuste = QStringLiteral("O campo Código Ajuste deve ser preenchido!");
    const QString naoCadastrado = QStringLiteral("Histórico não cadastrado.");
    const QString naoPositivo = QStringLiteral("O Valor não pode ser zero ou negativo, Por favor, Verifique!");
    const Checagem casos[] = {
        {"no code", "ICMS", "Outros Débitos - ICMS", 3, QVariant(), "SP000299", "Código é obrigatório."},
        {"no code, no adjustment code", "ST", "Outros Débitos - ICMS ST", 501, QVariant(), QVariant(), "Código é obrigatório."},
        {"ICMS without adjustment code", "ICMS", "Outros Débitos - ICMS", 3, 2, QVariant(), ajuste},
        {"ST with a blank adjustment code", "ST", "Outros Débitos - ICMS ST", 501, 2, "   ", ajuste},
        {"DIFAL without adjustment code", "DIFAL", "Outros Débitos - DIFAL", 701, 2, QVariant(), ajuste},
        {"IPI needs no adjustment code", "IPI", "Outros Débitos - IPI", 3, 1, QVariant(), QString()},
        {"a credit code under the debits", "ICMS", "Outros Débitos - ICMS", 3, 4, "SP000299", naoCadastrado},
        {"a code outside the assessment under the debits", "ICMS", "Outros Débitos - ICMS", 3, 9, "MS000001", naoCadastrado},
        {"a code outside the EFD", "ICMS", "Outros Débitos - ICMS", 3, 21, "SP000299", naoCadastrado},
        {"a deduction under the extra-assessment total", "ICMS",
         "Valores recolhidos ou a recolher extra-apuração - ICMS", 3, 20, "MS000002", naoCadastrado},
        {"a debit under the extra-assessment total", "ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS",
         3, 9, "MS000001", QString()},
        {"a code the partial already has", "ICMS", "Outros Créditos - ICMS", 903, 4, "SP020799",
         "Já existe uma apuração parcial com esse Código do Histórico!, Código:4, Histórico: "
         "Art. 61, § 10, do RICMS/SP (Decreto 45.490/2000)"},
        {"a code the main assessment already has", "ICMS", "Outros Créditos - ICMS", 3, 4, "SP020799", QString()},
        {"a debit code under the IPI credits", "IPI", "Outros Créditos - ICMS IPI", 3, 1, QVariant(), naoCadastrado},
        // The kind of the entry gives its sign.
        {"a zero value", "ICMS", "Outros Débitos - ICMS", 3, 2, "SP000299", naoPositivo, 0},
        {"a negative value", "DIFAL", "Outros Débitos - DIFAL", 701, 2, "SP000299", naoPositivo, -5},
        {"no value", "IPI", "Outros Débitos - IPI", 3, 1, QVariant(), naoPositivo, QVariant()},
    };
    const QString contagem = QStringLiteral(
        "SELECT (SELECT count(*) FROM kardo_fis.apuracao_icms_item) + (SELECT count(*) FROM kardo_fis.apuracao_ipi_item)"
        " + (SELECT count(*) FROM kardo_fis.apuracao_icms_st_item) + (SELECT count(*) FROM kardo_fis.apuracao_difal_item)");
    for (const Checagem& c : casos) {
        abre(c.tipo, QString::fromUtf8(c.detalhe), c.id, c.id == 903 ? 1 : 0);
        const int antes = conta(contagem);
        mensagens.clear();
        bool aberto = false;
        Query::State estado = Query::State::Inactive;
        QVariant observacao;
        QStringList ditas;
        noEditor(lista->B_Novo, [&](Editor& e) {
            preenche(c.codigo, "verificado", c.valor, c.ajuste);
            e.B_Grava->click();
            ditas = semPerguntaGravar();
            aberto = e.isVisible();
            estado = entradas().state();
            observacao = entradas().fieldByName("Observação").value();
        });
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(ditas.isEmpty()) << c.caso << ": " << ditas.join('\n').toStdString();
            EXPECT_FALSE(aberto) << c.caso;
            EXPECT_EQ(conta(contagem), antes + 1) << c.caso;
        } else {
            EXPECT_EQ(ditas, QStringList{c.mensagem}) << c.caso;
            EXPECT_TRUE(aberto) << c.caso << ": the editor stays open";
            EXPECT_EQ(estado, Query::State::Insert) << c.caso << ": the entry is back in editing";
            EXPECT_EQ(observacao.toString(), "verificado") << c.caso << ": with what was typed";
            EXPECT_EQ(conta(contagem), antes) << c.caso << ": nothing stored";
        }
        EXPECT_FALSE(db().inTransaction()) << c.caso;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// -- The entry editor

struct Janela {
    const char* tipo;
    const char* detalhe;
    int id, chave;
    bool abas, ajuste;
};

TEST_F(Lancamento, EditorShowsTheFieldsOfItsKind)
{
    exec("INSERT INTO kardo_fis.ressarcimento (id_ressarcimento, id_apuracao_icms_item, tipo_tabela, ie, valor) "
         "VALUES (1, 11, 'Q25', '110042490114', 5), (2, 13, 'Q25', '110042490114', 6);"
         "INSERT INTO kardo_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item, numero_documento, tipo) "
         "VALUES (1, 11, 3318, 'E')");
    const Janela casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 3, 11, true, true},
        {"IPI", "Outros Débitos - IPI", 3, 21, false, false},
        {"ST", "Outros Débitos - ICMS ST", 501, 601, false, true},
        {"FCP", "Outros Débitos - FCP", 702, 803, false, true},
    };
    for (const Janela& c : casos) {
        abre(c.tipo, QString::fromUtf8(c.detalhe), c.id);
        posiciona(c.chave);
        noEditor(lista->B_Altera, [&](Editor& e) {
            EXPECT_EQ(e.PGC_Informacoes->isVisible(), c.abas) << c.tipo;
            EXPECT_EQ(e.edtCodAjuste->isVisible(), c.ajuste) << c.tipo;
            EXPECT_EQ(e.txtSubItem->isVisible(), c.ajuste) << c.tipo;
            EXPECT_TRUE(e.edt_Codigo->isEnabled() && !e.edt_Codigo->isReadOnly()) << c.tipo;
            EXPECT_TRUE(e.Grava1->isEnabled()) << c.tipo;
            EXPECT_EQ(e.txt_DescricaoHistorico->text(), entradas().fieldByName("Fundamentação Legal").asString()) << c.tipo;
            if (c.abas) {
                EXPECT_EQ(e.PGC_Informacoes->currentWidget(), e.TBS_Ressarcimento);
                EXPECT_EQ(e.Q_Ressarcimento->recordCount(), 1) << "the entry's own reimbursement rows";
                EXPECT_EQ(e.Q_Documentos->recordCount(), 1);
                EXPECT_EQ(e.Q_Adicional->recordCount(), 0);
                EXPECT_EQ(e.txtSubItem->text(), "2,99");
            }
        });
    }

    // An entry of the run: read only, but for exit; the observation can be read and copied.
    abre("ICMS", "Estorno de Créditos - ICMS", 3);
    posiciona(18);
    noEditor(lista->B_Altera, [&](Editor& e) {
        for (QWidget* w : {static_cast<QWidget*>(e.edt_Codigo), static_cast<QWidget*>(e.edt_Valor),
                           static_cast<QWidget*>(e.edtCodAjuste), static_cast<QWidget*>(e.b_Historico)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(e.memo_Observacao->isEnabled());
        EXPECT_TRUE(e.memo_Observacao->isReadOnly());
        EXPECT_FALSE(e.Grava1->isEnabled());
        EXPECT_FALSE(e.B_Grava->isEnabled());
        EXPECT_TRUE(e.B_Sair->isEnabled());
    });
    // The next entry is editable again.
    noEditor(lista->B_Novo, [&](Editor& e) {
        EXPECT_TRUE(e.edt_Codigo->isEnabled());
        EXPECT_FALSE(e.memo_Observacao->isReadOnly());
        EXPECT_TRUE(e.Grava1->isEnabled());
        EXPECT_TRUE(e.txt_DescricaoHistorico->text().isEmpty());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// -- Attachments of an ICMS entry

bool editando(const Query* q) { return q->state() == Query::State::Edit || q->state() == Query::State::Insert; }

struct CasoRessarcimento {
    const char* caso;
    const char* subitem;  // of the entry's code (history 1)
    const char* tipo;     // the row's table, or none added
    QStringList colunas;  // shown grid columns
    QString titulo;       // of the first column
};

class Ressarcimento : public Lancamento, public ::testing::WithParamInterface<CasoRessarcimento> {};

TEST_P(Ressarcimento, RowFollowsTheTableOfTheSubitem)
{
    const CasoRessarcimento& c = GetParam();
    exec(QStringLiteral("UPDATE kardo_fis.historico_icms SET codigo_subitem = %1 WHERE id_historico_icms = 1")
             .arg(QLatin1String(c.subitem)));
    abre("ICMS", "Outros Débitos - ICMS", 3);
    posiciona(11);
    noEditor(lista->B_Altera, [&](Editor& e) {
        e.B_Adiciona->click();
        if (!*c.tipo) {
            EXPECT_FALSE(editando(e.Q_Ressarcimento)) << "no row for a subitem outside the tables";
            EXPECT_FALSE(e.edtIE->isEnabled());
            return;
        }
        ASSERT_EQ(e.Q_Ressarcimento->state(), Query::State::Insert);
        QStringList visiveis;
        for (int i = 0; i < e.cxGridRessarcimento->columnCount(); ++i)
            if (e.cxGridRessarcimento->column(i).visible) visiveis << e.cxGridRessarcimento->column(i).fieldName;
        EXPECT_EQ(visiveis, c.colunas);
        EXPECT_EQ(e.cxGridRessarcimento->column(0).caption, c.titulo);
        EXPECT_TRUE(e.edtValorRessarcimento->isEnabled());
        e.Q_Ressarcimento->fieldByName("IE").setValue("110.042.490.114");
        e.Q_Ressarcimento->fieldByName("VALOR").setValue(12.5);
        e.B_GravaRessarcimento->click();
        EXPECT_FALSE(e.edtIE->isEnabled()) << "the edits are locked again";
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    if (*c.tipo)
        EXPECT_EQ(scalar("SELECT tipo_tabela || ' ' || ie || ' ' || valor::text FROM kardo_fis.ressarcimento "
                         "WHERE id_apuracao_icms_item = 11"),
                  QString::fromUtf8(c.tipo) + " 110.042.490.114 12.50");
    else
        EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.ressarcimento"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Ressarcimento,
    ::testing::Values(
        CasoRessarcimento{"Q25", "2.18", "Q25", {"IE", "VALOR"}, "I.E."},
        CasoRessarcimento{"Q26", "2.10", "Q26", {"IE", "NOTA_FISCAL", "DATA_INICIAL", "VALOR"}, "I.E.Substituído"},
        CasoRessarcimento{"Q27", "7.01", "Q27", {"IE", "NOTA_FISCAL", "VALOR"}, "I.E.Substituído"},
        CasoRessarcimento{"Q28", "7.45", "Q28", {"CODIGO_AUTORIZACAO", "VALOR"}, "I.E."},
        CasoRessarcimento{"ForaDasTabelas", "2.99", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(Lancamento, ReimbursementNeedsASubitemAndItsDeleteAsksFirst)
{
    exec("UPDATE kardo_fis.historico_icms SET codigo_subitem = NULL WHERE id_historico_icms = 1");
    abre("ICMS", "Outros Débitos - ICMS", 3);
    posiciona(11);
    noEditor(lista->B_Altera, [&](Editor& e) { e.B_Adiciona->click(); });
    EXPECT_TRUE(mensagens.contains("Não existe SubItem para ressarcimento!")) << mensagens.join('\n').toStdString();
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.ressarcimento"), 0);

    exec("INSERT INTO kardo_fis.ressarcimento (id_ressarcimento, id_apuracao_icms_item, tipo_tabela, ie, valor) "
         "VALUES (1, 11, 'Q25', '110.042.490.114', 10)");
    mensagens.clear();
    noEditor(lista->B_Altera, [&](Editor& e) {
        EXPECT_TRUE(e.cxGridRessarcimento->column(0).visible) << "the columns of the stored rows' table";
        e.B_Exclui->click();
        EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.ressarcimento"), 1) << "No keeps the row";
        respostas << ui::Yes;
        e.B_Exclui->click();
        EXPECT_TRUE(e.Q_Ressarcimento->isEmpty());
    });
    EXPECT_EQ(mensagens.count(PerguntaExclusao), 2);
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.ressarcimento"), 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// A click in the entry editor that opens an attachment editor: the steps run in it.
template <class Janela>
void naJanela(Janela*& global, QAbstractButton* botao, const std::function<void(Janela&)>& passos)
{
    bool mostrou = false;
    std::function<void()> espera = [&] {
        if (!global || !global->isVisible()) {
            QTimer::singleShot(0, espera);
            return;
        }
        mostrou = true;
        ui::guard([&] { passos(*global); });
        if (global && global->isVisible()) global->close();
    };
    QTimer::singleShot(0, espera);
    botao->click();
    EXPECT_TRUE(mostrou) << "the editor was not shown";
}

struct CasoInformacao {
    const char* caso;
    const char* documento;
    const char* processo;
    const char* descricao;
    const char* mensagem;  // empty: saved
};

class InformacaoAdicional : public Lancamento, public ::testing::WithParamInterface<CasoInformacao> {};

TEST_P(InformacaoAdicional, NeedsADocumentOrAProcessAndAProcessADescription)
{
    const CasoInformacao& c = GetParam();
    abre("ICMS", "Outros Débitos - ICMS", 3);
    posiciona(11);
    noEditor(lista->B_Altera, [&](Editor& e) {
        naJanela<TF_ApuracaoICMSInserirInfoAdicional>(F_ApuracaoICMSInserirInfoAdicional, e.B_AddInfo, [&](auto& i) {
            Query& q = *i.MainTable;
            EXPECT_EQ(q.fieldByName("ORIGEM_PROCESSO").asInteger(), 0);
            q.fieldByName("DOCUMENTO_ARRECADACAO").setValue(QString::fromUtf8(c.documento));
            q.fieldByName("NUMERO_PROCESSO").setValue(QString::fromUtf8(c.processo));
            q.fieldByName("DESCRICAO").setValue(QString::fromUtf8(c.descricao));
            i.B_Grava->click();
        });
        EXPECT_EQ(e.Q_Adicional->recordCount(), *c.mensagem ? 0 : 1) << "read again";
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    if (*c.mensagem) {
        EXPECT_TRUE(mensagens.contains(QString::fromUtf8(c.mensagem))) << mensagens.join('\n').toStdString();
        EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.historico_icms_inf_adicionais WHERE id_apuracao_icms_item = 11"), 0);
    } else {
        EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.historico_icms_inf_adicionais WHERE id_apuracao_icms_item = 11 "
                        "AND origem_processo = 0"),
                  1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InformacaoAdicional,
    ::testing::Values(
        CasoInformacao{"SoDocumento", "GARE 123", "", "", ""},
        CasoInformacao{"ProcessoComDescricao", "", "0001234-56", "Liminar", ""},
        CasoInformacao{"ProcessoSemDescricao", "", "0001234-56", "  ", "É obrigatório informar uma descrição!"},
        CasoInformacao{"Nenhum", " ", " ", "x",
                       "É obrigatório preencher o Documento Arrecadação ou o Número do Processo. Por Favor, Verifique!"}),
    [](const auto& info) { return std::string(info.param.caso); });

// Items of a document: their sum never exceeds the entry's value, a material is an item once
// and never a blocked one, and no item leaves without a value.
TEST_F(Lancamento, DocumentItemsAreCheckedAsTheyAreTyped)
{
    exec("UPDATE kardo_mat.material SET situacao = 'B' WHERE codigo_material = 103;"
         "INSERT INTO kardo_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item, id_entidade_emitente, "
         "numero_documento, tipo, emissao, modelo) VALUES (1, 11, 1, 555, 'E', '2026-11-03', 1);"
         "INSERT INTO kardo_fis.historico_icms_doc_itens (id_doc_item, id_historico_icms_doc, codigo_material) "
         "VALUES (1, 1, 101), (2, 1, 102)");
    abre("ICMS", "Outros Débitos - ICMS", 3);
    posiciona(11);
    noEditor(lista->B_Altera, [&](Editor& e) {
        ASSERT_EQ(e.Q_Documentos->recordCount(), 1);
        naJanela<TF_ApuracaoICMSInserirDocumentos>(F_ApuracaoICMSInserirDocumentos, e.B_AlteraDoc, [&](auto& d) {
            Query& itens = *d.Q_Itens;
            ASSERT_EQ(itens.recordCount(), 2);
            EXPECT_EQ(d.lblEmitente->text(), "Emitente");
            itens.first();
            itens.edit();
            itens.fieldByName("VALOR_AJUSTE").setValue(60);
            itens.next();
            itens.edit();
            itens.fieldByName("VALOR_AJUSTE").setValue(50);
            EXPECT_TRUE(mensagens.contains("A Soma dos Itens (R$110) Não pode ser maior do que o Valor do Ajuste (R$100)"))
                << mensagens.join('\n').toStdString();
            EXPECT_TRUE(itens.fieldByName("VALOR_AJUSTE").isNull()) << "the value is cleared";
            for (int material : {103, 101}) {
                mensagens.clear();
                itens.edit();
                itens.fieldByName("CODIGO_MATERIAL").setValue(material);
                EXPECT_TRUE(mensagens.contains("Material não cadastrado ou já existe no Documento Histórico de ICMS"))
                    << material;
                EXPECT_EQ(itens.fieldByName("CODIGO_MATERIAL").asInteger(), 102) << "the edit is refused";
            }
            mensagens.clear();
            d.B_Sair->click();
            EXPECT_TRUE(mensagens.contains("Existem itens sem Valor de Ajuste. Por Favor, Verifique!"));
            EXPECT_TRUE(d.isVisible()) << "the editor stays open";
        });
    });
    EXPECT_EQ(scalar("SELECT string_agg(coalesce(valor_ajuste::text, '-'), ' ' ORDER BY id_doc_item) "
                     "FROM kardo_fis.historico_icms_doc_itens WHERE id_historico_icms_doc = 1"),
              "60.00 -");
}

// Items whose values add up to the entry's value to the cent are accepted, although their sum as
// doubles is 100.00000000000001.
TEST_F(Lancamento, DocumentItemsMayAddUpToTheEntrysValueExactly)
{
    exec("INSERT INTO kardo_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item, id_entidade_emitente, "
         "numero_documento, tipo, emissao, modelo) VALUES (1, 11, 1, 555, 'E', '2026-11-03', 1);"
         "INSERT INTO kardo_fis.historico_icms_doc_itens (id_doc_item, id_historico_icms_doc, codigo_material, valor_ajuste) "
         "VALUES (1, 1, 101, 0.01), (2, 1, 102, 70.68), (3, 1, 103, NULL)");
    abre("ICMS", "Outros Débitos - ICMS", 3);
    posiciona(11);
    noEditor(lista->B_Altera, [&](Editor& e) {
        naJanela<TF_ApuracaoICMSInserirDocumentos>(F_ApuracaoICMSInserirDocumentos, e.B_AlteraDoc, [&](auto& d) {
            Query& itens = *d.Q_Itens;
            ASSERT_EQ(itens.recordCount(), 3);
            itens.last();
            itens.edit();
            itens.fieldByName("VALOR_AJUSTE").setValue(29.31);
            EXPECT_EQ(d.SomaItens(), 10000);
            d.B_Sair->click();
        });
    });
    EXPECT_TRUE(mensagens.filter("Soma dos Itens").isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT string_agg(valor_ajuste::text, ' ' ORDER BY id_doc_item) "
                     "FROM kardo_fis.historico_icms_doc_itens WHERE id_historico_icms_doc = 1"),
              "0.01 70.68 29.31");
}

struct Pesquisa {
    const char* tipo;
    const char* detalhe;
    int id;
    QList<int> oferecidos;
    int escolhido;
    bool aceito;
};

TEST_F(Lancamento, CodeSearchOffersTheCodesOfTheTotal)
{
    const Pesquisa casos[] = {
        {"ICMS", "Outros Débitos - ICMS", 3, {1, 2}, 2, true},
        {"ICMS", "Estorno de Créditos - ICMS", 3, {6, 7}, 7, true},
        {"ICMS", "Deduções - ICMS", 3, {8}, 8, true},
        {"ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS", 3, {9, 20}, 20, false},
        {"IPI", "Outros Créditos - ICMS IPI", 3, {3, 6}, 3, true},
        {"DIFAL", "Deduções - DIFAL", 701, {8, 20}, 8, true},
    };
    for (const Pesquisa& c : casos) {
        abre(c.tipo, QString::fromUtf8(c.detalhe), c.id);
        mensagens.clear();
        QList<int> oferecidos;
        QString colunas, descricao;
        QVariant codigo;
        noEditor(lista->B_Novo, [&](Editor& e) {
            QTimer::singleShot(0, [&] {
                Query* q = kardo::F_PesquisaGlobal5->Query();
                ASSERT_NE(q, nullptr);
                colunas = q->fieldNames().join('|');
                // The codes of the demonstration's history table and of this test; others may come.
                for (q->first(); !q->eof(); q->next()) {
                    const int codigo = int(q->field(0).asInteger());
                    if (codigo <= 10 || codigo == 20 || codigo == 21) oferecidos << codigo;
                }
                for (q->first(); !q->eof() && q->field(0).asInteger() != c.escolhido;) q->next();
                kardo::F_PesquisaGlobal5->B_OK->click();
                if (kardo::F_PesquisaGlobal5->isVisible()) kardo::F_PesquisaGlobal5->close();
            });
            QTest::keyClick(e.edt_Codigo, Qt::Key_F3);
            codigo = entradas().fieldByName("Código").value();
            descricao = e.txt_DescricaoHistorico->text();
        });
        EXPECT_EQ(colunas, "Código|Descrição|Descrição Fundamentação Legal|Código SubItem") << c.detalhe;
        EXPECT_EQ(oferecidos, c.oferecidos) << c.detalhe;
        EXPECT_EQ(codigo.toInt(), c.escolhido) << c.detalhe << ": the chosen code goes into the entry";
        if (c.aceito) {
            EXPECT_FALSE(descricao.isEmpty()) << c.detalhe;
            EXPECT_FALSE(mensagens.contains("Histórico não cadastrado.")) << c.detalhe;
        } else {
            EXPECT_TRUE(descricao.isEmpty()) << c.detalhe;
            EXPECT_TRUE(mensagens.contains("Histórico não cadastrado.")) << c.detalhe;
        }
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Lancamento, ValueShowsGroupedInTheListAndPlainOnceEdited)
{
    abre("ICMS", "Outros Créditos - ICMS", 3);
    posiciona(4);
    const int coluna = lista->dbgrid_Pricipal->columnIndex("Valor");
    EXPECT_EQ(lista->dbgrid_Pricipal->column(coluna).displayFormat, ",0.00;-,0.00");
    QString antes, depois;
    noEditor(lista->B_Altera, [&](Editor& e) {
        antes = e.edt_Valor->text();
        e.edt_Valor->setFocus();
        e.edt_ValorEnter();
        depois = e.edt_Valor->text();
    });
    EXPECT_EQ(antes, "1.222,75");
    EXPECT_EQ(depois, "1222,75");
    EXPECT_EQ(lista->dbgrid_Pricipal->column(coluna).displayFormat, ",0.00;-,0.00") << "the list reads its entries again";
}

// The clerk types the amount as the module shows amounts; a text that is no amount is refused as
// the field is left and stops the save, so nothing but what was typed is ever stored.
TEST_F(Lancamento, TypedValueIsSavedAsWrittenOrStopsTheSave)
{
    const struct {
        const char* digitado;
        const char* gravado;
        const char* mensagem;  // "" when the entry saves
    } casos[] = {
        {"1.234", "1234", ""},
        {"1.234,56", "1234,56", ""},
        {"1.5", "1250", "'1.5' não é um valor numérico válido."},
        {"0,001", "1250", "O valor '0,001' aceita no máximo 2 casas decimais."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        exec("UPDATE kardo_fis.apuracao_icms_item SET valor = 1250 WHERE id_apuracao_icms_item = 4");
        abre("ICMS", "Outros Créditos - ICMS", 3);
        posiciona(4);
        mensagens.clear();
        const bool recusado = *c.mensagem != 0;
        noEditor(lista->B_Altera, [&](Editor& e) {
            e.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
            e.edt_Valor->setFocus(Qt::TabFocusReason);
            e.edt_Valor->selectAll();
            QTest::keyClicks(e.edt_Valor, c.digitado);
            e.B_Grava->click();
            EXPECT_EQ(e.isVisible(), recusado);
            if (recusado) {
                EXPECT_EQ(e.edt_Valor->text(), QString::fromUtf8(c.digitado));
                // Leaving the editor needs a text it can take; the save question is answered No.
                e.edt_Valor->selectAll();
                QTest::keyClicks(e.edt_Valor, "1250");
            }
        });
        EXPECT_EQ(scalar("SELECT valor FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms_item = 4"),
                  QString::fromUtf8(c.gravado));
        if (recusado) {
            ASSERT_FALSE(mensagens.isEmpty());
            EXPECT_EQ(mensagens.first(), QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_TRUE(semPerguntaGravar().isEmpty()) << semPerguntaGravar().join('\n').toStdString();
        }
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

}  // namespace

