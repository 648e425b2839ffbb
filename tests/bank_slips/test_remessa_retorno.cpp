// The remittance and return runs of a collection and its movement report.

#include "bank_slips_files_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <vector>

using namespace kardo::bank_slips;
using namespace kardo::bank_slips::testes;
using namespace Qt::Literals::StringLiterals;

namespace {

class RemessaRetornoTest : public BankSlipTest {
protected:
    QString Caminho(const char* nome) const { return dir_.filePath(QLatin1String(nome)); }

    void GravarBytes(const QString& caminho, const QByteArray& bytes) const {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray LerBytes(const QString& caminho) const {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A collection of one title whose file goes to remessa.txt.
    void Preparar(TblCobranca& cobranca) const {
        TblTitulo t;
        PreencherTituloArquivo(t, u"341"_s);
        t.Cedente.CodigoCedente = u"45678"_s;
        t.Cedente.DigitoCodigoCedente = u"9"_s;
        t.Sacado.Endereco.Complemento.clear();
        t.Sacado.Endereco.CEP = u"01310100"_s;
        t.DataDesconto = Dia(2024, 1, 10);
        t.ValorDesconto = 50000;
        t.Instrucoes = QStringList{u"Não receber após o vencimento"_s, u"Multa de 2%"_s};
        cobranca.Titulos.Add(t);
        cobranca.NomeArquivo = Caminho("remessa.txt");
        cobranca.DataArquivo = Dia(2026, 12, 17);
    }

    QTemporaryDir dir_;
};

TEST_F(RemessaRetornoTest, RemittanceWritesTheBankFile) {
    TblCobranca cobranca;
    Preparar(cobranca);
    cobranca.Titulos.GetItem(0).Sacado.Nome = u"Jos\u00e9 \u20ac"_s;  // folded and blanked by the text field
    ASSERT_TRUE(cobranca.GerarRemessa());
    EXPECT_EQ(cobranca.TipoMovimento, tmRemessa);  // the default tmRetorno is forced
    const QByteArray bytes = LerBytes(cobranca.NomeArquivo);
    ASSERT_EQ(bytes.size(), 3 * 402);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bytes.mid(i * 402 + 400, 2), QByteArray("\r\n")) << i;
    EXPECT_TRUE(bytes.startsWith("01REMESSA01COBRANCA"));
    EXPECT_EQ(bytes.mid(402 + 234, 30), QByteArray("JOSE").leftJustified(30, ' '));

    cobranca.TipoMovimento = tmRemessaTeste;
    ASSERT_TRUE(cobranca.GerarRemessa());
    EXPECT_EQ(cobranca.TipoMovimento, tmRemessaTeste);
}

TEST_F(RemessaRetornoTest, RemittanceRefusals) {
    TblCobranca vazia;
    EsperarMensagem([&] { vazia.GerarRemessa(); },
                    u"Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"_s);

    TblCobranca semBanco;
    Preparar(semBanco);
    semBanco.Titulos.GetItem(0).Cedente.ContaBancaria.Banco.SetCodigo(QString());
    EsperarMensagem([&] { semBanco.GerarRemessa(); },
                    u"Processamento de arquivos remessa / retorno para o banco 000 não está disponível"_s);

    // A refused title writes nothing and keeps the file that was there.
    TblCobranca recusada;
    Preparar(recusada);
    GravarBytes(recusada.NomeArquivo, "anterior");
    recusada.Titulos.GetItem(0).TipoOcorrencia = toRemessaDebitarEmConta;
    EsperarMensagem([&] { recusada.GerarRemessa(); },
                    u"Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: DOC-001"_s);
    EXPECT_EQ(LerBytes(recusada.NomeArquivo), QByteArray("anterior"));

    // A bank that writes no file answers false and writes nothing.
    TblCobranca semArquivos;
    Preparar(semArquivos);
    semArquivos.Titulos.GetItem(0).Cedente.ContaBancaria.Banco.SetCodigo(u"237"_s);
    semArquivos.NomeArquivo = Caminho("nada.txt");
    EXPECT_FALSE(semArquivos.GerarRemessa());
    EXPECT_FALSE(QFile::exists(semArquivos.NomeArquivo));

    TblCobranca semNome;
    Preparar(semNome);
    semNome.NomeArquivo.clear();
    EXPECT_THROW(semNome.GerarRemessa(), kardo::Error);
}

// Two titles with what every layout meets: tax numbers and postal codes typed with their
// punctuation, interest, a discount and a rebate.
void PrepararRemessaRevisada(TblCobranca& cobranca, const QString& banco, TLayoutArquivo layout) {
    cobranca.LayoutArquivo = layout;
    cobranca.NumeroArquivo = 7;
    cobranca.DataArquivo = Dia(2026, 12, 17) + (14 * 3600 + 30 * 60 + 15) / 86400.0;
    TblTitulo t;
    PreencherTituloArquivo(t, banco);
    t.Cedente.NumeroCPFCGC = u"12.345.678/0001-90"_s;
    t.Cedente.CodigoCedente = u"123456"_s;
    t.Cedente.ContaBancaria.DigitoAgencia = u"5"_s;
    t.Carteira = banco == u"104"_s ? u"01"_s : u"109"_s;
    t.Sacado.NumeroCPFCGC = u"123.456.789-01"_s;
    t.Sacado.Endereco.CEP = u"01431-000"_s;
    t.DataMoraJuros = Dia(2025, 3, 11);
    t.DataProtesto = Dia(2025, 3, 15);
    t.Instrucoes = QStringList{u"Não receber após vencimento"_s, u"Juros de mora"_s};
    cobranca.Titulos.Add(t);
    t.NossoNumero = u"87654321"_s;
    t.SeuNumero = u"DOC-002"_s;
    t.NumeroDocumento = u"NF124"_s;
    t.ValorDocumento = 9870000;  // 987.00
    t.ValorMoraJuros = 10000;    // 1.00 a day, from the due date
    t.DataMoraJuros = 0;
    t.DataDesconto = 0;
    t.ValorDesconto = 50000;     // 5.00
    t.ValorAbatimento = 120000;  // 12.00
    t.DataProtesto = 0;
    t.DataBaixa = Dia(2025, 3, 20);
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = u"98.765.432/0001-10"_s;
    t.Sacado.Nome = u"Padaria São João Ltda"_s;
    t.Sacado.Endereco.CEP = u"79002-123"_s;
    cobranca.Titulos.Add(t);
}

// The kind of a record: position 1 in CNAB 400; position 8, and the segment, in CNAB 240.
QString TipoRegistro(const QString& linha) {
    if (linha.size() == 400) return linha.left(1);
    return linha.mid(7, 1) == u"3"_s ? linha.mid(7, 1) + linha.mid(13, 1) : linha.mid(7, 1);
}

using Faixas = std::vector<std::pair<int, int>>;

// The positions the banks' layouts give as numbers, by layout and record kind.
const std::map<QString, Faixas>& PosicoesNumericas(const QString& banco, TLayoutArquivo layout) {
    static const std::map<QString, Faixas> cnab400{
        {u"0"_s, {{27, 37}, {77, 79}, {95, 100}, {395, 400}}},
        {u"1"_s, {{2, 29}, {34, 37}, {63, 86}, {109, 110}, {121, 147}, {151, 156}, {161, 234}, {327, 334},
                  {386, 393}, {395, 400}}},
        {u"9"_s, {{395, 400}}},
    };
    static const std::map<QString, Faixas> caixa400{
        {u"0"_s, {{27, 41}, {77, 79}, {95, 100}, {390, 400}}},
        {u"1"_s, {{2, 32}, {36, 37}, {63, 73}, {107, 110}, {121, 149}, {151, 234}, {327, 334}, {352, 367},
                  {390, 400}}},
        {u"9"_s, {{395, 400}}},
    };
    static const std::map<QString, Faixas> caixa240{
        {u"0"_s, {{1, 8}, {18, 48}, {53, 72}, {143, 171}}},
        {u"1"_s, {{1, 8}, {10, 16}, {18, 49}, {54, 73}, {184, 207}}},
        {u"3P"_s, {{1, 13}, {16, 37}, {47, 62}, {78, 108}, {110, 195}, {221, 229}}},
        {u"3Q"_s, {{1, 13}, {16, 33}, {129, 136}, {154, 169}}},
        {u"5"_s, {{1, 8}, {18, 92}}},
        {u"9"_s, {{1, 8}, {18, 29}}},
    };
    if (layout == laCNAB240) return caixa240;
    return banco == u"104"_s ? caixa400 : cnab400;
}

TEST_F(RemessaRetornoTest, RemittancesMatchTheReviewedFiles) {
    struct Caso {
        const char* banco;
        TLayoutArquivo layout;
        const char* arquivo;
    };
    const Caso casos[] = {{"341", laCNAB400, "341-cnab400.rem"},
                          {"653", laCNAB400, "653-cnab400.rem"},
                          {"104", laCNAB240, "104-cnab240.rem"},
                          {"104", laCNAB400, "104-cnab400.rem"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        const QString banco = QString::fromLatin1(caso.banco);
        TblCobranca cobranca;
        PrepararRemessaRevisada(cobranca, banco, caso.layout);
        cobranca.NomeArquivo = Caminho(caso.arquivo);
        if (banco == u"104"_s && caso.layout == laCNAB400) {
            // This layout carries neither interest, discount nor rebate: such titles are refused.
            EsperarMensagem([&] { cobranca.GerarRemessa(); },
                            u"O título (Nosso número: 12345678 / Seu número: DOC-001) tem juros de mora, desconto e "
                            u"abatimento, que o arquivo remessa CNAB 400 do banco 104 não leva; gere a remessa no "
                            u"layout CNAB 240, que leva esses valores"_s);
            EXPECT_FALSE(QFile::exists(cobranca.NomeArquivo));
            for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
                TblTitulo& t = cobranca.Titulos.GetItem(i);
                t.ValorMoraJuros = t.ValorDesconto = t.ValorAbatimento = 0;
            }
        }
        ASSERT_TRUE(cobranca.GerarRemessa());
        const QByteArray escrito = LerBytes(cobranca.NomeArquivo);
        EXPECT_EQ(escrito, LerBytes(QStringLiteral(KARDO_REMESSAS_DIR "/") + QLatin1String(caso.arquivo)));

        const std::map<QString, Faixas>& numericas = PosicoesNumericas(banco, caso.layout);
        const QStringList linhas = QString::fromLatin1(escrito).split(u"\r\n"_s, Qt::SkipEmptyParts);
        for (int i = 0; i < linhas.size(); ++i) {
            const auto faixas = numericas.find(TipoRegistro(linhas[i]));
            ASSERT_NE(faixas, numericas.end()) << "line " << i + 1;
            for (const auto& [inicio, fim] : faixas->second) {
                const QString campo = Posicoes(linhas[i], inicio, fim);
                EXPECT_TRUE(std::all_of(campo.begin(), campo.end(), [](QChar c) { return c.isDigit(); }))
                    << "line " << i + 1 << ", positions " << inicio << "-" << fim << ": \"" << campo.toStdString()
                    << "\"";
            }
        }
    }
}

// A return file of bank 341: header, one liquidation, trailer.
QStringList Retorno341() {
    const QStringList r = RetornoCnab400();
    return {r[0], r[1], r.last()};
}

QByteArray Bytes(const QStringList& linhas, const char* fim = "\r\n") {
    QByteArray b;
    for (const QString& l : linhas) b += l.toLatin1() + fim;
    return b;
}

TEST_F(RemessaRetornoTest, ReturnReadsAnyLineEndAndSignature) {
    const std::pair<const char*, QByteArray> casos[] = {
        {"CR LF", Bytes(Retorno341())},
        {"LF", Bytes(Retorno341(), "\n")},
        {"CR, no end on the last line", Bytes(Retorno341(), "\r").chopped(1)},
        {"UTF-8 signature", "\xEF\xBB\xBF" + Bytes(Retorno341())},
    };
    for (const auto& [nome, bytes] : casos) {
        SCOPED_TRACE(nome);
        TblCobranca cobranca;
        cobranca.NomeArquivo = Caminho("retorno.txt");
        GravarBytes(cobranca.NomeArquivo, bytes);
        ASSERT_TRUE(cobranca.LerRetorno());
        EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
        EXPECT_EQ(cobranca.TipoMovimento, tmRetorno);
        EXPECT_EQ(cobranca.NumeroArquivo, 42);
        ASSERT_EQ(cobranca.Titulos.Count(), 1);
        EXPECT_EQ(cobranca.Titulos.GetItem(0).TipoOcorrencia, toRetornoLiquidado);
    }
    // Without a signature the bytes are Windows-1252.
    QStringList linhas = Retorno341();
    TblCobranca cobranca;
    cobranca.NomeArquivo = Caminho("ansi.txt");
    QByteArray bytes = Bytes(linhas);
    bytes[402 + 324] = '\xC9';  // É
    bytes[402 + 325] = '\x80';  // €
    GravarBytes(cobranca.NomeArquivo, bytes);
    ASSERT_TRUE(cobranca.LerRetorno());
    EXPECT_TRUE(cobranca.Titulos.GetItem(0).Sacado.Nome.startsWith(u"\u00c9\u20acSE"_s));
}

TEST_F(RemessaRetornoTest, ReturnRefusalsLeaveTheCollection) {
    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* mensagem;  // after the file name when it starts with a blank
        TLayoutArquivo layout;
    };
    QStringList cnab240{LinhaFixa(240, {{1, "341"}, {143, "1"}}), Repetir(' ', 240), Repetir(' ', 240)};
    QStringList curto = Retorno341();
    curto[0].chop(1);
    QStringList outro400 = Retorno341();
    outro400[0].replace(0, 2, u"01"_s);
    QStringList desconhecido = Retorno341();
    desconhecido[0].replace(76, 3, u"999"_s);
    QStringList recusa = Retorno341();
    recusa[0].replace(76, 3, u"001"_s);
    // Files damaged in transit, of both layouts.
    const QStringList r341 = RetornoCnab400();
    const QStringList cortado{r341[0], r341[1].left(200)};
    const QStringList semTrailer = r341.mid(0, 4);
    QStringList caixa400 = Retorno400();
    caixa400[2].chop(1);
    QStringList caixa240 = Retorno240();
    caixa240[2].chop(10);
    const QStringList caixa240Cortado = Retorno240().mid(0, 4);
    QStringList caixa240SemLote = Retorno240();
    caixa240SemLote.removeAt(caixa240SemLote.size() - 2);
    const auto comprido = [&](QStringList linhas) {
        linhas[1] += u"12345"_s;
        return linhas;
    };
    const Caso casos[] = {
        {"240 that is not a return", Bytes(cnab240),
         " não é um arquivo de retorno de cobrança com layout CNAB240", laCNAB240},
        {"399 characters", Bytes(curto),
         " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400", laOutro},
        {"400 that is not a return", Bytes(outro400),
         " não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"bank without class", Bytes(desconhecido),
         "Processamento de arquivos remessa / retorno para o banco 999 não está disponível", laCNAB400},
        {"bank that refuses its files", Bytes(recusa),
         "Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil SA", laCNAB400},
        {"341: a detail cut at 200, no trailer", Bytes(cortado),
         "A linha 2 do arquivo retorno tem 200 posições, e o layout pede 400: o arquivo está truncado ou danificado",
         laCNAB400},
        {"341: a detail of 399", Bytes(QStringList{r341[0], r341[1].chopped(1)} + r341.mid(2)),
         "A linha 2 do arquivo retorno tem 399 posições, e o layout pede 400: o arquivo está truncado ou danificado",
         laCNAB400},
        {"341: a detail of 405", Bytes(comprido(r341)),
         "A linha 2 do arquivo retorno tem 405 posições, e o layout pede 400: o arquivo está truncado ou danificado",
         laCNAB400},
        {"341: cut after a whole detail", Bytes(semTrailer),
         "A linha 4 do arquivo retorno devia ser o registro trailer e não é: o arquivo está truncado ou danificado",
         laCNAB400},
        {"104, CNAB 400: a detail of 399", Bytes(caixa400),
         "A linha 3 do arquivo retorno tem 399 posições, e o layout pede 400: o arquivo está truncado ou danificado",
         laCNAB400},
        {"104, CNAB 240: a segment T of 230", Bytes(caixa240),
         "A linha 3 do arquivo retorno tem 230 posições, e o layout pede 240: o arquivo está truncado ou danificado",
         laCNAB240},
        {"104, CNAB 240: cut after a segment U", Bytes(caixa240Cortado),
         "A linha 4 do arquivo retorno devia ser o trailer do arquivo e não é: o arquivo está truncado ou danificado",
         laCNAB240},
        {"104, CNAB 240: the batch trailer lost", Bytes(caixa240SemLote),
         "A linha 7 do arquivo retorno devia ser o trailer do lote e não é: o arquivo está truncado ou danificado",
         laCNAB240},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TblCobranca cobranca;
        TblTitulo anterior;
        cobranca.Titulos.Add(anterior);
        cobranca.NomeArquivo = Caminho("retorno.txt");
        GravarBytes(cobranca.NomeArquivo, caso.bytes);
        const QString mensagem = QString::fromUtf8(caso.mensagem);
        EsperarMensagem([&] { cobranca.LerRetorno(); },
                        mensagem.startsWith(QLatin1Char(' ')) ? cobranca.NomeArquivo + mensagem : mensagem);
        EXPECT_EQ(cobranca.LayoutArquivo, caso.layout);
        EXPECT_EQ(cobranca.Titulos.Count(), 1);
    }

    TblCobranca cobranca;
    cobranca.NomeArquivo = Caminho("ausente.txt");
    EsperarMensagem([&] { cobranca.LerRetorno(); }, u"O arquivo "_s + cobranca.NomeArquivo + u" não foi localizado"_s);

    // A header and a detail, cut before the trailer: refused naming the line, nothing changes.
    TblTitulo anterior;
    cobranca.Titulos.Add(anterior);
    cobranca.NomeArquivo = Caminho("cortado.txt");
    GravarBytes(cobranca.NomeArquivo, Bytes(Retorno341().mid(0, 2)));
    EsperarMensagem([&] { cobranca.LerRetorno(); },
                    u"A linha 2 do arquivo retorno devia ser o registro trailer e não é: o arquivo está truncado ou "
                    u"danificado"_s);
    EXPECT_EQ(cobranca.Titulos.Count(), 1);

    // A header and its trailer: nothing to read, nothing changes.
    cobranca.NomeArquivo = Caminho("curto.txt");
    GravarBytes(cobranca.NomeArquivo, Bytes(QStringList{Retorno341().first(), Retorno341().last()}));
    EXPECT_FALSE(cobranca.LerRetorno());
    EXPECT_EQ(cobranca.Titulos.Count(), 1);
    EXPECT_EQ(cobranca.TipoMovimento, tmRetorno);
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cobranca.NumeroArquivo, 0);

    // Blank lines after the trailer are no records.
    cobranca.NomeArquivo = Caminho("linhas-vazias.txt");
    GravarBytes(cobranca.NomeArquivo, Bytes(Retorno341()) + "\r\n\r\n");
    ASSERT_TRUE(cobranca.LerRetorno());
    EXPECT_EQ(cobranca.Titulos.Count(), 1);
}

TEST_F(RemessaRetornoTest, ReturnOfABankWithoutFilesIsEmpty) {
    QStringList linhas = Retorno341();
    linhas[0].replace(76, 3, u"237"_s);
    TblCobranca cobranca;
    TblTitulo anterior;
    cobranca.Titulos.Add(anterior);
    cobranca.NomeArquivo = Caminho("retorno.txt");
    GravarBytes(cobranca.NomeArquivo, Bytes(linhas));
    EXPECT_TRUE(cobranca.LerRetorno());
    EXPECT_EQ(cobranca.Titulos.Count(), 0);
}

// ---- Movement report ------------------------------------------------------------------------------------

QStringList Cabecalho(const QString& nome, const char* numero, const char* data, const char* layout,
                      const char* movimento) {
    return {Repetir('=', 80),
            QString(),
            u"Nome do arquivo  : "_s + nome,
            u"Número do arquivo: "_s + QLatin1String(numero),
            u"Data do arquivo  : "_s + QLatin1String(data),
            u"Layout do arquivo: "_s + QLatin1String(layout),
            u"Tipo de movimento: "_s + QString::fromUtf8(movimento),
            QString(),
            Repetir('=', 80)};
}

void ConferirLinhas(const QStringList& obtido, const QStringList& esperado) {
    for (int i = 0; i < std::min(obtido.size(), esperado.size()); ++i)
        EXPECT_EQ(obtido[i], esperado[i]) << "line " << i;
    EXPECT_EQ(obtido.size(), esperado.size());
}

TEST_F(RemessaRetornoTest, ReportOfAnEmptyCollectionIsTheHeading) {
    TblCobranca cobranca;
    cobranca.NomeArquivo = u"x.txt"_s;
    cobranca.DataArquivo = Dia(2026, 12, 17) + 0.5;
    cobranca.LayoutArquivo = laOutro;
    cobranca.TipoMovimento = tmOutro;
    ConferirLinhas(cobranca.Relatorio(), Cabecalho(u"x.txt"_s, "0", "17/12/2026 12:00:00", "Outro", "Outro"));
}

TEST_F(RemessaRetornoTest, ReportAfterARemittance) {
    TblCobranca cobranca;
    Preparar(cobranca);
    ASSERT_TRUE(cobranca.GerarRemessa());
    QStringList esperado = Cabecalho(cobranca.NomeArquivo, "0", "17/12/2026", "CNAB400", "Remessa");
    esperado << QString() << u"Tipo ocorrência  : Registrar o título no banco"_s << u"Seu número       : DOC-001"_s
             << u"Nosso número     : 12345678"_s << u"Carteira         : 109"_s << u"Número documento : NF123"_s
             << u"Data documento   : 01/03/2025"_s << u"Data vencimento  : 10/03/2025"_s
             << u"Valor documento  : 1.234,56"_s << u"Valor abatimento : 2,50"_s
             << u"Desconto até     : 10/01/2024"_s << u"Vr. desconto/dia : 5,00"_s
             << u"Valor mora/juros : 0,50"_s << u"CEDENTE"_s
             << u" Nome / CNPJ     : Comércio Ávila Ltda / 12.345.678/0001-90"_s
             << u" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 0123 / 45678-9"_s
             << u" Código cedente  : 45678-9"_s << u"SACADO"_s
             << u" Nome / CPF      : José da Silva /    .123.456.789-01"_s
             << u" Endereço        : Rua das Flores 100  - Centro - São Paulo - SP - 01310-100"_s
             << u"<INSTRUÇÕES>     :"_s << u"Não receber após o vencimento\r\nMulta de 2%\r\n"_s << QString()
             << Repetir('-', 80);
    ConferirLinhas(cobranca.Relatorio(), esperado);
}

TEST_F(RemessaRetornoTest, ReportAfterAReturn) {
    TblCobranca cobranca;
    cobranca.NomeArquivo = Caminho("retorno.txt");
    GravarBytes(cobranca.NomeArquivo, Bytes(Retorno341()));
    ASSERT_TRUE(cobranca.LerRetorno());
    TblTitulo& t = cobranca.Titulos.GetItem(0);
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    t.ValorOutrasDespesas = 10000;
    t.Sacado.Endereco.CEP = u"1234"_s;
    QStringList esperado = Cabecalho(cobranca.NomeArquivo, "42", "16/12/1970", "CNAB400", "Retorno");
    esperado << QString() << u"Tipo ocorrência  : O título foi liquidado"_s
             << u"Seu número       : DOC-001                  "_s
             << u"Nosso número     : 12345678-"_s + t.CalcularDigitoNossoNumero() << u"Carteira         : 109"_s
             << u"Data crédito     : 15/12/2026"_s << u"Valor documento  : 1.234,56"_s
             << u"Despesa cobrança : 3,50"_s << u"Valor abatimento : 2,50"_s << u"Valor desconto   : 10,00"_s
             << u"Valor mora/juros : 0,50"_s << u"Outros acréscimos: 12,34"_s << u"Valor IOF        : 0,12"_s
             << u"Valor do crédito : 1.230,40"_s << u"CEDENTE"_s
             << u" Nome / CNPJ     : COMERCIO AVILA LTDA / 12.345.678/0001-90"_s
             << u" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 0123 / 45678-9"_s
             << u" Código cedente  : 45678-9"_s << u"SACADO"_s
             << u" Nome / Inscrição: JOSE DA SILVA                  / "_s
             << u" Endereço        :    -  -  -  - 1234 -  "_s << QString() << Repetir('-', 80);
    ConferirLinhas(cobranca.Relatorio(), esperado);
}

}  // namespace
