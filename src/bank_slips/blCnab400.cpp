#include "bank_slips/blCnab400.h"

#include "bank_slips/blCampos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using campos::TblLeitorLinha;
using campos::TblRegistro;
using campos::TFormatoData;

namespace {

constexpr int kTamanho = 400;

// Movement codes of the remittance; empty for an instruction the layout does not carry.
QString CodigoMovimento(TTipoOcorrencia tipo) {
    switch (tipo) {
        case toRemessaRegistrar: return u"01"_s;
        case toRemessaBaixar: return u"02"_s;
        case toRemessaConcederAbatimento: return u"04"_s;
        case toRemessaCancelarAbatimento: return u"05"_s;
        case toRemessaAlterarVencimento: return u"06"_s;
        case toRemessaAlterarNumeroControle: return u"08"_s;
        case toRemessaProtestar: return u"09"_s;
        case toRemessaCancelarInstrucaoProtesto: return u"18"_s;
        case toRemessaDispensarJuros: return u"47"_s;
        default: return QString();
    }
}

QString CodigoEspecie(TEspecieDocumento especie) {
    switch (especie) {
        case edDuplicataMercantil:
        case edDuplicataMercantialIndicacao: return u"01"_s;
        case edNotaPromissoria:
        case edNotaPromissoriaRural: return u"02"_s;
        case edNotaSeguro: return u"03"_s;
        case edMensalidadeEscolar: return u"04"_s;
        case edRecibo: return u"05"_s;
        case edContrato: return u"06"_s;
        case edCosseguros: return u"07"_s;
        case edDuplicataServico:
        case edDuplicataServicoIndicacao: return u"08"_s;
        case edLetraCambio: return u"09"_s;
        case edNotaDebito: return u"13"_s;
        default: return u"99"_s;
    }
}

TTipoOcorrencia OcorrenciaRetorno(int codigo) {
    switch (codigo) {
        case 2: return toRetornoRegistroConfirmado;
        case 3: return toRetornoRegistroRecusado;
        case 6:
        case 8: return toRetornoLiquidado;
        case 9: return toRetornoBaixado;
        case 11: return toRetornoTituloEmSer;
        case 12: return toRetornoAbatimentoConcedido;
        case 13: return toRetornoAbatimentoCancelado;
        case 14: return toRetornoVencimentoAlterado;
        case 16:
        case 17: return toRetornoComandoRecusado;
        case 19: return toRetornoRecebimentoInstrucaoProtestar;
        case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
        case 23: return toRetornoEncaminhadoACartorio;
        case 26: case 27: case 28: case 29: case 30: case 33:
        case 36: case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44:
        case 48: case 51: case 52: case 53: case 54: case 55: case 56: return toRetornoDebitoTarifas;
        case 32: return toRetornoProtestado;
        case 34:
        case 45: return toRetornoDespesasProtesto;
        case 35:
        case 46: return toRetornoDespesasSustacaoProtesto;
        default: return toRetornoOutrasOcorrencias;
    }
}

TEspecieDocumento EspecieRetorno(int codigo) {
    switch (codigo) {
        case 1: return edDuplicataMercantil;
        case 2: return edNotaPromissoria;
        case 3: return edNotaSeguro;
        case 4: return edMensalidadeEscolar;
        case 5: return edRecibo;
        case 6: return edContrato;
        case 7: return edCosseguros;
        case 8: return edDuplicataServico;
        case 9: return edLetraCambio;
        case 13: return edNotaDebito;
        default: return edOutros;
    }
}

QString Cabecalho(const TblCobranca& ACobranca, const TblTitulo& primeiro) {
    const TblContaBancaria& conta = primeiro.Cedente.ContaBancaria;
    return TblRegistro(primeiro)
        .Literal(u"01REMESSA01"_s)
        .Texto(u"COBRANCA"_s, 15)
        .Numero(conta.CodigoAgencia, 4, u"Agência"_s)
        .Literal(u"00"_s)
        .Numero(conta.NumeroConta, 5, u"Conta"_s)
        .Texto(conta.DigitoConta, 1)
        .Brancos(8)
        .Texto(primeiro.Cedente.Nome, 30)
        .Numero(conta.Banco.Codigo(), 3, u"Banco"_s)
        .Texto(conta.Banco.Nome(), 15)
        .Data(ACobranca.DataArquivo, TFormatoData::DDMMAA)
        .Brancos(294)
        .Literal(u"000001"_s)
        .Linha(kTamanho);
}

QString Detalhe(const TblTitulo& t, const QString& movimento, int sequencia) {
    const TblCedente& cedente = t.Cedente;
    const TblContaBancaria& conta = cedente.ContaBancaria;
    const TblPessoa& sacado = t.Sacado;
    TblRegistro r(t);
    r.Literal(u"1"_s)
        .Literal(campos::TipoInscricaoCnab400(cedente.TipoInscricao))
        .Numero(cedente.NumeroCPFCGC, 14, u"CPF/CNPJ do cedente"_s)
        .Numero(conta.CodigoAgencia, 4, u"Agência"_s)
        .Literal(u"00"_s)
        .Numero(conta.NumeroConta, 5, u"Conta"_s)
        .Texto(conta.DigitoConta, 1)
        .Brancos(4)
        .Zerado(4)  // instruction code
        .Texto(t.SeuNumero, 25)
        .Numero(t.NossoNumero, 8, u"Nosso número"_s)
        .Zerado(13)
        .Numero(t.Carteira, 3, u"Carteira"_s)
        .Brancos(21)
        .Literal(u"I"_s)
        .Literal(movimento)
        .Texto(t.NumeroDocumento, 10)
        .Data(t.DataVencimento, TFormatoData::DDMMAA)
        .Valor(t.ValorDocumento, 13, u"Valor do documento"_s)
        .Numero(conta.Banco.Codigo(), 3, u"Banco"_s)
        .Zerado(5)
        .Literal(CodigoEspecie(t.EspecieDocumento))
        .Literal(t.AceiteDocumento == adSim ? u"A"_s : u"N"_s)
        .Data(t.DataDocumento, TFormatoData::DDMMAA)
        .Brancos(4)
        .Valor(t.ValorMoraJuros, 13, u"Valor de mora/juros"_s)
        .DataOpcional(t.DataDesconto, TFormatoData::DDMMAA)
        .Valor(t.ValorDesconto, 13, u"Valor do desconto"_s)
        .Valor(t.ValorIOF, 13, u"Valor do IOF"_s)
        .Valor(t.ValorAbatimento, 13, u"Valor do abatimento"_s)
        .Literal(campos::TipoInscricaoCnab400(sacado.TipoInscricao))
        .Numero(sacado.NumeroCPFCGC, 14, u"CPF/CNPJ do sacado"_s)
        .Texto(sacado.Nome, 30)
        .Brancos(10);
    return campos::EnderecoSacadoCnab400(r, sacado)
        .Brancos(34)
        .Zerado(8)  // mora date and days
        .Brancos(1)
        .Numero(sequencia, 6, u"Sequência do registro"_s)
        .Linha(kTamanho);
}

}  // namespace

bool TblBancoCnab400::GerarRemessa(TblCobranca& ACobranca, QStringList& Remessa) const {
    Remessa.clear();
    const TblTituloList& titulos = ACobranca.Titulos;
    if (titulos.Count() == 0) return false;
    const auto outroBanco = [this](const TblTitulo&) {
        throw BankSlipError(campos::Mensagem(mensagens::TituloOutroBanco, {CodigoBanco(), GetNomeBanco()}));
    };
    const QStringList movimentos = campos::ConferirTitulos(titulos, CodigoBanco(), CodigoMovimento, outroBanco);
    QStringList linhas{Cabecalho(ACobranca, titulos.GetItem(0))};
    for (int i = 0; i < titulos.Count(); ++i) linhas << Detalhe(titulos.GetItem(i), movimentos[i], i + 2);
    linhas << campos::TrailerCnab400(titulos.GetItem(titulos.Count() - 1), titulos.Count() + 2);
    Remessa = linhas;
    return true;
}

bool TblBancoCnab400::LerRetorno(TblCobranca& ACobranca, const QStringList& Retorno) const {
    const campos::TblRetornoCnab400 layout{CodigoBanco(), GetNomeBanco(),
                                           u" não é um arquivo de retorno de cobrança"_s, 109, 113};
    campos::LerRetornoCnab400(ACobranca, Retorno, layout, [](const TblLeitorLinha& d, TblTitulo& t) {
        TblCedente& cedente = t.Cedente;
        TblContaBancaria& conta = cedente.ContaBancaria;
        conta.NumeroConta = d.Campo(24, 28);
        cedente.CodigoCedente = conta.NumeroConta;
        conta.DigitoConta = d.Campo(29, 29);
        cedente.DigitoCodigoCedente = conta.DigitoConta;
        t.NossoNumero = d.Campo(63, 70);
        t.Carteira = d.Campo(83, 85);
        t.TipoOcorrencia = OcorrenciaRetorno(d.Inteiro(109, 110, u"Tipo de ocorrência"_s));
        t.EspecieDocumento =
            d.Aparado(174, 175).isEmpty() ? edOutros : EspecieRetorno(d.Inteiro(174, 175, u"Espécie do documento"_s));
        t.DataCredito = d.Data(296, 301, u"Data de crédito"_s);
        t.Sacado.TipoInscricao = tiOutro;
    });
    return true;
}

}  // namespace kardo::bank_slips
