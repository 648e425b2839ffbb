// The first-generation EFD windows (layouts 002 to 004): the launch, the company list, the
// period, the path and the block H switches, the checks before the file, the selection grid
// of 002 and the files of the demo's month; and the server objects their files read, as the
// clerk reads them.
#include "assessment/janela_modal.h"
#include "support/db_fixture.h"
#include "support/deixados.h"
#include "EfdTeste.h"
#include "efd/U_ExportacaoEFD.h"
#include "efd/U_ExportacaoEFDPrimeiraGeracao.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/clock.h"
#include "platform/db/query.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_view_model.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using kardo::db::Query;
using kardo::arquivos::ResultadoGeracao;
namespace ui = kardo::ui;

// Texts print as text in failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const char* const Classes[] = {"TF_ExportacaoEFD202", "TF_ExportacaoEFD", "TF_ExportacaoEFD203"};

// A first row's first column, read on the clerk's connection.
QString comoEscriturario(const QString& sql)
{
    Query q(QStringLiteral("Data_Base"));
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QStringLiteral("<none>") : q.field(0).asString();
}

}  // namespace

// -- The server's objects

class ServidorPrimeiraGeracao : public kardo::test::ClerkDemoDatabaseTest {};

TEST_F(ServidorPrimeiraGeracao, BothCategoryTablesCarryEverySwitchAndTheBookSwitch)
{
    for (const char* tabela : {"categoria_nota_entrada", "categoria_pedido"}) {
        EXPECT_EQ(comoEscriturario(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_name = '%1'"
                                                  " AND column_name LIKE 'efd\\_registro%%'")
                                       .arg(QLatin1String(tabela))),
                  "45")
            << tabela;
    }
    // A new category enters no register but goes to the books.
    exec("INSERT INTO kardo_ven.categoria_pedido (sequencial_categoria_pedido, descricao) VALUES (90, 'Nova')");
    EXPECT_EQ(comoEscriturario("SELECT concat_ws('/', livro_fiscal, efd_registroc100, efd_registro0150) "
                               "FROM kardo_ven.categoria_pedido WHERE sequencial_categoria_pedido = 90"),
              "1/0/0");
    EXPECT_THROW(exec("UPDATE kardo_ven.categoria_pedido SET efd_registroc100 = 2 WHERE sequencial_categoria_pedido = 90"),
                 std::exception);
}

// The ICMS totals of a note are the note's; the tax rows are its items' columns summed per tax,
// book column, CFOP and rate, and agree with the totals of every demo note.
TEST_F(ServidorPrimeiraGeracao, TheTaxRowsAndTheIcmsFunctionsAgreeWithTheNotes)
{
    for (const char* lado : {"saida", "entrada"}) {
        const bool saida = QByteArray(lado) == "saida";
        const QString nota = saida ? "kardo_mat.nota_saida" : "kardo_mat.nota_entrada";
        const QString chave = saida ? "sequencial_nota_saida" : "sequencial_nota_entrada";
        const QString linhas = saida ? "kardo_fis.v_tributacao_saida" : "kardo_mat.v_tributacao_entrada";
        const QString imposto = saida ? "imposto_debitado" : "imposto_creditado";
        const QString f = saida ? "kardo_fis." : "kardo_mat.f_";
        // Notes whose functions or taxed ICMS and IPI rows differ from their totals.
        EXPECT_EQ(comoEscriturario(QStringLiteral(
                      "SELECT count(*) FROM %1 n WHERE %2base_icms(n.%3) IS DISTINCT FROM n.base_calculo_icms"
                      "   OR %2valor_icms(n.%3) IS DISTINCT FROM n.valor_icms"
                      "   OR (SELECT coalesce(sum(t.%5), 0) FROM %4 t WHERE t.%3 = n.%3 AND t.codigo_tipo_imposto = 1"
                      "        AND t.codigo_tipo_tributacao = 1) <> n.valor_icms"
                      "   OR (SELECT coalesce(sum(t.%5), 0) FROM %4 t WHERE t.%3 = n.%3 AND t.codigo_tipo_imposto = 2) <> n.valor_ipi")
                                       .arg(nota, f, chave, linhas, imposto)),
                  "0")
            << lado;
        EXPECT_NE(comoEscriturario(QStringLiteral("SELECT count(*) FROM %1 WHERE codigo_tipo_imposto = 1").arg(linhas)), "0");
    }
    // A note of two rates and an exempt item: one taxed row per CFOP and rate, the exempt value
    // in its own column; the note's rate is the highest taxed one.
    exec("INSERT INTO kardo_mat.natureza_operacao (cfop, nome) VALUES ('5949', 'Outra saída') ON CONFLICT DO NOTHING");
    const QString id = scalar("SELECT min(sequencial_nota_saida) FROM kardo_ven.item_saida_produto");
    exec(QStringLiteral("CREATE TEMP TABLE i AS SELECT * FROM kardo_ven.item_saida_produto WHERE sequencial_nota_saida = %1 "
                        "ORDER BY numero_item LIMIT 1;"
                        "DELETE FROM kardo_ven.item_saida_produto WHERE sequencial_nota_saida = %1;"
                        "INSERT INTO kardo_nfe.item_nota (id_item_nota, tipo_item) VALUES (990001, 'P'), (990002, 'P'), (990003, 'P');"
                        "UPDATE i SET id_item_nota = 990001, numero_item = 1, cfop = '5101', base_calculo_icms = 100, "
                        "aliquota_icms = 12, valor_icms = 12, valor_isentas_icms = 0, valor_outras_icms = 0, "
                        "valor_icms_st = 0, base_calculo_icms_st = 0, valor_ipi = 0, base_calculo_ipi = 0;"
                        "INSERT INTO kardo_ven.item_saida_produto SELECT * FROM i;"
                        "UPDATE i SET id_item_nota = 990002, numero_item = 2, base_calculo_icms = 50, aliquota_icms = 18, "
                        "valor_icms = 9;"
                        "INSERT INTO kardo_ven.item_saida_produto SELECT * FROM i;"
                        "UPDATE i SET id_item_nota = 990003, numero_item = 3, cfop = '5949', base_calculo_icms = 0, "
                        "valor_icms = 0, valor_isentas_icms = 30;"
                        "INSERT INTO kardo_ven.item_saida_produto SELECT * FROM i;")
             .arg(id));
    EXPECT_EQ(comoEscriturario(QStringLiteral(
                  "SELECT string_agg(concat_ws('/', codigo_tipo_tributacao, codigo_natureza_operacao, aliquota, "
                  "aliquota_icms_corresp, base_calculo, imposto_debitado), ' ' ORDER BY codigo_natureza_operacao, aliquota) "
                  "FROM kardo_fis.v_tributacao_saida WHERE sequencial_nota_saida = %1 AND codigo_tipo_imposto = 1")
                                   .arg(id)),
              "1/5101/12.0000/12.0000/100.00/12.00 1/5101/18.0000/18.0000/50.00/9.00 2/5949/0/18.0000/30.00/0");
    EXPECT_EQ(comoEscriturario(QStringLiteral("SELECT kardo_fis.aliquota_icms(%1)").arg(id)), "18");
    EXPECT_EQ(comoEscriturario("SELECT concat_ws('/', kardo_fis.base_icms(0), kardo_mat.f_aliquota_icms(0), 'x')"), "x");
}

// -- The windows

class JanelaPrimeiraGeracao : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        kardo::InicializaBiblioteca();
        kardo::efd::RegistraJanelasEFDPrimeiraGeracao();
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            // The file of an earlier run at the path is replaced; the question is tested apart.
            if (r.text == QStringLiteral("Arquivo já existe. Deseja substituí-lo?")) return unsigned(ui::Yes);
            mensagens << r.text;
            return respostas.isEmpty() ? unsigned(ui::Ok) : respostas.takeFirst();
        });
        ui::setSaveDialogResponder([this](const ui::SaveDialogRequest& r) {
            pedidoArquivo = r;
            return arquivoEscolhido;
        });
    }
    void TearDown() override
    {
        janela.reset();
        for (const char* c : Classes) kardo::arquivos::RegistraJanelaExportacao(QLatin1String(c), {});
        ui::setMessageResponder({});
        ui::setSaveDialogResponder({});
        kardo::setRelogioLocal({});
        if (kardo::DataModule_Library) kardo::LibExit();
        ClerkDemoDatabaseTest::TearDown();
    }
    // The window of a class as the launch creates it, for company 1 and the period.
    TF_ExportacaoEFDPrimeiraGeracao* cria(const char* classe, const QDate& inicio = QDate(2010, 12, 1),
                                          const QDate& fim = QDate(2010, 12, 31), int empresa = 1)
    {
        kardo::arquivos::ParametrosExportacao p;
        p.owner = nullptr;
        p.codigoEmpresa = empresa;
        p.dataInicial = inicio;
        p.dataFinal = fim;
        p.caminhoArquivo = pasta.filePath(QStringLiteral("EFD-12.txt"));
        janela = kardo::arquivos::CriaJanelaExportacao(QLatin1String(classe), p);
        return static_cast<TF_ExportacaoEFDPrimeiraGeracao*>(janela->janela());
    }
    // The launch's start: the steps run while the window is shown modally, which they close.
    void lanca(TF_ExportacaoEFDPrimeiraGeracao* w, const std::function<void()>& passos)
    {
        kardo::test::enquantoModal([w, passos] {
            passos();
            w->close();
        });
        janela->Mostra();
    }
    // "&Gerar Arquivo" as the user presses it.
    void gera(TF_ExportacaoEFDPrimeiraGeracao* w)
    {
        mensagens.clear();
        w->B_Imprime->click();
    }
    QString chave1() { return comoEscriturario("SELECT string_agg(CAST(numero AS integer)::text, ',' ORDER BY numero) "
                                               "FROM kardo.clausula_in WHERE chave = 1"); }

    QTemporaryDir pasta;
    // Block 0 of 003 and 004 checks the registrations with the state-registration library.
    kardo::test::BibliotecaInscricao biblioteca;
    std::unique_ptr<kardo::arquivos::JanelaExportacao> janela;
    QStringList mensagens;
    QList<unsigned> respostas;
    ui::SaveDialogRequest pedidoArquivo;
    QString arquivoEscolhido;
};

struct Janela {
    const char* classe;
    const char* objeto;
    const char* titulo;
    int largura;
    int alturaInventario;
    const char* caixaItens;
};

class JanelaPorLeiaute : public JanelaPrimeiraGeracao, public ::testing::WithParamInterface<Janela> {};

TEST_P(JanelaPorLeiaute, TheLaunchFillsAndLocksTheCompanyThePeriodAndThePath)
{
    const Janela& l = GetParam();
    TF_ExportacaoEFDPrimeiraGeracao* w = cria(l.classe);
    EXPECT_EQ(w->objectName(), l.objeto);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(l.titulo));
    lanca(w, [&] {
        EXPECT_TRUE(w->isModal());
        // The establishment: company 1 and company 2 of its CNPJ.
        EXPECT_EQ(w->MemoEmpresa->toPlainText(), "1\n2");
        EXPECT_EQ(w->Edit_Data_Inicial->date(), QDate(2010, 12, 1));
        EXPECT_EQ(w->Edit_Data_Final->date(), QDate(2010, 12, 31));
        EXPECT_EQ(w->Edit1->text(), pasta.filePath(QStringLiteral("EFD-12.txt")));
        EXPECT_TRUE(w->MemoEmpresa->isReadOnly() && w->Edit1->isReadOnly());
        EXPECT_EQ(w->Edit1->palette().color(QPalette::Base), QColor(240, 240, 240));
        for (QWidget* c : std::initializer_list<QWidget*>{w->b_empresa, w->SpeedButton2, w->Edit_Data_Inicial,
                                                           w->Edit_Data_Final, w->cxDateEdit1, w->CheckBox1,
                                                           w->SpeedButton1})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_FALSE(w->CheckBox2->isChecked());
        EXPECT_FALSE(w->dataBase().isValid());
        EXPECT_EQ(w->size(), QSize(l.largura, 350));
        EXPECT_FALSE(w->GroupBox1->isVisible());
        EXPECT_EQ(w->CheckBox1->text(), QString::fromUtf8(l.caixaItens));
        EXPECT_EQ(w->B_Imprime->text(), "&Gerar Arquivo");
        EXPECT_FALSE(w->B_Visualiza->isVisible());
        // The window is the layout's global instance while it lives.
        const std::pair<const char*, TF_ExportacaoEFDPrimeiraGeracao*> globais[] = {
            {"TF_ExportacaoEFD202", F_ExportacaoEFD202}, {"TF_ExportacaoEFD", F_ExportacaoEFD},
            {"TF_ExportacaoEFD203", F_ExportacaoEFD203}};
        for (const auto& [classe, global] : globais) EXPECT_EQ(global == w, QByteArray(classe) == l.classe) << classe;

        // Block H: the base date follows the end date; the inventory grid holds the file back.
        w->CheckBox2->click();
        EXPECT_EQ(w->dataBase(), QDate(2010, 12, 31));
        EXPECT_TRUE(w->CheckBox1->isEnabled() && w->cxDateEdit1->isEnabled());
        w->CheckBox1->click();
        EXPECT_EQ(w->size(), QSize(l.largura, l.alturaInventario));
        EXPECT_TRUE(w->GroupBox1->isVisible() && w->SpeedButton1->isEnabled());
        EXPECT_FALSE(w->B_Imprime->isEnabled());
        // The launch's period stays locked.
        EXPECT_FALSE(w->Edit_Data_Inicial->isEnabled() || w->Edit_Data_Final->isEnabled());
        w->CheckBox2->click();
        EXPECT_FALSE(w->CheckBox1->isChecked());
        EXPECT_FALSE(w->dataBase().isValid());
        EXPECT_EQ(w->size(), QSize(l.largura, 350));
        EXPECT_TRUE(w->B_Imprime->isEnabled());
    });
    EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::NaoGerado);
    janela.reset();
    EXPECT_TRUE(F_ExportacaoEFD202 == nullptr && F_ExportacaoEFD == nullptr && F_ExportacaoEFD203 == nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Leiautes, JanelaPorLeiaute,
    ::testing::Values(Janela{"TF_ExportacaoEFD202", "F_ExportacaoEFD202", "Escrituração Fiscal Digital  - V. 2.0.2", 681,
                             596, "Selecionar Itens do Inventário - RegistroH010"},
                      Janela{"TF_ExportacaoEFD", "F_ExportacaoEFD", "Escrituração Fiscal Digital", 835, 621,
                             "Editar Itens do Inventário - RegistroH010"},
                      Janela{"TF_ExportacaoEFD203", "F_ExportacaoEFD203", "Escrituração Fiscal Digital - V. 2.0.3",
                             835, 621, "Editar Itens do Inventário - RegistroH010"}),
    [](const auto& info) { return std::string(info.param.objeto + 2); });

TEST_F(JanelaPrimeiraGeracao, OpenedWithoutTheLaunchItTakesTheSessionsCompanyAndToday)
{
    kardo::setRelogioLocal([] { return QDateTime(QDate(2010, 6, 15), QTime(9, 0)); });
    Query empresa(QStringLiteral("Data_Base"));
    empresa.setSql(QStringLiteral("SELECT pkg_kardo.set_empresa(3)"));
    empresa.open();
    for (const char* classe : {"TF_ExportacaoEFD", "TF_ExportacaoEFD202"}) {
        TF_ExportacaoEFDPrimeiraGeracao* w = cria(classe);
        w->show();
        EXPECT_EQ(w->MemoEmpresa->toPlainText(), "3");
        EXPECT_EQ(w->Edit_Data_Inicial->date(), QDate(2010, 6, 15));
        EXPECT_EQ(w->Edit_Data_Final->date(), QDate(2010, 6, 15));
        EXPECT_FALSE(w->MemoEmpresa->isReadOnly());
        EXPECT_TRUE(w->Edit_Data_Inicial->isEnabled() && w->b_empresa->isEnabled());
        w->close();
    }
}

TEST_F(JanelaPrimeiraGeracao, TheSaveDialogProposesTheMonthsFileAndTheSearchAddsCompanies)
{
    TF_ExportacaoEFDPrimeiraGeracao* w = cria("TF_ExportacaoEFD202", QDate(2010, 3, 1), QDate(2010, 3, 31));
    w->show();
    w->Edit_Data_Inicial->setDate(QDate(2010, 3, 1));
    arquivoEscolhido = pasta.filePath(QStringLiteral("outro.txt"));
    w->SpeedButton2->click();
    EXPECT_EQ(pedidoArquivo.fileName, "EFD-03.txt");
    EXPECT_EQ(pedidoArquivo.defaultExtension, "TXT");
    EXPECT_EQ(w->Edit1->text(), arquivoEscolhido);
    arquivoEscolhido.clear();
    w->SpeedButton2->click();
    EXPECT_EQ(w->Edit1->text(), pasta.filePath(QStringLiteral("outro.txt")));

    // The search offers the companies the clerk may use; the chosen one is a new line, also twice.
    exec(QStringLiteral("INSERT INTO kardo.permissao_empresa_usuario (usuario, codigo_empresa) VALUES ('%1', 1), ('%1', 4)")
             .arg(sessionUser()));
    w->MemoEmpresa->setPlainText(QStringLiteral("1"));
    QStringList oferecidas;
    const auto escolhe = [&](const QString& codigo) {
        QTimer::singleShot(0, [&, codigo] {
            Query* p = kardo::F_PesquisaGlobal5->Query();
            ASSERT_NE(p, nullptr);
            oferecidas.clear();
            for (p->first(); !p->eof(); p->next()) oferecidas << p->field(0).asString() + " " + p->field(1).asString();
            for (p->first(); !p->eof() && p->field(0).asString() != codigo;) p->next();
            kardo::F_PesquisaGlobal5->B_OK->click();
            if (kardo::F_PesquisaGlobal5->isVisible()) kardo::F_PesquisaGlobal5->close();
        });
        w->b_empresa->click();
    };
    escolhe(QStringLiteral("4"));
    escolhe(QStringLiteral("4"));
    ASSERT_EQ(oferecidas.size(), 2);
    oferecidas.sort();
    EXPECT_TRUE(oferecidas[0].startsWith("1 ( 01) ")) << oferecidas[0].toStdString();
    EXPECT_TRUE(oferecidas[1].startsWith("4 ( 04) ")) << oferecidas[1].toStdString();
    EXPECT_EQ(w->MemoEmpresa->toPlainText(), "1\n4\n4");
}

// What "&Gerar Arquivo" refuses before the file, and what it leaves under scratch key 1.
struct Recusa {
    const char* caso;
    const char* classe;
    QDate inicio;
    QDate fim;
    const char* lista;
    const char* caminho;
    const char* mensagem;  // the refusal; empty: the checks pass
};

class RecusaAntesDoArquivo : public JanelaPrimeiraGeracao, public ::testing::WithParamInterface<Recusa> {};

TEST_P(RecusaAntesDoArquivo, TheChecksOfThePeriodTheCompaniesAndThePath)
{
    const Recusa& r = GetParam();
    exec(QStringLiteral("INSERT INTO kardo.permissao_empresa_usuario (usuario, codigo_empresa) VALUES ('%1', 1), ('%1', 3)")
             .arg(sessionUser()));
    kardo::InsereClausulaIn(1, 77);
    TF_ExportacaoEFDPrimeiraGeracao* w = cria(r.classe, r.inicio, r.fim);
    w->show();
    w->Edit_Data_Inicial->setDate(r.inicio);
    w->Edit_Data_Final->setDate(r.fim);
    w->MemoEmpresa->setPlainText(QString::fromUtf8(r.lista));
    const QString arquivo = *r.caminho ? pasta.filePath(QLatin1String(r.caminho)) : QString();
    w->Edit1->setText(arquivo);
    gera(w);
    ASSERT_FALSE(mensagens.isEmpty());
    if (*r.mensagem) {
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(r.mensagem)});
        EXPECT_EQ(chave1(), "77");
        EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::NaoGerado);
        EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("EFD.txt"))));
    } else {
        // The checks passed and the run went on: the demo's month has its file; a period without
        // an assessment stops at the accountant, with that message alone and no file.
        const bool demo = r.inicio == QDate(2026, 10, 1);
        const QStringList esperadas = demo ? QStringList{QStringLiteral("Processamento Concluído!")}
                                           : QStringList{QStringLiteral("Não existe Configuração do Exercício cadastrada "
                                                                        "para o Ano relativo ao período selecionado! ")};
        EXPECT_EQ(mensagens, esperadas);
        EXPECT_EQ(janela->resultadoGeracao(), demo ? ResultadoGeracao::Gerado : ResultadoGeracao::Falhou);
        EXPECT_EQ(QFile::exists(arquivo), demo);
        QList<int> codigos;
        for (const QString& l : QString::fromUtf8(r.lista).split('\n'))
            if (!l.trimmed().isEmpty()) codigos << l.trimmed().toInt();
        std::sort(codigos.begin(), codigos.end());
        QStringList esperada;
        for (int c : codigos) esperada << QString::number(c);
        EXPECT_EQ(chave1(), esperada.join(','));
    }
    EXPECT_EQ(kardo::test::deixadosAoLado(pasta.filePath(QStringLiteral("EFD.txt"))), QStringList());
    EXPECT_TRUE(w->B_Imprime->isEnabled());
}

const char* const Antes2011 = "Período não permitido nesta versão. Para datas até 31/12/2010 utilizar a versão anterior";
const char* const Desde2011 = "Período não permitido nesta versão. Para datas a partir de 01/01/2011 utilizar a nova versão";
const char* const Desde2012 = "Período não permitido nesta versão. Para datas a partir de 01/01/2012 utilizar a nova versão";
const char* const SemEmpresa = "É necessário informar a empresa!";
const char* const SemArquivo = "Por favor especifique o arquivo antes de continuar.";
const char* const Caminho = "EFD.txt";

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaAntesDoArquivo,
    ::testing::Values(
        Recusa{"V003Dezembro2010", "TF_ExportacaoEFD", QDate(2010, 12, 1), QDate(2010, 12, 31), "1", Caminho, ""},
        Recusa{"V003TerminaEm2011", "TF_ExportacaoEFD", QDate(2010, 12, 2), QDate(2011, 1, 1), "1", Caminho, Desde2011},
        Recusa{"V003Janeiro2011", "TF_ExportacaoEFD", QDate(2011, 1, 1), QDate(2011, 1, 31), "1", Caminho, Desde2011},
        Recusa{"V004Janeiro2011", "TF_ExportacaoEFD203", QDate(2011, 1, 1), QDate(2011, 1, 31), "1", Caminho, ""},
        Recusa{"V004Dezembro2011", "TF_ExportacaoEFD203", QDate(2011, 12, 1), QDate(2011, 12, 31), "1", Caminho, ""},
        Recusa{"V004Dezembro2010", "TF_ExportacaoEFD203", QDate(2010, 12, 1), QDate(2010, 12, 31), "1", Caminho, Antes2011},
        Recusa{"V004TerminaEm2012", "TF_ExportacaoEFD203", QDate(2011, 12, 2), QDate(2012, 1, 1), "1", Caminho, Desde2012},
        Recusa{"V002QualquerPeriodo", "TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31), "1", Caminho, ""},
        // Every line is checked before key 1 changes; blank lines are skipped, a repeated
        // company listed twice.
        Recusa{"ListaComRepeticao", "TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31), "3\n\n 1 \n3",
               Caminho, ""},
        Recusa{"ListaVazia", "TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31), "", Caminho, SemEmpresa},
        Recusa{"SoLinhasEmBranco", "TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31), " \n\n", Caminho,
               SemEmpresa},
        Recusa{"EmpresaNaoPermitida", "TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31), "1\n4", Caminho,
               "Empresa (4) não cadastrada!"},
        Recusa{"EmpresaInexistente", "TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31), "1\n99", Caminho,
               "Empresa (99) não cadastrada!"},
        Recusa{"CodigoQueNaoENumero", "TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31), "1\n1 OR 1=1",
               Caminho, "Empresa (1 OR 1=1) não cadastrada!"},
        Recusa{"SemArquivo", "TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31), "1", "", SemArquivo}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(JanelaPrimeiraGeracao, TheDemosMonthPassesTheCheckOnlyWithTheTestsOption)
{
    for (const auto& [classe, versao] : {std::pair{"TF_ExportacaoEFD", "003"}, std::pair{"TF_ExportacaoEFD203", "004"}}) {
        TF_ExportacaoEFDPrimeiraGeracao* w = cria(classe);
        w->show();
        w->Edit_Data_Inicial->setDate(QDate(2026, 10, 1));
        w->Edit_Data_Final->setDate(QDate(2026, 10, 31));
        w->MemoEmpresa->setPlainText(QStringLiteral("1"));
        w->Edit1->setText(pasta.filePath(QStringLiteral("EFD.txt")));
        gera(w);
        EXPECT_TRUE(mensagens.value(0).startsWith("Período não permitido nesta versão.")) << classe;
        w->dispensaVerificacaoPeriodo();
        gera(w);
        EXPECT_EQ(mensagens.last(), "Processamento Concluído!") << classe;
        EXPECT_EQ(chave1(), "1");
        leGerado(pasta.filePath(QStringLiteral("EFD.txt")), QLatin1String(versao));
        w->close();
    }
}

// The 002 grid: the stock items of the base date, all marked or unmarked by the inclusion
// option, then marked, unmarked and inverted by its buttons, in the window only.
TEST_F(JanelaPrimeiraGeracao, TheSelectionGridMarksUnmarksAndInverts)
{
    TF_ExportacaoEFDPrimeiraGeracao* w = cria("TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31));
    lanca(w, [&] {
        w->CheckBox2->click();
        w->CheckBox1->click();
        ASSERT_TRUE(w->SpeedButton1->isEnabled());
        EXPECT_TRUE(w->cxRadioGroup2->isVisible());
        EXPECT_EQ(w->cxRadioGroup3, nullptr);
        w->cxRadioGroup2->setItemIndex(1);
        w->SpeedButton1->click();
        EXPECT_TRUE(w->B_Imprime->isEnabled());
        Query& q = *w->Q_RegistroH005_H010;
        ASSERT_TRUE(q.active());
        const auto estado = [&] {
            QStringList r;
            for (q.first(); !q.eof(); q.next())
                r << q.fieldByName("COD_ITEM").asString() + "=" + q.fieldByName("SELECIONA").asString();
            return r.join(' ');
        };
        const auto linha = [&](const QString& codigo) {
            for (q.first(); !q.eof(); q.next())
                if (q.fieldByName("COD_ITEM").asString() == codigo)
                    return QStringList{q.fieldByName("DESCRICAO").asString(), q.fieldByName("UNID").asString(),
                                       q.fieldByName("QTD").asString(), q.fieldByName("VL_UNIT").asString(),
                                       q.fieldByName("VL_ITEM").asString(), q.fieldByName("DT_INV").asString()}
                        .join('|');
            return QString();
        };
        // Company 1's locations at 31/10/2026 (the production stores too), products by their
        // product code; an item in two locations takes the greater unit value.
        EXPECT_EQ(estado(), "M111=0 P1002=0 P1003=0 P1004=0 P1005=0 P1006=0 P1009=0") << estado().toStdString();
        EXPECT_EQ(w->cxGrid1->footerText(w->cxGrid1->columnIndex("COD_ITEM")), "7");
        EXPECT_EQ(linha("M111"), "Sal grosso|KG|297,600|0,908333|270,31|31102026");
        w->b_SelecionarTodos->click();
        EXPECT_EQ(estado(), "M111=1 P1002=1 P1003=1 P1004=1 P1005=1 P1006=1 P1009=1");
        w->b_DesmarcarTodos->click();
        EXPECT_EQ(estado(), "M111=0 P1002=0 P1003=0 P1004=0 P1005=0 P1006=0 P1009=0");
        q.moveTo(1);
        q.edit();
        q.fieldByName("SELECIONA").setValue(1);
        q.post();
        w->b_InverterSelecao->click();
        EXPECT_EQ(estado(), "M111=1 P1002=0 P1003=1 P1004=1 P1005=1 P1006=1 P1009=1");
        // Reloaded with "Marcar Todos", the choice is lost.
        w->cxRadioGroup2->setItemIndex(0);
        w->SpeedButton1->click();
        EXPECT_EQ(estado(), "M111=1 P1002=1 P1003=1 P1004=1 P1005=1 P1006=1 P1009=1");
    });
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd"), "0");
}

TEST_F(JanelaPrimeiraGeracao, FThreeSearchesAndSavesOnlyInLayoutFour)
{
    for (const char* classe : {"TF_ExportacaoEFD203", "TF_ExportacaoEFD"}) {
        const bool tecla = QByteArray(classe) == "TF_ExportacaoEFD203";
        TF_ExportacaoEFDPrimeiraGeracao* w = cria(classe);
        w->show();
        w->Edit_Data_Inicial->setDate(QDate(2010, 12, 1));
        w->MemoEmpresa->setPlainText(QStringLiteral("1"));
        bool pesquisou = false;
        QTimer::singleShot(0, [&] {
            pesquisou = kardo::F_PesquisaGlobal5->isVisible();
            if (!pesquisou) return;
            Query* p = kardo::F_PesquisaGlobal5->Query();
            for (p->first(); !p->eof() && p->field(0).asString() != "2";) p->next();
            kardo::F_PesquisaGlobal5->B_OK->click();
            if (kardo::F_PesquisaGlobal5->isVisible()) kardo::F_PesquisaGlobal5->close();
        });
        QTest::keyClick(w->MemoEmpresa, Qt::Key_F3);
        EXPECT_EQ(pesquisou, tecla) << classe;
        EXPECT_EQ(w->MemoEmpresa->toPlainText(), tecla ? "1\n2" : "1") << classe;
        pedidoArquivo = {};
        arquivoEscolhido = pasta.filePath(QStringLiteral("F3.txt"));
        QTest::keyClick(w->Edit1, Qt::Key_F3);
        EXPECT_EQ(pedidoArquivo.fileName, tecla ? "EFD-12.txt" : "") << classe;
        QCoreApplication::processEvents();
        w->close();
    }
}

// -- The files of the demo's month

namespace {

// A layout's file of the demo's month and where the layouts' blocks D to 1 differ on it.
struct Arquivo {
    const char* classe;
    const char* versao;
    bool chaveCte;          // D100 writes the CT-e key (and its type "0") of an outbound CT-e
    const char* tipoCte08;  // TP_CT-e of the outbound road bill (model 08)
    const char* item1105;   // the code of the exported item
    bool blocoG;
    const char* emitenteEntrada;  // D100's IND_EMIT of an inbound document its note calls our own
    const char* volumes;          // D162's QTD_VOL of 2,6 volumes
    const char* origemCarga;      // D160's COD_MUN_ORI of a freight collected in its delivery city
};

const Arquivo Arquivos[] = {{"TF_ExportacaoEFD202", "002", false, "", "P1004", false, "1", "3", "3509502"},
                            {"TF_ExportacaoEFD", "003", true, "", "P1004", false, "1", "3", "3509502"},
                            {"TF_ExportacaoEFD203", "004", true, "0", "1004", true, "0", "2", "3550308"}};

QString esperado(const char* versao)
{
    return QStringLiteral(KARDO_ESPERADOS "/efd_%1_empresa1_2026_10.txt").arg(QLatin1String(versao));
}

}  // namespace

// The demo's closed month (company 1, 10/2026) through each layout's launch, block H at the
// month's end from the stock; the demo's month lies outside the years of 003 and 004.
class ArquivoPrimeiraGeracao : public JanelaPrimeiraGeracao, public ::testing::WithParamInterface<Arquivo> {
protected:
    QString caminho() const { return pasta.filePath(QStringLiteral("EFD-12.txt")); }
    // The written file, its fields checked against the layout's table.
    QByteArray gerado() const { return leGerado(caminho(), QLatin1String(GetParam().versao)); }
    // The launch, the steps before "&Gerar Arquivo" and the run.
    void executa(const std::function<void(TF_ExportacaoEFDPrimeiraGeracao*)>& antes = {}, int empresa = 1)
    {
        TF_ExportacaoEFDPrimeiraGeracao* w = cria(GetParam().classe, QDate(2026, 10, 1), QDate(2026, 10, 31), empresa);
        w->dispensaVerificacaoPeriodo();
        lanca(w, [&] {
            w->CheckBox2->click();
            if (antes) antes(w);
            gera(w);
        });
    }
};

TEST_P(ArquivoPrimeiraGeracao, TheDemoMonthIsTheReviewedFileAndBlockZeroDeclaresWhatItUses)
{
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    EXPECT_EQ(mensagens.last(), "Processamento Concluído!");
    const QByteArray arquivo = gerado();
    if (qEnvironmentVariableIsSet("KARDO_ATUALIZA_ESPERADOS")) {
        QFile f(esperado(GetParam().versao));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo);
    }
    EXPECT_EQ(arquivo.toStdString(), le(esperado(GetParam().versao)).toStdString());
    confereEstrutura(arquivo);
    // A legal person's 0000: its CNPJ, an empty CPF.
    EXPECT_TRUE(arquivo.startsWith("|0000|" + QByteArray(GetParam().versao) + "|0|01102026|31102026|"));
    const QList<QByteArray> r0000 = linhasDe(arquivo, "0000").value(0).split('|');
    EXPECT_EQ(r0000.value(7), "45723174000110");
    EXPECT_EQ(r0000.value(8), "");
    // Every block carries the month; block G is 004's alone.
    for (const char* b : {"C", "D", "E", "H", "1"}) EXPECT_TRUE(arquivo.contains("|" + QByteArray(b) + "001|0|")) << b;
    EXPECT_EQ(arquivo.contains("|G001|0|"), GetParam().blocoG);
    for (const char* r : {"C100", "C110", "C113", "C170", "C190", "C500", "C510", "C590", "D100", "D130", "D160",
                          "D162", "D190", "D500", "D590", "E100", "E110", "E116", "E200", "E210", "E250", "E500",
                          "E510", "E520", "H010", "1100", "1105"})
        EXPECT_FALSE(linhasDe(arquivo, r).isEmpty()) << r;
    for (const char* r : {"G110", "G125"}) EXPECT_EQ(linhasDe(arquivo, r).isEmpty(), !GetParam().blocoG) << r;
    // 002 and 003 write a product as "P" and its code, 004 as its code.
    const bool prefixo = QByteArray(GetParam().versao) != "004";
    EXPECT_EQ(valoresDoCampo(arquivo, "H010", 2).contains("P1002"), prefixo);
    EXPECT_EQ(valoresDoCampo(arquivo, "H010", 2).contains("1002"), !prefixo);
    confereCodigos(arquivo, false);
}

// Launched as the clerk launches it, the list is the establishment (both companies of the CNPJ)
// and the file is the closed assessment: C190 and D190 carry its debits and credits, E110 its
// totals, E116 what it has to pay, E520 its IPI adjustments as E530 lists them. A launch from
// company 2 gives the same list and the same documents.
TEST_P(ArquivoPrimeiraGeracao, BlocksCDAndEAreTheClosedMonth)
{
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    EXPECT_EQ(chave1(), "1,2");
    const QByteArray arquivo = gerado();
    confereEstrutura(arquivo);
    confereCodigos(arquivo, false);
    // Company 2's own sale is the establishment's.
    EXPECT_TRUE(valoresDoCampo(arquivo, "C100", 8)
                    .contains(scalar("SELECT max(documento) FROM kardo_fis.v_nota_saida_icms WHERE id_nota_fiscal = 73").toLatin1()));
    const QList<QByteArray> e110Proprio = linhasDe(arquivo, "E110").value(0).split('|');
    const auto [debitosArquivo, creditosArquivo] = icmsAnalitico(arquivo, {"C190", "D190"});
    EXPECT_NEAR(QByteArray(e110Proprio.value(2)).replace(',', '.').toDouble(), debitosArquivo, 0.005);
    EXPECT_NEAR(QByteArray(e110Proprio.value(6)).replace(',', '.').toDouble(), creditosArquivo, 0.005);
    // Blocks C, D and E are the establishment's whichever company launches (block H is the
    // launching company's stock).
    const auto documentos = [](const QByteArray& a) {
        QList<QByteArray> r;
        for (const QByteArray& l : a.split('\n'))
            if (l.startsWith("|C") || l.startsWith("|D") || l.startsWith("|E")) r << l;
        return r;
    };
    executa({}, 2);
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    EXPECT_EQ(chave1(), "1,2");
    EXPECT_EQ(documentos(gerado()), documentos(arquivo));
    const QStringList apuracao =
        scalar("SELECT concat_ws(';', valor_saida, valor_entrada, imposto_recolher, saldo_credor_transportar)"
               " FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2")
            .split(';');
    ASSERT_EQ(apuracao.size(), 4);
    ASSERT_GT(apuracao[2].toDouble(), 0);
    const auto [debitos, creditos] = icmsAnalitico(arquivo, {"C190", "D190"});
    EXPECT_NEAR(debitos, apuracao[0].toDouble(), 0.005);
    EXPECT_NEAR(creditos, apuracao[1].toDouble(), 0.005);
    const QList<QByteArray> e110 = linhasDe(arquivo, "E110").value(0).split('|');
    const auto valor = [](QByteArray v) { return v.replace(',', '.').toDouble(); };
    EXPECT_NEAR(valor(e110.value(2)), apuracao[0].toDouble(), 0.005);
    EXPECT_NEAR(valor(e110.value(6)), apuracao[1].toDouble(), 0.005);
    EXPECT_NEAR(valor(e110.value(13)), apuracao[2].toDouble(), 0.005);
    EXPECT_NEAR(valor(e110.value(14)), apuracao[3].toDouble(), 0.005);
    EXPECT_EQ(valoresDoCampo(arquivo, "E116", 3), QList<QByteArray>{e110.value(13)});
    // E520's other debits and other credits are its E530 lines of each side (a credit reversal
    // is a debit, a debit reversal a credit).
    double lados[2] = {0, 0};
    for (const QByteArray& l : linhasDe(arquivo, "E530")) {
        const QList<QByteArray> f = l.split('|');
        lados[f.value(2) == "1" ? 1 : 0] += valor(f.value(3));
    }
    EXPECT_GT(lados[0], 0);
    EXPECT_GT(lados[1], 0);
    const QList<QByteArray> e520 = linhasDe(arquivo, "E520").value(0).split('|');
    EXPECT_NEAR(valor(e520.value(5)), lados[0], 0.005);
    EXPECT_NEAR(valor(e520.value(6)), lados[1], 0.005);
}

namespace {

// The registers written under a document's C100 line (its C1xx lines up to the next document),
// the C100 itself first; empty when the document has no C100 line.
QList<QByteArray> registrosDoDocumento(const QByteArray& arquivo, const QByteArray& operacao, const QByteArray& numero)
{
    QList<QByteArray> r;
    bool dentro = false;
    for (const QByteArray& l : arquivo.split('\n')) {
        const QList<QByteArray> f = l.trimmed().split('|');
        if (f.size() < 3) continue;
        if (f[1] == "C100") dentro = f[2] == operacao && f.value(8) == numero;
        else if (!f[1].startsWith("C1")) dentro = false;
        if (dentro) r << f[1];
    }
    return r;
}

// A category switch turned off, and where it shows: the inbound note 60 (entry category 3) and the
// inbound transport documents (entry category 5) of the month.
struct Chave {
    const char* caso;
    int categoria;
    const char* coluna;
    const char* semRegistro;  // the register the note no longer has under its C100; empty: no C100
};

const Chave Chaves[] = {{"C170", 3, "efd_registroc170", "C170"},
                        {"C190", 3, "efd_registroc190", "C190"},
                        {"LivroFiscal", 3, "livro_fiscal", ""},
                        {"D100", 5, "efd_registrod100", ""}};

}  // namespace

// A document enters a register only when its category switches that register on and belongs to
// the books: each switch turned off takes its lines out, and block 0 declares only the
// participants and items the remaining lines use.
TEST_P(ArquivoPrimeiraGeracao, ACategoryEntersOnlyTheRegistersItSwitchesOn)
{
    const QByteArray numero =
        scalar("SELECT max(documento) FROM kardo_fis.v_nota_entrada_icms WHERE id_nota_fiscal = 60").toLatin1();
    executa();
    const QByteArray antes = gerado();
    const QList<QByteArray> registrosAntes = registrosDoDocumento(antes, "0", numero);
    ASSERT_TRUE(registrosAntes.contains("C170") && registrosAntes.contains("C190"));
    const auto entradasD100 = [](const QByteArray& arquivo) {
        return valoresDoCampo(arquivo, "D100", 2).count("0");
    };
    ASSERT_GT(entradasD100(antes), 0);
    for (const Chave& c : Chaves) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("UPDATE kardo_mat.categoria_nota_entrada SET %1 = 0 WHERE sequencial_categoria_entrada = %2")
                 .arg(QLatin1String(c.coluna))
                 .arg(c.categoria));
        executa();
        ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
        const QByteArray arquivo = gerado();
        confereEstrutura(arquivo);
        confereCodigos(arquivo, false);
        QList<QByteArray> esperados = registrosAntes;
        if (c.categoria == 3) {
            if (*c.semRegistro) esperados.removeAll(c.semRegistro);
            else esperados.clear();
        }
        EXPECT_EQ(registrosDoDocumento(arquivo, "0", numero), esperados);
        EXPECT_EQ(entradasD100(arquivo), c.categoria == 5 ? 0 : entradasD100(antes));
        exec(QStringLiteral("UPDATE kardo_mat.categoria_nota_entrada SET %1 = 1 WHERE sequencial_categoria_entrada = %2")
                 .arg(QLatin1String(c.coluna))
                 .arg(c.categoria));
    }
}

// The layout's transport documents and exports: the CT-e key and type of D100 (none in 002, the
// outbound CT-e's in 003 and 004, the type "0" on every outbound document in 004), the freight
// always "9" and no remark; the exported item's code as block 0 declares it.
TEST_P(ArquivoPrimeiraGeracao, TheTransportDocumentsAndExportsOfTheLayout)
{
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    const QByteArray arquivo = gerado();
    const QList<QByteArray> d100 = linhasDe(arquivo, "D100");
    ASSERT_EQ(d100.size(), 5);
    for (const QByteArray& l : d100) {
        const QList<QByteArray> f = l.split('|');
        const bool saida = f[2] == "1";
        const bool chave = GetParam().chaveCte && saida && f[5] == "57";
        EXPECT_EQ(!f[10].isEmpty(), chave) << l.toStdString();
        EXPECT_EQ(f[13], chave ? QByteArray("0") : saida && f[5] == "08" ? QByteArray(GetParam().tipoCte08) : QByteArray())
            << l.toStdString();
        EXPECT_EQ(f[17], "9") << l.toStdString();
        EXPECT_EQ(f[22], "") << l.toStdString();
    }
    EXPECT_EQ(valoresDoCampo(arquivo, "1105", 7), QList<QByteArray>{GetParam().item1105});
    EXPECT_TRUE(valoresDoCampo(arquivo, "0200", 2).contains(GetParam().item1105));
}

// An inbound transport document is a third party's in 002 and 003 whatever its note says, in 004
// its note's issuer; the cargo leaves from the freight's collection city in 002 and 003, from the
// sender's city in 004; the transported document's volume count is cut in 004, rounded before.
TEST_P(ArquivoPrimeiraGeracao, TheIssuerOfAnInboundTransportAndTheCargoOfAnOutboundOne)
{
    exec("UPDATE kardo_mat.nota_entrada SET emitente = 0 WHERE nota_entrada = 30219");
    exec("UPDATE kardo_pec.frete_ctrc SET id_cidade_coleta = id_cidade_entrega");
    exec("UPDATE kardo_mat.nota_saida SET quantidade_volumes = 2.6 WHERE nota_saida = 20477");
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    const QByteArray arquivo = gerado();
    QMap<QByteArray, QByteArray> emitentes;
    for (const QByteArray& l : linhasDe(arquivo, "D100")) {
        const QList<QByteArray> f = l.split('|');
        if (f[2] == "0") emitentes[f[9]] = f[3];
    }
    EXPECT_EQ(emitentes.value("30219"), GetParam().emitenteEntrada);
    EXPECT_EQ(emitentes.value("30220"), "1");
    EXPECT_EQ(valoresDoCampo(arquivo, "D160", 5), QList<QByteArray>{GetParam().origemCarga});
    EXPECT_EQ(valoresDoCampo(arquivo, "D160", 8), QList<QByteArray>{"3509502"});
    EXPECT_EQ(valoresDoCampo(arquivo, "D162", 8), QList<QByteArray>{GetParam().volumes});
}

// A month without exports (nor, in 004, values added) writes block 1 without data.
TEST_P(ArquivoPrimeiraGeracao, WithoutExportsBlockOneHasNoData)
{
    exec("DELETE FROM kardo_ven.container");
    exec("UPDATE kardo_fis.apuracao_icms SET gera_bloco_1400 = '0'");
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    const QByteArray arquivo = gerado();
    confereEstrutura(arquivo);
    EXPECT_TRUE(arquivo.contains("|1001|1|\r\n|1990|2|\r\n"));
}

// A month without invoices (no document of models 01, 1B, 04 and 55, no voided number) writes
// no document in block C: its utility bill stays out and the block says "no data".
TEST_P(ArquivoPrimeiraGeracao, WithoutInvoicesBlockCWritesNoOtherDocument)
{
    exec("UPDATE kardo_fis.modelo_documento_efd SET codigo = translate(codigo, '0123456789', 'ABCDEFGHIJ')"
         " WHERE codigo IN ('01', '1B', '04', '55', '65')");
    exec("DELETE FROM kardo_mat.inutilizacao_nfe");
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    const QByteArray arquivo = gerado();
    confereEstrutura(arquivo);
    EXPECT_TRUE(arquivo.contains("|C001|1|\r\n|C990|2|\r\n"));
    EXPECT_TRUE(le(esperado(GetParam().versao)).contains("|C500|"));
}

namespace {

// The lines of some registers, in file order, without CR LF.
QList<QByteArray> linhasDos(const QByteArray& arquivo, const QList<QByteArray>& registros)
{
    QList<QByteArray> r;
    for (const QByteArray& linha : arquivo.split('\n'))
        if (registros.contains(linha.mid(1, 4))) r << linha.trimmed();
    return r;
}

// Consumer sales notes (model 02) of company 1 in the demo's month, in the retail category with
// every switch of C300 to C390 set. On 15/10 series 1 has notes 101 and 103 standing and 102
// cancelled, series 2 note 101; on 16/10 series 1 note 104. Note 103's second item (CFOP 5910,
// no value) is no sale.
const char* const NotasConsumidor = R"(
UPDATE kardo_ven.categoria_pedido SET efd_registroc300 = 1, efd_registroc310 = 1, efd_registroc320 = 1,
       efd_registroc321 = 1, efd_registroc350 = 1, efd_registroc370 = 1, efd_registroc390 = 1
 WHERE sequencial_categoria_pedido = 4;
INSERT INTO kardo_mat.natureza_operacao (cfop, nome) VALUES ('5910', 'Remessa em bonificação, doação ou brinde')
ON CONFLICT DO NOTHING;
INSERT INTO kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, situacao_nfe, cod_sit, forma_emissao, cnpj_cpf_dest) VALUES
  (9101, 'S', 3, 'A', '00', 'Normal', '12345678909'), (9102, 'S', 3, 'C', '02', 'Normal', NULL),
  (9103, 'S', 3, 'A', '00', 'Normal', NULL), (9104, 'S', 3, 'A', '00', 'Normal', NULL),
  (9105, 'S', 3, 'A', '00', 'Normal', NULL);
INSERT INTO kardo_nfe.item_nota (id_item_nota, tipo_item) VALUES
  (91011, 'P'), (91012, 'P'), (91021, 'P'), (91031, 'P'), (91032, 'P'), (91041, 'P'), (91051, 'P');
INSERT INTO kardo_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, nota_saida, serie, especie,
       sequencial_categoria_pedido, consumidor_final, data_emissao, data_saida_entrada, valor_produtos, valor_total) VALUES
  (9101, 9101, 1, 101, '1', 'NFVC', 4, 1, '2026-10-15 09:00', '2026-10-15 09:00', 104.80, 104.80),
  (9102, 9102, 1, 102, '1', 'NFVC', 4, 1, '2026-10-15 10:00', '2026-10-15 10:00', 29.90, 29.90),
  (9103, 9103, 1, 103, '1', 'NFVC', 4, 1, '2026-10-15 11:00', '2026-10-15 11:00', 30.00, 30.00),
  (9104, 9104, 1, 101, '2', 'NFVC', 4, 1, '2026-10-15 12:00', '2026-10-15 12:00', 29.90, 29.90),
  (9105, 9105, 1, 104, '1', 'NFVC', 4, 1, '2026-10-16 09:00', '2026-10-16 09:00', 60.00, 60.00);
INSERT INTO kardo_ven.item_saida_produto (id_item_nota, sequencial_nota_saida, codigo_produto, numero_item, descricao,
       codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_contabil, cfop, cst_icms,
       base_calculo_icms, aliquota_icms, valor_icms, valor_pis, valor_cofins) VALUES
  (91011, 9101, 1008, 1, 'Carvão vegetal 5 kg', 'SC', 2, 29.90, 59.80, 59.80, '5405', '060', 0, 0, 0, 0, 0),
  (91012, 9101, 1002, 2, 'Contrafilé bovino resfriado', 'KG', 1.5, 30, 45.00, 45.00, '5102', '000', 45.00, 18, 8.10, 0.74, 3.42),
  (91021, 9102, 1008, 1, 'Carvão vegetal 5 kg', 'SC', 1, 29.90, 29.90, 29.90, '5405', '060', 0, 0, 0, 0, 0),
  (91031, 9103, 1002, 1, 'Contrafilé bovino resfriado', 'KG', 1, 30, 30.00, 30.00, '5102', '000', 30.00, 18, 5.40, 0, 0),
  (91032, 9103, 1008, 2, 'Carvão vegetal 5 kg', 'SC', 1, 0, 0, 0, '5910', '041', 0, 0, 0, 0, 0),
  (91041, 9104, 1008, 1, 'Carvão vegetal 5 kg', 'SC', 1, 29.90, 29.90, 29.90, '5405', '060', 0, 0, 0, 0, 0),
  (91051, 9105, 1002, 1, 'Contrafilé bovino resfriado', 'KG', 2, 30, 60.00, 60.00, '5102', '000', 60.00, 18, 10.80, 0, 0);
)";

}  // namespace

// The consumer sales notes: a summary per series and day whose cancelled numbers, analytic lines
// and items are its own series' and day's, the cancelled note in none of the totals; each note
// standing on its own with its sales items and their analytic lines. 002 and 003 write a product
// as "P" and its code.
TEST_P(ArquivoPrimeiraGeracao, TheConsumerSalesNotesAreSummedPerSeriesAndDayAndListedOneByOne)
{
    exec(QLatin1String(NotasConsumidor));
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    const QByteArray arquivo = gerado();
    confereEstrutura(arquivo);
    confereCodigos(arquivo, false);
    const QByteArray p = QByteArray(GetParam().versao) == "004" ? "" : "P";
    const QList<QByteArray> esperadas = {
        "|C300|02|1||101|103|15102026|134,80|0,74|3,42||",
        "|C310|102|",
        "|C320|000|5102|18,00|75,00|75,00|13,50|0,00||",
        "|C321|" + p + "1002|2,500|KG|75,00|0,00|75,00|13,50|0,74|3,42|",
        "|C320|060|5405|0,00|59,80|0,00|0,00|0,00||",
        "|C321|" + p + "1008|2,000|SC|59,80|0,00|0,00|0,00|0,00|0,00|",
        "|C300|02|2||101|101|15102026|29,90|0,00|0,00||",
        "|C320|060|5405|0,00|29,90|0,00|0,00|0,00||",
        "|C321|" + p + "1008|1,000|SC|29,90|0,00|0,00|0,00|0,00|0,00|",
        "|C300|02|1||104|104|16102026|60,00|0,00|0,00||",
        "|C320|000|5102|18,00|60,00|60,00|10,80|0,00||",
        "|C321|" + p + "1002|2,000|KG|60,00|0,00|60,00|10,80|0,00|0,00|",
        "|C350|1||101|15102026|12345678909|104,80|104,80|0,00|0,74|3,42||",
        "|C370|1|" + p + "1008|2,000|SC|59,80|0,00|",
        "|C370|2|" + p + "1002|1,500|KG|45,00|0,00|",
        "|C390|000|5102|18,00|45,00|45,00|8,10|0,00||",
        "|C390|060|5405|0,00|59,80|0,00|0,00|0,00||",
        "|C350|1||103|15102026||30,00|30,00|0,00|0,00|0,00||",
        "|C370|1|" + p + "1002|1,000|KG|30,00|0,00|",
        "|C390|000|5102|18,00|30,00|30,00|5,40|0,00||",
        "|C350|2||101|15102026||29,90|29,90|0,00|0,00|0,00||",
        "|C370|1|" + p + "1008|1,000|SC|29,90|0,00|",
        "|C390|060|5405|0,00|29,90|0,00|0,00|0,00||",
        "|C350|1||104|16102026||60,00|60,00|0,00|0,00|0,00||",
        "|C370|1|" + p + "1002|2,000|KG|60,00|0,00|",
        "|C390|000|5102|18,00|60,00|60,00|10,80|0,00||",
    };
    EXPECT_EQ(linhasDos(arquivo, {"C300", "C310", "C320", "C321", "C350", "C370", "C390"}), esperadas);
    // After the invoices, before the utility bills.
    EXPECT_LT(arquivo.lastIndexOf("\n|C190|"), arquivo.indexOf("\n|C300|"));
    EXPECT_LT(arquivo.lastIndexOf("\n|C390|"), arquivo.indexOf("\n|C500|"));
}

// Switched off in the category, a family is not written; in a month without invoices neither is.
TEST_P(ArquivoPrimeiraGeracao, TheConsumerSalesFamiliesFollowTheirSwitchesAndTheInvoices)
{
    exec(QLatin1String(NotasConsumidor));
    exec("UPDATE kardo_ven.categoria_pedido SET efd_registroc350 = 0 WHERE sequencial_categoria_pedido = 4");
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    QByteArray arquivo = gerado();
    confereCodigos(arquivo, false);
    EXPECT_EQ(linhasDe(arquivo, "C300").size(), 3);
    for (const char* r : {"C350", "C370", "C390"}) EXPECT_TRUE(linhasDe(arquivo, r).isEmpty()) << r;

    exec("UPDATE kardo_fis.modelo_documento_efd SET codigo = translate(codigo, '0123456789', 'ABCDEFGHIJ')"
         " WHERE codigo IN ('01', '1B', '04', '55', '65')");
    exec("DELETE FROM kardo_mat.inutilizacao_nfe");
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    arquivo = gerado();
    EXPECT_TRUE(arquivo.contains("|C001|1|\r\n|C990|2|\r\n"));
}

// 002's C176 (notes bought and sold in instalments): an outbound invoice of items is followed by
// the last entry of the month with substitution of the goods it sells, entered by its issue date;
// an outbound invoice sold before that entry, or of other goods, has none. 003 and 004 write no C176.
TEST_P(ArquivoPrimeiraGeracao, AnOutboundInvoiceOfTwoNamesTheLastEntryWithSubstitutionOfItsGoods)
{
    exec(R"(
INSERT INTO kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, situacao_nfe, cod_sit, forma_emissao,
       forma_pagamento) VALUES
  (9200, 'E', 1, 'A', '00', 'Normal', 1), (9201, 'E', 1, 'A', '00', 'Normal', 1), (9202, 'S', 1, 'A', '00', 'Normal', 1),
  (9203, 'S', 1, 'A', '00', 'Normal', 1), (9204, 'S', 1, 'A', '00', 'Normal', 1);
INSERT INTO kardo_nfe.item_nota (id_item_nota, tipo_item) VALUES
  (92001, 'E'), (92011, 'E'), (92012, 'E'), (92021, 'P'), (92031, 'P'), (92041, 'P');
INSERT INTO kardo_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, id_entidade, nota_entrada, serie,
       especie, emitente, sequencial_categoria_entrada, data_emissao, data_saida_entrada, valor_produtos, valor_icms_st, valor_total) VALUES
  (9200, 9200, 1, 65, 5500, '1', 'NF', 1, 2, '2026-10-01 08:00', '2026-10-02 08:00', 100.00, 10.80, 110.80),
  (9201, 9201, 1, 65, 5501, '1', 'NF', 1, 2, '2026-10-04 08:00', '2026-10-05 08:00', 290.00, 54.00, 344.00);
INSERT INTO kardo_mat.item_entrada (id_item_nota, sequencial_nota_entrada, codigo_material, codigo_produto, numero_item, descricao,
       codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_contabil, cfop, cst_icms,
       base_calculo_icms_st, aliquota_icms_st, valor_icms_st) VALUES
  (92001, 9200, 109, 1008, 1, 'Carvão vegetal 5 kg', 'SC', 4, 25, 100.00, 110.80, '1403', '010', 60.00, 18, 10.80),
  (92011, 9201, 109, 1008, 1, 'Carvão vegetal 5 kg', 'SC', 6, 25, 150.00, 177.00, '1403', '010', 150.00, 18, 27.00),
  (92012, 9201, 109, 1008, 2, 'Carvão vegetal 5 kg', 'SC', 4, 35, 140.00, 167.00, '1403', '010', 150.00, 18, 27.00);
INSERT INTO kardo_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, id_entidade, nota_saida, serie, especie,
       sequencial_categoria_pedido, data_emissao, data_saida_entrada, valor_produtos, valor_total) VALUES
  (9202, 9202, 1, 65, 7001, '9', 'NF', 1, '2026-10-05 15:00', '2026-10-05 15:00', 119.60, 119.60),
  (9203, 9203, 1, 65, 7002, '9', 'NF', 1, '2026-10-01 09:00', '2026-10-01 09:00', 29.90, 29.90),
  (9204, 9204, 1, 65, 7003, '9', 'NF', 1, '2026-10-20 10:00', '2026-10-20 10:00', 30.00, 30.00);
INSERT INTO kardo_ven.item_saida_produto (id_item_nota, sequencial_nota_saida, codigo_produto, numero_item, descricao,
       codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_contabil, cfop, cst_icms) VALUES
  (92021, 9202, 1008, 1, 'Carvão vegetal 5 kg', 'SC', 4, 29.90, 119.60, 119.60, '5405', '060'),
  (92031, 9203, 1008, 1, 'Carvão vegetal 5 kg', 'SC', 1, 29.90, 29.90, 29.90, '5405', '060'),
  (92041, 9204, 1002, 1, 'Contrafilé bovino resfriado', 'KG', 1, 30, 30.00, 30.00, '5102', '000');
)");
    executa();
    ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
    const QByteArray arquivo = gerado();
    confereEstrutura(arquivo);
    confereCodigos(arquivo, false);
    // Each outbound invoice's registers after its C100 line, up to the next C100.
    const QList<QByteArray> linhas = linhasDos(arquivo, {"C100", "C170", "C176", "C190"});
    const auto apos = [&](const QByteArray& numero) {
        QList<QByteArray> r;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (!linhas[i].startsWith("|C100|1|0|") || linhas[i].split('|').value(8) != numero) continue;
            for (qsizetype j = i + 1; j < linhas.size() && !linhas[j].startsWith("|C100|"); ++j) r << linhas[j].left(6);
        }
        return r;
    };
    const bool dois = QByteArray(GetParam().versao) == "002";
    EXPECT_EQ(apos("7001"), dois ? (QList<QByteArray>{"|C170|", "|C176|", "|C190|"}) : (QList<QByteArray>{"|C170|", "|C190|"}));
    EXPECT_EQ(apos("7002"), (QList<QByteArray>{"|C170|", "|C190|"}));
    EXPECT_EQ(apos("7003"), (QList<QByteArray>{"|C170|", "|C190|"}));
    const QList<QByteArray> c176 = linhasDe(arquivo, "C176");
    EXPECT_EQ(c176.contains("|C176|01|5501|1|05102026|65|10,000|30,000|300,000|"), dois) << c176.join('\n').toStdString();
    EXPECT_EQ(c176.size(), dois ? linhasDe(le(esperado("002")), "C176").size() + 1 : 0);
}

// A failure in a block leaves the target as it was and no temporary file, shows its message
// alone (no report, no success text) and tells the launcher the file failed.
TEST_P(ArquivoPrimeiraGeracao, AFailureInABlockLeavesNoFileAndNoSuccessText)
{
    {
        QFile anterior(caminho());
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior\r\n");
    }
    // Block 0's units: the run fails after 0000 to 0150 are written.
    exec(QStringLiteral("REVOKE SELECT ON kardo_mat.unidade_medida FROM kardo_user"));
    executa();
    EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Falhou);
    ASSERT_EQ(mensagens.size(), 1) << mensagens.join('\n').toStdString();
    EXPECT_TRUE(mensagens.first().contains("unidade_medida")) << mensagens.first().toStdString();
    EXPECT_EQ(le(caminho()), "anterior\r\n");
    EXPECT_EQ(kardo::test::deixadosAoLado(caminho()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Leiautes, ArquivoPrimeiraGeracao, ::testing::ValuesIn(Arquivos),
                         [](const auto& info) { return std::string("V") + info.param.versao; });

// 002 writes the stock items marked in its grid; none marked, block H has no data.
TEST_F(JanelaPrimeiraGeracao, TheSelectionOfTwoWritesOnlyTheMarkedItems)
{
    const auto executa = [&](const std::function<void(Query&)>& marca) {
        TF_ExportacaoEFDPrimeiraGeracao* w = cria("TF_ExportacaoEFD202", QDate(2026, 10, 1), QDate(2026, 10, 31));
        lanca(w, [&] {
            w->CheckBox2->click();
            w->CheckBox1->click();
            w->cxRadioGroup2->setItemIndex(1);
            w->SpeedButton1->click();
            marca(*w->Q_RegistroH005_H010);
            gera(w);
            // The grid must be loaded again before the next file.
            EXPECT_FALSE(w->B_Imprime->isEnabled());
        });
        EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
        return leGerado(pasta.filePath(QStringLiteral("EFD-12.txt")), QStringLiteral("002"));
    };
    const QByteArray dois = executa([](Query& q) {
        for (q.first(); !q.eof(); q.next()) {
            const QString codigo = q.fieldByName("COD_ITEM").asString();
            if (codigo != "M111" && codigo != "P1003") continue;
            q.edit();
            q.fieldByName("SELECIONA").setValue(1);
            q.post();
        }
    });
    confereEstrutura(dois);
    EXPECT_EQ(valoresDoCampo(dois, "H010", 2), (QList<QByteArray>{"M111", "P1003"}));
    // 0200: the marked items and those of block C's documents, no other of the inventory.
    confereCodigos(dois, false);
    EXPECT_TRUE(valoresDoCampo(dois, "0200", 2).contains("M111"));
    EXPECT_FALSE(valoresDoCampo(dois, "0200", 2).contains("P1002"));
    EXPECT_EQ(linhasDe(dois, "H005").value(0), "|H005|31102026|270,31|");
    const QByteArray nenhum = executa([](Query&) {});
    confereEstrutura(nenhum);
    EXPECT_TRUE(nenhum.contains("|H001|1|\r\n|H990|2|\r\n"));
    // Without a marked item 0200 holds block C's alone.
    const QList<QByteArray> comMarcados = valoresDoCampo(dois, "0200", 2), semMarcados = valoresDoCampo(nenhum, "0200", 2);
    EXPECT_EQ(QSet<QByteArray>(semMarcados.cbegin(), semMarcados.cend()),
              QSet<QByteArray>(comMarcados.cbegin(), comMarcados.cend()) - QSet<QByteArray>({"M111", "P1003"}));
}

// 003 and 004: the saved inventory is the export company's, built by the inclusion option and
// edited in the grid; the file writes it when the option is not the stock's. Another company's
// saved rows of the period stay as they are.
TEST_F(JanelaPrimeiraGeracao, TheSavedInventoryOfThreeAndFourIsTheExportCompanysAndTheFileWritesIt)
{
    exec("INSERT INTO kardo_fis.inventario_efd (codigo_empresa, data_inicial, data_final, data_base, codigo_material, "
         "quantidade, valor_unitario, valor_item) VALUES (2, '2026-10-01', '2026-10-31', '2026-10-31', 111, 1, 1, 1)");
    for (const auto& [classe, prefixo] : {std::pair{"TF_ExportacaoEFD", "P"}, std::pair{"TF_ExportacaoEFD203", ""}}) {
        exec("DELETE FROM kardo_fis.inventario_efd WHERE codigo_empresa = 1");
        TF_ExportacaoEFDPrimeiraGeracao* w = cria(classe, QDate(2026, 10, 1), QDate(2026, 10, 31));
        w->dispensaVerificacaoPeriodo();
        lanca(w, [&] {
            w->CheckBox2->click();
            w->CheckBox1->click();
            EXPECT_FALSE(w->B_Imprime->isEnabled());
            Query& q = *w->Q_InventarioEFD;
            kardo::ui::DataGrid& g = *w->cxGrid1;
            QStringList titulos;
            for (int c = 0; c < g.columnCount(); ++c) titulos << g.column(c).caption;
            EXPECT_EQ(titulos, (QStringList{"Código", "Descrição Item", "Unid", "Qtde", "Valor", "Total Item"}));

            // "Vazio" empties the company's saved inventory of the period.
            exec("INSERT INTO kardo_fis.inventario_efd (codigo_empresa, data_inicial, data_final, data_base, "
                 "codigo_material, quantidade) VALUES (1, '2026-10-01', '2026-10-31', '2026-10-31', 111, 5)");
            const auto processa = [&](int opcao) {
                w->cxRadioGroup3->setItemIndex(opcao);
                respostas = {ui::Yes};
                w->SpeedButton1->click();
            };
            processa(2);
            EXPECT_EQ(q.recordCount(), 0);
            EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE codigo_empresa = 1"), "0");
            // "Valores do Sistema": the stock of the base date becomes the saved inventory.
            processa(0);
            EXPECT_EQ(q.recordCount(), 7) << classe;
            EXPECT_TRUE(w->B_Imprime->isEnabled() && w->b_AdicionaProduto->isEnabled());
            EXPECT_FALSE(w->MemoEmpresa->isEnabled() || w->cxDateEdit1->isEnabled());
            QStringList codigos;
            for (q.first(); !q.eof(); q.next()) codigos << q.fieldByName("COD_ITEM").asString();
            EXPECT_TRUE(codigos.contains(QLatin1String(prefixo) + "1002") && codigos.contains("M111"))
                << codigos.join(' ').toStdString();
            EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE codigo_empresa = 1"), "7");
            // An item edited in the grid is saved at once; "Último Processamento" keeps it.
            for (q.first(); !q.eof() && q.fieldByName("COD_ITEM").asString() != "M111";) q.next();
            const auto celula = [&](const char* campo, const QVariant& valor) {
                return g.viewModel()->setData(g.viewModel()->index(q.recNo(), g.columnIndex(QLatin1String(campo))),
                                              valor, Qt::EditRole);
            };
            EXPECT_TRUE(celula("QTD", "10"));
            EXPECT_TRUE(celula("VL_UNIT", "2"));
            q.post();
            processa(1);
            EXPECT_EQ(q.recordCount(), 7);
            gera(w);
            EXPECT_FALSE(w->B_Imprime->isEnabled());
        });
        ASSERT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join('\n').toStdString();
        const QByteArray arquivo =
            leGerado(pasta.filePath(QStringLiteral("EFD-12.txt")), classe == QByteArray("TF_ExportacaoEFD") ? QStringLiteral("003") : QStringLiteral("004"));
        confereEstrutura(arquivo);
        EXPECT_EQ(linhasDe(arquivo, "H005").value(0), "|H005|31102026|20,00|");
        EXPECT_TRUE(linhasDe(arquivo, "H010").contains("|H010|M111|KG|10,000|2,000000|20,00|0|||246|"));
        EXPECT_EQ(linhasDe(arquivo, "H010").size(), 7);
        EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE codigo_empresa = 1"), "7");
        EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE codigo_empresa = 2"), "1");
    }
}
