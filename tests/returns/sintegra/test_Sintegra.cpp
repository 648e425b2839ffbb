/*
 * Runs the Sintegra export window on the demo database as the clerk and checks the fixed-width
 * file, its side files of inconsistencies and the window's messages. A test prepares rows with
 * exec(), sets options through the function it gives to gera(), and reads the result back with
 * le() and linhas(). Fields are cut out by zero-based offset, and confereArquivo() adds the rules
 * common to whole files: width, line ends, digits and the counts of record 90. The member empresa
 * selects the company for both the window and the side file names, so it has to be set before the
 * window is opened. gera() reuses an open window with its options, hence the janela.reset()
 * between runs.
 */
#include "returns/sintegra/U_ExportacaoSintegra.h"

#include "returns/sintegra/SintegraRegistros.h"

#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"
#include "support/deixados.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

using kardo::arquivos::ParametrosExportacao;
using kardo::arquivos::ResultadoGeracao;
namespace ui = kardo::ui;
namespace sintegra = kardo::sintegra;

// Takes the files the window opens with the desktop's "open" action.
class Abertos : public QObject {
    Q_OBJECT
public:
    // File names in the order in which they were opened.
    QStringList arquivos;
public slots:
    // Called by name through QDesktopServices::setUrlHandler(), which is why it is a slot of a
    // Q_OBJECT class. Only the name is kept, so the temporary folder doesn't enter the comparison.
    void abre(const QUrl& url) { arquivos << QFileInfo(url.toLocalFile()).fileName(); }
};

namespace {

// The marker text keeps a missing file apart from an empty one.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// The lines of the file without their CR LF.
QList<QByteArray> linhas(const QByteArray& arquivo)
{
    // Only the empty piece after the last LF is dropped. An empty line inside the file stays in
    // the list and fails the width check of confereArquivo().
    QList<QByteArray> ls = arquivo.split('\n');
    if (!ls.isEmpty() && ls.last().isEmpty()) ls.removeLast();
    for (QByteArray& l : ls)
        if (l.endsWith('\r')) l.chop(1);
    return ls;
}

// The Sintegra window of company 1's closed 10/2026, run as the clerk.
class Sintegra : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            // The file of an earlier run at the path is replaced; the question is tested apart.
            if (r.text == QStringLiteral("Arquivo já existe. Deseja substituí-lo?")) return unsigned(ui::Yes);
            // What is recorded here is compared exactly by several tests, so the replace question
            // above must return before this line.
            mensagens << r.text;
            return unsigned(ui::Ok);
        });
    }
    void TearDown() override
    {
        // The window is destroyed while the responder and the session are still there; the
        // responder captures this fixture and is removed next.
        janela.reset();
        ui::setMessageResponder({});
        ClerkDemoDatabaseTest::TearDown();
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("Sintegra-10.txt")); }
    // The side file of a record of this company's period.
    QString lado(const char* registro) const
    {
        // The name comes from the exporter's own function and depends on empresa at the moment of
        // the call, so a test can address another company's side file by changing that member.
        sintegra::OpcoesSintegra o;
        o.empresa = empresa;
        o.dataInicial = QDate(2026, 10, 1);
        o.dataFinal = QDate(2026, 10, 31);
        return QDir(pasta.path()).filePath(sintegra::ArquivoInconsistencia(QLatin1String(registro), o));
    }

    // The window as the launcher leaves it, shown, with the options the test sets.
    TF_ExportacaoSintegra& abre()
    {
        ParametrosExportacao p;
        p.codigoEmpresa = empresa;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = caminho();
        p.ufEmpresa = empresa == 3 ? QStringLiteral("MS") : QStringLiteral("SP");
        // Replaces a window that is still open.
        janela = std::make_unique<TF_ExportacaoSintegra>(p);
        // isVisible() of a child widget is false while its window is hidden, and some tests check
        // the visibility of a check box or button.
        janela->show();
        return *janela;
    }
    // Runs the window's button; the error the run raised, if any.
    std::string gera(const std::function<void(TF_ExportacaoSintegra&)>& opcoes = {})
    {
        // An open window is run again with the options it has. A test that has called abre() to
        // set controls relies on this.
        TF_ExportacaoSintegra& j = janela ? *janela : abre();
        // Calling an empty std::function would throw, and the default argument is one.
        if (opcoes) opcoes(j);
        try {
            // An Abort ends in the same empty text as a completed run; resultadoGeracao() and
            // mensagens tell them apart.
            j.GeraSemMostrar();
        } catch (const kardo::Abort&) {
        } catch (const kardo::Error& e) {
            return e.message().toStdString();
        }
        return {};
    }
    // Options for records 54 and 75 and for the inventory, with the last day of the month as base
    // date.
    static void completo(TF_ExportacaoSintegra& j)
    {
        j.CheckBox1->setChecked(true);
        j.CheckBox2->setChecked(true);
        // setChecked() doesn't emit clicked(), so the handler is called directly.
        j.CheckBox2Click();
        j.Edit_Data_Base->setText(QStringLiteral("31102026"));
    }

    QTemporaryDir pasta;
    std::unique_ptr<TF_ExportacaoSintegra> janela;
    QStringList mensagens;
    // Read by abre() and lado(). A change doesn't reach a window that is already open.
    int empresa = 1;
};

// Fields of a record that must be digits only.
void confereDigitos(const QByteArray& linha)
{
    // Latin-1 gives one QChar per byte, so the layout positions also fit lines with accented
    // letters.
    const QString texto = QString::fromLatin1(linha);
    const QString tipo = texto.left(2);
    // The records 88 by subtype: four characters in Mato Grosso do Sul, three in the GRF.
    static const QStringList deMatoGrossoDoSul = {"01", "02", "ST", "SM", "EC", "SF"};
    // "88ST..." has ST in the list and looks up "88ST"; "88C..." followed by other characters
    // looks up "88C".
    const QString subtipo = deMatoGrossoDoSul.contains(texto.mid(2, 2)) ? texto.left(4) : texto.left(3);
    // Record 90 has two layouts. The line whose first pair, at offset 30, is for type 50 takes the
    // first, the other line the second.
    const auto& leiaute = tipo == QLatin1String("90")   ? sintegra::Registro90(texto.mid(30, 2) == QLatin1String("50") ? 1 : 2)
                          : tipo == QLatin1String("88") ? sintegra::Registro(subtipo)
                                                        : sintegra::Registro(tipo);
    for (const kardo::RecordField& f : leiaute.fields) {
        if (f.kind == kardo::FieldKind::Text) continue;
        // Layout positions start at 1, offsets at 0. A line that is too short would give a short
        // or empty value here, so the callers check the width of 126 themselves.
        const QString v = texto.mid(f.position - 1, f.width);
        for (const QChar c : v) EXPECT_TRUE(c.isDigit()) << tipo.toStdString() << " " << f.name.toStdString() << " \"" << v.toStdString() << "\"";
    }
}

// The file against its reviewed copy; every line 126 characters and ended by CR LF, the last one
// too, digits where numbers go; record 90 counts what was written. The lines by type.
QMap<QByteArray, int> confereArquivo(const QByteArray& arquivo, const QString& esperado)
{
    // With this variable set the stored copy is overwritten and the comparison below passes; the
    // structural checks still apply.
    if (qEnvironmentVariableIsSet("KARDO_ATUALIZA_ESPERADOS")) {
        QFile f(esperado);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo);
    }
    EXPECT_EQ(arquivo.toStdString(), le(esperado).toStdString());
    EXPECT_TRUE(arquivo.endsWith("\r\n"));
    EXPECT_EQ(arquivo.count('\n'), arquivo.count("\r\n"));
    QMap<QByteArray, int> contagem;
    const QList<QByteArray> ls = linhas(arquivo);
    for (const QByteArray& l : ls) {
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        confereDigitos(l);
        // Two characters only, so the subtypes of record 88 are counted together, as record 90
        // counts them.
        ++contagem[l.left(2)];
    }
    // The file ends with two lines of record 90, the counts being spread over both.
    const QByteArray primeira = ls[ls.size() - 2], segunda = ls.last();
    int total = 0;
    for (int linha = 1; linha <= 2; ++linha) {
        const QByteArray& l = linha == 1 ? primeira : segunda;
        const QStringList& tipos = sintegra::TiposRegistro90(linha);
        for (qsizetype i = 0; i < tipos.size(); ++i) {
            // Each pair has ten characters, two for the type and eight for the count, starting at
            // offset 30. For i = 1 it is characters 40 to 49, and "5000000012" would mean twelve
            // lines of type 50.
            const QByteArray par = l.mid(30 + i * 10, 10);
            EXPECT_EQ(par.left(2), tipos[i].toLatin1());
            if (tipos[i] == QLatin1String("99"))
                total = par.mid(2).toInt();
            else
                EXPECT_EQ(par.mid(2).toInt(), contagem.value(tipos[i].toLatin1())) << tipos[i].toStdString();
        }
    }
    EXPECT_EQ(total, ls.size());
    return contagem;
}

// Beyond the comparison with the stored copy, this follows the references between records: notes
// from 54 and 51 back to 50, and products from 54 and 74 to 75.
TEST_F(Sintegra, TheDemoMonthIsTheReviewedFile)
{
    EXPECT_EQ(gera(completo), "");
    EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado);
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Processamento Concluído!")));
    const QByteArray arquivo = le(caminho());
    const QMap<QByteArray, int> contagem = confereArquivo(arquivo, QStringLiteral(KARDO_ESPERADOS "/sintegra_empresa1_2026_10.txt"));

    QSet<QByteArray> notas50, produtos54e74;
    QHash<QByteArray, int> produtos75;
    for (const QByteArray& l : linhas(arquivo)) {
        const QByteArray tipo = l.left(2);
        // The key is tax number, model, series and number. Record 54 holds the same four from
        // offset 2 without a gap, record 50 has other fields between them. Since the set is filled
        // in this same loop, a 50 must come before its 54.
        if (tipo == "50") notas50 << l.mid(2, 14) + l.mid(40, 2) + l.mid(42, 3) + l.mid(45, 6);
        if (tipo == "54") {
            EXPECT_TRUE(notas50.contains(l.mid(2, 14) + l.mid(16, 2) + l.mid(18, 3) + l.mid(21, 6))) << "54 without 50: " << l.toStdString();
            produtos54e74 << l.mid(37, 14).trimmed();
        }
        if (tipo == "74") produtos54e74 << l.mid(10, 14).trimmed();
        if (tipo == "75") ++produtos75[l.mid(18, 14).trimmed()];
    }
    // Exactly one 75 for each product used. A 75 whose code no 54 or 74 names isn't looked for.
    for (const QByteArray& p : produtos54e74) EXPECT_EQ(produtos75.value(p), 1) << p.toStdString();
    // The validator reads every 51 as a model 01 note, a cancelled 50 with zeros in its values
    // and rate, the numeric fields of 74 and 85 zero-filled, the holder of own stock in a state.
    QSet<QByteArray> modelo01;
    for (const QByteArray& l : linhas(arquivo)) {
        const QByteArray tipo = l.left(2);
        // Record 51 has no model field, so its key is tax number, series and number, looked up
        // among the model 01 notes written above it.
        if (tipo == "50" && l.mid(40, 2) == "01") modelo01 << l.mid(2, 14) + l.mid(42, 3) + l.mid(45, 6);
        // The 69 characters from offset 56 reach up to the situation letter, which is the last of
        // the 126: 56 + 69 = 125.
        if (tipo == "50" && l.endsWith('S')) EXPECT_EQ(l.mid(56, 69), QByteArray(69, '0')) << l.toStdString();
        if (tipo == "51") EXPECT_TRUE(modelo01.contains(l.mid(2, 14) + l.mid(40, 3) + l.mid(43, 6))) << l.toStdString();
        // One character for the holder, 14 zeros, 14 blanks and the state make up the 31.
        if (tipo == "74") EXPECT_EQ(l.mid(50, 31), "1" + QByteArray(14, '0') + QByteArray(14, ' ') + "SP") << l.toStdString();
        if (tipo == "85") {
            EXPECT_EQ(l.mid(34, 8), "00000000") << "registration date";
            EXPECT_EQ(l.mid(104, 3), "003") << "series";
        }
    }
    // Makes sure the loops above had lines of these types to look at.
    for (const char* t : {"10", "11", "50", "53", "54", "70", "71", "74", "75", "76", "77", "85"})
        EXPECT_GT(contagem.value(t), 0) << "the demo month has no record " << t;
    // A company outside Mato Grosso do Sul writes no record 88.
    EXPECT_EQ(contagem.value("88"), 0);

    // The transport documents that name no carried note are reported; no item lacks its CFOP.
    EXPECT_EQ(le(lado("71")),
              QString::fromUtf8("CTRC SEM NOTA FISCAL(SAIDA) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: 000101\r\n"
                                "CTRC SEM NOTA FISCAL(SAIDA) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: 000301\r\n")
                  .toLatin1());
    EXPECT_FALSE(QFile::exists(lado("54")));
    EXPECT_EQ(kardo::test::deixadosAoLado(caminho()), QStringList());
}

// A transport document's 71 fills the covered-invoice fields from the document itself, its state
// and date among them; whether its freight record names the note it carries decides the side file.
TEST_F(Sintegra, Record71OfATransportDocumentWithAndWithoutItsNote)
{
    // The cases run on the same database in this order: the second adds the freight row that the
    // first must not have.
    const struct {
        const char* nome;
        const char* preparo;
        const char* ladoEsperado;
    } casos[] = {
        {"without its note", nullptr,
         "CTRC SEM NOTA FISCAL(SAIDA) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: 000101\r\n"
         "CTRC SEM NOTA FISCAL(SAIDA) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: 000301\r\n"},
        {"with its note",
         "INSERT INTO kardo_pec.frete_ctrc (id_nota_fiscal, sequencial_nota_saida) "
         "SELECT min(v.id_nota_fiscal), min(n.sequencial_nota_saida) FROM kardo_fis.v_nota_saida_icms v, kardo_mat.nota_saida n "
         "WHERE v.documento = 101 AND v.data_emissao = '2026-10-09' AND n.nota_saida = 20466",
         "CTRC SEM NOTA FISCAL(SAIDA) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: 000301\r\n"},
    };
    QByteArrayList antes;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.preparo) exec(QLatin1String(c.preparo));
        janela.reset();
        ASSERT_EQ(gera(), "");
        QByteArrayList registros71;
        for (const QByteArray& l : linhas(le(caminho()))) {
            if (!l.startsWith("71")) continue;
            registros71 << l;
            // The left offset of each pair belongs to the covered invoice, the right one to the
            // transport document at the start of the line.
            EXPECT_EQ(l.mid(51, 2), l.mid(38, 2)) << "state: " << l.toStdString();
            EXPECT_EQ(l.mid(53, 14), l.mid(2, 14)) << "tax number: " << l.toStdString();
            EXPECT_EQ(l.mid(81, 8), l.mid(30, 8)) << "date: " << l.toStdString();
            EXPECT_EQ(l.mid(94, 6), l.mid(45, 6)) << "number: " << l.toStdString();
        }
        ASSERT_EQ(registros71.size(), 3);
        if (antes.isEmpty()) antes = registros71;
        EXPECT_EQ(registros71, antes);
        // With the freight row, document 000101 leaves the report and 000301 stays.
        EXPECT_EQ(le(lado("71")), QString::fromUtf8(c.ladoEsperado).toLatin1());
    }
}

// Each company's run keeps to its own side files: another company's, or the one an earlier
// version left under the common name, stay as they were.
TEST_F(Sintegra, ARunKeepsTheSideFilesOfAnotherCompany)
{
    EXPECT_EQ(gera(), "");
    const QByteArray daEmpresa1 = le(lado("71"));
    // If the side file were missing, le() would return its marker both now and at the end, and the
    // later comparison would pass.
    ASSERT_TRUE(daEmpresa1.startsWith("CTRC SEM NOTA FISCAL"));
    const QString comum = pasta.filePath(QStringLiteral("Inconsistência Registro71.txt"));
    QFile f(comum);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antigo\r\n");
    f.close();
    // From here lado() names company 3's side file, and the next window is opened for that
    // company.
    empresa = 3;
    janela.reset();
    EXPECT_EQ(gera(), "");
    EXPECT_FALSE(QFile::exists(lado("71")));
    // Only lado() needs the first company again; no further run follows.
    empresa = 1;
    EXPECT_EQ(le(lado("71")), daEmpresa1);
    EXPECT_EQ(le(comum), "antigo\r\n");
}

// Record 51 only for the notes record 50 writes as model 01: the validator takes every 51 for
// one; an NF-e gives none.
TEST_F(Sintegra, Record51OnlyForAModel01Note)
{
    // The first 49 characters: type, tax number, registration, date, state, series and number (2 +
    // 14 + 14 + 8 + 2 + 3 + 6).
    const auto registros51 = [this] {
        QByteArrayList r;
        for (const QByteArray& l : linhas(le(caminho())))
            if (l.startsWith("51")) r << l.left(49);
        return r;
    };
    janela.reset();
    ASSERT_EQ(gera(), "");
    EXPECT_EQ(registros51(), QByteArrayList{});
    // The species NF turns note 55104 into a model 01 note, the only change between the two runs.
    exec(QStringLiteral("UPDATE kardo_mat.nota_entrada SET especie = 'NF' WHERE id_nota_fiscal IN "
                        "(SELECT v.id_nota_fiscal FROM kardo_fis.v_nota_entrada_icms v WHERE v.documento = 55104)"));
    janela.reset();
    ASSERT_EQ(gera(), "");
    EXPECT_EQ(registros51(), QByteArrayList{"51" "08291465000150" "255814372     " "20261011" "SC" "1  " "055104"});
    QByteArrayList modelos;
    for (const QByteArray& l : linhas(le(caminho())))
        if (l.startsWith("50") && l.mid(45, 6) == "055104") modelos << l.mid(40, 2);
    EXPECT_EQ(modelos, QByteArrayList{"01"});
}

// Record 54's lines of fixed number: an invoice's accessory expenses summed per CFOP as 999, an
// entry's freight as 991, and the items of a complement category repeated as 997.
TEST_F(Sintegra, Record54SumsExpensesAndFreightAndRepeatsComplements)
{
    // A note's 54 lines, their fields apart.
    const auto registros54 = [this](const QByteArray& numero) {
        QByteArrayList r;
        for (const QByteArray& l : linhas(le(caminho()))) {
            if (!l.startsWith("54") || l.mid(21, 6) != numero) continue;
            QByteArrayList campos;
            int p = 0;
            // The field widths of record 54; they add up to the full 126 characters. Joined with
            // bars, a difference shows in which field it lies.
            for (const int largura : {2, 14, 2, 3, 6, 4, 3, 3, 14, 11, 12, 12, 12, 12, 12, 4}) {
                campos << l.mid(p, largura);
                p += largura;
            }
            r << campos.join('|');
        }
        return r;
    };
    // A new window for every run, with only the item records switched on.
    const auto gera54 = [this] {
        janela.reset();
        return gera([](TF_ExportacaoSintegra& j) { j.CheckBox1->setChecked(true); });
    };
    // 1.25 on each of the note's two items of CFOP 5101 must come out as one 999 line of 2.50,
    // written 000000000250.
    exec(QStringLiteral("UPDATE kardo_ven.item_saida_produto SET despesas_acessorias = 1.25 WHERE sequencial_nota_saida IN "
                        "(SELECT v.sequencial_nota FROM kardo_fis.v_nota_saida_icms v WHERE v.documento = 20466)"));
    // The single item of this entry gives 2.50 of freight on a 991 line and 0.75 of expenses on a
    // 999 line.
    exec(QStringLiteral("UPDATE kardo_mat.item_entrada SET valor_frete = 2.5, despesas_acessorias = 0.75 WHERE sequencial_nota_entrada IN "
                        "(SELECT v.sequencial_nota FROM kardo_fis.v_nota_entrada_icms v WHERE v.documento = 55104)"));
    ASSERT_EQ(gera54(), "");
    // The tail of the 991 and 999 lines: after the expense amount there are no values and no rate.
    const QByteArray zeros = "|000000000000|000000000000|000000000000|0000";
    EXPECT_EQ(registros54("020466"),
              (QByteArrayList{"54|30541872000128|55|1  |020466|5101|000|001|1002          |00000430000|000001935860|000000000000|"
                              "000001935860|000000000000|000000000000|1800",
                              "54|30541872000128|55|1  |020466|5101|000|002|1003          |00000100000|000000732300|000000000000|"
                              "000000732300|000000000000|000000000000|1800",
                              "54|30541872000128|55|1  |020466|5101|   |999|              |00000000000|000000000000|000000000250"
                                  + zeros}));
    EXPECT_EQ(registros54("055104"),
              (QByteArrayList{"54|08291465000150|55|1  |055104|2101|000|001|M110          |00000055000|000001722050|000000000000|"
                              "000001722050|000000000000|000000167900|1200",
                              "54|08291465000150|55|1  |055104|2101|   |991|              |00000000000|000000000000|000000000250"
                                  + zeros,
                              "54|08291465000150|55|1  |055104|2101|   |999|              |00000000000|000000000000|000000000075"
                                  + zeros}));

    // From here the note's category is a complement. Its two items come as 997 lines without tax
    // situation and product code, and although the expenses are still in the table, no 999 line is
    // expected.
    exec(QStringLiteral("UPDATE kardo_ven.categoria_pedido SET tipo_registro_54 = 'C' WHERE sequencial_categoria_pedido IN "
                        "(SELECT v.categoria FROM kardo_fis.v_nota_saida_icms v WHERE v.documento = 20466)"));
    ASSERT_EQ(gera54(), "");
    EXPECT_EQ(registros54("020466"),
              (QByteArrayList{"54|30541872000128|55|1  |020466|5101|   |997|              |00000430000|000001935860|000000000000|"
                              "000001935860|000000000000|000000000000|1800",
                              "54|30541872000128|55|1  |020466|5101|   |997|              |00000100000|000000732300|000000000000|"
                              "000000732300|000000000000|000000000000|1800"}));
}

// Record 50's amounts of each note are the C190 sums of that note in the EFD file of the month.
TEST_F(Sintegra, Record50SumsPerNoteAreTheEfdC190Sums)
{
    EXPECT_EQ(gera(), "");
    struct Somas {
        // Whole cents, so that sums can be compared exactly.
        qint64 total = 0, base = 0, icms = 0;
        bool operator==(const Somas& o) const { return total == o.total && base == o.base && icms == o.icms; }
    };
    // "1234,56" becomes 1234.56 and then 123456; the rounding takes away the error of the binary
    // fraction.
    const auto centavos = [](const QByteArray& v) { return qint64(std::llround(QByteArray(v).replace(',', '.').toDouble() * 100)); };
    // Key: date, series and number as record 50 writes them.
    QMap<QByteArray, Somas> efd, registro50;
    // The key of the latest C100. The C190 lines below it carry no note number and belong to that
    // note.
    QByteArray chave;
    for (QByteArray l : linhas(le(QStringLiteral(KARDO_ESPERADOS_EFD "/efd_017_empresa1_2026_10.txt")))) {
        // EFD lines begin with a bar, so c[0] is empty and c[1] is the register.
        l = l.trimmed();
        const QList<QByteArray> c = l.split('|');
        if (c.value(1) == "C100") {
            // Entries, with "0" in field 2, take the second of the two dates, exits the first.
            // "11102026" is turned round to "20261011".
            const QByteArray data = c[c[2] == "0" ? 11 : 10];
            // An empty series counts as 1. The number is cut to its last six digits, the width
            // record 50 has, so 1234567 becomes 234567.
            chave = data.mid(4, 4) + data.mid(2, 2) + data.left(2) + QByteArray::number(c[7].isEmpty() ? 1 : c[7].toInt())
                    + "|" + QByteArray::number(c[8].toLongLong() % 1000000);
        } else if (c.value(1) == "C190") {
            Somas& s = efd[chave];
            s.total += centavos(c[5]);
            s.base += centavos(c[6]);
            s.icms += centavos(c[7]);
        }
    }
    for (const QByteArray& l : linhas(le(caminho()))) {
        if (!l.startsWith("50")) continue;
        Somas& s = registro50[l.mid(30, 8) + QByteArray::number(l.mid(42, 3).trimmed().toInt()) + "|"
                              + QByteArray::number(l.mid(45, 6).toInt())];
        // Amounts in record 50 are already in cents, 13 digits each.
        s.total += l.mid(56, 13).toLongLong();
        s.base += l.mid(69, 13).toLongLong();
        s.icms += l.mid(82, 13).toLongLong();
    }
    // Guards against an EFD copy that wasn't read or parsed, with which the loop would check
    // nothing.
    ASSERT_GT(efd.size(), 20);
    // Goes from the EFD to record 50 only: a note that record 50 has in addition isn't looked for.
    for (auto it = efd.cbegin(); it != efd.cend(); ++it) {
        ASSERT_TRUE(registro50.contains(it.key())) << "no record 50 for " << it.key().toStdString();
        EXPECT_TRUE(registro50.value(it.key()) == it.value()) << it.key().toStdString();
    }
}

// Entries of three participants with one date, series, number, CFOP and rate: their record 50
// lines come by participant, in the same order whatever plan the server takes for the month.
TEST_F(Sintegra, Record50LinesOfOneNumberComeByParticipantWhateverThePlan)
{
    // Notes 48, 60 and 62 (CNPJ 14385269000148, 08291465000150 and 31845207000190) as 55104 of the
    // 11th, CFOP 2101 at 12 %: the first note is the last participant but one.
    exec(QStringLiteral("UPDATE kardo_mat.item_entrada SET cfop = '2101', aliquota_icms = 12 WHERE sequencial_nota_entrada = "
                        "(SELECT sequencial_nota_entrada FROM kardo_mat.nota_entrada WHERE id_nota_fiscal = 48)"));
    // Note 60 already has this number, series and day, so only the other two are moved onto it.
    exec(QStringLiteral("UPDATE kardo_mat.nota_entrada SET nota_entrada = 55104, serie = '1', "
                        "data_saida_entrada = TIMESTAMP '2026-10-11 10:00' WHERE id_nota_fiscal IN (48, 62)"));
    const auto participantes = [this] {
        QByteArrayList r;
        for (const QByteArray& l : linhas(le(caminho())))
            if (l.startsWith("50") && l.mid(30, 8) == "20261011" && l.mid(45, 6) == "055104" && l.mid(51, 4) == "2101")
                r << l.mid(2, 14);
        return r.join(' ').toStdString();
    };
    // Hash aggregation returns groups in no promised order, while the sorted plan returns them by
    // its sort keys. An order that depended on the plan would show in one of the two.
    const struct {
        const char* plano;
        const char* ajuste;
    } planos[] = {{"hashed", "RESET enable_hashagg"}, {"sorted", "SET enable_hashagg = off"}};
    for (const auto& p : planos) {
        SCOPED_TRACE(p.plano);
        // A SET holds for one PostgreSQL session, so it goes through db() and not through exec(),
        // which the tests use for changing data.
        db().execDirect(QLatin1String(p.ajuste));
        janela.reset();
        ASSERT_EQ(gera(), "");
        // Ascending by tax number, not by note: the first and second belong to notes 60 and 48.
        EXPECT_EQ(participantes(), "08291465000150 14385269000148 31845207000190");
    }
    db().execDirect(QStringLiteral("RESET enable_hashagg"));
}

// The item tables refuse a note without CFOP; older rows of the host may have none.
TEST_F(Sintegra, AnItemWithoutCfopIsWrittenAndReportedAndTheButtonOpensTheSideFiles)
{
    // Lets the next statement store a row that the table would otherwise reject.
    exec(QStringLiteral("ALTER TABLE kardo_ven.item_saida_produto ALTER COLUMN cfop DROP NOT NULL"));
    exec(QStringLiteral("UPDATE kardo_ven.item_saida_produto SET cfop = NULL WHERE id_item_nota = "
                        "(SELECT min(v.id_item_nota) FROM kardo_fis.v_nota_saida_icms v WHERE v.documento = 20466)"));
    // The item records must be switched on, as the missing CFOP is looked for in record 54.
    EXPECT_EQ(gera([](TF_ExportacaoSintegra& j) { j.CheckBox1->setChecked(true); }), "");
    QByteArrayList semCfop;
    // An item without CFOP is still written, with 0000 in the field at offset 27.
    for (const QByteArray& l : linhas(le(caminho())))
        if (l.startsWith("54") && l.mid(27, 4) == "0000") semCfop << l.trimmed();
    ASSERT_EQ(semCfop.size(), 1);
    // Up to and including the item number: 2 + 14 + 2 + 3 + 6 + 4 + 3 + 3 = 37 characters.
    EXPECT_EQ(semCfop[0].left(37), "54" "30541872000128" "55" "1  " "020466" "0000" "000" "001");
    EXPECT_EQ(le(lado("54")),
              QString::fromUtf8("REGISTRO: 54 ORIGEM: SAÍDA NOTA: 020466 SERIE: 1   NATUREZA OPERAÇÃO: 0000 "
                                "SITUAÇÃO TRIBUTÁRIA: 000\r\n")
                  .toLatin1());
    EXPECT_TRUE(janela->b_Inconsistencia->isVisible());

    Abertos abertos;
    // Files the window opens now go to this object and not to a desktop program.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &abertos, "abre");
    janela->b_Inconsistencia->click();
    // The button opens the file of record 54 first, then that of 71.
    EXPECT_EQ(abertos.arquivos, (QStringList{QFileInfo(lado("54")).fileName(), QFileInfo(lado("71")).fileName()}));
    // A missing side file is reported, and the other still opens.
    QFile::remove(lado("54"));
    // Both lists are emptied so that the second click is checked alone.
    abertos.arquivos.clear();
    mensagens.clear();
    janela->b_Inconsistencia->click();
    // abertos is local, so the handler is removed before it goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(abertos.arquivos, QStringList{QFileInfo(lado("71")).fileName()});
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Arquivo de Inconsistência do Registro54 não encontrado!")});
}

// Covers a refused run, two filtered ones and a failing one. A filtered run does replace the file
// but still ends as NaoGerado, because it doesn't hold the whole period.
TEST_F(Sintegra, RunsThatAreNotThePeriodsFileLeaveWhatWasThere)
{
    // The state is typed in lower case in the case that uses this, and the lines must carry it as
    // SP.
    const auto soSP = [](const QByteArray& arquivo) {
        for (const QByteArray& l : linhas(arquivo))
            if (l.startsWith("50")) {
                EXPECT_EQ(l.mid(38, 2), "SP") << l.toStdString();
            }
    };
    // resultado and escreve are separate on purpose: NaoGerado occurs both with the old file kept
    // and with a new one written. The case that changes data stands last, so the others run on the
    // demo rows.
    const struct {
        const char* nome;
        std::function<void(TF_ExportacaoSintegra&)> opcoes;
        const char* preparo;  // administrator statement before the run
        ResultadoGeracao resultado;
        bool escreve;  // the file at the path is replaced
        const char* erro;  // the start of the error the run raises
        QString mensagem;
        std::function<void(const QByteArray&)> confere;
    } casos[] = {
        {"base date empty with Tipo 74", [](TF_ExportacaoSintegra& j) { j.CheckBox2->setChecked(true); }, nullptr,
         ResultadoGeracao::NaoGerado, false, nullptr, QStringLiteral("Informe a Data Base do inventário (Tipo 74)."), {}},
        {"one counterpart state", [](TF_ExportacaoSintegra& j) { j.Edit1->setText(QStringLiteral("sp")); }, nullptr,
         ResultadoGeracao::NaoGerado, true, nullptr, QStringLiteral("Processamento Concluído!"), soSP},
        {"one flow", [](TF_ExportacaoSintegra& j) { j.tpArquivo->findChildren<QRadioButton*>()[0]->setChecked(true); },
         nullptr, ResultadoGeracao::NaoGerado, true, nullptr, QStringLiteral("Processamento Concluído!"), {}},
        {"a negative value", {},
         "UPDATE kardo_ven.item_saida_produto SET valor_icms = -100000 WHERE id_item_nota = "
         "(SELECT min(v.id_item_nota) FROM kardo_fis.v_nota_saida_icms v WHERE v.documento = 20466)",
         ResultadoGeracao::Falhou, false, "Arquivo Sintegra, registro 50: campo VALOR_ICMS, valor \"-", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Known content at the path, against which the check below sees whether the run replaced
        // the file.
        QFile antigo(caminho());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo\r\n");
        antigo.close();
        mensagens.clear();
        if (c.preparo) exec(QLatin1String(c.preparo));
        janela.reset();
        const QString erro = QString::fromStdString(gera(c.opcoes));
        EXPECT_EQ(janela->resultadoGeracao(), c.resultado);
        if (c.erro) {
            // Beginning and end are compared, with the amount left open; the end must name the
            // note, so that the user can find it.
            EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.erro))
                        && erro.endsWith(QStringLiteral("valor negativo num campo sem sinal. Nota 20466.")))
                << erro.toStdString();
        } else {
            EXPECT_EQ(erro, QString());
        }
        // A case without a text expects no message at all, not just a different one.
        EXPECT_EQ(mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        // Compares two truth values: the old content must still be there exactly when the case
        // writes nothing.
        EXPECT_EQ(le(caminho()) == "antigo\r\n", !c.escreve);
        EXPECT_EQ(kardo::test::deixadosAoLado(caminho()), QStringList());
        if (c.confere) c.confere(le(caminho()));
    }
}

// Checks how the company's registration and telephone are laid out in records 10 and 11, from
// punctuation and missing values to the zero-filled registration of Rondônia.
TEST_F(Sintegra, TheInformantsRecords)
{
    const struct {
        const char* nome;
        // Put into the UPDATE as it stands. "uf = uf" changes nothing and lets the first case pass
        // through the same statement. Changes stay for the next case, which is why the last one
        // sets the state back to SP.
        const char* empresa;  // SET clause for company 1
        const char* registro10;  // state registration field
        // Digits only, zero-filled to 12: "11 98765-4321 ram" gives 011987654321, and a null
        // telephone gives twelve zeros.
        const char* telefone;    // last field of record 11
    } casos[] = {
        {"as the demo has it", "uf = uf", "148257369111  ", "001132514470"},
        {"leading zeros kept", "inscricao_estadual = '012.345.678-90', fone = null", "01234567890   ", "000000000000"},
        {"Rondônia zero-fills", "uf = 'RO', inscricao_estadual = '0001234', fone = '(11) 3251-4470'", "00000000001234",
         "001132514470"},
        {"no registration", "uf = 'SP', inscricao_estadual = null, fone = '11 98765-4321 ram'", "              ",
         "011987654321"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("UPDATE kardo_fis.empresa SET %1 WHERE codigo_empresa = 1").arg(QLatin1String(c.empresa)));
        janela.reset();
        ASSERT_EQ(gera(), "");
        const QList<QByteArray> ls = linhas(le(caminho()));
        ASSERT_TRUE(ls.size() > 2);
        EXPECT_EQ(ls[0].mid(16, 14), c.registro10);
        EXPECT_EQ(ls[1].trimmed().size(), 126);
        EXPECT_EQ(ls[1].trimmed().right(12), c.telefone);
    }
}

// Calls the database functions directly, one expression per rule, so a failure names the function
// and not a whole file.
TEST_F(Sintegra, TheFieldRulesTheRecordsShare)
{
    // Among the rules: a natural person or a foreign participant counts as ISENTO whatever
    // registration is stored, a number keeps its last six digits without padding, and a missing or
    // foreign tax number is 0.
    const struct {
        const char* expressao;
        const char* valor;
    } casos[] = {
        {"kardo_fis.sintegra_inscricao('SP', 'J', 'I S E N T O')", "ISENTO"},
        {"kardo_fis.sintegra_inscricao('MS', 'J', '28.374.519-3 SSP/MS')", "283745193"},
        {"kardo_fis.sintegra_inscricao('SP', 'F', '148257369111')", "ISENTO"},
        {"kardo_fis.sintegra_inscricao('EX', 'J', '148257369111')", "ISENTO"},
        {"kardo_fis.sintegra_numero('1234567')", "234567"},
        {"kardo_fis.sintegra_numero('12')", "12"},
        {"kardo_fis.sintegra_cnpj('EX', '45723174000110')", "0"},
        {"kardo_fis.sintegra_cnpj('SP', 'CPF 593.027.146-16')", "59302714616"},
        {"kardo_fis.sintegra_cnpj('SP', null)", "0"},
        {"kardo_fis.sintegra_serie('U-2')", "2"},
        {"kardo_fis.sintegra_serie(null)", "1"},
        {"kardo_fis.sintegra_situacao('G')", "S"},
    };
    for (const auto& c : casos) EXPECT_EQ(scalar(QStringLiteral("SELECT %1").arg(QLatin1String(c.expressao))), c.valor) << c.expressao;
}

// One line per item code at the base date, the stock of a material counted once however many
// products it has, valued by the company's stock price table; each stocked code once in 75.
TEST_F(Sintegra, TheInventoryCountsAMaterialsStockOnce)
{
    // The price table that the next statements fill and give to company 1: only product 1002 has a
    // price, 30.
    exec(QStringLiteral("INSERT INTO kardo_ven.tabela_preco (sequencial_tabela_preco, numero_tabela, descricao) "
                        "VALUES (901, 901, 'Estoque')"));
    exec(QStringLiteral("INSERT INTO kardo_ven.item_tabela_preco VALUES (901, 1002, '2026-10-01', 30)"));
    exec(QStringLiteral("UPDATE kardo_ven.parametros SET tabela_preco_estoque = 901 WHERE codigo_empresa = 1"));
    // A second, non-principal product on the material of 1002. Counted per product, the stock
    // would appear twice.
    exec(QStringLiteral("INSERT INTO kardo_ven.produto (codigo_produto, codigo_material, descricao, principal, "
                        "codigo_unidade_medida) SELECT 1902, codigo_material, 'Contrafilé em peças', 0, "
                        "codigo_unidade_medida FROM kardo_ven.produto WHERE codigo_produto = 1002"));
    EXPECT_EQ(gera(completo), "");
    QByteArrayList inventario, produtos;
    for (const QByteArray& l : linhas(le(caminho()))) {
        // Code, quantity with three decimals and value with two, in 14 + 13 + 13 characters. For
        // 1002 the quantity is 480.500 and the value 480.5 x 30 = 14415.00; the other products
        // have no price and show value zero.
        if (l.startsWith("74")) inventario << l.mid(10, 40).trimmed();
        if (l.startsWith("75")) produtos << l.mid(18, 14).trimmed();
    }
    EXPECT_EQ(inventario, (QByteArrayList{"1002          00000004805000000001441500", "1003          00000002252500000000000000",
                                          "1004          00000005600000000000000000", "1005          00000002150000000000000000",
                                          "1009          00000000013800000000000000"}));
    EXPECT_EQ(produtos.count("1002"), 1);
    // The added product has no stock line of its own, and so none in 75 either.
    EXPECT_FALSE(produtos.contains("1902"));
}

// With a GRF entry category the window offers "Tipo 88 GRF": entries only, records 54 and 75 on,
// no inventory, and only the GRF category's entries in 50, 54 and 75.
TEST_F(Sintegra, GrfModeWritesOnlyTheGrfEntries)
{
    // The flag must be set before the window opens, since the check box is expected to be visible
    // right after abre().
    exec(QStringLiteral("UPDATE kardo_mat.categoria_nota_entrada SET registro_88_grf = 1 WHERE sequencial_categoria_entrada = 1"));
    TF_ExportacaoSintegra& j = abre();
    ASSERT_TRUE(j.CheckBox3->isVisible());
    // click() emits clicked() as a user's click does, so the window adjusts its other controls.
    j.CheckBox3->click();
    EXPECT_TRUE(j.CheckBox1->isChecked());
    // One expectation for five conditions: each of them must be false.
    EXPECT_FALSE(j.CheckBox1->isEnabled() || j.CheckBox2->isChecked() || j.CheckBox2->isEnabled() || j.tpArquivo->isEnabled());
    EXPECT_EQ(j.Opcoes().fluxo, sintegra::Fluxo::Entrada);
    // Runs the window opened above, with the GRF box still checked.
    EXPECT_EQ(gera(), "");
    QSet<QByteArray> tipos, participantes;
    for (const QByteArray& l : linhas(le(caminho()))) {
        tipos << l.left(2);
        if (l.startsWith("50") || l.startsWith("54")) participantes << l.mid(2, 14);
    }
    EXPECT_EQ(tipos, (QSet<QByteArray>{"10", "11", "50", "54", "75", "88", "90"}));
    EXPECT_EQ(participantes, (QSet<QByteArray>{"31845207000190"}));
    // Unchecking gives the controls back to the user.
    j.CheckBox3->click();
    EXPECT_TRUE(j.CheckBox1->isEnabled() && j.CheckBox2->isEnabled() && j.tpArquivo->isEnabled());
}

// CT-e numbers voided in the period: record 70 lists each with situation 4 and its last six
// digits, whatever flow or state the window filters.
TEST_F(Sintegra, VoidedCteNumbersAreListedWhateverTheFilter)
{
    // The range belongs to company 2 while the window runs for company 1. Its two numbers must
    // give two lines.
    exec(QStringLiteral("INSERT INTO kardo_fis.cte_inutilizacao (codigo_empresa, serie, numero_inicial, numero_final, "
                        "data_criacao) VALUES (2, '1', 1234567, 1234568, '2026-10-15 09:30:00')"));
    // State and flow are both restricted, although the voided numbers have neither: their lines
    // leave the state blank.
    EXPECT_EQ(gera([](TF_ExportacaoSintegra& j) {
                  j.Edit1->setText(QStringLiteral("MS"));
                  j.tpArquivo->findChildren<QRadioButton*>()[0]->setChecked(true);
              }),
              "");
    QByteArrayList inutilizados;
    // The line ends in the modality 0 and the situation 4, which marks the voided numbers.
    for (const QByteArray& l : linhas(le(caminho())))
        if (l.startsWith("70") && l.trimmed().endsWith("04")) inutilizados << l.trimmed();
    // The 69 zeros of the amounts: one of 13 digits and four of 14. With the other fields the line
    // comes to 126.
    const QByteArray zeros = QByteArray(13 + 14 * 4, '0');
    EXPECT_EQ(inutilizados, (QByteArrayList{"70" + QByteArray(14, '0') + QByteArray(14, ' ') + "20261015" "  " "08" "1" "  "
                                                + "234567" "0000" + zeros + "0" "4",
                                            "70" + QByteArray(14, '0') + QByteArray(14, ' ') + "20261015" "  " "08" "1" "  "
                                                + "234568" "0000" + zeros + "0" "4"}));
}

// Company 3 of Mato Grosso do Sul: its items, cattle, accountant and program supplier in records
// 88, which record 90 counts.
TEST_F(Sintegra, TheMatoGrossoDoSulMonthIsTheReviewedFile)
{
    // Set before the first gera(), which opens the window with this company and its state MS.
    empresa = 3;
    EXPECT_EQ(gera(), "");
    EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado);
    const QByteArray arquivo = le(caminho());
    const QMap<QByteArray, int> contagem = confereArquivo(arquivo, QStringLiteral(KARDO_ESPERADOS "/sintegra_empresa3_2026_10.txt"));
    QMap<QByteArray, int> subtipos;
    for (const QByteArray& l : linhas(arquivo))
        if (l.startsWith("88")) ++subtipos[l.mid(2, 2)];
    // keys() comes sorted. There is no SM, as the month has both entries and exits.
    EXPECT_EQ(subtipos.keys(), (QByteArrayList{"01", "02", "EC", "SF", "ST"}));
    EXPECT_GT(contagem.value("88"), 10);
}

// Whether the period has entries or exits, not which flow the run writes, gives 88SME and 88SMS.
TEST_F(Sintegra, NoMovementLinesOnlyForAPeriodWithoutThem)
{
    empresa = 3;
    const auto semMovimento = [this] {
        QByteArrayList r;
        for (const QByteArray& l : linhas(le(caminho())))
            if (l.startsWith("88SM")) r << l.trimmed();
        return r;
    };
    const QByteArray empresa3 = "31845207000190" "283745193     ";
    // The two radio buttons restrict the run to one flow each. The flow left out still exists in
    // the period, so no line may claim there was no movement.
    for (int fluxo : {0, 1}) {
        janela.reset();
        EXPECT_EQ(gera([fluxo](TF_ExportacaoSintegra& j) { j.tpArquivo->findChildren<QRadioButton*>()[fluxo]->setChecked(true); }), "");
        EXPECT_EQ(semMovimento(), QByteArrayList{}) << fluxo;
    }
    // Moves company 3's entries of October to December, leaving the period with exits only.
    exec(QStringLiteral("UPDATE kardo_mat.nota_entrada SET data_saida_entrada = data_saida_entrada + interval '2 months' "
                        "WHERE codigo_empresa = 3 AND data_saida_entrada >= '2026-10-01' AND data_saida_entrada < '2026-11-01'"));
    janela.reset();
    EXPECT_EQ(gera(), "");
    // Only the line for entries: tax number and registration, 14 characters each, then the text.
    EXPECT_EQ(semMovimento(), QByteArrayList{"88SME" + empresa3 + "Sem movimento de entradas"});
}

// Without the settings of record 88SF the Mato Grosso do Sul file is refused, naming them.
TEST_F(Sintegra, TheProgramSuppliersSettingsAreRequiredInMatoGrossoDoSul)
{
    empresa = 3;
    // One setting is blank and the other null; both have to count as missing.
    exec(QStringLiteral("UPDATE kardo.config_kardo SET sintegra_sf_cpf_tecnico = ' ', sintegra_sf_email = NULL"));
    QFile antigo(caminho());
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo\r\n");
    antigo.close();
    EXPECT_EQ(gera(), "");
    // A single message names both settings. The refusal raises no error text, hence the empty
    // result of gera().
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("O registro 88SF do Sintegra de Mato Grosso do Sul não pode ser gerado: "
                                                    "informe nas configurações o CPF do técnico responsável "
                                                    "(sintegra_sf_cpf_tecnico), o e-mail (sintegra_sf_email).")});
    EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::NaoGerado);
    EXPECT_EQ(le(caminho()), "antigo\r\n");
}

// The GRF block: an item line per GRF item, one document line per note with its issue date, the
// product correspondence and the transport; without GRF items the single 88M line. Record 90
// counts every line 88.
TEST_F(Sintegra, TheGrfRecords)
{
    exec(QStringLiteral("UPDATE kardo_mat.categoria_nota_entrada SET registro_88_grf = 1 WHERE sequencial_categoria_entrada = 3"));
    // The packaging note of the month with three items.
    exec(QStringLiteral("INSERT INTO kardo_nfe.item_nota (id_item_nota, tipo_item) SELECT i.id_item_nota + 9000 + n, 'E' "
                        "FROM kardo_mat.item_entrada i JOIN kardo_mat.nota_entrada e ON e.sequencial_nota_entrada = i.sequencial_nota_entrada "
                        "CROSS JOIN generate_series(1, 2) n WHERE e.id_nota_fiscal = 60"));
    // Copies the note's item twice through jsonb, replacing only the id and the item number, so
    // the statement needs no list of the other columns. The ids match the rows put into
    // kardo_nfe.item_nota before.
    exec(QStringLiteral("INSERT INTO kardo_mat.item_entrada SELECT (jsonb_populate_record(NULL::kardo_mat.item_entrada, "
                        "to_jsonb(i) || jsonb_build_object('id_item_nota', i.id_item_nota + 9000 + n, "
                        "'numero_item', i.numero_item + n))).* FROM kardo_mat.item_entrada i "
                        "JOIN kardo_mat.nota_entrada e ON e.sequencial_nota_entrada = i.sequencial_nota_entrada "
                        "CROSS JOIN generate_series(1, 2) n WHERE e.id_nota_fiscal = 60"));
    exec(QStringLiteral("INSERT INTO kardo_fis.produto_sefaz_grf (codigo_material, codigo_produto_grf) "
                        "SELECT min(v.codigo_material), 'GRF-77' FROM kardo_fis.v_nota_entrada_icms v WHERE v.categoria = 3"));
    // Two numbers in one string, the notes and their items: "1 3".
    const QString notas = QStringLiteral(
        "SELECT count(DISTINCT v.id_nota_fiscal) || ' ' || count(*) FROM kardo_fis.v_nota_entrada_icms v "
        "WHERE v.categoria = 3 AND v.codigo_empresa = 1 AND v.data_saida_entrada BETWEEN '2026-10-01' AND '2026-10-31'");
    const QStringList quantos = scalar(notas).split(QLatin1Char(' '));
    TF_ExportacaoSintegra& j = abre();
    // The GRF box also limits the run to entries and switches the item records on.
    j.CheckBox3->click();
    EXPECT_EQ(gera(), "");
    QMap<QByteArray, QByteArrayList> grf;
    for (QByteArray l : linhas(le(caminho()))) {
        if (l.endsWith('\r')) l.chop(1);
        if (!l.startsWith("88")) continue;
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        confereDigitos(l);
        // Grouped by the character after 88, the subtype of the GRF block.
        grf[l.mid(2, 1)] << l;
    }
    // Stops before the first document line is read below when no note is in the period.
    ASSERT_GT(quantos[0].toInt(), 0);
    EXPECT_EQ(grf.keys(), (QByteArrayList{"C", "D", "E", "T"}));
    // Items determine the number of C lines, notes that of D and T. The E lines depend on the
    // products and are only searched.
    EXPECT_EQ(grf["C"].size(), quantos[1].toInt());
    EXPECT_EQ(grf["D"].size(), quantos[0].toInt());
    EXPECT_EQ(grf["T"].size(), quantos[0].toInt());
    // Fixes the numbers themselves, so the comparisons above can't hold merely because the added
    // items are missing from both sides.
    EXPECT_EQ(quantos, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    QByteArrayList numeros;
    for (const QByteArray& l : grf["C"]) numeros << l.mid(32, 3);
    EXPECT_EQ(numeros, (QByteArrayList{"001", "002", "003"}));
    // A document line with the note's issue date and the entry date.
    const QString datas = scalar(QStringLiteral(
        "SELECT to_char(min(v.data_emissao), 'YYYYMMDD') || to_char(min(v.data_saida_entrada), 'YYYYMMDD') "
        "FROM kardo_fis.v_nota_entrada_icms v WHERE v.categoria = 3 AND v.codigo_empresa = 1 "
        "AND v.data_saida_entrada BETWEEN '2026-10-01' AND '2026-10-31' AND kardo_fis.sintegra_numero(v.documento) = %1")
                                        .arg(grf["D"][0].mid(38, 6).toInt()));
    // Two dates of eight digits, issue date first, starting at offset 45.
    EXPECT_EQ(grf["D"][0].mid(45, 16), datas.toLatin1());
    QByteArrayList sefaz;
    for (const QByteArray& l : grf["E"]) sefaz << l.mid(45, 14).trimmed();
    EXPECT_TRUE(sefaz.contains("GRF-77"));
    const QList<QByteArray> ls = linhas(le(caminho()));
    const int linhas88 = grf["C"].size() + grf["D"].size() + grf["E"].size() + grf["T"].size();
    EXPECT_EQ(ls.last().mid(80, 10), "88" + QByteArray::number(linhas88).rightJustified(8, '0'));

    // No GRF item in the period: the no-movement line alone.
    exec(QStringLiteral("UPDATE kardo_mat.nota_entrada SET data_saida_entrada = data_saida_entrada + interval '2 months' "
                        "WHERE sequencial_categoria_entrada = 3 AND data_saida_entrada >= '2026-10-01' AND data_saida_entrada < '2026-11-01'"));
    // The window is still open with the GRF box checked, so only the data has changed since the
    // first run.
    EXPECT_EQ(gera(), "");
    QByteArrayList m;
    for (QByteArray l : linhas(le(caminho())))
        if (l.startsWith("88")) m << l;
    EXPECT_EQ(m, QByteArrayList{"88M" "45723174000110" + QString::fromUtf8("Sem Movimento de Entradas/Saídas").toLatin1()
                                + QByteArray(77, ' ')});
}

}  // namespace

#include "test_Sintegra.moc"
