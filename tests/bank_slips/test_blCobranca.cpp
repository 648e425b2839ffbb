// The data model, check digits, bar code and digitable line.

#include "bank_slips_test_support.h"

#include <QPointer>

namespace kardo::bank_slips::testes {
namespace {

using namespace Qt::Literals::StringLiterals;

// ---- AjustarTexto and the small text routines -------------------------------------------------------

struct CasoAjustar {
    QString texto;
    int largura;
    bool esquerda;
    QChar preenchimento;
    QString esperado;
};

TEST(AjustarTexto, NormalisesToTheWidth) {
    const CasoAjustar casos[] = {
        {u"Ação"_s, 6, false, u'0', u"00ACAO"_s},
        {u"12345678"_s, 4, false, u'0', u"5678"_s},
        {u"ab"_s, 4, false, u'*', u"  AB"_s},  // "*" is not a letter or digit: a space
        {u"a?b"_s, 3, false, u'0', u"A B"_s},  // ? becomes a space
        {u"ab"_s, 4, true, u'0', u"AB00"_s},
        {u"abcdef"_s, 3, true, u'0', u"ABC"_s},
        {u"1"_s, 3, false, u'x', u"XX1"_s},         // the result is upper-cased once more
        {u" 12 "_s, 7, false, u'0', u"0000012"_s},  // trimmed first
        {u"\t12\n"_s, 4, false, u'0', u"0012"_s},
        {u"ßa"_s, 2, false, u'0', u" A"_s},  // ß stays one character, then a space
        {u"ÀÉÎÕÜÇÑ"_s, 7, false, u'0', u"AEIOUCN"_s},
        {u"ÅÆØ°ªº"_s, 6, false, u'0', u"      "_s},
        {u"12"_s, 5, false, QChar(), u"   12"_s},  // an empty fill character: a space
        {u""_s, 3, false, u'0', u"000"_s},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AjustarTexto(c.texto, c.largura, c.esquerda, c.preenchimento), c.esperado) << c.texto.toStdString();
}

TEST(RemoverZerosEsquerda, DropsUpToTheFirstSignificantCharacter) {
    EXPECT_EQ(RemoverZerosEsquerda(u"000123"_s), u"123"_s);
    EXPECT_EQ(RemoverZerosEsquerda(u"0000"_s), u""_s);
    EXPECT_EQ(RemoverZerosEsquerda(u"00-5"_s), u"-5"_s);
    EXPECT_EQ(RemoverZerosEsquerda(u"0a10"_s), u"10"_s);
}

TEST(AplicarMascara, LaysDigitsIntoTheMasksOfTheForms) {
    EXPECT_EQ(AplicarMascara(u"!000\\.000\\.000\\-00;0; "_s, u"12345678901"_s), u"123.456.789-01"_s);
    EXPECT_EQ(AplicarMascara(u"!000\\.000\\.000\\-00;0; "_s, u"345678901"_s), u"  3.456.789-01"_s);
    EXPECT_EQ(AplicarMascara(u"!00\\.000\\.000\\/0000\\-00;0; "_s, u"12345678000195"_s), u"12.345.678/0001-95"_s);
    EXPECT_EQ(AplicarMascara(u"00000-000;0; "_s, u"12345678"_s), u"12345-678"_s);
    EXPECT_EQ(AplicarMascara(u"00000-000;0; "_s, u"1234"_s), u"1234 -   "_s);
    EXPECT_EQ(AplicarMascara(u"!###\\.###\\.###\\.###\\-##;0; "_s, u"12345678901"_s), u"   .123.456.789-01"_s);
    EXPECT_EQ(AplicarMascara(u"!##\\.###\\.###\\/####\\-##;0; "_s, u"12345678000195"_s), u"12.345.678/0001-95"_s);
}

// ---- Check digits -----------------------------------------------------------------------------------

TEST(DigitoModulo10, Table) {
    const std::pair<QString, QString> casos[] = {
        {u""_s, u"0"_s}, {u"12345"_s, u"5"_s}, {u"0019373700"_s, u"4"_s}, {u"0"_s, u"0"_s}, {u"9"_s, u"1"_s}};
    for (const auto& [entrada, esperado] : casos) EXPECT_EQ(DigitoModulo10(entrada), esperado) << entrada.toStdString();
}

TEST(DigitoModulo11, Table) {
    EXPECT_EQ(DigitoModulo11(u"0000000001"_s, 9), u"9"_s);
    EXPECT_EQ(DigitoModulo11(u"12345"_s, 7, true), u"6"_s);
    EXPECT_EQ(DigitoModulo11(u"0"_s, 9), u"0"_s);  // remainder 0
    EXPECT_EQ(DigitoModulo11(u"6"_s, 9), u"0"_s);  // remainder 1
    EXPECT_EQ(DigitoModulo11(u"6"_s, 9, true), u"1"_s);
    EXPECT_EQ(DigitoModulo11(u"5"_s, 9, true), u"10"_s);
    // Weights return to 2 after the limit: 1 at weight 2 (position 7 from the right with limit 7).
    EXPECT_EQ(DigitoModulo11(u"1000000"_s, 7, true), u"2"_s);
    EXPECT_EQ(DigitoModulo11Base9(u"0000000001"_s), u"9"_s);
}

TEST(DigitoModulo11Alternativo, RemaindersZeroAndOneSwap) {
    EXPECT_EQ(DigitoModulo11Alternativo(u"0"_s, 9), u"1"_s);
    EXPECT_EQ(DigitoModulo11Alternativo(u"6"_s, 9), u"0"_s);
    EXPECT_EQ(DigitoModulo11Alternativo(u"0000000001"_s, 9), u"9"_s);
    EXPECT_EQ(DigitoModulo11Alternativo(u"6"_s, 9, true), u"1"_s);
}

TEST(DigitoSomaPonderada, WeightsFromTheLeft) {
    EXPECT_EQ(DigitoSomaPonderada(u"100000000000000000000"_s), u"0"_s);  // first weight 0
    EXPECT_EQ(DigitoSomaPonderada(u"000000000000000000001"_s), u"3"_s);
    EXPECT_EQ(DigitoSomaPonderada(u"011111111111111111111"_s), u"0"_s);  // 1+9+7+3 five times = 100
}

TEST(CheckDigits, NonDigitRaisesTheConversionError) {
    EXPECT_THROW(DigitoModulo10(u"12a"_s), ConversionError);
    EXPECT_THROW(DigitoModulo11(u"1 2"_s), ConversionError);
    EXPECT_THROW(DigitoSomaPonderada(u"x"_s), ConversionError);
}

// ---- Due-date factor (the published rule that restarts at 1000 on 22/02/2025) ----------------------

TEST(ObterFatorVencimento, FollowsThePublishedRestart) {
    EXPECT_EQ(ObterFatorVencimento(Dia(2000, 7, 3)), u"1000"_s);
    EXPECT_EQ(ObterFatorVencimento(Dia(2025, 2, 21)), u"9999"_s);
    EXPECT_EQ(ObterFatorVencimento(Dia(2025, 2, 22)), u"1000"_s);
    EXPECT_EQ(ObterFatorVencimento(Dia(2025, 2, 23)), u"1001"_s);
    EXPECT_EQ(ObterFatorVencimento(Dia(2025, 3, 10)), u"1016"_s);
    EXPECT_EQ(ObterFatorVencimento(Dia(2025, 2, 22) + 0.75), u"1000"_s);  // the time of day does not count
    EXPECT_EQ(ObterFatorVencimento(0), u"0000"_s);                        // no due date
}

// ---- Bar code and digitable line --------------------------------------------------------------------

TEST(CodigoBarra, AssemblesTheReferenceExample) {
    const auto codigo = MontarCodigoBarra(u"001"_s, Dia(2000, 7, 3), 1234500, u"1234567890123456789012345"_s);
    EXPECT_EQ(codigo->Codigo, u"00197100000000123451234567890123456789012345"_s);
    EXPECT_EQ(codigo->LinhaDigitavel(), u"00191.23454 67890.123457 67890.123457 7 10000000012345"_s);
    // The same title due on 22/02/2025 carries the same factor.
    EXPECT_EQ(MontarCodigoBarra(u"1"_s, Dia(2025, 2, 22), 1234500, u"1234567890123456789012345"_s)->Codigo,
              codigo->Codigo);
}

TEST(CodigoBarra, NoDueDateGivesFactorZero) {
    const auto codigo = MontarCodigoBarra(u"001"_s, 0, 10000, u"0000000000000000000000000"_s);
    EXPECT_EQ(codigo->Codigo.mid(5, 4), u"0000"_s);
    EXPECT_EQ(codigo->Codigo.mid(9, 10), u"0000000100"_s);
}

TEST(CodigoBarra, CheckDigitIsNeverZero) {
    // Walk free fields until the 43 positions give a remainder of 0 or 1: the digit must be 1.
    int encontrados = 0;
    for (int i = 0; i < 200 && encontrados < 3; ++i) {
        const QString campo = QStringLiteral("%1").arg(i, 25, 10, QLatin1Char('0'));
        const QString s = u"0019"_s + u"1000"_s + u"0000012345"_s + campo;
        if (DigitoModulo11(s, 9) != u"0"_s) continue;
        ++encontrados;
        EXPECT_EQ(MontarCodigoBarra(u"001"_s, Dia(2000, 7, 3), 1234500, campo)->Codigo.mid(4, 1), u"1"_s);
    }
    EXPECT_GT(encontrados, 0);
}

TEST(CodigoBarra, RoundsToTheEvenCent) {
    const QString campo = u"0000000000000000000000000"_s;
    EXPECT_EQ(MontarCodigoBarra(u"001"_s, 0, 50, campo)->Codigo.mid(9, 10), u"0000000000"_s);
    EXPECT_EQ(MontarCodigoBarra(u"001"_s, 0, 150, campo)->Codigo.mid(9, 10), u"0000000002"_s);
    EXPECT_EQ(MontarCodigoBarra(u"001"_s, 0, 251, campo)->Codigo.mid(9, 10), u"0000000003"_s);
    EXPECT_EQ(MontarCodigoBarra(u"001"_s, 0, Q_INT64_C(999999999900), campo)->Codigo.mid(9, 10), u"9999999999"_s);
}

TEST(CodigoBarra, RefusesWhatDoesNotFit) {
    const QString campo = u"0000000000000000000000000"_s;
    EsperarMensagem([&] { MontarCodigoBarra(u"1"_s, 0, -1, campo); },
                    u"O valor do título não pode ser negativo no código de barras do banco 001"_s);
    EsperarMensagem([&] { MontarCodigoBarra(u"341"_s, 0, Q_INT64_C(1000000000000), campo); },
                    u"O valor do título não cabe nas dez posições do código de barras do banco 341"_s);
    EsperarMensagem([&] { MontarCodigoBarra(u"237"_s, 0, 100, campo.left(24)); },
                    u"O campo livre do código de barras do banco 237 não tem 25 dígitos"_s);
    EsperarMensagem([&] { MontarCodigoBarra(u"237"_s, 0, 100, campo.left(24) + u"P"_s); },
                    u"O campo livre do código de barras do banco 237 não tem 25 dígitos"_s);
}

TEST(LinhaDigitavel, ShorterCodeGivesShorterFields) {
    TblCobCodBar codigo;
    codigo.Codigo = u"0019710000000012345123"_s;
    EXPECT_EQ(codigo.LinhaDigitavel(), u"00191.239 0. 0. 7 10000000012345"_s);
}

TEST(CodificarIntercalado25, ElementStrings) {
    TblCobCodBar codigo;
    codigo.Codigo = u"12"_s;
    EXPECT_EQ(codigo.CodificarIntercalado25(), u"00001001000011100"_s);
    codigo.Codigo = u"1"_s;
    EXPECT_EQ(codigo.CodificarIntercalado25(), u"00000100101001100"_s);
    codigo.Codigo = u"12a"_s;
    EXPECT_EQ(codigo.CodificarIntercalado25(), u"Erro"_s);
    codigo.Codigo = u""_s;
    EXPECT_EQ(codigo.CodificarIntercalado25(), u"0000100"_s);
    codigo.Codigo = u"00197100000000123451234567890123456789012345"_s;
    EXPECT_EQ(codigo.CodificarIntercalado25().size(), 227);
}

// ---- Bank reference ---------------------------------------------------------------------------------

class TblBancoTest : public BankSlipTest {};

TEST_F(TblBancoTest, CodeIsNormalised) {
    const std::pair<QString, QString> casos[] = {{u"1"_s, u"001"_s},     {u"0001"_s, u"001"_s}, {u"41"_s, u"041"_s},
                                                 {u"12345"_s, u"345"_s}, {u"0"_s, u""_s},       {u"00"_s, u""_s},
                                                 {u"000"_s, u""_s},      {u""_s, u""_s}};
    for (const auto& [entrada, esperado] : casos) {
        TblBanco banco;
        banco.SetCodigo(u"237"_s);
        banco.SetCodigo(entrada);
        EXPECT_EQ(banco.Codigo(), esperado) << entrada.toStdString();
    }
}

TEST_F(TblBancoTest, Digits) {
    const std::pair<QString, QString> casos[] = {{u"001"_s, u"9"_s}, {u"033"_s, u"7"_s}, {u"104"_s, u"0"_s},
                                                 {u"237"_s, u"2"_s}, {u"341"_s, u"7"_s}, {u"748"_s, u"0"_s},
                                                 {u""_s, u""_s}};
    for (const auto& [codigo, digito] : casos) {
        TblBanco banco;
        banco.SetCodigo(codigo);
        EXPECT_EQ(banco.Digito(), digito) << codigo.toStdString();
    }
}

TEST_F(TblBancoTest, NameComesFromTheBankClass) {
    TblBanco banco;
    banco.SetCodigo(u"341"_s);
    EXPECT_EQ(banco.Nome(), u"Banco Itaú S.A."_s);
    banco.SetCodigo(u"212"_s);
    EXPECT_EQ(banco.Nome(), u" Banco Original S/A"_s);
    banco.SetCodigo(u""_s);
    EsperarMensagem([&] { banco.Nome(); }, u"O banco 000 não está disponível"_s);
    banco.SetCodigo(u"229"_s);  // the name always quotes the code itself
    EsperarMensagem([&] { banco.Nome(); }, u"O banco 229 não está disponível"_s);
}

// ---- Title, list, collection ------------------------------------------------------------------------

TEST(TblTitulo, Defaults) {
    TblTitulo t;
    EXPECT_EQ(t.LocalPagamento, u"PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"_s);
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.ImprimeComprovanteEntrega, aNao);
    EXPECT_EQ(t.ImprimeFichaRegistro, tNao);
    EXPECT_EQ(t.CobrancaRegistrada, 1);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_FALSE(t.Cedente.Cedente7posicoes);
    EXPECT_EQ(t.DataVencimento, 0);
    EXPECT_EQ(t.ValorDocumento, 0);
}

TEST(Enumeracoes, OrdinalsArePositions) {
    EXPECT_EQ(edWarrant, 30);
    EXPECT_EQ(edRecibo, 27);
    EXPECT_EQ(toRemessaOutrasOcorrencias, 13);
    EXPECT_EQ(toRetornoOutrasOcorrencias, 70);
    EXPECT_EQ(ebBancoNaoReemite, 3);
    EXPECT_EQ(tmOutro, 4);
    EXPECT_EQ(laOutro, 2);
}

TEST(TblTitulo, ShortTextsAreTruncated) {
    TblEndereco e;
    e.Estado = u"SPX"_s;
    e.CEP = u"123456789"_s;
    EXPECT_EQ(e.Estado.texto(), u"SP"_s);
    EXPECT_EQ(e.CEP.texto(), u"12345678"_s);
    // Typed with its hyphen, a postal code keeps its eight digits; a short one stays as typed.
    e.CEP = u"01431-000"_s;
    EXPECT_EQ(e.CEP.texto(), u"01431000"_s);
    e.CEP = u"1234-5"_s;
    EXPECT_EQ(e.CEP.texto(), u"1234-5"_s);
}

TEST(TblTitulo, OwnerFreesTheTitle) {
    auto* dono = new QObject;
    QPointer<TblTitulo> titulo = new TblTitulo(dono);
    delete dono;
    EXPECT_TRUE(titulo.isNull());
}

class CopiaTest : public BankSlipTest {};

// Every field the bar code, the printed fields and the files read survives a copy into a collection.
TEST_F(CopiaTest, AddKeepsEveryField) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"237"_s);
    auto& conta = t.Cedente.ContaBancaria;
    conta.BancoCorrespondente = u"422"_s;
    conta.CodigoAgenciaCorrespondente = u"77"_s;
    conta.DigitoAgenciaCorrespondente = u"1"_s;
    conta.NumeroContaCorrespondente = u"999"_s;
    conta.DigitoContaCorrespondente = u"2"_s;
    conta.CIP = u"130"_s;
    conta.ImprimirDigitoBoleto = 1;
    conta.NossoNumeroRegraPadrao = 1;
    conta.BoletoResponsabilidade = u"S"_s;
    conta.UsoBanco = u"X"_s;
    t.Cedente.IdentificacaoEmpresa = u"EMP"_s;
    t.Cedente.CodigoEmpresaBanco = u"4321"_s;
    t.Cedente.Cedente7posicoes = true;
    t.Cedente.Endereco.Estado = u"SP"_s;
    t.Sacado.Nome = u"Fulano"_s;
    t.Sacado.Endereco.CEP = u"01001000"_s;
    t.SacadoAvalista.NumeroCPFCGC = u"12345678901"_s;
    t.Instrucoes << u"linha 1"_s << u"linha 2"_s;
    t.ChaveASBACE = u"chave"_s;
    t.DataJuliana = u"0695"_s;
    t.ValorIOF = 77;
    t.DataBaixa = Dia(2025, 4, 1);
    t.GeraObsevacaoPadraoVariaveis = 1;

    TblCobranca cobranca;
    const int i = cobranca.Titulos.Add(t);
    ASSERT_EQ(i, 0);
    TblTitulo& c = cobranca.Titulos.GetItem(0);
    EXPECT_NE(&c, &t);
    const auto& cc = c.Cedente.ContaBancaria;
    EXPECT_EQ(cc.Banco.Codigo(), u"237"_s);
    EXPECT_EQ(cc.BancoCorrespondente, u"422"_s);
    EXPECT_EQ(cc.CodigoAgenciaCorrespondente, u"77"_s);
    EXPECT_EQ(cc.DigitoAgenciaCorrespondente, u"1"_s);
    EXPECT_EQ(cc.NumeroContaCorrespondente, u"999"_s);
    EXPECT_EQ(cc.DigitoContaCorrespondente, u"2"_s);
    EXPECT_EQ(cc.CIP, u"130"_s);
    EXPECT_EQ(cc.ImprimirDigitoBoleto, 1);
    EXPECT_EQ(cc.NossoNumeroRegraPadrao, 1);
    EXPECT_EQ(cc.BoletoResponsabilidade, u"S"_s);
    EXPECT_EQ(c.Cedente.IdentificacaoEmpresa, u"EMP"_s);
    EXPECT_EQ(c.Cedente.CodigoEmpresaBanco, u"4321"_s);
    EXPECT_TRUE(c.Cedente.Cedente7posicoes);
    EXPECT_EQ(c.Cedente.Endereco.Estado.texto(), u"SP"_s);
    EXPECT_EQ(c.Sacado.Nome, u"Fulano"_s);
    EXPECT_EQ(c.Sacado.Endereco.CEP.texto(), u"01001000"_s);
    EXPECT_EQ(c.SacadoAvalista.NumeroCPFCGC, u"12345678901"_s);
    EXPECT_EQ(c.Instrucoes, t.Instrucoes);
    EXPECT_EQ(c.ChaveASBACE, u"chave"_s);
    EXPECT_EQ(c.DataJuliana, u"0695"_s);
    EXPECT_EQ(c.ValorIOF, 77);
    EXPECT_EQ(c.DataBaixa, Dia(2025, 4, 1));
    EXPECT_EQ(c.GeraObsevacaoPadraoVariaveis, 1);

    // The copy gives the same bar code and printed fields as the original.
    EXPECT_EQ(c.CodigoBarra()->Codigo, t.CodigoBarra()->Codigo);
    QString a1, n1, c1, e1, u1, a2, n2, c2, e2, u2;
    ASSERT_TRUE(ChamarFormatarBoleto(t, a1, n1, c1, e1, u1));
    ASSERT_TRUE(ChamarFormatarBoleto(c, a2, n2, c2, e2, u2));
    EXPECT_EQ(QStringList({a1, n1, c1, e1, u1}), QStringList({a2, n2, c2, e2, u2}));

    // The copy is independent of the original.
    t.NossoNumero = u"999"_s;
    EXPECT_EQ(c.NossoNumero, u"12345678"_s);
}

TEST_F(CopiaTest, CopyOutlivesTheOriginalAndTheBarCodeOfBank399Unregistered) {
    TblCobranca cobranca;
    {
        TblTitulo t;
        PreencherTituloReferencia(t, u"399"_s);
        t.CobrancaRegistrada = 0;
        cobranca.Titulos.Add(t);
        EXPECT_EQ(cobranca.Titulos.GetItem(0).CodigoBarra()->Codigo, t.CodigoBarra()->Codigo);
    }
    EXPECT_EQ(cobranca.Titulos.GetItem(0).NossoNumero, u"12345678"_s);
}

class TituloEspecial : public TblTitulo {
    Q_OBJECT
};

TEST(TblTituloList, OwningListOperations) {
    TblTituloList lista;
    TblTitulo modelo;
    modelo.NossoNumero = u"1"_s;
    EXPECT_EQ(lista.Add(modelo), 0);
    auto* inserido = new TblTitulo;
    lista.Insert(0, inserido);
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.IndexOf(inserido), 0);
    EXPECT_EQ(lista.GetItem(1).NossoNumero, u"1"_s);
    EXPECT_EQ(lista.IndexOf(&modelo), -1);

    auto* especial = new TituloEspecial;
    lista.SetItem(0, especial);  // frees the inserted title
    EXPECT_EQ(lista.FindInstanceOf(TituloEspecial::staticMetaObject, true, 0), 0);
    EXPECT_EQ(lista.FindInstanceOf(TblTitulo::staticMetaObject, true, 0), 1);
    EXPECT_EQ(lista.FindInstanceOf(TblTitulo::staticMetaObject, false, 0), 0);
    EXPECT_EQ(lista.FindInstanceOf(TituloEspecial::staticMetaObject, true, 1), -1);
    EXPECT_EQ(lista.FindInstanceOf(TblTitulo::staticMetaObject, false, lista.Count()), -1);

    EXPECT_EQ(lista.Remove(especial), 0);
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Remove(especial), -1);

    try {
        lista.GetItem(5);
        ADD_FAILURE() << "no exception";
    } catch (const ListIndexError& e) {
        EXPECT_EQ(e.message(), u"List index out of bounds (5)"_s);
    }
}

TEST(TblCobranca, Defaults) {
    TblCobranca cobranca;
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cobranca.TipoMovimento, tmRetorno);
    EXPECT_EQ(cobranca.NumeroArquivo, 0);
    EXPECT_EQ(cobranca.Titulos.Count(), 0);
}

class AmbienteTest : public BankSlipTest {};

TEST_F(AmbienteTest, ModuloHsbcUsesTheLocale) {
    TblTitulo t;
    EXPECT_EQ(t.ModuloHsbc(u"1,5"_s, u"2,25"_s, u"3"_s), u"6,75"_s);
    EXPECT_THROW(t.ModuloHsbc(u"1.5"_s, u"x"_s, u"0"_s), ConversionError);
    EXPECT_EQ(AnoAtual(), 2025);
}

}  // namespace
}  // namespace kardo::bank_slips::testes

#include "test_blCobranca.moc"
