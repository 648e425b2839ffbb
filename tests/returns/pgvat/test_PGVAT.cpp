/*
 * Runs the PGVAT export window on the demo database as the clerk and compares the file, the
 * messages and the scratch rows in kardo.clausula_in with what is expected. The tests run the
 * export through gera(), which builds the window when there is none, fires its print event and
 * returns the text of a raised error. The fixture's responder records the messages and answers
 * them with resposta. The file is read back by le() and cut into fields by registros(), so the
 * checks address fields by index. A window left open between two gera() calls is run again, so a
 * test that needs a new one resets janela first.
 */
#include "returns/pgvat/U_ExportacaoPGVAT.h"

#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"
#include "support/deixados.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using kardo::arquivos::ParametrosExportacao;
using kardo::arquivos::ResultadoGeracao;
namespace ui = kardo::ui;

namespace {

// A file that can't be opened gives a marker text, not an empty array, so a missing file is never
// mistaken for an empty one in a comparison.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// The lines of a file, without their CR LF.
QList<QByteArrayList> registros(const QByteArray& arquivo)
{
    // The empty piece after the final LF is skipped. "0000|PRODCRED\r\n" gives one row of two
    // fields; split() returns at least one piece, so l[0] exists for every row.
    QList<QByteArrayList> r;
    for (QByteArray l : arquivo.split('\n')) {
        if (l.isEmpty()) continue;
        if (l.endsWith('\r')) l.chop(1);
        r << l.split('|');
    }
    return r;
}

// A value the clerk's session reads: the scratch keys are private to the session that fills them.
QString daSessao(const QString& sql)
{
    // A query without rows gives a null QString, which compares equal to "".
    kardo::db::Query q;
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// The module's settings file while a test lives, naming the state-registration library.
class BibliotecaInscricao {
public:
    // The library path comes from the build. A test can call aponta() again to name another
    // library before it opens its window.
    BibliotecaInscricao() { aponta(QStringLiteral(DLLINSCE32_PATH)); }
    // The variable belongs to the whole process, and the folder it points into is deleted with
    // this object.
    ~BibliotecaInscricao() { qunsetenv("KARDO_MODULE_INI"); }
    void aponta(const QString& caminho)
    {
        // WriteOnly truncates, so a second call replaces the earlier path. The text is flushed at
        // the latest when f is destroyed at the end of this method, before a window can read it.
        QFile f(pasta_.filePath(QStringLiteral("modulo.ini")));
        if (f.open(QIODevice::WriteOnly)) f.write("[InscricaoEstadual]\nBiblioteca=" + caminho.toUtf8() + "\n");
        qputenv("KARDO_MODULE_INI", f.fileName().toLocal8Bit());
    }

private:
    QTemporaryDir pasta_;
};

// The PGVAT window of company 1's closed 10/2026 (assessment 2), run as the clerk.
class PGVAT : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // resposta is read when the message arrives, not when the responder is set, so a test may
        // change the answer at any point before gera().
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return unsigned(resposta);
        });
    }
    void TearDown() override
    {
        // The window goes first, while the responder and the database session still exist. The
        // responder captures this fixture and must not outlive it.
        janela.reset();
        ui::setMessageResponder({});
        ClerkDemoDatabaseTest::TearDown();
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("PGVAT-10.txt")); }

    // "&Gerar Arquivo"; the error the run raised, if any.
    std::string gera()
    {
        // The window stays after the call so that the test can read resultadoGeracao() from it.
        if (!janela) {
            ParametrosExportacao p;
            p.codigoEmpresa = 1;
            p.idApuracao = 2;
            p.dataInicial = QDate(2026, 10, 1);
            p.dataFinal = QDate(2026, 10, 31);
            // The blanks around the path are on purpose: the first test expects v_caminhoArquivo
            // to hold the path without them.
            p.caminhoArquivo = QStringLiteral("  ") + caminho() + QStringLiteral(" ");
            janela = std::make_unique<TF_ExportacaoPGVAT>(p);
        }
        // An Abort gives the same empty text as a completed run. The tests tell the two apart by
        // the messages and resultadoGeracao().
        try {
            janela->ExecutaEventoImprimeFilho(janela->B_Imprime);
        } catch (const kardo::Abort&) {
        } catch (const kardo::Error& e) {
            return e.message().toStdString();
        }
        return {};
    }

    QTemporaryDir pasta;
    // Built with the fixture, before SetUp(), so the settings file is in place before a window is
    // created.
    BibliotecaInscricao biblioteca;
    std::unique_ptr<TF_ExportacaoPGVAT> janela;
    QStringList mensagens;
    ui::MsgButton resposta = ui::Ok;
};

// Compares the whole file with the stored copy first, then checks the closing counts and cross
// references from the file's own lines, so those rules also hold when the stored copy is renewed.
TEST_F(PGVAT, TheDemoMonthIsTheReviewedFile)
{
    EXPECT_EQ(gera(), "");
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("PGVAT Versão 1.0.0.2"));
    EXPECT_EQ(janela->v_caminhoArquivo, caminho());
    EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    const QByteArray arquivo = le(caminho());
    const QString esperado = QStringLiteral(KARDO_ESPERADOS "/pgvat_empresa1_2026_10.txt");
    // With this variable set the stored copy is overwritten before it is read, so the comparison
    // below passes and only the later checks can fail.
    if (qEnvironmentVariableIsSet("KARDO_ATUALIZA_ESPERADOS")) {
        QFile f(esperado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo);
    }
    EXPECT_EQ(arquivo.toStdString(), le(esperado).toStdString());

    // CR LF after every line; the counts of the blocks and of the file.
    EXPECT_EQ(arquivo.count('\n'), arquivo.count("\r\n"));
    EXPECT_TRUE(arquivo.endsWith("\r\n"));
    const QList<QByteArrayList> linhas = registros(arquivo);
    QMap<QByteArray, int> contagem;
    QMap<QByteArray, int> bloco;
    for (const QByteArrayList& l : linhas) {
        // Counted twice: by the full register code, and by its first digit for the block totals. A
        // 0150 line adds one to "0150" and one to "0".
        ++contagem[l[0]];
        ++bloco[l[0].left(1)];
    }
    // 9999 closes the file and counts itself, so its number equals the number of lines.
    EXPECT_EQ(linhas.last(), (QByteArrayList{"9999", QByteArray::number(linhas.size())}));
    QMap<QByteArray, int> declarados;
    QSet<QByteArray> participantes, itens;
    QByteArrayList ordem;
    for (const QByteArrayList& l : linhas) {
        if (l[0] == "9900") {
            declarados[l[1]] = l[2].toInt();
            ordem << l[1];
        }
        if (l[0] == "0150") participantes << l[1];
        if (l[0] == "0300") itens << l[1];
        // 0990 does not count itself, 5990 and 9990 do; 9990 without 9999.
        const QMap<QByteArray, int> fechamentos = {{"0990", bloco["0"] - 1}, {"5990", bloco["5"]}, {"9990", bloco["9"] - 1}};
        // As an example, a block 0 of 12 lines, its 0990 included, must declare 11, while a block
        // 5 of 12 lines must declare 12.
        if (fechamentos.contains(l[0])) {
            EXPECT_EQ(l[1].toInt(), fechamentos[l[0]]) << l[0].toStdString();
        }
    }
    // Equality of the maps works both ways: a register written without its 9900 line fails, and so
    // does a 9900 line for a register that isn't there. The 9900, 9990 and 9999 lines are counted
    // too.
    EXPECT_EQ(declarados, contagem);
    // The 9900 lines must come in ascending order of register, except the last three, which are
    // left out of the check.
    EXPECT_EQ(ordem.mid(0, ordem.size() - 3), [&] {
        QByteArrayList o = ordem.mid(0, ordem.size() - 3);
        std::sort(o.begin(), o.end());
        return o;
    }());
    // Without these the loops over the registers below could pass by finding nothing to check.
    for (const char* r : {"0000", "0001", "0150", "0300", "0990", "5001", "5200", "5220", "5400", "5440", "5800", "5990"})
        EXPECT_GT(contagem.value(r), 0) << "the demo month has no register " << r;
    // The fourth field is the purpose, "01" here; the last test gets "02" after setFinalidade(1).
    // The fifth is month and year.
    EXPECT_EQ(linhas[0].mid(0, 5), (QByteArrayList{"0000", "PRODCRED", "01", "01", "102026"}));
    // Every goods code in 0300, every participant in 0150; the notes' items all written.
    for (const QByteArrayList& l : linhas) {
        // Index of the goods code or participant in the registers that carry one; -1 skips the
        // line. An empty field is allowed and not looked up.
        const int codigo = l[0] == "5220" || l[0] == "5440" ? 2 : -1;
        const int participante = l[0] == "5200" ? 6 : l[0] == "5400" ? 5 : -1;
        if (codigo > 0 && !l[codigo].isEmpty()) {
            EXPECT_TRUE(itens.contains(l[codigo])) << l.join('|').toStdString();
        }
        if (participante > 0 && !l[participante].trimmed().isEmpty()) {
            EXPECT_TRUE(participantes.contains(l[participante])) << l.join('|').toStdString();
        }
    }
    // The window runs for company 1, yet the expected number of 5440 lines takes the items of
    // companies 1 and 2, without the situations 02 to 05.
    EXPECT_EQ(QString::number(contagem.value("5440")),
              scalar(QStringLiteral("SELECT count(*) FROM kardo_fis.v_nota_saida_icms v WHERE v.codigo_empresa IN (1, 2) "
                                    "AND v.data_emissao BETWEEN '2026-10-01' AND '2026-10-31' "
                                    "AND v.registro_efd IN ('C100', 'C500', 'D100', 'D500') AND v.cod_sit NOT IN ('02', '03', '04', '05')")));
    // The counts stay in key 2 after the run.
    EXPECT_EQ(daSessao(QStringLiteral("SELECT CAST(numero AS integer) FROM kardo.clausula_in WHERE chave = 2 AND caracter = '0150'")),
              QString::number(contagem.value("0150")));
}

// A company without a registered postal code or city is refused before any line; a failure
// during the run shows its message and leaves no file.
TEST_F(PGVAT, RefusalsAndFailuresLeaveNoFile)
{
    // The cases share one database and run in this order. The negative ICMS of the second is still
    // there in the third, whose error is nevertheless the library's. The library path isn't put
    // back, so that case stands last.
    const struct {
        const char* nome;
        const char* preparo;
        bool biblioteca;  // the registration check on, with a library that cannot load
        const char* erro;
        QStringList mensagens;
        ResultadoGeracao resultado;
    } casos[] = {
        {"no postal code", "UPDATE kardo_fis.empresa SET cep = NULL WHERE codigo_empresa = 1", false, "",
         {QStringLiteral("A empresa 1 não tem CEP ou cidade cadastrados: o registro 0000 do arquivo PGVAT não pode ser "
                         "gerado. Por favor, verifique!")},
         ResultadoGeracao::NaoGerado},
        // The layout has no negative amounts: refused as the other returns refuse them.
        {"a negative ICMS",
         "UPDATE kardo_ven.item_saida_produto i SET valor_icms = CASE WHEN i.id_item_nota = n.primeiro THEN -1000 ELSE 0 END "
         "FROM (SELECT min(v.id_item_nota) AS primeiro, min(v.sequencial_nota_saida) AS nota FROM kardo_fis.v_nota_saida_icms v "
         "WHERE v.documento = 20466) n WHERE i.sequencial_nota_saida = n.nota",
         false, "Arquivo PGVAT, registro 5400: campo VL_ICMS, valor \"-1000,00\": valor negativo num campo sem sinal. Nota 20466.",
         {QStringLiteral("Erro ao tentar gerar o arquivo!")}, ResultadoGeracao::Falhou},
        {"the library of the check missing", nullptr, true,
         "DllInscE32.Dll Checagem Inscrição Estadual não carregada", {QStringLiteral("Erro ao tentar gerar o arquivo!")},
         ResultadoGeracao::Falhou},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.preparo) exec(QLatin1String(c.preparo));
        if (c.biblioteca) biblioteca.aponta(pasta.filePath(QStringLiteral("nao_existe.so")));
        // An older file is placed at the target path, so that the check after the run can show it
        // was left untouched.
        QFile antigo(caminho());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo\r\n");
        antigo.close();
        mensagens.clear();
        janela.reset();
        EXPECT_EQ(gera(), c.erro);
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(janela->resultadoGeracao(), c.resultado);
        EXPECT_EQ(le(caminho()), "antigo\r\n");
        EXPECT_EQ(kardo::test::deixadosAoLado(caminho()), QStringList());
        // Undoes the first case. Without it the next cases would be refused for the postal code
        // and never reach their own failure.
        exec(QStringLiteral("UPDATE kardo_fis.empresa SET cep = '01310-100' WHERE codigo_empresa = 1"));
    }
}

// With the check on, a legal person whose registration fails is written with the entity's own
// and listed in the report when that one fails too; the substitute file's purpose is 02.
TEST_F(PGVAT, AFailedRegistrationIsReplacedAndReported)
{
    // min() settles on one participant: a legal person of SP with a regular C100 note of company 1
    // in the month.
    const QString participante = scalar(QStringLiteral(
        "SELECT min(v.id_entidade) FROM kardo_fis.v_nota_saida_icms v JOIN kardo_ven.entidade e ON e.id_entidade = v.id_entidade "
        "WHERE v.codigo_empresa = 1 AND v.data_emissao BETWEEN '2026-10-01' AND '2026-10-31' AND e.tipo_pessoa = 'J' "
        "AND e.uf = 'SP' AND v.registro_efd = 'C100' AND v.cod_sit = '00'"));
    // The note's registration and the entity's are both invalid.
    exec(QStringLiteral("UPDATE kardo_nfe.nota_fiscal SET inscricao_estadual_dest = '111' WHERE id_nota_fiscal IN "
                        "(SELECT id_nota_fiscal FROM kardo_fis.v_nota_saida_icms WHERE id_entidade = %1 UNION "
                        "SELECT id_nota_fiscal FROM kardo_fis.v_nota_entrada_icms WHERE id_entidade = %1)").arg(participante));
    // The two invalid values differ, so field 5 of the 0150 shows its source: 111 is the note's,
    // 222 the entity's.
    exec(QStringLiteral("UPDATE kardo_ven.entidade SET rg_inscricao = '222' WHERE id_entidade = %1").arg(participante));
    // Answers No to the question whether to view the inconsistencies. The closing message gets the
    // same answer.
    resposta = ui::No;
    janela.reset();
    EXPECT_EQ(gera(), "");
    // Set after the first run, so it only shows in the second file.
    janela->setFinalidade(1);
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?"),
                                      QStringLiteral("Processamento Concluído!")}));
    QByteArrayList linha0150;
    for (const QByteArrayList& l : registros(le(caminho())))
        if (l[0] == "0150" && l[1] == participante.toLatin1()) linha0150 = l;
    // Stops the test if the line wasn't found, before field 5 is read.
    ASSERT_EQ(linha0150.size(), 14);
    EXPECT_EQ(linha0150[5], "222");
    // The single value "I" plus the entity id also proves that there is one row: a second would
    // add a comma and another value.
    EXPECT_EQ(daSessao(QStringLiteral("SELECT string_agg(caracter || CAST(numero AS integer), ',') FROM kardo.clausula_in WHERE chave = 7")),
              QStringLiteral("I") + participante);
    // A second run starts the keys afresh; the substitute's purpose.
    mensagens.clear();
    EXPECT_EQ(gera(), "");
    // The same window runs again and the participant fails again; a key that wasn't emptied would
    // now hold two rows.
    EXPECT_EQ(daSessao(QStringLiteral("SELECT count(*) FROM kardo.clausula_in WHERE chave = 7")), QStringLiteral("1"));
    EXPECT_TRUE(le(caminho()).startsWith("0000|PRODCRED|01|02|102026|"));
    // Without the check the note's registration stays and nothing is reported.
    exec(QStringLiteral("UPDATE kardo.config_kardo SET validar_inscricao_estadual = 0"));
    mensagens.clear();
    EXPECT_EQ(gera(), "");
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(daSessao(QStringLiteral("SELECT count(*) FROM kardo.clausula_in WHERE chave = 7")), QStringLiteral("0"));
    // linha0150 still holds the first run's line with 222, so a file without this 0150 would fail
    // the check below as well.
    for (const QByteArrayList& l : registros(le(caminho())))
        if (l[0] == "0150" && l[1] == participante.toLatin1()) linha0150 = l;
    EXPECT_EQ(linha0150[5], "111");
}

}  // namespace
