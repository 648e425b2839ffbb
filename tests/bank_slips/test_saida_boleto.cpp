// The output of a filled form: the PDF file read back by poppler and zbar, its name, printing,
// the preview and the pictures.

#include "forms_test_support.h"

#include "bank_slips/forms/blBoletos.h"
#include "bank_slips/forms/blPreencherBoleto.h"
#include "bank_slips/forms/blSaidaBoleto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace kardo::bank_slips::testes {
namespace {

// Runs a tool of poppler-utils or zbar-tools (installed by the project's setup script).
QString Executar(const QString& programa, const QStringList& argumentos, int* codigo = nullptr) {
    const QString caminho = QStandardPaths::findExecutable(programa);
    if (caminho.isEmpty()) {
        ADD_FAILURE() << programa.toStdString() << " not found: the project's setup script installs it";
        return {};
    }
    QProcess processo;
    processo.start(caminho, argumentos);
    processo.waitForFinished(60000);
    if (codigo) *codigo = processo.exitCode();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

int Paginas(const QString& pdf) {
    const QRegularExpressionMatch m = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(Executar(u"pdfinfo"_s, {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The interleaved 2-of-5 code zbarimg reads in the bar-code box of the form, rasterised from the
// PDF at 300 dpi (only that box and its quiet zone, to keep the test quick).
QString CodigoLido(const QString& pdf, const TblFormulario& formulario, const QString& pasta) {
    const std::vector<TblPagina> paginas = formulario.Paginas();
    const TblComponente& barras = formulario.Componente(u"imgCodigoBarras3"_s);
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        for (const TblFaixaPosicionada& faixa : paginas[p]) {
            if (formulario.Faixas[faixa.Faixa].Nome != QLatin1String(kFichaCompensacao)) continue;
            const QRectF mm = barras.Retangulo.translated(kMargemEsquerdaMm, faixa.Topo).adjusted(-8, -4, 8, 4);
            const auto px = [](double v) { return QString::number(qRound(v * 300 / 25.4)); };
            const QString base = QDir(pasta).filePath(u"barras"_s);
            const QString pagina = QString::number(p + 1);
            Executar(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-f"_s, pagina, u"-l"_s, pagina, u"-x"_s, px(mm.left()),
                                     u"-y"_s, px(mm.top()), u"-W"_s, px(mm.width()), u"-H"_s, px(mm.height()),
                                     u"-singlefile"_s, u"-gray"_s, u"-png"_s, pdf, base});
            return Executar(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, u"-Sdisable"_s, u"-Si25.enable"_s, base + u".png"_s})
                .trimmed();
        }
    }
    return {};
}

// Points the temporary folder at a folder of the test's own for the test's life.
class PastaTemporaria {
public:
    PastaTemporaria() : anterior_(qgetenv("TMPDIR")) { Usar(pasta_.path()); }
    ~PastaTemporaria() { qputenv("TMPDIR", anterior_); }
    void Usar(const QString& caminho) { qputenv("TMPDIR", QFile::encodeName(caminho)); }
    QString caminho() const { return pasta_.path(); }
    QStringList arquivos() const { return QDir(pasta_.path()).entryList(QDir::Files); }

private:
    QByteArray anterior_;
    QTemporaryDir pasta_;
};

class SaidaBoleto : public BankSlipTest {
protected:
    PastaTemporaria temporaria_;
};

std::vector<QString> CodigosDosBancos() {
    RegistraClassesBancos();
    std::vector<QString> bancos;
    for (const QString& classe : ClassesRegistradas()) bancos.push_back(classe.right(3));
    return bancos;
}

// One title of every bank: A4, one page, the digitable line as text, the bar code readable.
class PdfDoBanco : public SaidaBoleto, public ::testing::WithParamInterface<QString> {};

TEST_P(PdfDoBanco, ReadsBack) {
    TblTitulo t;
    PreencherTituloImpresso(t, GetParam());
    const QString codigo = t.CodigoBarra()->Codigo;
    const QString linha = t.CodigoBarra()->LinhaDigitavel();
    QStringList mensagens;
    const QString pdf = GerarPDF(t, u"P"_s, u"A"_s, mensagens);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(Executar(u"pdfinfo"_s, {pdf}).contains(u"595 x 842 pts (A4)"_s));
    EXPECT_EQ(Paginas(pdf), 1);
    EXPECT_TRUE(Executar(u"pdftotext"_s, {pdf, u"-"_s}).contains(linha)) << linha.toStdString();
    EXPECT_EQ(CodigoLido(pdf, FormularioBoleto(t), temporaria_.caminho()), codigo);
}

INSTANTIATE_TEST_SUITE_P(TodosOsBancos, PdfDoBanco, ::testing::ValuesIn(CodigosDosBancos()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return u"Banco"_s.append(info.param).toStdString();
                         });

// The banks whose slips are printed: a bank class lost from the registry loses its slip test too.
TEST(PdfDosBancos, EveryBankOfTheLibraryIsRegistered) {
    std::vector<QString> bancos = CodigosDosBancos();
    std::sort(bancos.begin(), bancos.end());
    const std::vector<QString> esperados{u"001"_s, u"004"_s, u"021"_s, u"033"_s, u"104"_s, u"212"_s, u"224"_s, u"237"_s, u"246"_s, u"275"_s, u"329"_s, u"341"_s, u"347"_s, u"356"_s, u"399"_s, u"409"_s, u"422"_s, u"453"_s, u"457"_s, u"479"_s, u"604"_s, u"643"_s, u"653"_s, u"707"_s, u"745"_s, u"748"_s, u"756"_s};
    EXPECT_EQ(bancos, esperados);
}

// On a machine whose locale is C the amounts are still written as a Brazilian slip has them.
TEST_F(SaidaBoleto, AmountsAreBrazilianWhateverTheMachinesLocale) {
    const TblAmbiente anterior = DefinirAmbiente({[] { return QDate(2025, 3, 10); }, QLocale::c()});
    TblTitulo t;
    PreencherTituloImpresso(t, u"341"_s);
    t.ValorDocumento = 154320000;  // 15.432,00
    QStringList mensagens;
    const QString pdf = GerarPDF(t, u"P"_s, u"A"_s, mensagens);
    DefinirAmbiente(anterior);
    ASSERT_TRUE(QFile::exists(pdf));
    const QByteArray idioma = qgetenv("LANG");
    qputenv("LANG", "C.UTF-8");
    const QString texto = Executar(u"pdftotext"_s, {pdf, u"-"_s});
    qputenv("LANG", idioma);
    EXPECT_TRUE(texto.contains(u"15.432,00"_s)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(u"15,432.00"_s));
}

TEST_F(SaidaBoleto, BothOptionalPartsTakeTwoPages) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"341"_s);
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    QStringList mensagens;
    const QString pdf = GerarPDF(t, u"P"_s, u"A"_s, mensagens);
    EXPECT_EQ(Paginas(pdf), 2);
    EXPECT_EQ(CodigoLido(pdf, FormularioBoleto(t), temporaria_.caminho()), t.CodigoBarra()->Codigo);
    // Without the delivery receipt it fits one page again.
    t.ImprimeComprovanteEntrega = aNao;
    EXPECT_EQ(Paginas(GerarPDF(t, u"P"_s, u"A"_s, mensagens)), 1);
}

TEST_F(SaidaBoleto, FileNameKeepsOnlySafeCharactersAndIsUnique) {
    TblTitulo t;
    t.NossoNumero = u"../123"_s;
    t.NumeroDocumento = u"NF 1/2-A_b;rm"_s;
    EXPECT_EQ(NomeArquivoPDF(t, QDateTime(QDate(2025, 3, 10), QTime(0, 0, 0)), u"a1b2c3"_s),
              u"Tit123NF12-A_brm10032025000000_a1b2c3.pdf"_s);

    PreencherTituloImpresso(t, u"237"_s);
    t.NumeroDocumento = u"../../x"_s;
    QStringList mensagens;
    const QString primeiro = GerarPDF(t, u"p"_s, u"X"_s, mensagens);
    const QString segundo = GerarPDF(t, u"p"_s, u"X"_s, mensagens);
    EXPECT_NE(primeiro, segundo);
    EXPECT_EQ(QFileInfo(primeiro).absolutePath(), QDir(temporaria_.caminho()).absolutePath());
    EXPECT_TRUE(QRegularExpression(u"^Tit12345678x\\d{14}_[0-9a-f]{6}\\.pdf$"_s)
                    .match(QFileInfo(primeiro).fileName())
                    .hasMatch())
        << primeiro.toStdString();
    EXPECT_EQ(temporaria_.arquivos().size(), 2);
}

TEST_F(SaidaBoleto, LongDocumentNumberStillPrints) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"237"_s);
    t.NumeroDocumento = u"NF"_s + QString(298, u'7');
    QStringList mensagens;
    const QString primeiro = GerarPDF(t, u"P"_s, u"A"_s, mensagens);
    const QString segundo = GerarPDF(t, u"P"_s, u"A"_s, mensagens);
    EXPECT_NE(primeiro, segundo);
    EXPECT_EQ(Paginas(primeiro), 1);
    EXPECT_TRUE(QRegularExpression(u"^Tit12345678NF7{38}\\d{14}_[0-9a-f]{6}\\.pdf$"_s)
                    .match(QFileInfo(primeiro).fileName())
                    .hasMatch())
        << primeiro.toStdString();

    // A temporary folder whose path leaves no room for any name: the message says why.
    QString pasta = temporaria_.caminho();
    while (pasta.size() < 4040) pasta += u'/' + QString(200, u'p');
    ASSERT_TRUE(QDir().mkpath(pasta));
    temporaria_.Usar(pasta);
    try {
        GerarPDF(t, u"P"_s, u"A"_s, mensagens);
        ADD_FAILURE() << "no exception";
    } catch (const BankSlipError& e) {
        EXPECT_TRUE(e.message().startsWith(u"Não foi possível criar o arquivo PDF "_s + pasta + u"/Tit"_s));
        EXPECT_TRUE(e.message().endsWith(
            u"caracteres, e o sistema aceita até 4095; indique uma pasta temporária de caminho mais curto"_s))
            << e.message().right(120).toStdString();
    }
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
}

TEST_F(SaidaBoleto, NothingWrittenIsReportedAndNoFileIsLeft) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"237"_s);
    QStringList mensagens;
    t.NossoNumero = u"000"_s;
    EsperarMensagem([&] { GerarPDF(t, u"P"_s, u"A"_s, mensagens); }, u"Nosso Número em branco ou Inválido (000)!"_s);
    EXPECT_TRUE(temporaria_.arquivos().isEmpty());

    t.NossoNumero = u"12345678"_s;
    temporaria_.Usar(temporaria_.caminho() + u"/nao-existe"_s);
    EsperarMensagem([&] { GerarPDF(t, u"P"_s, u"A"_s, mensagens); },
                    u"Não foi possível criar o arquivo PDF: a pasta temporária não está disponível."_s);
    EXPECT_TRUE(QDir().entryList({u"Tit*.pdf"_s}, QDir::Files).isEmpty());  // nothing in the working folder
}

TEST_F(SaidaBoleto, InstructionMessagesAreThePrintedLines) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"237"_s);
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.ValorDesconto = 100000;
    t.Instrucoes = QStringList{u"Não receber após o vencimento"_s};
    t.Cedente.ContaBancaria.BancoCorrespondente = u"320"_s;
    QStringList mensagens{u"linha antiga"_s};
    GerarPDF(t, u"P"_s, u"A"_s, mensagens);
    EXPECT_EQ(mensagens, FormularioBoleto(t).Componente(u"txtInstrucoes"_s).Linhas());
    EXPECT_EQ(mensagens.size(), 5);
    EXPECT_EQ(mensagens.first(), u"Conceder desconto de R$ 10,00"_s);
}

TEST_F(SaidaBoleto, PrintsOnTheChosenPrinter) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"104"_s);
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    const QString saida = temporaria_.caminho() + u"/impresso.pdf"_s;
    impressora.setOutputFileName(saida);
    Imprimir(t, &impressora);
    EXPECT_EQ(Paginas(saida), 2);
    EXPECT_EQ(CodigoLido(saida, FormularioBoleto(t), temporaria_.caminho()), t.CodigoBarra()->Codigo);
    EXPECT_EQ(impressora.docName(), FormularioBoleto(t).ReportTitle);

    // "I" prints after writing the file.
    QFile::remove(saida);
    QStringList mensagens;
    GerarPDF(t, u"Imprimir"_s, u"A"_s, mensagens, &impressora);
    EXPECT_EQ(Paginas(saida), 2);
}

TEST_F(SaidaBoleto, PreviewShowsTheChosenFormUntilClosed) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"399"_s);
    t.CobrancaRegistrada = 0;
    QString titulo;
    TModeloBoleto modelo = TModeloBoleto::Boleto;
    const auto fechar = [&] {
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<TblVisualizacaoBoleto*>(QApplication::activeModalWidget());
            ASSERT_NE(janela, nullptr);
            titulo = janela->windowTitle();
            modelo = janela->Formulario().Modelo;
            janela->B_Fechar->click();
        });
    };
    fechar();
    Visualizar(t);
    EXPECT_EQ(modelo, TModeloBoleto::BoletoSemRegistro);
    EXPECT_TRUE(titulo.startsWith(u"Cobrança - "_s));

    fechar();
    QStringList mensagens;
    const QString pdf = GerarPDF(t, u"V"_s, u"A"_s, mensagens);
    EXPECT_EQ(modelo, TModeloBoleto::BoletoSemRegistro);
    EXPECT_EQ(CodigoLido(pdf, FormularioBoleto(t), temporaria_.caminho()), t.CodigoBarra()->Codigo);
}

TEST_F(SaidaBoleto, PicturesOfTheSlip) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"399"_s);
    t.CobrancaRegistrada = 0;  // the pictures are drawn from TBoleto all the same
    const QImage pagina = ImagemBoleto(t);
    EXPECT_EQ(pagina.size(), QSize(794, 1123));
    EXPECT_EQ(pagina.format(), QImage::Format_Mono);

    // The compensation slip is the same picture wherever the optional parts push it.
    const QImage ficha = ImagemFichaCompensacao(t);
    EXPECT_EQ(ficha.width(), 794);
    t.ImprimeFichaRegistro = tSim;
    const QImage comRegistro = ImagemFichaCompensacao(t);
    t.ImprimeComprovanteEntrega = aSim;
    const QImage duasPaginas = ImagemFichaCompensacao(t);
    ASSERT_FALSE(ficha.isNull());
    EXPECT_EQ(ficha.height(), qRound((5 + 97.1 + 100.0) * 96 / 25.4) - qRound((5 + 97.1) * 96 / 25.4) + 5);
    EXPECT_EQ(comRegistro, ficha);
    EXPECT_EQ(duasPaginas, ficha);
    // With both parts on, page 1 ends with the registration slip (241.3 mm): blank below it.
    const QImage primeira = ImagemBoleto(t);
    bool branco = true;
    for (int y = qRound(242.0 * 96 / 25.4); y < primeira.height() && branco; ++y)
        for (int x = 0; x < primeira.width() && branco; ++x) branco = qGray(primeira.pixel(x, y)) > 128;
    EXPECT_TRUE(branco);
}

}  // namespace
}  // namespace kardo::bank_slips::testes
