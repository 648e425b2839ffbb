// The layouts 005 to 010 (2.0.x): their windows over the one export window, their runs and the
// demo's closed month kept per layout.
#include "efd/EfdCatalogo.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "efd/U_ExportacaoEFD.h"

#include "assessment/U_FabricaExportacao.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/db/query.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"
#include "EfdTeste.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <map>
#include <vector>

namespace efd = kardo::efd;
namespace ui = kardo::ui;
using kardo::arquivos::ResultadoGeracao;

namespace {

struct Leiaute {
    const char* versao;
    const char* classe;
    int largura;
    int altura;
    const char* dica;     // of "&Gerar Arquivo"
    const char* caixa;    // the edit-items box
    bool valorUnitario;   // the valuation of the inventory
    bool conta;           // the account and "Não incluir Itens Inativos"
};

const Leiaute Leiautes[] = {
    {"005", "TF_ExportacaoEFD204B", 835, 350, "", "CheckBox1", false, false},
    {"006", "TF_ExportacaoEFD209B", 835, 350, "", "CheckBox1", false, false},
    {"007", "TF_ExportacaoEFD211", 835, 350, "", "CheckBox1", true, false},
    {"008", "TF_ExportacaoEFD213", 835, 350, "", "CheckBox1", true, true},
    {"009", "TF_ExportacaoEFD214", 957, 340, "Gerar arquivo", "chkRegistroH010", true, true},
    {"010", "TF_ExportacaoEFD218", 957, 340, "Gerar arquivo", "chkRegistroH010", true, true},
};

std::string nome(const ::testing::TestParamInfo<Leiaute>& info) { return std::string("V") + info.param.versao; }

QString esperado(const char* versao)
{
    return QStringLiteral(KARDO_ESPERADOS "/efd_%1_empresa1_2026_10.txt").arg(QLatin1String(versao));
}

// The demo's closed month (company 1, 10/2026, assessment 2) through each layout's window, built
// directly as the file launch builds it.
class Leiaute2 : public kardo::test::ClerkDemoDatabaseTest, public ::testing::WithParamInterface<Leiaute> {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        kardo::InicializaBiblioteca();
        efd::RegistraJanelasEFD();
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            // The file of an earlier run at the path is replaced; the question is tested apart.
            if (r.text == QStringLiteral("Arquivo já existe. Deseja substituí-lo?")) return unsigned(ui::Yes);
            mensagens << r.text;
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
        });
    }
    void TearDown() override
    {
        janela_.reset();
        for (const QString& v : efd::VersoesEFD()) kardo::arquivos::RegistraJanelaExportacao(efd::PerfilEFD(v)->classe, {});
        ui::setMessageResponder({});
        if (kardo::DataModule_Library) kardo::LibExit();
        ClerkDemoDatabaseTest::TearDown();
    }
    QString caminho() const { return pasta.filePath(QStringLiteral("EFD-10.txt")); }
    efd::ParametrosEFD parametros() const
    {
        efd::ParametrosEFD p;
        p.codigoEmpresa = 1;
        p.idApuracao = 2;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = caminho();
        return p;
    }
    TF_ExportacaoEFD& janela()
    {
        kardo::arquivos::ParametrosExportacao p;
        p.codigoEmpresa = 1;
        p.idApuracao = 2;
        p.geraBloco1010 = 0;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = QStringLiteral("  ") + caminho() + QStringLiteral(" ");
        p.contaContabil = QVariant();
        janela_ = kardo::arquivos::CriaJanelaExportacao(QLatin1String(GetParam().classe), p);
        auto* w = static_cast<TF_ExportacaoEFD*>(janela_->janela());
        w->show();
        return *w;
    }
    // Block H at the month's end, valued at average cost where the layout values, with the stock
    // account where it has one.
    QByteArray exporta()
    {
        TF_ExportacaoEFD& w = janela();
        w.CheckBox2->setChecked(true);
        w.CheckBox2Click();
        if (GetParam().valorUnitario) w.cxRadioGroup2ValorUnitario->setItemIndex(1);
        if (GetParam().conta) {
            w.DBEdtConta->setText(QStringLiteral("11304"));
            w.DBEdtContaExit();
        }
        w.B_Imprime->click();
        EXPECT_EQ(janela_->resultadoGeracao(), ResultadoGeracao::Gerado);
        return leGerado(caminho(), QLatin1String(GetParam().versao));
    }

    QTemporaryDir pasta;
    kardo::test::BibliotecaInscricao biblioteca;
    QStringList mensagens;
    std::unique_ptr<kardo::arquivos::JanelaExportacao> janela_;
};

TEST_P(Leiaute2, TheDemoMonthIsTheReviewedFileAndBlockZeroDeclaresWhatItUses)
{
    const QByteArray arquivo = exporta();
    EXPECT_TRUE(mensagens.contains("Processamento Concluído!")) << mensagens.join('\n').toStdString();
    if (qEnvironmentVariableIsSet("KARDO_ATUALIZA_ESPERADOS")) {
        QFile f(esperado(GetParam().versao));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo);
    }
    EXPECT_EQ(arquivo.toStdString(), le(esperado(GetParam().versao)).toStdString());
    EXPECT_TRUE(arquivo.startsWith("|0000|" + QByteArray(GetParam().versao) + "|0|01102026|31102026|"));
    confereEstrutura(arquivo);
    // Every block carries the month (block K the production of 009 and 010).
    for (const char* abertura : {"|C001|0|", "|D001|0|", "|E001|0|", "|G001|0|", "|H001|0|", "|1001|0|"})
        EXPECT_TRUE(arquivo.contains(abertura)) << abertura;
    for (const char* r : {"C100", "C170", "C190", "C500", "C510", "C590", "D100", "D190", "D500", "D590", "E110",
                          "E116", "E210", "E500", "E520", "G110", "G125", "H010", "1100"})
        EXPECT_FALSE(linhasDe(arquivo, r).isEmpty()) << r;
    // Only 010 has C101, the SAT coupons and the DIFAL assessment; 1010 from 006.
    const QByteArray versao(GetParam().versao);
    for (const char* r : {"C101", "C800", "C850", "E300", "E310"})
        EXPECT_EQ(linhasDe(arquivo, r).isEmpty(), versao != "010") << r;
    EXPECT_EQ(linhasDe(arquivo, "1010").isEmpty(), versao == "005");
    // No register outside the layout's 2.0.x set.
    for (const char* r : {"C116", "C191", "C197", "D197", "E112", "E113", "E115", "1110", "1601"})
        EXPECT_TRUE(linhasDe(arquivo, r).isEmpty()) << r;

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
    const auto [debitos, creditos] = icmsAnalitico(arquivo, {"C190", "D190"});
    EXPECT_NEAR(debitos, apuracao[0].toDouble(), 0.005);
    EXPECT_NEAR(creditos, apuracao[1].toDouble(), 0.005);

    confereCodigos(arquivo, GetParam().conta);
}

INSTANTIATE_TEST_SUITE_P(Leiautes, Leiaute2, ::testing::ValuesIn(Leiautes), nome);

// Each window as its layout has it: caption, size, hint, the edit-items box and the options.
TEST_P(Leiaute2, TheWindowHasTheControlsAndSizeOfItsLayout)
{
    TF_ExportacaoEFD& w = janela();
    const efd::Perfil& perfil = *efd::PerfilEFD(QLatin1String(GetParam().versao));
    EXPECT_EQ(w.windowTitle(), perfil.titulo);
    EXPECT_EQ(w.objectName(), QLatin1String(GetParam().classe).mid(1));
    EXPECT_EQ(w.size(), QSize(GetParam().largura, GetParam().altura));
    EXPECT_EQ(w.B_Imprime->caption(), "&Gerar Arquivo");
    EXPECT_EQ(w.B_Imprime->toolTip(), QLatin1String(GetParam().dica));
    EXPECT_FALSE(w.B_Visualiza->isVisible());
    EXPECT_EQ(w.v_caminhoArquivo, caminho());
    EXPECT_EQ(w.findChild<QCheckBox*>(QLatin1String(GetParam().caixa)), w.chkRegistroH010);
    EXPECT_FALSE(w.CheckBox2->isChecked());
    EXPECT_FALSE(w.cxdDataBase->isEnabled());
    EXPECT_FALSE(w.chkRegistroH010->isEnabled());

    w.CheckBox2->setChecked(true);
    w.CheckBox2Click();
    EXPECT_EQ(w.dataBase(), QDate(2026, 10, 31));
    EXPECT_EQ(w.cxRadioGroup2ValorUnitario->isVisible(), GetParam().valorUnitario);
    EXPECT_EQ(w.DBEdtConta->isVisible(), GetParam().conta);
    EXPECT_EQ(w.chkItensInativos->isVisible(), GetParam().conta);
    const bool ate008 = QByteArray(GetParam().versao) <= "008";
    if (ate008) {
        // The edit-items box grows the window and holds the file until the inventory is processed.
        w.chkRegistroH010->setChecked(true);
        w.chkRegistroH010Click();
        EXPECT_EQ(w.size(), QSize(835, 621));
        EXPECT_FALSE(w.B_Imprime->isEnabled());
        EXPECT_TRUE(w.GroupBox1->isVisible());
        w.chkRegistroH010->setChecked(false);
        w.chkRegistroH010Click();
        EXPECT_EQ(w.size(), QSize(835, 350));
        EXPECT_TRUE(w.B_Imprime->isEnabled());
    } else {
        // The demo's assessment generates block K: the saved inventory is shown read only.
        EXPECT_FALSE(w.chkRegistroH010->isEnabled());
        EXPECT_TRUE(w.GroupBox1->isVisible());
        EXPECT_EQ(w.size(), QSize(957, 657));
        w.CheckBox2->setChecked(false);
        w.CheckBox2Click();
        EXPECT_EQ(w.size(), QSize(957, 335));
        EXPECT_FALSE(w.GroupBox1->isVisible());
    }
}

// 006 writes its register 1010 itself: no window asks the user to type it in the validator.
TEST_P(Leiaute2, TheFileEndsWithTheSuccessTextAlone)
{
    TF_ExportacaoEFD& w = janela();
    w.B_Imprime->click();
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.last(), "Processamento Concluído!");
    for (const QString& m : mensagens) EXPECT_FALSE(m.startsWith("Atenção: após importar")) << m.toStdString();
    leGerado(caminho(), QLatin1String(GetParam().versao));
}

// A run clears the keys it fills before it fills them: an earlier run's rows never reach the
// file, and keys of others stay. The scratch table is the session's: the clerk's own.
TEST_P(Leiaute2, NoScratchRowOfAnEarlierRunRemainsInTheRunsKeys)
{
    const auto scalar = [](const QString& sql) -> QString {
        kardo::db::Query q(QStringLiteral("Data_Base"));
        q.setSql(sql);
        q.open();
        return q.valueAt(0, 0).toString();
    };
    const auto exec = [](const char* sql) {
        kardo::db::Query q(QStringLiteral("Data_Base"));
        q.setSql(QLatin1String(sql));
        q.execSql();
    };
    exec("INSERT INTO kardo.clausula_in (chave, caracter, numero) VALUES (2, 'C170', 40), (6, 'M999', 999), "
         "(7, 'I', 5), (8, 'I', 101), (9, 'X', NULL), (10, '9999', NULL), (11, 'XX', NULL), (12, NULL, 1), "
         "(13, NULL, 23), (5, 'fica', NULL)");
    efd::GeracaoEFD g(*efd::PerfilEFD(QLatin1String(GetParam().versao)), parametros());
    g.Executa();
    for (const char* antigo : {"chave = 2 AND caracter = 'C170' AND numero = 40", "chave = 6 AND numero = 999", "chave = 7",
                               "chave IN (8, 9)", "chave = 10 AND caracter = '9999'", "chave = 11 AND caracter = 'XX'",
                               "chave = 12"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM kardo.clausula_in WHERE %1").arg(QLatin1String(antigo))), "0")
            << antigo;
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo.clausula_in WHERE chave = 5"), "1");
    // The participant left in key 13 is none of the month's.
    EXPECT_FALSE(leGerado(caminho(), QLatin1String(GetParam().versao)).contains("|0150|23|"));
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo.clausula_in WHERE chave = 13 AND numero = 23"), "0");
}

// Block K's registers in file order, a run of one register as its count: K001 with its IND_MOV
// and K990 with its count.
std::string formaBlocoK(const QByteArray& arquivo)
{
    QStringList forma;
    QByteArray anterior;
    int vezes = 0;
    const auto fecha = [&] {
        if (vezes > 1) forma.last() += QStringLiteral("x%1").arg(vezes);
    };
    for (const QByteArray& l : arquivo.split('\n')) {
        if (!l.startsWith("|K")) continue;
        const QList<QByteArray> campos = l.split('|');
        const QByteArray registro = campos.value(1);
        if (registro == anterior) {
            ++vezes;
            continue;
        }
        fecha();
        anterior = registro;
        vezes = 1;
        forma << QString::fromLatin1(registro == "K001" || registro == "K990" ? registro + '|' + campos.value(2) : registro);
    }
    fecha();
    return forma.join(QLatin1Char(' ')).toStdString();
}

// Block K under the assessment's switches: 009 writes it only for an assessment that asks for it,
// and then whole (its extent is no switch of 009); 010 always opens and closes it, and writes the
// production only when it is complete. Block 0 declares the codes of what is written, none more.
TEST_P(Leiaute2, BlockKFollowsTheAssessmentsSwitches)
{
    const QByteArray v = GetParam().versao;
    if (v < "009") GTEST_SKIP() << "no block K before 009";
    struct Caso {
        int gera;
        int completo;
        const char* k009;
        const char* k010;
    };
    const char* const inteiro009 = "K001|0 K100 K200x8 K230 K235 K230x5 K990|18";
    const char* const inteiro010 = "K001|0 K100 K200x8 K230x2 K235 K230x4 K235 K990|19";
    const char* const saldos010 = "K001|0 K100 K200x8 K990|11";
    const Caso casos[] = {
        {1, 0, inteiro009, inteiro010},
        {1, 1, inteiro009, saldos010},
        {1, 2, inteiro009, saldos010},
        {0, 0, "", "K001|1 K990|2"},
        {0, 1, "", "K001|1 K990|2"},
    };
    for (const Caso& c : casos) {
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = %1, bloco_k_completo = %2 "
                            "WHERE id_apuracao_icms = 2")
                 .arg(c.gera)
                 .arg(c.completo));
        mensagens.clear();
        const QByteArray arquivo = exporta();
        const std::string caso = "gera_bloco_k " + std::to_string(c.gera) + ", bloco_k_completo " + std::to_string(c.completo);
        EXPECT_EQ(formaBlocoK(arquivo), v == "009" ? c.k009 : c.k010) << caso;
        confereEstrutura(arquivo);
        confereCodigos(arquivo, GetParam().conta);
        if (v == "009" && c.gera == 1) {
            EXPECT_EQ(arquivo.toStdString(), le(esperado("009")).toStdString()) << caso;
        }
    }
}

}  // namespace

namespace {

// What the layouts write where their Parts went wrong: a telephone of eleven digits is written
// whole, an item without NCM gets none (the report lists it), an account without a date of
// creation is dated at the period end, and a typed account that is no number is the lines' own.
TEST_P(Leiaute2, TelephoneNcmAndAccountAreWrittenAsTheyAre)
{
    exec("UPDATE kardo_fis.empresa SET fone = '(11) 98765-4321' WHERE codigo_empresa = 1");
    exec("UPDATE kardo_mat.material SET codigo_ncm = NULL WHERE codigo_material = 111");
    exec("INSERT INTO kardo_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, descricao, grupo_contas) "
         "VALUES (501, 1, '1.1.04.001', '1.1.04.001', 'Estoque de mercadorias', '01')");
    TF_ExportacaoEFD& w = janela();
    w.CheckBox2->setChecked(true);
    w.CheckBox2Click();
    if (GetParam().conta) {
        w.DBEdtConta->setText(QStringLiteral("1.1.04.001"));
        w.DBEdtContaExit();
    }
    w.B_Imprime->click();
    ASSERT_EQ(janela_->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    const QByteArray arquivo = leGerado(caminho(), QLatin1String(GetParam().versao));
    EXPECT_EQ(valoresDoCampo(arquivo, "0005", 8), QList<QByteArray>{"11987654321"});
    const QList<QByteArray> sal = linhasDe(arquivo, "0200|M111");
    ASSERT_EQ(sal.size(), 1);
    EXPECT_EQ(sal[0].split('|').value(8), "") << sal[0].toStdString();
    EXPECT_EQ(sal[0].split('|').value(10), "") << sal[0].toStdString();
    EXPECT_TRUE(w.Q_Inscricao->active());
    bool listado = false;
    for (w.Q_Inscricao->first(); !w.Q_Inscricao->eof(); w.Q_Inscricao->next())
        listado = listado || (w.Q_Inscricao->fieldByName("RELATORIO").asString() == "Inconsistências NCM"
                              && w.Q_Inscricao->fieldByName("CODIGO").asString() == "111");
    EXPECT_TRUE(listado);
    if (GetParam().conta) {
        const QList<QByteArray> contas = valoresDoCampo(arquivo, "H010", 10);
        EXPECT_EQ(QSet<QByteArray>(contas.cbegin(), contas.cend()), QSet<QByteArray>{"1.1.04.001"});
        // The inventory's account beside the CIAP assets' one.
        EXPECT_TRUE(linhasDe(arquivo, "0500").contains("|0500|31102026|01|A|4|1.1.04.001|Estoque de mercadorias|"));
        EXPECT_EQ(valoresDoCampo(arquivo, "0500", 6), (QList<QByteArray>{"1.1.04.001", "1.3.2.02"}));
    }
}

}  // namespace

namespace {

// Processing the inventory replaces the saved inventory of its base date; 009 and 010 replace
// those of every base date of the period, 005 to 008 keep the others.
TEST_P(Leiaute2, ProcessingReplacesTheSavedInventoryOfItsBaseDatesOnly)
{
    exec("INSERT INTO kardo_fis.inventario_efd (codigo_empresa, data_inicial, data_final, data_base, codigo_material, "
         "unidade, quantidade, valor_unitario) VALUES "
         "(1, '2026-10-01', '2026-10-31', '2026-10-15', 111, 'KG', 1, 1), "
         "(1, '2026-10-01', '2026-10-31', '2026-10-31', 111, 'KG', 2, 1)");
    TF_ExportacaoEFD& w = janela();
    w.CheckBox2->setChecked(true);
    w.CheckBox2Click();
    w.gera_inventario(true);
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE data_base = '2026-10-31'"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE data_base = '2026-10-15'"),
              QByteArray(GetParam().versao) <= "008" ? "1" : "0");
}

// A company of another activity than industry and a month with nothing to pay: the IPI part and
// the obligation of the assessment's own ICMS as each layout has them.
TEST_P(Leiaute2, TheIpiPartAndTheObligationToPayFollowTheLayout)
{
    struct Caso {
        const char* versao;
        bool ipi;         // E500 to E530
        bool obrigacao;   // E116 of the own assessment at zero
    };
    static const Caso casos[] = {
        {"005", true, true},   {"006", true, true},   {"007", true, true},
        {"008", false, false}, {"009", false, false}, {"010", false, false},
    };
    const Caso* caso = nullptr;
    for (const Caso& c : casos)
        if (QByteArray(c.versao) == GetParam().versao) caso = &c;
    ASSERT_NE(caso, nullptr);
    exec("UPDATE kardo_fis.apuracao_icms SET atividade_preponderante = 1, imposto_recolher = 0 WHERE id_apuracao_icms = 2");
    efd::GeracaoEFD g(*efd::PerfilEFD(QLatin1String(GetParam().versao)), parametros());
    g.Executa();
    const QByteArray arquivo = leGerado(caminho(), QLatin1String(GetParam().versao));
    confereEstrutura(arquivo);
    for (const char* r : {"E500", "E510", "E520", "E530"}) EXPECT_EQ(!linhasDe(arquivo, r).isEmpty(), caso->ipi) << r;
    const QList<QByteArray> e116 = linhasDe(arquivo, "E116");
    EXPECT_EQ(e116.size(), caso->obrigacao ? 1 : 0);
    if (caso->obrigacao && !e116.isEmpty()) {
        EXPECT_TRUE(e116[0].startsWith("|E116|000|0,00|20112026|")) << e116[0].toStdString();
    }
}

}  // namespace

namespace {

// The account field lets the held account go whenever it is emptied, reads "0" or is refused,
// so a run never writes an account the window no longer shows.
TEST_P(Leiaute2, TheAccountFieldLetsTheHeldAccountGoWhenEmptiedZeroOrRefused)
{
    if (!GetParam().conta) GTEST_SKIP() << "no account before 008";
    exec("INSERT INTO kardo_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao) "
         "VALUES (501, 1, '1.1.04.001', 'Estoque de mercadorias')");
    TF_ExportacaoEFD& w = janela();
    w.CheckBox2->setChecked(true);
    w.CheckBox2Click();
    struct Caso {
        const char* texto;
        bool recusado;
    };
    for (const Caso& c : {Caso{"", false}, Caso{"0", false}, Caso{"9.9.99", true}}) {
        w.DBEdtConta->setText(QStringLiteral("1.1.04.001"));
        w.DBEdtContaExit();
        ASSERT_EQ(w.contaDoInventario(), "1.1.04.001");
        mensagens.clear();
        w.DBEdtConta->setText(QLatin1String(c.texto));
        if (c.recusado)
            EXPECT_ANY_THROW(w.DBEdtContaExit());
        else
            w.DBEdtContaExit();
        EXPECT_EQ(mensagens.size(), c.recusado ? 1 : 0) << c.texto;
        EXPECT_TRUE(w.vconta_contabil.isNull()) << c.texto;
        EXPECT_TRUE(w.contaDoInventario().isEmpty()) << c.texto;
        EXPECT_TRUE(w.DBEdtConta->text().isEmpty() && w.lblContaContabil->text().isEmpty()) << c.texto;
    }
}

// C100's IND_PGTO is the invoice's payment form in every layout: cash "0", term "1", and the
// other form "9" (no payment) up to 005, "2" from 006; a form not given leaves it empty.
class PagamentoC100 : public kardo::test::ClerkDemoDatabaseTest {
protected:
    // A source's rows of the demo's month for company 1 (002 to 004 through their company list),
    // bound by name.
    static std::vector<std::map<QString, QString>> linhas(const QString& versao, const char* fonte,
                                                          QVariantMap valores = {})
    {
        valores.insert(QStringLiteral("data_inicial"), QDate(2026, 10, 1));
        valores.insert(QStringLiteral("data_final"), QDate(2026, 10, 31));
        valores.insert(QStringLiteral("codigo_empresa"), 1);
        kardo::db::Query q(QStringLiteral("Data_Base"));
        q.setSql(efd::ExpandeFonte(QLatin1String(fonte), *efd::PerfilEFD(versao)));
        for (kardo::db::Param& p : q.params()) p.setValue(valores.value(p.name().toLower()));
        q.open();
        std::vector<std::map<QString, QString>> r;
        for (q.first(); !q.eof(); q.next()) {
            std::map<QString, QString> linha;
            for (const char* c : {"ID_NOTA_FISCAL", "ID_ITEM_NOTA", "IND_PGTO", "IND_MOV"})
                if (q.findField(QLatin1String(c))) linha[QLatin1String(c)] = q.fieldByName(QLatin1String(c)).asString().trimmed();
            r.push_back(linha);
        }
        return r;
    }
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        kardo::db::Query lista(QStringLiteral("Data_Base"));
        lista.setSql(QStringLiteral("INSERT INTO kardo.clausula_in (chave, numero) VALUES (1, 1)"));
        lista.execSql();
        ASSERT_TRUE(efd::VersoesEFD().contains("002") && efd::VersoesEFD().contains("017"));
    }
};

TEST_F(PagamentoC100, TheInvoicesPaymentFormInEveryLayout)
{
    struct Caso {
        int nota;
        const char* forma;
        const char* ate005;
        const char* desde006;
    };
    const Caso casos[] = {{49, "0", "0", "0"}, {55, "1", "1", "1"}, {58, "2", "9", "2"}, {66, "NULL", "", ""}};
    for (const Caso& c : casos)
        exec(QStringLiteral("UPDATE kardo_nfe.nota_fiscal SET forma_pagamento = %1 WHERE id_nota_fiscal = %2")
                 .arg(QLatin1String(c.forma))
                 .arg(c.nota));
    for (const QString& versao : efd::VersoesEFD()) {
        std::map<int, QString> pagamento;
        for (const auto& l : linhas(versao, "Q_RegistroC100")) pagamento[l.at("ID_NOTA_FISCAL").toInt()] = l.at("IND_PGTO");
        for (const Caso& c : casos) {
            ASSERT_TRUE(pagamento.count(c.nota)) << versao.toStdString() << " " << c.nota;
            EXPECT_EQ(pagamento[c.nota], QLatin1String(versao <= QLatin1String("005") ? c.ate005 : c.desde006))
                << versao.toStdString() << " form " << c.forma;
        }
    }
}

// C170's IND_MOV is the item's own indicator (an item without movement is declared 1), but in
// 011, which writes 1 for every item.
TEST_F(PagamentoC100, TheItemsMovementIndicatorInEveryLayout)
{
    struct Caso {
        int item;
        int movimento;
        const char* escrito;
        const char* em011;
    };
    const Caso casos[] = {{71, 1, "1", "1"}, {57, 0, "0", "1"}};
    for (const Caso& c : casos)
        exec(QStringLiteral("UPDATE kardo_mat.item_entrada SET ind_mov = %1 WHERE id_item_nota = %2").arg(c.movimento).arg(c.item));
    for (const QString& versao : efd::VersoesEFD())
        for (const Caso& c : casos) {
            const QString nota = scalar(QStringLiteral("SELECT id_nota_fiscal FROM kardo_fis.v_nota_entrada_icms "
                                                       "WHERE id_item_nota = %1").arg(c.item));
            QStringList escritos;
            for (const auto& l : linhas(versao, "Q_RegistroC170", {{"id_nota_fiscal", nota.toInt()}}))
                if (l.at("ID_ITEM_NOTA") == QString::number(c.item)) escritos << l.at("IND_MOV");
            EXPECT_EQ(escritos, QStringList{QLatin1String(versao == QLatin1String("011") ? c.em011 : c.escrito)})
                << versao.toStdString() << " item " << c.item;
        }
}

}  // namespace
