// The bank registry and protocol, and each of the 27 banks' own-number digit, free field and
// printed fields.

#include "bank_slips/blCob021.h"
#include "bank_slips/blCob399.h"
#include "bank_slips/blRegrasBancos.h"
#include "bank_slips_test_support.h"

namespace kardo::bank_slips::testes {
namespace {

using namespace Qt::Literals::StringLiterals;

// ---- The 27 banks for the reference title -----------------------------------------------------------

struct CasoBanco {
    const char* codigo;
    const char* digitoNossoNumero;
    const char* campoLivre;
    const char* codigoBarra;
};

// Exact values for PreencherTituloReferencia (due 10/03/2025, factor 1016, value 123.45), in the
// order in which the banks register.
const CasoBanco kBancos[] = {
    {"707", "9", "1234009123456700123456789", "70791101600000123451234009123456700123456789"},
    {"237", "8", "1234090001234567800123450", "23792101600000123451234090001234567800123450"},
    {"001", "9", "0000000000000001234567809", "00194101600000123450000000000000001234567809"},
    {"004", "7", "1234001234562345678709000", "00499101600000123451234001234562345678709000"},
    {"275", "7", "1234001234560000012345678", "27593101600000123451234001234560000012345678"},
    {"356", "7", "1234001234570000012345678", "35697101600000123451234001234570000012345678"},
    {"033", "9", "9012345600001234567890009", "03397101600000123459012345600001234567890009"},
    {"341", "6", "0091234567861234123451000", "34191101600000123450091234567861234123451000"},
    {"453", "7", "0234011234567823456787000", "45392101600000123450234011234567823456787000"},
    {"422", "9", "7012340001234571234567892", "42291101600000123457012340001234571234567892"},
    {"399", "5", "0012345678512341234506001", "39996101600000123450012345678512341234506001"},
    {"479", "9", "0001234560000001234567898", "47993101600000123450001234560000001234567898"},
    {"409", "9", "0425031012345001234567892", "40994101600000123450425031012345001234567892"},
    {"347", "6", "1234012345680000012345678", "34793101600000123451234012345680000012345678"},
    {"653", "2", "3000012345678123456780000", "65391101600000123453000012345678123456780000"},
    {"745", "9", "3009001234567000123456789", "74596101600000123453009001234567000123456789"},
    {"748", "1", "1912345678112340123456108", "74893101600000123451912345678112340123456108"},
    {"756", "8", "9123409123456723456788001", "75695101600000123459123409123456723456788001"},
    {"104", "9", "1234567000000000123456781", "10492101600000123451234567000000000123456781"},
    {"246", "9", "1234009123456700123456789", "24691101600000123451234009123456700123456789"},
    {"212", "9", "1234009123456700123456789", "21296101600000123451234009123456700123456789"},
    {"643", "9", "1234009123456700123456789", "64391101600000123451234009123456700123456789"},
    {"224", "9", "1234009123456700123456789", "22491101600000123451234009123456700123456789"},
    {"021", "90", "1234567800000123456402158", "02195101600000123451234567800000123456402158"},
    {"604", "9", "1234009123456700123456789", "60491101600000123451234009123456700123456789"},
    {"329", "8", "1234090001234567800123450", "32998101600000123451234090001234567800123450"},
    {"457", "8", "1234090001234567800123450", "45791101600000123451234090001234567800123450"},
};

// The general check digit recomputed here from the weights of the bar-code standard.
QChar DigitoGeralEsperado(const QString& codigo) {
    const QString s = codigo.left(4) + codigo.mid(5);
    int soma = 0;
    for (int i = 0; i < s.size(); ++i) soma += (s[s.size() - 1 - i].unicode() - u'0') * (2 + i % 8);
    const int d = 11 - soma % 11;
    return QLatin1Char(d == 0 || d == 10 || d == 11 ? '1' : char('0' + d));
}

class BancosTest : public BankSlipTest {};

TEST_F(BancosTest, TwentySevenBanksRegisterInTheOrderOfThePart) {
    RegistraClassesBancos();  // a second call changes nothing
    QStringList esperadas;
    for (const auto& caso : kBancos) esperadas << u"TblBanco"_s + QLatin1String(caso.codigo);
    QStringList registradas = ClassesRegistradas();
    registradas.removeIf([](const QString& nome) { return nome == u"TblBanco998"_s; });
    EXPECT_EQ(registradas, esperadas);
}

TEST_F(BancosTest, EveryBankGivesItsExactFreeFieldAndAVerifiedBarCode) {
    for (const auto& caso : kBancos) {
        SCOPED_TRACE(caso.codigo);
        TblTitulo t;
        PreencherTituloReferencia(t, QLatin1String(caso.codigo));
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), QLatin1String(caso.digitoNossoNumero));
        EXPECT_EQ(t.DigitoNossoNumero(), QLatin1String(caso.digitoNossoNumero));
        const auto fabrica = FindClass(u"TblBanco"_s + QLatin1String(caso.codigo));
        ASSERT_NE(fabrica, nullptr);
        const QString campoLivre = (*fabrica)()->GetCampoLivreCodigoBarra(t);
        EXPECT_EQ(campoLivre.size(), 25);
        EXPECT_EQ(campoLivre, QLatin1String(caso.campoLivre));
        const auto codigo = t.CodigoBarra();
        EXPECT_EQ(codigo->Codigo.size(), 44);
        EXPECT_EQ(codigo->Codigo, QLatin1String(caso.codigoBarra));
        EXPECT_EQ(codigo->Codigo.mid(19), campoLivre);
        EXPECT_EQ(codigo->Codigo[4], DigitoGeralEsperado(codigo->Codigo));
        EXPECT_EQ(codigo->LinhaDigitavel().size(), 54);
        EXPECT_FALSE((*fabrica)()->GetNomeBanco().isEmpty());
    }
}

// ---- Lookup and its messages ------------------------------------------------------------------------

// A bank class that publishes none of its operations, to reach the "not available" messages.
class TblBanco998 : public TblBancoSemArquivos {
public:
    static constexpr const char* NomeClasse = "TblBanco998";
    QString GetNomeBanco() const override { return u"TESTE"_s; }
    QString CalcularDigitoNossoNumero(const TblTitulo&) const override { return u"0"_s; }
    QString GetCampoLivreCodigoBarra(const TblTitulo&) const override { return QString(25, u'0'); }
    void FormatarBoleto(const TblTitulo&, QString&, QString&, QString&, QString&, QString&) const override {}
    bool Publica(const QString&) const override { return false; }
};

TEST_F(BancosTest, MissingClassAndMissingOperationMessages) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"999"_s);
    EsperarMensagem([&] { t.CodigoBarra(); }, u"Os boletos para o banco 999 não estão disponíveis"_s);
    EsperarMensagem([&] { t.CalcularDigitoNossoNumero(); }, u"Os boletos para o banco 999 não estão disponíveis"_s);

    t.Cedente.ContaBancaria.Banco.SetCodigo(u"229"_s);
    EsperarMensagem([&] { t.CodigoBarra(); }, u"Os boletos para o banco 237 não estão disponíveis"_s);
    EsperarMensagem([&] { t.CalcularDigitoNossoNumero(); }, u"Os boletos para o banco 237 não estão disponíveis"_s);

    t.Cedente.ContaBancaria.Banco.SetCodigo(u"41"_s);
    EsperarMensagem([&] { t.CodigoBarra(); }, u"Os boletos para o banco 041 não estão disponíveis"_s);

    t.Cedente.ContaBancaria.Banco.SetCodigo(u""_s);
    EsperarMensagem([&] { t.CodigoBarra(); }, u"Os boletos para o banco 000 não estão disponíveis"_s);

    RegisterClass<TblBanco998>();
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"998"_s);
    EsperarMensagem([&] { t.CodigoBarra(); },
                    u"A geração de código de barras para títulos do banco 998 não está disponível"_s);
    EsperarMensagem([&] { t.CalcularDigitoNossoNumero(); },
                    u"O cálculo do dígito do nosso número para o banco 998 não está disponível"_s);
    EsperarMensagem([&] { t.Cedente.ContaBancaria.Banco.Nome(); }, u"O nome do banco 998 não está disponível"_s);
    QString a, n, c, e, u;
    EXPECT_FALSE(ChamarFormatarBoleto(t, a, n, c, e, u));
    UnregisterClass(u"TblBanco998"_s);
    EXPECT_EQ(FindClass(u"TblBanco998"_s), nullptr);
}

TEST_F(BancosTest, ErrorsOfTheBankPassThrough) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"341"_s);
    t.NossoNumero = u"12A4"_s;
    EXPECT_THROW(t.CodigoBarra(), ConversionError);
    EXPECT_THROW(t.CalcularDigitoNossoNumero(), ConversionError);
    EsperarMensagem([&] { t.CalcularDigitoNossoNumero(); }, u"'A' não é um valor inteiro válido."_s);
}

TEST_F(BancosTest, ChaveAsbaceFollowsTheBarCode) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"021"_s);
    const auto codigo = t.CodigoBarra();
    EXPECT_EQ(t.ChaveASBACE, codigo->Codigo.mid(19));
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"237"_s);
    t.CodigoBarra();
    EXPECT_TRUE(t.ChaveASBACE.isEmpty());
}

// ---- Remittance and return hooks --------------------------------------------------------------------

std::unique_ptr<TblBancoClasse> Banco(const char* codigo) {
    const TblFabricaBanco* fabrica = FindClass(u"TblBanco"_s + QLatin1String(codigo));
    if (!fabrica) throw std::logic_error("bank not registered");
    return (*fabrica)();
}

TEST_F(BancosTest, RefusingBanksNameTheirOwnCode) {
    TblCobranca cobranca;
    QStringList linhas;
    EsperarMensagem([&] { Banco("001")->GerarRemessa(cobranca, linhas); },
                    u"Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA"_s);
    EsperarMensagem([&] { Banco("275")->LerRetorno(cobranca, linhas); },
                    u"Processamento de arquivo retorno não está disponível para o banco 275 - Banco Real S.A."_s);
    EsperarMensagem([&] { Banco("275")->GerarRemessa(cobranca, linhas); },
                    u"Geração de arquivo remessa não está disponível para o banco 275 - Banco Real S.A."_s);
    EsperarMensagem([&] { Banco("347")->LerRetorno(cobranca, linhas); },
                    u"Processamento de arquivo retorno não está disponível para o banco 347 - SUDAMERIS"_s);
    EsperarMensagem(
        [&] { Banco("604")->LerRetorno(cobranca, linhas); },
        u"Processamento de arquivo retorno não está disponível para o banco 604 - BANCO INDUSTRIAL DO BRASIL"_s);
    EsperarMensagem([&] { Banco("212")->GerarRemessa(cobranca, linhas); },
                    u"Geração de arquivo remessa não está disponível para o banco 212 -  Banco Original S/A"_s);
}

TEST_F(BancosTest, EmptyBanksDoNothing) {
    TblCobranca cobranca;
    for (const char* codigo : {"707", "237", "748", "756", "224", "329", "457"}) {
        QStringList linhas{u"x"_s};
        EXPECT_FALSE(Banco(codigo)->GerarRemessa(cobranca, linhas)) << codigo;
        EXPECT_FALSE(Banco(codigo)->LerRetorno(cobranca, linhas)) << codigo;
        EXPECT_EQ(linhas, QStringList{u"x"_s});
    }
}

// ---- Own-number digit and free field ----------------------------------------------------------------------

TEST_F(BancosTest, Bank237OwnNumberDigits) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"237"_s);
    t.Carteira = u"09"_s;
    const std::pair<const char*, const char*> casos[] = {{"2", "P"}, {"7", "0"}, {"1", "1"}};
    for (const auto& [nossoNumero, digito] : casos) {
        t.NossoNumero = QLatin1String(nossoNumero);
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), QLatin1String(digito)) << nossoNumero;
    }
}

TEST_F(BancosTest, Bank237CorrespondentsChangeTheFreeField) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"237"_s);
    auto campoLivre = [&] { return t.CodigoBarra()->Codigo.mid(19); };
    t.Cedente.ContaBancaria.BancoCorrespondente = u"707"_s;
    EXPECT_EQ(campoLivre(), u"1234090001234567801234560"_s);  // the beneficiary code in place of the account
    t.Cedente.ContaBancaria.BancoCorrespondente = u"320"_s;
    t.Cedente.ContaBancaria.CodigoAgenciaCorrespondente = u"55"_s;
    EXPECT_EQ(campoLivre(), u"1234090001234567800123450"_s);
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), regras::DigitoBradesco(u"09"_s + u"55"_s + u"012345678"_s));

    // With the correspondent 422 the current year enters: two years give two free fields.
    t.Cedente.ContaBancaria.BancoCorrespondente = u"422"_s;
    const QString s = DigitoModulo11Alternativo(u"12345678"_s, 9);
    EXPECT_EQ(campoLivre(), u"123409"_s + u"25"_s + u"12345678"_s + s + u"0012345"_s + u"0"_s);
    const QString digito2025 = t.CalcularDigitoNossoNumero();
    const TblAmbiente anterior = DefinirAmbiente({[] { return QDate(2026, 1, 2); }, QLocale::c()});
    EXPECT_EQ(campoLivre(), u"123409"_s + u"26"_s + u"12345678"_s + s + u"0012345"_s + u"0"_s);
    EXPECT_NE(t.CalcularDigitoNossoNumero(), digito2025);
    DefinirAmbiente(anterior);
}

TEST_F(BancosTest, Bank001WithSevenCharacterAgreement) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"001"_s);
    EXPECT_TRUE(t.CodigoBarra()->Codigo.mid(19).startsWith(u"000000"_s));
    t.Cedente.CodigoConvenio = u"123456"_s;
    EXPECT_EQ(t.CodigoBarra()->Codigo.mid(19), u"00012345678123400123456"_s + u"09"_s);
}

TEST_F(BancosTest, Bank033SwitchesAtEightCharacters) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"033"_s);
    t.NossoNumero = u"1234567"_s;
    const QString curto = t.CodigoBarra()->Codigo.mid(19);
    EXPECT_EQ(curto,
              u"9"_s + u"0123456"_s + u"00000"_s + u"1234567"_s + DigitoModulo11(u"1234567"_s) + u"0"_s + u"009"_s);
    t.NossoNumero = u"12345678"_s;
    EXPECT_EQ(t.CodigoBarra()->Codigo.mid(19),
              u"9"_s + u"0123456"_s + u"000012345678"_s + DigitoModulo11(u"000012345678"_s) + u"0"_s + u"009"_s);
}

TEST_F(BancosTest, Bank104FreeField) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"104"_s);
    t.NossoNumero = u"14000000000000001"_s;
    t.Cedente.CodigoCedente = u"123456"_s;
    t.Cedente.DigitoCodigoCedente = u"7"_s;
    t.Cedente.Cedente7posicoes = false;
    EXPECT_EQ(t.CodigoBarra()->Codigo.mid(19), u"1234567000100040000000014"_s);
    t.Cedente.CodigoCedente = u"7654321"_s;
    t.Cedente.Cedente7posicoes = true;
    EXPECT_TRUE(t.CodigoBarra()->Codigo.mid(19).startsWith(u"765432100010004000000001"_s));
}

TEST_F(BancosTest, Bank021DoubleDigits) {
    const QString s = u"0000000100000012345"_s + u"4021"_s;
    EXPECT_EQ(DuploDigitoAsbace(s), u"63"_s);
    EXPECT_EQ(DigitoModulo10Reduzido(s), u"6"_s);
    QString d1 = u"6"_s;
    EXPECT_EQ(SegundoDigitoAsbace(s, d1), u"3"_s);
    EXPECT_EQ(d1, u"6"_s);
    // Here the first digit 5 leaves the remainder 1: it advances to 6 and the pair is "68".
    const QString avanca = u"00000002000000123454021"_s;
    EXPECT_EQ(DigitoModulo10Reduzido(avanca), u"5"_s);
    d1 = u"5"_s;
    EXPECT_EQ(SegundoDigitoAsbace(avanca, d1), u"8"_s);
    EXPECT_EQ(d1, u"6"_s);
    EXPECT_EQ(DuploDigitoAsbace(avanca), u"68"_s);
}

TEST_F(BancosTest, Bank399Unregistered) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"399"_s);
    t.CobrancaRegistrada = 0;
    t.NossoNumero = u"123"_s;
    EXPECT_EQ(t.CodigoBarra()->Codigo.mid(19), u"0123456"_s + u"0000000000000"_s + u"0695"_s + u"2"_s);
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), DigitoModulo11(u"123"_s, 9));
    t.NossoNumero = u"1234567890"_s;
    EXPECT_EQ(t.CodigoBarra()->Codigo.mid(19), u"0123456"_s + u"0000001234567"_s + u"0695"_s + u"2"_s);
}

TEST_F(BancosTest, Bank399Correspondent637) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"399"_s);
    t.Cedente.ContaBancaria.BancoCorrespondente = u"637"_s;
    EXPECT_EQ(t.CodigoBarra()->Codigo.mid(19), u"0012345678"_s + u"5"_s + u"1234"_s + u"012345"_s + u"6"_s + u"001"_s);
    TblBanco399 banco;
    EXPECT_TRUE(banco.Publica(u"DataJuliano"_s));
    EXPECT_EQ(banco.DataJuliano(Dia(2025, 12, 31)), 3655);
}

TEST_F(BancosTest, Bank453DigitZeroOnAMultipleOfTen) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"453"_s);
    auto& conta = t.Cedente.ContaBancaria;
    conta.CodigoAgencia = u"0000"_s;
    conta.TipoContrato = u"00"_s;
    conta.NumeroContrato = u"0000000"_s;
    conta.DigitoContrato = u"0"_s;
    t.NossoNumero = u"0000000"_s;
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), u"0"_s);
    t.NossoNumero = u"0000001"_s;  // last weight 3: 10 - 3
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), u"7"_s);
}

TEST_F(BancosTest, Bank756InstalmentIsRightAligned) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"756"_s);
    t.Parcela = u"1"_s;
    EXPECT_EQ(t.CodigoBarra()->Codigo.right(3), u"001"_s);
    t.Parcela = u"12"_s;
    EXPECT_EQ(t.CodigoBarra()->Codigo.right(3), u"012"_s);
}

TEST_F(BancosTest, Bank479DigitReadsTheLastEightCharacters) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"479"_s);
    t.NossoNumero = u"11112345678"_s;
    const QString a = t.CodigoBarra()->Codigo.mid(19);
    t.NossoNumero = u"99912345678"_s;
    const QString b = t.CodigoBarra()->Codigo.mid(19);
    EXPECT_NE(a.mid(9, 14), b.mid(9, 14));
    EXPECT_EQ(a.mid(23, 1), b.mid(23, 1));
}

TEST_F(BancosTest, Bank748UsesTheAccountWhenTheCodeIsZero) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"748"_s);
    t.Cedente.CodigoCedente = u"0"_s;
    const QString dv = DigitoModulo11(u"1234"_s + u"01"_s + u"12345"_s + u"12345678"_s);
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), dv);
    t.CobrancaRegistrada = 0;
    const QString s = u"3"_s + u"9"_s + (u"12345678"_s + dv) + u"1234"_s + u"01"_s + u"12345"_s + u"10"_s;
    EXPECT_EQ(t.CodigoBarra()->Codigo.mid(19), s + DigitoModulo11(s));
}

// ---- Printed fields ------------------------------------------------------------------

struct Impressos {
    QString agenciaCedente = u"<a>"_s;
    QString nossoNumero = u"<n>"_s;
    QString carteira = u"<c>"_s;
    QString especie = u"<e>"_s;
    QString usoBanco = u"<u>"_s;
};

Impressos Formatar(const TblTitulo& t) {
    Impressos r;
    EXPECT_TRUE(ChamarFormatarBoleto(t, r.agenciaCedente, r.nossoNumero, r.carteira, r.especie, r.usoBanco));
    return r;
}

TEST_F(BancosTest, Printed237SplitOwnNumber) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"237"_s);
    t.Cedente.ContaBancaria.NossoNumeroRegraPadrao = 1;
    t.Carteira = u"9"_s;
    t.NossoNumero = u"12345678901"_s;
    const Impressos r = Formatar(t);
    EXPECT_EQ(r.nossoNumero, u"009/1234/5678901-"_s + t.CalcularDigitoNossoNumero());
    EXPECT_EQ(r.carteira, u"009"_s);
    EXPECT_EQ(r.usoBanco, u"<u>"_s);  // empty bank use: not set
    EXPECT_EQ(r.agenciaCedente, u"1234-5/0123456-7"_s);
    EXPECT_EQ(r.especie, u"DM"_s);
}

TEST_F(BancosTest, Printed237Cases) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"237"_s);
    Impressos r = Formatar(t);
    EXPECT_EQ(r.nossoNumero, u"09/00012345678-8"_s);
    EXPECT_EQ(r.carteira, u"09"_s);
    EXPECT_EQ(r.usoBanco, u""_s);  // U as stored
    t.Cedente.ContaBancaria.BancoCorrespondente = u"422"_s;
    r = Formatar(t);
    const QString s = DigitoModulo11Alternativo(u"12345678"_s, 9);
    EXPECT_EQ(r.nossoNumero, u"09/2512345678"_s + s + u"-"_s + t.CalcularDigitoNossoNumero());
    EXPECT_EQ(r.usoBanco, u"CIP130"_s);
    t.Cedente.CodigoCedente = u"123456789"_s;
    EXPECT_EQ(Formatar(t).agenciaCedente, u"1234-5/123456789-7"_s);
}

TEST_F(BancosTest, Printed748) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"748"_s);
    t.NossoNumero = u"24123456"_s;
    const Impressos r = Formatar(t);
    EXPECT_EQ(r.nossoNumero, u"24/123456-"_s + t.CalcularDigitoNossoNumero());
    EXPECT_EQ(r.agenciaCedente, u"1234.01.23456"_s);
    EXPECT_EQ(r.carteira, u"009"_s);
}

TEST_F(BancosTest, Printed329BankUse) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"329"_s);
    EXPECT_EQ(Formatar(t).usoBanco, u"<u>"_s);
    t.Cedente.ContaBancaria.UsoBanco = u" 12 "_s;
    const Impressos r = Formatar(t);
    EXPECT_EQ(r.usoBanco, u"0000012"_s);
    EXPECT_EQ(r.nossoNumero, u"00012345678-8"_s);
    EXPECT_EQ(r.agenciaCedente, u"1234/0123456-7"_s);
}

TEST_F(BancosTest, Printed399Unregistered) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"399"_s);
    t.CobrancaRegistrada = 0;
    const Impressos r = Formatar(t);
    EXPECT_EQ(r.agenciaCedente, u"<a>"_s);
    EXPECT_EQ(r.nossoNumero, u"<n>"_s);
    EXPECT_EQ(r.carteira, u"<c>"_s);
    EXPECT_EQ(r.usoBanco, u"<u>"_s);
    EXPECT_EQ(r.especie, u""_s);
    t.CobrancaRegistrada = 1;
    const Impressos reg = Formatar(t);
    EXPECT_EQ(reg.agenciaCedente, u"1234/12345-06"_s);
    EXPECT_EQ(reg.nossoNumero, u"0012345678-5"_s);
    EXPECT_EQ(reg.carteira, u"<c>"_s);
}

TEST_F(BancosTest, Printed745) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"745"_s);
    t.EspecieDocumento = edRecibo;
    Impressos r = Formatar(t);
    EXPECT_EQ(r.especie, u"<e>"_s);
    EXPECT_EQ(r.carteira, u"<c>"_s);
    EXPECT_EQ(r.agenciaCedente, u"1234/001234567"_s);
    t.EspecieDocumento = edDuplicataMercantialIndicacao;
    EXPECT_EQ(Formatar(t).especie, u"DMI"_s);
}

TEST_F(BancosTest, Printed643And246Separators) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"643"_s);
    EXPECT_EQ(Formatar(t).nossoNumero, u"1234/009/0012345678"_s + t.CalcularDigitoNossoNumero());
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"246"_s);
    const Impressos r = Formatar(t);
    EXPECT_EQ(r.nossoNumero, u"12345/009/0012345678-"_s + t.CalcularDigitoNossoNumero());
    EXPECT_EQ(r.agenciaCedente, u"01234/001234567"_s);
}

TEST_F(BancosTest, Printed409AgencyWithSpaces) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"409"_s);
    t.Cedente.ContaBancaria.CodigoAgencia = u"12"_s;
    const Impressos r = Formatar(t);
    EXPECT_EQ(r.agenciaCedente, u"  12-5/123456-7"_s);
    const QString dv = t.CalcularDigitoNossoNumero();
    EXPECT_EQ(r.nossoNumero, u"1/0012345678"_s + dv + u"/"_s + DigitoModulo11(u"10012345678"_s + dv));
    EXPECT_EQ(r.carteira, u"09 "_s);
}

TEST_F(BancosTest, PrintedDocumentKinds) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"347"_s);
    const std::pair<TEspecieDocumento, const char*> sudameris[] = {{edDuplicataMercantil, "01"},
                                                                   {edDuplicataMercantialIndicacao, "01"},
                                                                   {edDuplicataServico, "08"},
                                                                   {edDuplicataServicoIndicacao, "08"},
                                                                   {edNotaSeguro, "03"},
                                                                   {edRecibo, "05"},
                                                                   {edCheque, ""}};
    for (const auto& [especie, texto] : sudameris) {
        t.EspecieDocumento = especie;
        EXPECT_EQ(Formatar(t).especie, QLatin1String(texto)) << especie;
    }
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"104"_s);
    const std::pair<TEspecieDocumento, const char*> caixa[] = {{edApoliceSeguro, "AP"},
                                                               {edCheque, "CH"},
                                                               {edDuplicataMercantil, "DM"},
                                                               {edDuplicataMercantialIndicacao, "DMI"},
                                                               {edDuplicataRural, "DR"},
                                                               {edDuplicataServico, "DS"},
                                                               {edDuplicataServicoIndicacao, "DSI"},
                                                               {edFatura, "FAT"},
                                                               {edLetraCambio, "LC"},
                                                               {edMensalidadeEscolar, "ME"},
                                                               {edNotaCreditoComercial, "NCC"},
                                                               {edNotaCreditoExportacao, "NCE"},
                                                               {edNotaCreditoIndustrial, "NCI"},
                                                               {edNotaCreditoRural, "NCR"},
                                                               {edNotaDebito, "ND"},
                                                               {edNotaPromissoria, "NP"},
                                                               {edNotaPromissoriaRural, "NPR"},
                                                               {edNotaSeguro, "NS"},
                                                               {edParcelaConsorcio, "PC"},
                                                               {edRecibo, "RC"},
                                                               {edTriplicataMercantil, "TM"},
                                                               {edTriplicataServico, "TS"},
                                                               {edAluguel, ""},
                                                               {edContrato, ""},
                                                               {edOutros, ""},
                                                               {edWarrant, ""}};
    for (const auto& [especie, texto] : caixa) {
        t.EspecieDocumento = especie;
        EXPECT_EQ(Formatar(t).especie, QLatin1String(texto)) << especie;
    }
}

// The agency-and-beneficiary, own-number and portfolio texts of every bank for the reference title.
TEST_F(BancosTest, PrintedFieldsOfEveryBank) {
    struct Caso {
        const char* banco;
        const char* agenciaCedente;
        const char* nossoNumero;
        const char* carteira;
        const char* especie;
    };
    const Caso casos[] = {
        {"707", "1234-5/0123456-7", "12345/009/0012345678-9", "009", "DM"},
        {"001", "1234-5/00123456-7", "00000000012345678", "09", "DM"},
        {"004", "1234-5/0123456-7", "2345678-7", "09", "DM"},
        {"275", "1234/0012345-6", "000000012345678-7", "9", ""},
        {"356", "1234/0012345-9", "2345678", "09", "DM"},
        {"033", "1234/0123456", "000012345678-9", "009", "DM"},
        {"341", "1234/23456-7", "009/12345678-6", "009", "DM"},
        {"453", "1234 00.0012345-6", "2345678-7", "CV", "DM"},
        {"422", "01234/00123456-7", "12345678-9", "09", "DM"},
        {"479", "1234/123456", "      12345678-9", "09 ", "DM"},
        {"653", "1234/000123456-7", "12345678", "009", "DM"},
        {"756", "1234/1234567", "2345678", "9", "DM"},
        {"104", "1234/123456-7", "00000000012345678-9", "09", "RC"},
        {"212", "01234/001234567", "12345/009/0012345678-9", "009", "DM"},
        {"224", "1234/0001234567", "1234/009/0012345678-9", "009", "DM"},
        {"021", "1234/00000123456-7", "12345678-90", "09", "DM"},
        {"604", "12345/001234567", "12345/009/0012345678-9", "009", "DM"},
        {"457", "1234-5/0123456-7", "09/00012345678-8", "09", "DM"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.banco);
        TblTitulo t;
        PreencherTituloReferencia(t, QLatin1String(caso.banco));
        const Impressos r = Formatar(t);
        EXPECT_EQ(r.agenciaCedente, QLatin1String(caso.agenciaCedente));
        EXPECT_EQ(r.nossoNumero, QLatin1String(caso.nossoNumero));
        EXPECT_EQ(r.carteira, QLatin1String(caso.carteira));
        EXPECT_EQ(r.especie, QLatin1String(caso.especie));
    }
}

TEST_F(BancosTest, PrintedDigitOnRequest) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"001"_s);
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    EXPECT_EQ(Formatar(t).nossoNumero, u"00000000012345678-9"_s);
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"756"_s);
    EXPECT_EQ(Formatar(t).nossoNumero, u"2345678-8"_s);
}

TEST_F(BancosTest, PrintedBankUse) {
    TblTitulo t;
    PreencherTituloReferencia(t, u"453"_s);
    t.Cedente.ContaBancaria.UsoBanco = u" 7 "_s;
    EXPECT_EQ(Formatar(t).usoBanco, u"0000000007"_s);  // U:10
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"707"_s);
    EXPECT_EQ(Formatar(t).usoBanco, u" 7 "_s);  // as stored
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"341"_s);
    EXPECT_EQ(Formatar(t).usoBanco, u"7"_s);  // trimmed
}

}  // namespace
}  // namespace kardo::bank_slips::testes
