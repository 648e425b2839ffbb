#include "efd/EfdGeracao.h"

#include "efd/EfdCatalogo.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/U_FabricaExportacao.h"
#include "assessment/janela_modal.h"
#include "efd/EfdLeiaute.h"
#include "efd/U_ExportacaoEFD.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_KARDO.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"
#include "EfdTeste.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

using kardo::db::Query;
using kardo::test::enquantoModal;
namespace efd = kardo::efd;
namespace ui = kardo::ui;
using kardo::arquivos::ResultadoGeracao;

namespace {

// Runs the steps once the export window held in the global instance is shown.
void quandoAberta(TF_ExportacaoEFD* const* janela, const std::function<void()>& passos)
{
    QTimer::singleShot(10, [janela, passos] {
        if (!*janela || !(*janela)->isVisible()) {
            quandoAberta(janela, passos);
            return;
        }
        ui::guard(passos);
    });
}

// The closed month as the clerk exports it complete: block H at the month's end (the date the
// switch proposes), valued at average cost, with the stock account.
void pedeArquivoCompleto(TF_ExportacaoEFD& w)
{
    w.CheckBox2->setChecked(true);
    w.CheckBox2Click();
    w.cxRadioGroup2ValorUnitario->setItemIndex(1);
    w.DBEdtConta->setText(QStringLiteral("11304"));
    w.DBEdtContaExit();
}

// The kept file of a layout's closed month.
QString esperado(const char* versao)
{
    return QStringLiteral(KARDO_ESPERADOS "/efd_%1_empresa1_2026_10.txt").arg(QLatin1String(versao));
}

// The demo's closed month 10/2026 of company 1 (id 2), layout 017.
class GeracaoDemo : public kardo::test::DemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }
    efd::ParametrosEFD parametros(int id = 2) const
    {
        efd::ParametrosEFD p;
        p.codigoEmpresa = 1;
        p.idApuracao = id;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = pasta.filePath(QStringLiteral("EFD-10.txt"));
        return p;
    }
    QTemporaryDir pasta;
    // The demo validates the participants' registrations.
    kardo::test::BibliotecaInscricao biblioteca;
};

struct Leiaute {
    const char* versao;
    const char* inicio;  // the 0000 line up to the name
};

class FramePorLeiaute : public GeracaoDemo, public ::testing::WithParamInterface<Leiaute> {};

TEST_P(FramePorLeiaute, OpensWithItsLayoutCodeAndKeepsTheFrame)
{
    efd::GeracaoEFD g(*efd::PerfilEFD(GetParam().versao), parametros());
    g.Executa();
    const QByteArray arquivo = leGerado(parametros().caminhoArquivo, QLatin1String(GetParam().versao));
    EXPECT_TRUE(arquivo.startsWith(GetParam().inicio)) << arquivo.left(60).toStdString();
    confereEstrutura(arquivo);
    // Registers without lines (D101 here) get no 9900 line; empty blocks (B, and H not
    // requested) close with 2. The month's production gives block K its lines.
    EXPECT_FALSE(arquivo.contains("|9900|D101|"));
    for (const char* fecho : {"|B990|2|", "|H990|2|", "|K001|0|"})
        EXPECT_TRUE(arquivo.contains(fecho)) << fecho;
    EXPECT_EQ(g.contador("0000"), 1);
}

INSTANTIATE_TEST_SUITE_P(Leiautes, FramePorLeiaute,
                         ::testing::Values(Leiaute{"015", "|0000|015|0|01102026|31102026|"},
                                           Leiaute{"016", "|0000|016|0|01102026|31102026|"},
                                           Leiaute{"017", "|0000|017|0|01102026|31102026|"}),
                         [](const auto& info) { return std::string("V") + info.param.versao; });

// A layout that is an existing one minus some registers is a definition of its own: 015 without
// block B writes 015's lines but B's, and block 9 counts what it wrote.
TEST_F(GeracaoDemo, AProfileWithoutBlockBIsLayoutFifteenWithoutItsLines)
{
    const auto linhas = [this](const efd::Perfil& perfil) {
        efd::GeracaoEFD g(perfil, parametros());
        g.Executa();
        return leGerado(parametros().caminhoArquivo, perfil.versao);
    };
    const QByteArray com = linhas(*efd::PerfilEFD("015"));
    const QByteArray sem = linhas(efd::MontaPerfil({"015", "TF_Teste", "Teste", "0CDEGHK1", true}));
    confereEstrutura(sem);
    const auto corpo = [](const QByteArray& arquivo) {
        QList<QByteArray> r;
        for (const QByteArray& l : arquivo.split('\n'))
            if (!l.startsWith("|B") && !l.startsWith("|9")) r << l;
        return r;
    };
    EXPECT_EQ(corpo(sem), corpo(com));
    EXPECT_TRUE(com.contains("|9900|B001|1|"));
    EXPECT_FALSE(sem.contains("|B001|") || sem.contains("|9900|B990|"));
    EXPECT_EQ(com.count('\n') - sem.count('\n'), 4);
}

TEST_F(GeracaoDemo, BlockNineListsRegistersByCodeAsTextDigitsFirst)
{
    efd::GeracaoEFD g(*efd::PerfilEFD("017"), parametros());
    g.Executa();
    QStringList ordem;
    for (const QByteArray& l : leGerado(parametros().caminhoArquivo, QStringLiteral("017")).split('\n'))
        if (l.startsWith("|9900|")) ordem << QString::fromLatin1(l.split('|')[2]);
    // Bytewise order of the codes, then the three lines block 9 writes for itself.
    ASSERT_GT(ordem.size(), 3);
    EXPECT_EQ(ordem.mid(ordem.size() - 3), (QStringList{"9900", "9990", "9999"}));
    QStringList esperada = ordem.mid(0, ordem.size() - 3);
    std::sort(esperada.begin(), esperada.end(), [](const QString& a, const QString& b) { return a.toLatin1() < b.toLatin1(); });
    esperada << "9900" << "9990" << "9999";
    EXPECT_TRUE(ordem.contains("0150") && ordem.contains("C100") && ordem.contains("B001"));
    EXPECT_EQ(ordem, esperada);
}

TEST_F(GeracaoDemo, EveryScratchKeyOfTheRunIsClearedAtItsStartKey92Included)
{
    exec("INSERT INTO kardo.clausula_in (chave, caracter, numero) VALUES (2, 'C170', 40), (6, 'X', 1), (92, 'K291', 1), "
         "(16, NULL, 999), (5, 'fica', NULL)");
    efd::GeracaoEFD g(*efd::PerfilEFD("017"), parametros());
    g.Executa();
    leGerado(parametros().caminhoArquivo, QStringLiteral("017"));
    // Keys 6 and 92 hold this run's codes only (92: the month's K291 items).
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo.clausula_in WHERE chave = 16 OR (chave = 6 AND caracter = 'X')"), "0");
    EXPECT_EQ(scalar("SELECT string_agg(caracter, ',' ORDER BY caracter) FROM kardo.clausula_in WHERE chave = 92"),
              "1002,1003,1004");
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo.clausula_in WHERE chave = 2 AND caracter = 'C170' AND numero = 40"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo.clausula_in WHERE chave = 5"), "1");
    // The counts stay readable after the run.
    EXPECT_EQ(scalar("SELECT numero FROM kardo.clausula_in WHERE chave = 2 AND caracter = 'K990'"), "1");
}

// A failing run leaves the previous file as it was and nothing beside it.
struct Falha {
    const char* caso;
    const char* preparo;
    std::function<void(efd::GeracaoEFD&)> gancho;
    bool semExercicio;
};

class RunQueFalha : public GeracaoDemo, public ::testing::WithParamInterface<Falha> {};

TEST_P(RunQueFalha, LeavesThePreviousFileUntouched)
{
    if (*GetParam().preparo) exec(QString::fromUtf8(GetParam().preparo));
    {
        QFile f(parametros().caminhoArquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo anterior\r\n");
    }
    bool semExercicio = false;
    bool falhou = false;
    {
        efd::GeracaoEFD g(*efd::PerfilEFD("017"), parametros());
        if (GetParam().gancho) GetParam().gancho(g);
        try {
            g.Executa();
        } catch (const efd::SemExercicio&) {
            semExercicio = falhou = true;
        } catch (const std::exception&) {
            falhou = true;
        }
    }
    EXPECT_TRUE(falhou);
    EXPECT_EQ(semExercicio, GetParam().semExercicio);
    EXPECT_EQ(le(parametros().caminhoArquivo), "arquivo anterior\r\n");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"EFD-10.txt"}) << "left beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RunQueFalha,
    ::testing::Values(
        // A postal code without city: the exercise check finds no accountant row.
        Falha{"SemCidade", "UPDATE kardo_fis.empresa SET cep = '99999-999' WHERE codigo_empresa = 1", {}, true},
        Falha{"NoMeioDoBlocoH", "",
              [](efd::GeracaoEFD& g) {
                  g.movimentos.insert("movimento_H", [](efd::GeracaoEFD&) -> int {
                      throw kardo::Error("falha no bloco H");
                  });
              },
              false}),
    [](const auto& info) { return std::string(info.param.caso); });


// -- The walker: a child read per parent row and the same child batched for the period

// The even notes of the period, in the order and as many times as the case says.
const char* const Notas =
    "SELECT 'C100' AS REG, CAST(N.NOTA_ENTRADA AS text) AS NUM_DOC, N.SEQUENCIAL_NOTA_ENTRADA AS SEQ\n"
    "  FROM KARDO_MAT.NOTA_ENTRADA N\n"
    " CROSS JOIN generate_series(1, %1) R\n"
    " WHERE N.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)\n"
    "   AND N.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND N.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1\n"
    "   AND N.SEQUENCIAL_NOTA_ENTRADA % 2 = 0\n"
    " ORDER BY %2";
// The items of the period's notes, odd notes included: the batched walk must skip them.
const char* const Itens =
    "SELECT 'C170' AS REG, CAST(I.NUMERO_ITEM AS text) AS NUM_ITEM, CAST(I.CFOP AS text) AS CFOP,\n"
    "       I.SEQUENCIAL_NOTA_ENTRADA AS SEQ\n"
    "  FROM KARDO_MAT.ITEM_ENTRADA I\n"
    "  JOIN KARDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA\n"
    " WHERE N.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)\n"
    "   AND N.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND N.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1\n"
    "%1"
    " ORDER BY I.SEQUENCIAL_NOTA_ENTRADA, I.NUMERO_ITEM";

struct OrdemDosPais {
    const char* caso;
    int vezes;          // each parent row this many times
    const char* ordem;  // the parents' ORDER BY
};

class Caminhada : public GeracaoDemo, public ::testing::WithParamInterface<OrdemDosPais> {
protected:
    void SetUp() override
    {
        GeracaoDemo::SetUp();
        efd::DefineFonte("Q_TesteNota", QString::fromLatin1(Notas).arg(GetParam().vezes).arg(GetParam().ordem));
        efd::DefineFonte("Q_TesteItem", QString::fromLatin1(Itens).arg("   AND I.SEQUENCIAL_NOTA_ENTRADA = CAST(:sequencial AS integer)\n"));
        efd::DefineFonte("Q_TesteItemLote", QString::fromLatin1(Itens).arg(""));
        // A note that is a multiple of 4 fails the statement that reads its items.
        efd::DefineFonte("Q_TesteItemAdmitido",
                         QString::fromLatin1(Itens).arg("   AND I.SEQUENCIAL_NOTA_ENTRADA = CAST(:sequencial AS integer)\n"
                                                        "   AND CAST(:sequencial AS integer) / (CAST(:sequencial AS integer) % 4) <> 0\n"));
    }
    void TearDown() override
    {
        for (const char* f : {"Q_TesteNota", "Q_TesteItem", "Q_TesteItemLote", "Q_TesteItemAdmitido"}) efd::DefineFonte(f, {});
        GeracaoDemo::TearDown();
    }
    // The items under each note: read per note or batched for the period; with the condition,
    // only under the notes that are no multiple of 4, bound by the note's key either way.
    QByteArray gera(bool emLote, bool comCondicao = false)
    {
        efd::Perfil p = *efd::PerfilEFD("017");
        efd::No item;
        item.registro = "C170";
        item.fonte = comCondicao ? "Q_TesteItemAdmitido" : emLote ? "Q_TesteItemLote" : "Q_TesteItem";
        item.campos = 3;
        if (emLote) item.chaveLote = "SEQ";
        if (!emLote || comCondicao) item.vinculos = {efd::Vinculo{"sequencial", efd::Vinculo::Origem::Pai, "SEQ"}};
        if (comCondicao) item.condicao = "nota_admitida";
        efd::No nota;
        nota.registro = "C100";
        nota.fonte = "Q_TesteNota";
        nota.campos = 2;
        nota.filhos = {item};
        p.bloco('C')->registros = {nota};
        efd::GeracaoEFD g(p, parametros());
        g.movimentos.insert("movimento_C", [](efd::GeracaoEFD&) { return 1; });
        g.condicoes.insert("nota_admitida", [](efd::GeracaoEFD& run) {
            return run.fonte("Q_TesteNota").fieldByName("SEQ").asInteger() % 4 != 0;
        });
        g.Executa();
        // Made-up C100/C170 lines of the test's own sources: no field check.
        return le(parametros().caminhoArquivo);
    }
};

TEST_P(Caminhada, ABatchedChildWritesWhatTheChildPerParentRowWrites)
{
    const QByteArray porLinha = gera(false);
    const QByteArray emLote = gera(true);
    EXPECT_EQ(emLote.toStdString(), porLinha.toStdString());
    confereEstrutura(emLote);
    // Items of the even notes only, each after its note.
    const int itens = scalar("SELECT count(*) FROM kardo_mat.item_entrada i JOIN kardo_mat.nota_entrada n "
                             "ON n.sequencial_nota_entrada = i.sequencial_nota_entrada WHERE n.codigo_empresa = 1 "
                             "AND n.data_saida_entrada >= '2026-10-01' AND n.data_saida_entrada < '2026-11-01' "
                             "AND n.sequencial_nota_entrada % 2 = 0").toInt();
    ASSERT_GT(itens, 0);
    const int linhas = itens * GetParam().vezes;
    EXPECT_EQ(emLote.count("\n|C170|"), linhas);
    EXPECT_TRUE(emLote.contains("|C001|0|"));
    EXPECT_TRUE(emLote.contains(QByteArray("|9900|C170|") + QByteArray::number(linhas) + "|"));
}

// A batch reads no key of a parent whose child's condition fails: the walk gets through the
// notes that would fail the statement, and writes what the walk per note writes.
TEST_P(Caminhada, ABatchedChildReadsOnlyTheParentsItsConditionAdmits)
{
    const QByteArray porLinha = gera(false, true);
    const QByteArray emLote = gera(true, true);
    EXPECT_EQ(emLote.toStdString(), porLinha.toStdString());
    const int itens = scalar("SELECT count(*) FROM kardo_mat.item_entrada i JOIN kardo_mat.nota_entrada n "
                             "ON n.sequencial_nota_entrada = i.sequencial_nota_entrada WHERE n.codigo_empresa = 1 "
                             "AND n.data_saida_entrada >= '2026-10-01' AND n.data_saida_entrada < '2026-11-01' "
                             "AND n.sequencial_nota_entrada % 4 = 2").toInt();
    ASSERT_GT(itens, 0);
    EXPECT_EQ(emLote.count("\n|C170|"), itens * GetParam().vezes);
    // Some even notes are multiples of 4, so the condition had notes to refuse.
    EXPECT_GT(scalar("SELECT count(*) FROM kardo_mat.nota_entrada n WHERE n.codigo_empresa = 1 "
                     "AND n.data_saida_entrada >= '2026-10-01' AND n.data_saida_entrada < '2026-11-01' "
                     "AND n.sequencial_nota_entrada % 4 = 0 AND EXISTS (SELECT 1 FROM kardo_mat.item_entrada i "
                     "WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada)").toInt(), 0);
}

// The batch is looked up by key: parents in another order than the batch, or a parent key
// twice, get the lines a query per parent row gives.
INSTANTIATE_TEST_SUITE_P(Pais, Caminhada,
                         ::testing::Values(OrdemDosPais{"NaOrdemDoLote", 1, "N.SEQUENCIAL_NOTA_ENTRADA"},
                                           OrdemDosPais{"EmOrdemInversa", 1, "N.SEQUENCIAL_NOTA_ENTRADA DESC"},
                                           OrdemDosPais{"CadaPaiDuasVezes", 2, "R, N.SEQUENCIAL_NOTA_ENTRADA"}),
                         [](const auto& info) { return std::string(info.param.caso); });

// The existence check of a source stops at its first row, whatever the source's order, and the
// run asks it once.
TEST_F(GeracaoDemo, AnExistenceCheckReadsOneRowAndIsAskedOncePerRun)
{
    exec("CREATE SEQUENCE teste_linhas_lidas");
    efd::DefineFonte("Q_TesteComLinhas",
                     "SELECT x FROM generate_series(1, 5) x WHERE nextval('teste_linhas_lidas') > 0 ORDER BY x DESC");
    efd::DefineFonte("Q_TesteSemLinhas", "SELECT x FROM generate_series(1, 5) x WHERE x > 5 ORDER BY x");
    efd::No com, sem;
    com.registro = sem.registro = "C100";
    com.fonte = "Q_TesteComLinhas";
    sem.fonte = "Q_TesteSemLinhas";
    efd::GeracaoEFD g(*efd::PerfilEFD("017"), parametros());
    EXPECT_TRUE(g.temLinhas(com));
    EXPECT_TRUE(g.temLinhas(com));
    EXPECT_FALSE(g.temLinhas(sem));
    EXPECT_EQ(scalar("SELECT last_value FROM teste_linhas_lidas"), "1");
    for (const char* f : {"Q_TesteComLinhas", "Q_TesteSemLinhas"}) efd::DefineFonte(f, {});
}

// 003's analytic lines take the rows the code collection read for 0460: C190 is read once per
// run, and the file is the one the catalogue's C190 writes.
TEST_F(GeracaoDemo, TheAnalyticLinesOf003TakeTheRowsTheCollectionRead)
{
    // The window's list of companies: the establishment.
    kardo::ExcluiClausulaIn(int(efd::Chave::Empresas));
    for (int empresa : {1, 2}) kardo::InsereClausulaIn(int(efd::Chave::Empresas), empresa);
    const efd::Perfil& catalogo = *efd::PerfilEFD("003");
    efd::GeracaoEFD(catalogo, parametros()).Executa();
    const QByteArray esperado = leGerado(parametros().caminhoArquivo, QStringLiteral("003"));
    ASSERT_TRUE(esperado.contains("\r\n|0460|"));

    exec("CREATE SEQUENCE teste_c190_lido");
    QString modelo = efd::ModeloFonte(QStringLiteral("Q_RegistroC190"));
    const QString filtro = QStringLiteral(" WHERE coalesce(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05')");
    ASSERT_TRUE(modelo.contains(filtro));
    modelo.replace(modelo.indexOf(filtro), filtro.size(), filtro + QStringLiteral(" AND (SELECT nextval('teste_c190_lido')) > 0"));
    efd::DefineFonte(QStringLiteral("Q_TesteC190"), modelo);
    efd::Perfil perfil = catalogo;
    const std::function<void(QList<efd::No>&)> troca = [&](QList<efd::No>& nos) {
        for (efd::No& n : nos) {
            if (n.fonte == QLatin1String("Q_RegistroC190")) n.fonte = QStringLiteral("Q_TesteC190");
            troca(n.filhos);
        }
    };
    troca(perfil.bloco('C')->registros);
    troca(perfil.coleta);
    efd::GeracaoEFD(perfil, parametros()).Executa();
    EXPECT_EQ(leGerado(parametros().caminhoArquivo, QStringLiteral("003")).toStdString(), esperado.toStdString());
    EXPECT_EQ(scalar("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM teste_c190_lido"), "1");
    efd::DefineFonte(QStringLiteral("Q_TesteC190"), {});
}

// The file's items come from the session's work table, filled once per run: a run of another month
// in the same session leaves none of its items in the next file.
TEST_F(GeracaoDemo, AMonthRunBeforeInTheSessionLeavesNoItemInTheFile)
{
    const efd::Perfil& perfil = *efd::PerfilEFD("017");
    efd::ParametrosEFD setembro = parametros(1);
    setembro.dataInicial = QDate(2026, 9, 1);
    setembro.dataFinal = QDate(2026, 9, 30);
    setembro.caminhoArquivo = pasta.filePath(QStringLiteral("EFD-09.txt"));
    efd::GeracaoEFD(perfil, setembro).Executa();
    const QByteArray antes = leGerado(setembro.caminhoArquivo, QStringLiteral("017"));
    efd::GeracaoEFD(perfil, parametros()).Executa();
    // October has items September does not.
    const auto itens = [](const QByteArray& arquivo) {
        QSet<QByteArray> r;
        for (const QByteArray& l : arquivo.split('\n'))
            if (l.startsWith("|0200|")) r.insert(l.split('|').value(2));
        return r;
    };
    ASSERT_FALSE(itens(leGerado(parametros().caminhoArquivo, QStringLiteral("017"))).subtract(itens(antes)).isEmpty());
    efd::GeracaoEFD(perfil, setembro).Executa();
    EXPECT_EQ(leGerado(setembro.caminhoArquivo, QStringLiteral("017")).toStdString(), antes.toStdString());
}

// 0150 names the participants of the documents with items: the supplier whose one note of the month
// loses its item (entity 12, inbound note 7710) leaves the file.
TEST_F(GeracaoDemo, AParticipantWhoseOnlyDocumentHasNoItemsIsNotInTheFile)
{
    const auto participantes = [this] {
        efd::GeracaoEFD(*efd::PerfilEFD("017"), parametros()).Executa();
        QSet<QByteArray> r;
        for (const QByteArray& l : leGerado(parametros().caminhoArquivo, QStringLiteral("017")).split('\n'))
            if (l.startsWith("|0150|")) r.insert(l.split('|').value(2));
        return r;
    };
    ASSERT_TRUE(participantes().contains("12"));
    exec("DELETE FROM kardo_mat.item_entrada WHERE sequencial_nota_entrada = 29");
    EXPECT_FALSE(participantes().contains("12"));
}

// -- The checks before the file and the report

// An inbound note of company 1 in 10/2026 with a rate difference and a book observation.
const char* const NotaComDifal = R"SQL(
UPDATE kardo_fis.empresa SET gerar_registro_c197 = 1 WHERE codigo_empresa IN (1, 2);
CREATE TEMP TABLE nota AS
SELECT n.sequencial_nota_entrada, n.id_nota_fiscal, n.sequencial_categoria_entrada
  FROM kardo_mat.nota_entrada n JOIN kardo_nfe.nota_fiscal f ON f.id_nota_fiscal = n.id_nota_fiscal
  JOIN kardo_fis.modelo_documento_efd m ON m.id_modelo_documento_efd = f.id_modelo_documento_efd
 WHERE n.codigo_empresa = 1 AND n.data_saida_entrada >= '2026-10-01' AND n.data_saida_entrada < '2026-11-01'
   AND kardo_fis.registro_efd_modelo(m.codigo) = 'C100' AND coalesce(f.cod_sit, '00') = '00'
 ORDER BY n.sequencial_nota_entrada LIMIT 1;
UPDATE kardo_mat.item_entrada SET diferencial_aliquota_icms = 6, cod_ajuste_difal = 'SP10090719'
 WHERE sequencial_nota_entrada = (SELECT sequencial_nota_entrada FROM nota);
UPDATE kardo_mat.categoria_nota_entrada SET codigo_ajuste_dif_aliquota = NULL
 WHERE sequencial_categoria_entrada = (SELECT sequencial_categoria_entrada FROM nota);
INSERT INTO kardo_fis.observacao_livro (id_nota_fiscal, descricao) SELECT id_nota_fiscal, 'Diferencial de alíquota' FROM nota;
)SQL";

struct Secao {
    const char* versao;
    bool listada;  // 015 reads the category's code only; 016 and 017 the note's first
};

class VerificacaoDifal : public GeracaoDemo, public ::testing::WithParamInterface<Secao> {};

TEST_P(VerificacaoDifal, TheNoteOwnCodeCountsFromSixteenOn)
{
    exec(QString::fromUtf8(NotaComDifal));
    ASSERT_EQ(scalar("SELECT count(*) FROM nota"), "1");
    efd::GeracaoEFD g(*efd::PerfilEFD(GetParam().versao), parametros());
    g.Executa();
    leGerado(parametros().caminhoArquivo, QLatin1String(GetParam().versao));
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo.clausula_in WHERE chave = 16 AND numero = (SELECT sequencial_nota_entrada FROM nota)"),
              GetParam().listada ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(Leiautes, VerificacaoDifal,
                         ::testing::Values(Secao{"015", true}, Secao{"016", false}, Secao{"017", false}),
                         [](const auto& info) { return std::string("V") + info.param.versao; });

// -- The window

class JanelaEFD : public GeracaoDemo {
protected:
    void SetUp() override
    {
        GeracaoDemo::SetUp();
        kardo::InicializaBiblioteca();
        efd::RegistraJanelasEFD();
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            if (aoResponder) aoResponder(r);
            // The file of an earlier run at the path is replaced.
            if (r.text == QStringLiteral("Arquivo já existe. Deseja substituí-lo?")) return unsigned(ui::Yes);
            if (!respostas.isEmpty()) return respostas.takeFirst();
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
        });
    }
    void TearDown() override
    {
        for (const QString& v : efd::VersoesEFD()) kardo::arquivos::RegistraJanelaExportacao(efd::PerfilEFD(v)->classe, {});
        lista.reset();
        F_ApuracaoIcmsIPI = nullptr;
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        if (kardo::DataModule_Library) kardo::LibExit();
        GeracaoDemo::TearDown();
    }
    std::unique_ptr<kardo::arquivos::JanelaExportacao> cria(const char* classe)
    {
        kardo::arquivos::ParametrosExportacao p;
        p.codigoEmpresa = 1;
        p.idApuracao = 2;
        p.geraBloco1010 = 0;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = parametros().caminhoArquivo;
        p.contaContabil = QVariant();
        return kardo::arquivos::CriaJanelaExportacao(QLatin1String(classe), p);
    }
    // The assessment window on id 2, its EFD button clicked with the path; the steps run in the
    // EFD window of the period's layout (017, unless the test says otherwise) while it is shown.
    void lanca(const std::function<void(TF_ExportacaoEFD&)>& passos, TF_ExportacaoEFD* const* janela = &F_ExportacaoEFD312)
    {
        lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
        lista->show();
        Query& t = *lista->MainTable;
        t.first();
        while (!t.eof() && t.fieldByName("ID_APURACAO_ICMS").asInteger() != 2) t.next();
        ASSERT_FALSE(t.eof());
        enquantoModal([&] {
            TF_ApuracaoIcmsIPIDetalhe& d = *F_ApuracaoIcmsIPIDetalhe;
            d.EdtSalvarEmEFD->setText(parametros().caminhoArquivo);
            quandoAberta(janela, [&] {
                passos(**janela);
                if (*janela && (*janela)->isVisible()) (*janela)->B_Sair->click();
            });
            d.SpeedButton10->click();
            d.B_Sair->click();
        });
        lista->B_Altera->click();
    }

    std::unique_ptr<TF_ApuracaoIcmsIPI> lista;
    QStringList mensagens, erros;
    QList<unsigned> respostas;
    std::function<void(const ui::MessageRequest&)> aoResponder;
};

TEST_F(JanelaEFD, EachLayoutsWindowHasItsCaptionAndOpensWithBlockHOff)
{
    const std::pair<const char*, const char*> janelas[] = {
        {"TF_ExportacaoEFD301", "Escrituração Fiscal Digital - V. 3.0.1"},
        {"TF_ExportacaoEFD303", "Escrituração Fiscal Digital - V. 3.0.3"},
        {"TF_ExportacaoEFD306", "Escrituração Fiscal Digital - V. 3.0.6"},
        {"TF_ExportacaoEFD308", "Escrituração Fiscal Digital - V. 3.0.8"},
        {"TF_ExportacaoEFD312", "Escrituração Fiscal Digital - V. 3.1.2"},
    };
    for (const auto& [classe, titulo] : janelas) {
        auto j = cria(classe);
        ASSERT_NE(j, nullptr) << classe;
        auto* w = static_cast<TF_ExportacaoEFD*>(j->janela());
        w->show();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(titulo));
        EXPECT_EQ(w->B_Imprime->caption(), "&Gerar Arquivo");
        // Every toolbar caption is shown whole.
        for (const kardo::ui::SpeedButton* b : w->findChildren<kardo::ui::SpeedButton*>()) {
            if (!b->isVisible()) continue;
            const int texto = QFontMetrics(b->font()).horizontalAdvance(QString(b->caption()).remove(u'&'));
            EXPECT_LE(texto, b->contentsRect().width() - 4) << classe << " " << b->caption().toStdString();
        }
        EXPECT_FALSE(w->CheckBox2->isChecked());
        EXPECT_FALSE(w->cxdDataBase->isEnabled());
        EXPECT_FALSE(w->dataBase().isValid());
        EXPECT_FALSE(w->DBEdtConta->isEnabled());
        EXPECT_EQ(w->v_caminhoArquivo, parametros().caminhoArquivo);
    }
}

// One window class serves every profile: each class name the launch uses creates it over its
// own layout, and it is that layout's global instance only while it lives. A layout without a
// profile has no window.
TEST_F(JanelaEFD, TheOneWindowIsRegisteredOncePerProfile)
{
    const std::pair<const char*, TF_ExportacaoEFD* const*> janelas[] = {
        {"013", &F_ExportacaoEFD301}, {"014", &F_ExportacaoEFD303}, {"015", &F_ExportacaoEFD306}, {"016", &F_ExportacaoEFD308},
        {"017", &F_ExportacaoEFD312}};
    for (const auto& [versao, instancia] : janelas) {
        const efd::Perfil& perfil = *efd::PerfilEFD(QLatin1String(versao));
        {
            auto j = cria(perfil.classe.toLatin1().constData());
            ASSERT_NE(j, nullptr) << versao;
            auto* w = dynamic_cast<TF_ExportacaoEFD*>(j->janela());
            ASSERT_NE(w, nullptr) << versao;
            EXPECT_EQ(w->perfil().versao, QLatin1String(versao));
            EXPECT_EQ(w->objectName(), perfil.classe.mid(1));
            EXPECT_EQ(*instancia, w) << versao;
            for (const auto& [outra, instanciaOutra] : janelas)
                if (instanciaOutra != instancia) {
                    EXPECT_EQ(*instanciaOutra, nullptr) << outra;
                }
        }
        EXPECT_EQ(*instancia, nullptr) << versao;
    }
    for (const char* classe : {"TF_ExportacaoEFD202", "TF_ExportacaoEFD"})
        EXPECT_FALSE(kardo::arquivos::JanelaExportacaoRegistrada(QLatin1String(classe))) << classe;
}

TEST_F(JanelaEFD, TheAccountFieldAndTheHeldAccountNeverDisagree)
{
    exec("INSERT INTO kardo_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao) "
         "VALUES (501, 1, '1.1.04.001', 'Estoque de mercadorias')");
    kardo::arquivos::ParametrosExportacao p;
    p.codigoEmpresa = 1;
    p.idApuracao = 2;
    p.dataInicial = QDate(2026, 10, 1);
    p.dataFinal = QDate(2026, 10, 31);
    p.caminhoArquivo = parametros().caminhoArquivo;
    p.contaContabil = QVariant(501);
    auto j = kardo::arquivos::CriaJanelaExportacao("TF_ExportacaoEFD312", p);
    auto* w = static_cast<TF_ExportacaoEFD*>(j->janela());
    EXPECT_EQ(w->DBEdtConta->text(), "1.1.04.001");
    EXPECT_EQ(w->lblContaContabil->text(), "Estoque de mercadorias");
    // The run binds the account's own code, never its key.
    EXPECT_EQ(w->contaDoInventario(), "1.1.04.001");
    w->CheckBox2->setChecked(true);
    w->CheckBox2Click();
    w->CheckBox2->setChecked(false);
    w->CheckBox2Click();
    EXPECT_TRUE(w->DBEdtConta->text().isEmpty());
    EXPECT_TRUE(w->vconta_contabil.isNull());
    EXPECT_TRUE(w->contaDoInventario().isEmpty());
}

TEST_F(JanelaEFD, LaunchedFromTheAssessmentItsStoredBytesAreTheFileOnDisk)
{
    lanca([&](TF_ExportacaoEFD& j) {
        pedeArquivoCompleto(j);
        j.B_Imprime->click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(mensagens, QStringList{"Processamento Concluído!"});
    const QByteArray arquivo = leGerado(parametros().caminhoArquivo, QStringLiteral("017"));
    EXPECT_EQ(arquivo, le(esperado("017")));
    EXPECT_EQ(scalar("SELECT encode(arquivo_efd_fiscal, 'hex') FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2"),
              QString(arquivo.toHex()));
    EXPECT_EQ(scalar("SELECT usuario_geracao_efd FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2"),
              scalar("SELECT upper(session_user)"));
}

TEST_F(JanelaEFD, TwoClicksRunOnce)
{
    int concluidos = 0;
    lanca([&](TF_ExportacaoEFD& j) {
        aoResponder = [&](const ui::MessageRequest& r) {
            if (r.text == "Processamento Concluído!" && ++concluidos == 1) j.B_Imprime->click();
        };
        j.B_Imprime->click();
    });
    EXPECT_EQ(concluidos, 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    leGerado(parametros().caminhoArquivo, QStringLiteral("017"));
}

// The launch opens the window of the period's layout: 017 for the demo's month, 013 where the
// layout of that date is 013.
struct LeiauteDoPeriodo {
    const char* versao;
    TF_ExportacaoEFD* const* janela;
};

class LancamentoQueFalha : public JanelaEFD, public ::testing::WithParamInterface<LeiauteDoPeriodo> {};

TEST_P(LancamentoQueFalha, ReportsFailedLeavesThePreviousFileAndStampsNothing)
{
    exec(QStringLiteral("CREATE OR REPLACE FUNCTION pkg_apuracao_icms.buscaversaoefdfiscal(p_data timestamp) RETURNS text"
                        " LANGUAGE sql IMMUTABLE AS $$ SELECT '%1' $$")
             .arg(QLatin1String(GetParam().versao)));
    exec("UPDATE kardo_fis.apuracao_icms SET usuario_geracao_efd = 'ANTES', arquivo_efd_fiscal = 'antigo'::bytea "
         "WHERE id_apuracao_icms = 2");
    exec("UPDATE kardo_fis.empresa SET cep = '99999-999' WHERE codigo_empresa = 1");
    {
        QFile f(parametros().caminhoArquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo anterior\r\n");
    }
    bool aberta = false;
    QList<ui::MsgType> tipos;
    aoResponder = [&](const ui::MessageRequest& r) { tipos << r.type; };
    lanca([&](TF_ExportacaoEFD& j) {
        aberta = j.perfil().versao == QLatin1String(GetParam().versao);
        j.B_Imprime->click();
        EXPECT_EQ(j.resultadoGeracao(), ResultadoGeracao::Falhou);
    }, GetParam().janela);
    EXPECT_TRUE(aberta);
    // The earlier file is to be replaced; the failure is one box, an error, with its reason.
    EXPECT_EQ(mensagens, (QStringList{"Arquivo já existe. Deseja substituí-lo?",
                                      "Erro ao tentar gerar o arquivo!\r\nNão existe Configuração do Exercício cadastrada "
                                      "para o Ano relativo ao período selecionado! "}));
    EXPECT_EQ(tipos, (QList<ui::MsgType>{ui::MsgType::Confirmation, ui::MsgType::Error}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(le(parametros().caminhoArquivo), "arquivo anterior\r\n");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"EFD-10.txt"}) << "left beside it";
    EXPECT_EQ(scalar("SELECT usuario_geracao_efd || convert_from(arquivo_efd_fiscal, 'UTF8') FROM kardo_fis.apuracao_icms "
                     "WHERE id_apuracao_icms = 2"),
              "ANTESantigo");
}

INSTANTIATE_TEST_SUITE_P(Leiautes, LancamentoQueFalha,
                         ::testing::Values(LeiauteDoPeriodo{"017", &F_ExportacaoEFD312},
                                           LeiauteDoPeriodo{"014", &F_ExportacaoEFD303},
                                           LeiauteDoPeriodo{"013", &F_ExportacaoEFD301}),
                         [](const auto& info) { return std::string("V") + info.param.versao; });

// 014 locks the saved inventory where the company's block K is in force at the base date: its start
// date itself locks, the day before does not, and leaving the date field sets the lock again.
TEST_F(JanelaEFD, TheBlockKStartLocksTheInventoryFromItsOwnDay)
{
    exec("CREATE OR REPLACE FUNCTION pkg_apuracao_icms.buscaversaoefdfiscal(p_data timestamp) RETURNS text"
         " LANGUAGE sql IMMUTABLE AS $$ SELECT '014' $$");
    exec("UPDATE kardo_fis.empresa SET data_vigencia_bloco_k = '2026-10-31' WHERE codigo_empresa = 1");
    lanca([&](TF_ExportacaoEFD& j) {
        j.CheckBox2->setChecked(true);
        j.CheckBox2Click();
        struct Caso {
            QDate dataBase;
            bool trancado;
        };
        for (const Caso& c : {Caso{QDate(2026, 10, 31), true}, Caso{QDate(2026, 10, 30), false},
                              Caso{QDate(2026, 11, 1), true}, Caso{QDate(2026, 10, 1), false}}) {
            j.setDataBase(c.dataBase);
            j.cxdDataBaseExit();
            EXPECT_EQ(j.chkRegistroH010->isEnabled(), !c.trancado) << c.dataBase.toString().toStdString();
            EXPECT_EQ(j.cxGrid1->readOnly(), c.trancado) << c.dataBase.toString().toStdString();
            EXPECT_EQ(j.b_AdicionaProduto->isHidden(), c.trancado) << c.dataBase.toString().toStdString();
        }
    }, &F_ExportacaoEFD303);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// The inconsistency report failing after a complete file is an error of its own: the file stays
// generated, and the run does not say it failed to write it.
TEST_F(JanelaEFD, AReportThatFailsAfterTheFileLeavesItGenerated)
{
    lanca([&](TF_ExportacaoEFD& j) {
        j.Q_Inscricao->setSql(QStringLiteral("SELECT 1 / 0 AS RELATORIO"));
        j.B_Imprime->click();
        EXPECT_EQ(j.resultadoGeracao(), ResultadoGeracao::Gerado);
    });
    EXPECT_FALSE(mensagens.contains("Erro ao tentar gerar o arquivo!")) << mensagens.join('\n').toStdString();
    EXPECT_EQ(erros.size(), 1) << erros.join('\n').toStdString();
    EXPECT_TRUE(leGerado(parametros().caminhoArquivo, QStringLiteral("017")).startsWith("|0000|017|"));
}

// 014 takes a price table typed but not yet taken before the file: a table it refuses ends the run
// with its message, and no file is written.
TEST_F(JanelaEFD, LayoutFourteenRefusesATypedPriceTableBeforeTheFile)
{
    exec("CREATE OR REPLACE FUNCTION pkg_apuracao_icms.buscaversaoefdfiscal(p_data timestamp) RETURNS text"
         " LANGUAGE sql IMMUTABLE AS $$ SELECT '014' $$");
    lanca([&](TF_ExportacaoEFD& j) {
        j.CheckBox2->setChecked(true);
        j.cxRadioGroup2ValorUnitario->setItemIndex(2);
        j.cxRadioGroup2ValorUnitarioClick();
        j.Ed_TabelaPreco->setText(QStringLiteral("99"));
        j.B_Imprime->click();
        EXPECT_EQ(j.resultadoGeracao(), ResultadoGeracao::Falhou);
    }, &F_ExportacaoEFD303);
    EXPECT_EQ(mensagens, (QStringList{"Tabela de Preço não cadastrada ou está cancelada!", "Erro ao tentar gerar o arquivo!"}));
    EXPECT_FALSE(QFile::exists(parametros().caminhoArquivo));
}

TEST_F(JanelaEFD, TheReportQuestionComesOnlyWithRowsAndItsPreviewRenders)
{
    exec(QString::fromUtf8(NotaComDifal));
    exec("UPDATE kardo_mat.item_entrada SET cod_ajuste_difal = NULL WHERE sequencial_nota_entrada = "
         "(SELECT sequencial_nota_entrada FROM nota)");
    int paginas = 0;
    lanca([&](TF_ExportacaoEFD& j) {
        j.B_Imprime->click();
        paginas = j.RB_Inscricao->pageCount();
        EXPECT_EQ(j.Q_Inscricao->recordCount(), 1);
        EXPECT_EQ(j.Q_Inscricao->fieldByName("RELATORIO").asString(),
                  "Notas de Entrada com Diferencial de Alíquota aonde na Categoria não está Parametrizado o Código de Ajuste");
        EXPECT_EQ(j.Q_Inscricao->fieldByName("CONTADOR").asInteger(), 1);
        QPdfWriter pdf(pasta.filePath("inconsistencias.pdf"));
        EXPECT_GE(j.RB_Inscricao->render(pdf), 1);
    });
    EXPECT_EQ(mensagens, (QStringList{"O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?",
                                      "Processamento Concluído!"}));
    EXPECT_EQ(paginas, 1);
    EXPECT_GT(QFile(pasta.filePath("inconsistencias.pdf")).size(), 0);
    leGerado(parametros().caminhoArquivo, QStringLiteral("017"));
}

// -- The complete file of each layout

struct ArquivoDoLeiaute {
    const char* versao;
    const char* classe;
    std::vector<const char*> ausentes;  // registers the layout does not write
};

// The demo's closed month exported by the clerk through each layout's window (015 and 016
// opened directly), against the reviewed file kept for the layout. With KARDO_ATUALIZA_ESPERADOS
// set the kept file is written instead (review its diff).
class ArquivoCompleto : public kardo::test::ClerkDemoDatabaseTest,
                        public ::testing::WithParamInterface<ArquivoDoLeiaute> {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        kardo::InicializaBiblioteca();
        efd::RegistraJanelasEFD();
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
        });
    }
    void TearDown() override
    {
        for (const QString& v : efd::VersoesEFD()) kardo::arquivos::RegistraJanelaExportacao(efd::PerfilEFD(v)->classe, {});
        ui::setMessageResponder({});
        if (kardo::DataModule_Library) kardo::LibExit();
        ClerkDemoDatabaseTest::TearDown();
    }
    QByteArray exporta()
    {
        kardo::arquivos::ParametrosExportacao p;
        p.codigoEmpresa = 1;
        p.idApuracao = 2;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = pasta.filePath(QStringLiteral("EFD-10.txt"));
        auto janela = kardo::arquivos::CriaJanelaExportacao(QLatin1String(GetParam().classe), p);
        auto* w = static_cast<TF_ExportacaoEFD*>(janela->janela());
        w->show();
        pedeArquivoCompleto(*w);
        w->B_Imprime->click();
        EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado);
        return leGerado(p.caminhoArquivo, QLatin1String(GetParam().versao));
    }
    QTemporaryDir pasta;
    kardo::test::BibliotecaInscricao biblioteca;
    QStringList mensagens;
};

// The values of one field of a register's lines, blanks left out.
QSet<QByteArray> campo(const QByteArray& arquivo, const QByteArray& registro, int indice)
{
    QSet<QByteArray> r;
    for (const QByteArray& l : linhasDe(arquivo, registro)) {
        const QByteArray v = l.split('|').value(indice);
        if (!v.isEmpty()) r << v;
    }
    return r;
}

TEST_P(ArquivoCompleto, IsTheReviewedFileAndDeclaresEveryCodeItUses)
{
    const QByteArray arquivo = exporta();
    EXPECT_TRUE(mensagens.contains("Processamento Concluído!")) << mensagens.join('\n').toStdString();
    if (qEnvironmentVariableIsSet("KARDO_ATUALIZA_ESPERADOS")) {
        QFile f(esperado(GetParam().versao));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo);
    }
    ASSERT_TRUE(QFile::exists(esperado(GetParam().versao))) << "no kept file for " << GetParam().versao;
    EXPECT_EQ(arquivo.toStdString(), le(esperado(GetParam().versao)).toStdString());
    confereEstrutura(arquivo);
    // Every block has its lines in the demo's closed month.
    for (const char* abertura : {"|C001|0|", "|D001|0|", "|G001|0|", "|H001|0|", "|K001|0|"})
        EXPECT_TRUE(arquivo.contains(abertura)) << abertura;
    for (const char* r : GetParam().ausentes) {
        EXPECT_TRUE(linhasDe(arquivo, r).isEmpty()) << r;
        EXPECT_FALSE(arquivo.contains("|9900|" + QByteArray(r) + "|")) << r;
    }
    const bool blocoB = efd::PerfilEFD(QLatin1String(GetParam().versao))->bloco('B') != nullptr;
    for (const char* r : {"B001", "B990"})
        EXPECT_EQ(arquivo.contains("|9900|" + QByteArray(r) + "|1|"), blocoB) << r;
    // E110 is the closed assessment, whose debits and credits are the ICMS of C190 and D190.
    const auto numero = [](QByteArray v) { return v.replace(',', '.').toDouble(); };
    const QList<QByteArray> e110 = linhasDe(arquivo, "E110").value(0).split('|');
    const QStringList apuracao = scalar("SELECT concat_ws(';', valor_saida, valor_entrada, saldo_devedor, imposto_recolher)"
                                        " FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2")
                                     .split(';');
    ASSERT_EQ(e110.size(), 17);
    ASSERT_EQ(apuracao.size(), 4);
    for (const auto& [campo, coluna] : {std::pair{2, 0}, {6, 1}, {11, 2}, {13, 3}})
        EXPECT_NEAR(numero(e110[campo]), apuracao[coluna].toDouble(), 0.005) << campo;
    double debitos = 0, creditos = 0;
    for (const char* r : {"C190", "D190"})
        for (const QByteArray& l : linhasDe(arquivo, r)) {
            const QList<QByteArray> f = l.split('|');
            (QByteArray("567").contains(f[3][0]) ? debitos : creditos) += numero(f[7]);
        }
    EXPECT_NEAR(debitos, apuracao[0].toDouble(), 0.005);
    EXPECT_NEAR(creditos, apuracao[1].toDouble(), 0.005);

    // Where each code is used (register, field) and where block 0 declares it.
    struct Uso {
        const char* registro;
        int indice;
        const char* declarado;
    };
    static const Uso usos[] = {
        {"C100", 4, "0150"}, {"C113", 4, "0150"}, {"C160", 2, "0150"}, {"C500", 4, "0150"}, {"D100", 4, "0150"},
        {"D500", 4, "0150"}, {"G130", 3, "0150"}, {"H010", 8, "0150"}, {"K200", 6, "0150"},
        {"C170", 3, "0200"}, {"C197", 4, "0200"}, {"G140", 3, "0200"}, {"H010", 2, "0200"}, {"K200", 3, "0200"},
        {"K230", 5, "0200"}, {"K235", 3, "0200"}, {"K235", 5, "0200"},
        {"C170", 6, "0190"}, {"0200", 6, "0190"}, {"0220", 2, "0190"}, {"G140", 5, "0190"}, {"H010", 3, "0190"},
        {"C170", 12, "0400"},
        {"C110", 2, "0450"}, {"C195", 2, "0460"},
        {"G125", 2, "0300"}, {"0300", 6, "0500"}, {"H010", 10, "0500"}, {"0305", 2, "0600"},
    };
    // Block 0 declares each code once, in the field after the register.
    std::map<QByteArray, QSet<QByteArray>> declarados;
    for (const char* r : {"0150", "0190", "0200", "0300", "0400", "0450", "0460", "0500", "0600"}) {
        const int indice = QByteArray(r) == "0500" ? 6 : (QByteArray(r) == "0600" ? 3 : 2);
        declarados[r] = campo(arquivo, r, indice);
        EXPECT_EQ(declarados[r].size(), linhasDe(arquivo, r).size()) << r << " declares a code twice";
    }
    for (const Uso& u : usos)
        for (const QByteArray& codigo : campo(arquivo, u.registro, u.indice))
            EXPECT_TRUE(declarados[u.declarado].contains(codigo))
                << u.registro << " uses " << codigo.toStdString() << ", not in " << u.declarado;
    // None is declared unused: each declared code stands in a field of a line outside the
    // declarations (a unit also in 0200 and 0220, an item in 0210, an account in 0300, a cost
    // centre in 0305).
    const std::map<QByteArray, int> usosNoBloco0 = {{"0200", 6}, {"0210", 2}, {"0220", 2}, {"0300", 6}, {"0305", 2}};
    QSet<QByteArray> usados;
    for (QByteArray l : arquivo.split('\n')) {
        const QList<QByteArray> f = l.trimmed().split('|');
        if (f.size() < 3) continue;
        if (!f[1].startsWith('0'))
            usados += QSet<QByteArray>(f.begin() + 2, f.end());
        else if (usosNoBloco0.count(f[1]))
            usados << f.value(usosNoBloco0.at(f[1]));
    }
    for (const auto& [r, codigos] : declarados)
        for (const QByteArray& codigo : codigos)
            EXPECT_TRUE(usados.contains(codigo)) << r.toStdString() << " declares " << codigo.toStdString() << ", used nowhere";
    for (const char* r : {"0300", "0305", "0500", "0600", "H010", "G125"})
        EXPECT_FALSE(linhasDe(arquivo, r).isEmpty()) << r;
}

INSTANTIATE_TEST_SUITE_P(Leiautes, ArquivoCompleto,
                         ::testing::Values(ArquivoDoLeiaute{"011", "TF_ExportacaoEFD219",
                                                            {"0002", "0205", "B001", "C191", "C855", "C895", "D197", "E112",
                                                             "E113", "E115", "K010", "K260", "K290", "K300", "1110", "1601"}},
                                           ArquivoDoLeiaute{"012", "TF_ExportacaoEFD221",
                                                            {"0002", "0205", "B001", "C191", "C855", "C895", "D197", "E112",
                                                             "E113", "E115", "K010", "K260", "K290", "K300", "1110", "1601"}},
                                           ArquivoDoLeiaute{"013", "TF_ExportacaoEFD301",
                                                            {"0002", "0205", "C855", "C895", "D197", "E112", "E113",
                                                             "E115", "K010", "K260", "K290", "K300", "1110", "1601"}},
                                           ArquivoDoLeiaute{"014", "TF_ExportacaoEFD303",
                                                            {"C855", "C895", "K010", "K260", "K290", "K300", "1601"}},
                                           ArquivoDoLeiaute{"015", "TF_ExportacaoEFD306", {}},
                                           ArquivoDoLeiaute{"016", "TF_ExportacaoEFD308", {}},
                                           ArquivoDoLeiaute{"017", "TF_ExportacaoEFD312", {}}),
                         [](const auto& info) { return std::string("V") + info.param.versao; });

}  // namespace

// -- Runs in processes of their own, each with its own session, into one target

namespace {

class GeracaoEmProcessos : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }
    struct Fim {
        int codigo;
        QString saida, erro;
    };
    // A run of the closed 10/2026 into the file; with pausa it waits before block H, blocks 0
    // to G written, until its input gets a line.
    std::unique_ptr<QProcess> inicia(const QString& arquivo, bool pausa = false)
    {
        auto p = std::make_unique<QProcess>();
        QStringList args{databaseName(), arquivo};
        if (pausa) args << QStringLiteral("pausa");
        p->start(QStringLiteral(GERA_EFD_PROCESSO), args);
        EXPECT_TRUE(p->waitForStarted(30000));
        if (pausa) {
            while (!p->canReadLine())
                if (!p->waitForReadyRead(90000)) break;
            EXPECT_EQ(p->readLine().trimmed().toStdString(), "escrevendo") << p->readAllStandardError().toStdString();
        }
        return p;
    }
    Fim termina(QProcess& p)
    {
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(90000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
    // The file of a run with its target to itself (then removed).
    QByteArray sozinha()
    {
        const QString arquivo = pasta.filePath(QStringLiteral("sozinha.txt"));
        auto p = inicia(arquivo);
        const Fim f = termina(*p);
        EXPECT_EQ(f.codigo, 0) << f.erro.toStdString();
        const QByteArray bytes = leGerado(arquivo, QStringLiteral("017"));
        QFile::remove(arquivo);
        return bytes;
    }
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden); }
    QString alvo() const { return pasta.filePath(QStringLiteral("EFD.txt")); }

    QTemporaryDir pasta;
    kardo::test::BibliotecaInscricao biblioteca;
};

TEST_F(GeracaoEmProcessos, ASecondRunIntoTheTargetIsRefusedAndTheFirstWritesItsWholeFile)
{
    const QByteArray inteiro = sozinha();
    ASSERT_FALSE(inteiro.isEmpty());
    confereEstrutura(inteiro);

    auto primeira = inicia(alvo(), true);
    auto segunda = inicia(alvo());
    const Fim recusada = termina(*segunda);
    EXPECT_EQ(recusada.codigo, 1);
    EXPECT_EQ(recusada.erro.toStdString(),
              QStringLiteral("O arquivo \"%1\" está sendo gravado por outra geração (computador %2). Aguarde o término "
                             "dela ou escolha outro arquivo.")
                  .arg(alvo(), QSysInfo::machineHostName())
                  .toStdString());
    primeira->write("\n");
    const Fim gravada = termina(*primeira);
    EXPECT_EQ(gravada.codigo, 0) << gravada.erro.toStdString();
    EXPECT_TRUE(gravada.saida.isEmpty()) << gravada.saida.toStdString();
    EXPECT_TRUE(le(alvo()) == inteiro) << "not the file of a run alone";
    EXPECT_EQ(arquivos(), QStringList{"EFD.txt"});
}

TEST_F(GeracaoEmProcessos, TheLockOfAKilledRunIsTakenOverByTheNextWhichWritesAWholeFile)
{
    const QByteArray inteiro = sozinha();
    ASSERT_FALSE(inteiro.isEmpty());

    auto morta = inicia(alvo(), true);
    morta->kill();
    ASSERT_TRUE(morta->waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(alvo() + QStringLiteral(".lock")));
    const QStringList deixados = arquivos();

    auto seguinte = inicia(alvo());
    const Fim f = termina(*seguinte);
    EXPECT_EQ(f.codigo, 0) << f.erro.toStdString();
    EXPECT_EQ(f.saida.toStdString(), QStringLiteral("A geração anterior do arquivo \"%1\" (computador %2) não terminou; a "
                                                    "trava que ela deixou foi retirada por esta geração.")
                                         .arg(alvo(), QSysInfo::machineHostName())
                                         .toStdString());
    EXPECT_TRUE(le(alvo()) == inteiro) << "not the file of a run alone";
    // The killed run's own file stays (no run removes another's); the lock went with the rename.
    QStringList esperados = deixados;
    esperados.removeAll(QStringLiteral("EFD.txt.lock"));
    esperados << QStringLiteral("EFD.txt");
    esperados.sort();
    EXPECT_EQ(arquivos(), esperados);
}

}  // namespace
