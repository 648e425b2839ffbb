// The remittance and return files of bank 104: CNAB 240 and CNAB 400.

#include "bank_slips/blCampos.h"
#include "bank_slips/blCob104.h"

#include <cmath>

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using campos::TblLeitorLinha;
using campos::TblRegistro;
using campos::TFormatoData;

namespace {

const QString kCodigo = u"104"_s;
const QString kNomeMensagens = u"Caixa Econ. Federal"_s;
const QString kLote = u"0001"_s;

// Movement codes of both remittance layouts; empty for an instruction the bank does not take.
QString CodigoMovimento(TTipoOcorrencia tipo) {
    switch (tipo) {
        case toRemessaRegistrar: return u"01"_s;
        case toRemessaBaixar: return u"02"_s;
        case toRemessaConcederAbatimento: return u"04"_s;
        case toRemessaCancelarAbatimento: return u"05"_s;
        case toRemessaAlterarVencimento: return u"06"_s;
        case toRemessaConcederDesconto: return u"07"_s;
        case toRemessaCancelarDesconto: return u"08"_s;
        case toRemessaProtestar: return u"09"_s;
        case toRemessaCancelarInstrucaoProtesto: return u"10"_s;
        case toRemessaDispensarJuros:
        case toRemessaAlterarNomeEnderecoSacado: return u"31"_s;
        default: return QString();
    }
}

QString CodigoEspecie240(TEspecieDocumento especie) {
    switch (especie) {
        case edCheque: return u"01"_s;
        case edDuplicataMercantil: return u"02"_s;
        case edDuplicataMercantialIndicacao: return u"03"_s;
        case edDuplicataServico: return u"04"_s;
        case edDuplicataServicoIndicacao: return u"05"_s;
        case edDuplicataRural: return u"06"_s;
        case edLetraCambio: return u"07"_s;
        case edNotaCreditoComercial: return u"08"_s;
        case edNotaCreditoExportacao: return u"09"_s;
        case edNotaCreditoIndustrial: return u"10"_s;
        case edNotaCreditoRural: return u"11"_s;
        case edNotaPromissoria: return u"12"_s;
        case edNotaPromissoriaRural: return u"13"_s;
        case edTriplicataMercantil: return u"14"_s;
        case edTriplicataServico: return u"15"_s;
        case edNotaSeguro: return u"16"_s;
        case edRecibo: return u"17"_s;
        case edFatura: return u"18"_s;
        case edNotaDebito: return u"19"_s;
        case edApoliceSeguro: return u"20"_s;
        case edMensalidadeEscolar: return u"21"_s;
        case edParcelaConsorcio: return u"22"_s;
        default: return u"99"_s;
    }
}

QString CodigoEmissao(TEmissaoBoleto emissao) {
    switch (emissao) {
        case ebBancoEmite: return u"11"_s;
        case ebClienteEmite: return u"22"_s;
        case ebBancoReemite: return u"41"_s;
        default: return u"52"_s;
    }
}

TTipoOcorrencia OcorrenciaRetorno240(int codigo) {
    switch (codigo) {
        case 2: return toRetornoRegistroConfirmado;
        case 3:
        case 30: return toRetornoRegistroRecusado;
        case 6:
        case 17: return toRetornoLiquidado;
        case 9: return toRetornoBaixado;
        case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
        case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
        case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
        case 19: return toRetornoRecebimentoInstrucaoProtestar;
        case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
        case 23: return toRetornoEncaminhadoACartorio;
        case 24: return toRetornoRetiradoDeCartorio;
        case 25: return toRetornoProtestado;
        case 26: return toRetornoComandoRecusado;
        case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
        case 28: return toRetornoDebitoTarifas;
        case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
        case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
        case 43: return toRetornoProtestoOuSustacaoEstornado;
        case 44: return toRetornoBaixaOuLiquidacaoEstornada;
        case 45: return toRetornoDadosAlterados;
        default: return toRetornoOutrasOcorrencias;
    }
}

TTipoOcorrencia OcorrenciaRetorno400(int codigo) {
    switch (codigo) {
        case 1: return toRetornoRegistroConfirmado;
        case 2:
        case 23:
        case 24: return toRetornoBaixado;
        case 3: return toRetornoAbatimentoConcedido;
        case 4: return toRetornoAbatimentoCancelado;
        case 5: return toRetornoVencimentoAlterado;
        case 6: case 7: case 8: case 9: case 10: case 11: case 12:
        case 30: return toRetornoDadosAlterados;
        case 20: return toRetornoTituloEmSer;
        case 21:
        case 22: return toRetornoLiquidado;
        case 25: return toRetornoProtestado;
        case 26: return toRetornoEncaminhadoACartorio;
        case 27: return toRetornoProtestoSustado;
        case 28:
        case 29: return toRetornoProtestoOuSustacaoEstornado;
        case 31:
        case 32: return toRetornoDebitoTarifas;
        case 33: return toRetornoBaixaOuLiquidacaoEstornada;
        case 99: return toRetornoRegistroRecusado;
        default: return toRetornoOutrasOcorrencias;
    }
}

QString TipoInscricao240(TTipoInscricao tipo, const QString& outro) {
    switch (tipo) {
        case tiPessoaFisica: return u"1"_s;
        case tiPessoaJuridica: return u"2"_s;
        default: return outro;
    }
}

TTipoInscricao LerTipoInscricao240(const QString& codigo) {
    if (codigo == u"1"_s) return tiPessoaFisica;
    if (codigo == u"2"_s) return tiPessoaJuridica;
    return tiOutro;
}

QString DigitoContaCaixa(const TblContaBancaria& conta) {
    return DigitoModulo11(Zeros(conta.CodigoAgencia, 5) + Zeros(conta.NumeroConta, 12), 9, false);
}

// Agency, its digit, account, its digit and the account check digit, as the CNAB 240 records carry them.
TblRegistro& ContaCnab240(TblRegistro& r, const TblContaBancaria& conta) {
    return r.Numero(conta.CodigoAgencia, 5, u"Agência"_s)
        .Numero(conta.DigitoAgencia, 1, u"Dígito da agência"_s)
        .Numero(conta.NumeroConta, 12, u"Conta"_s)
        .Numero(conta.DigitoConta, 1, u"Dígito da conta"_s)
        .Literal(DigitoContaCaixa(conta));
}

// Whole days from the due date to a later date; 0 when the date is not later.
qint64 DiasApos(TDataHora vencimento, TDataHora data) {
    return data > vencimento ? static_cast<qint64>(std::trunc(data - vencimento)) : 0;
}

// ---- CNAB 240 records ---------------------------------------------------------------------------------

QString CabecalhoArquivo240(const TblCobranca& c, const TblTitulo& primeiro) {
    const TblCedente& cedente = primeiro.Cedente;
    TblRegistro r(primeiro);
    r.Literal(kCodigo).Literal(u"0000"_s).Literal(u"0"_s).Brancos(9)
        .Literal(TipoInscricao240(cedente.TipoInscricao, u"3"_s))
        .Numero(cedente.NumeroCPFCGC, 14, u"CPF/CNPJ do cedente"_s)
        .Numero(cedente.CodigoCedente, 16, u"Código do cedente"_s)
        .Brancos(4);
    return ContaCnab240(r, cedente.ContaBancaria)
        .Texto(cedente.Nome, 30)
        .Texto(u"CAIXA ECONOMICA FEDERAL"_s, 30)
        .Brancos(10)
        .Literal(u"1"_s)
        .Data(c.DataArquivo, TFormatoData::DDMMAAAA)
        .Hora(c.DataArquivo)
        .Numero(c.NumeroArquivo, 6, u"Número do arquivo"_s)
        .Literal(u"030"_s)
        .Zerado(5)
        .Brancos(20)
        .Texto(c.TipoMovimento == tmRemessaTeste ? u"REMESSA-TESTE"_s : QString(), 20)
        .Brancos(29)
        .Linha(240);
}

QString CabecalhoLote240(const TblCobranca& c, const TblTitulo& primeiro) {
    const TblCedente& cedente = primeiro.Cedente;
    TblRegistro r(primeiro);
    r.Literal(kCodigo).Literal(kLote).Literal(u"1R0100020"_s).Brancos(1)
        .Literal(TipoInscricao240(cedente.TipoInscricao, u"3"_s))
        .Numero(cedente.NumeroCPFCGC, 15, u"CPF/CNPJ do cedente"_s)
        .Numero(cedente.CodigoCedente, 16, u"Código do cedente"_s)
        .Brancos(4);
    return ContaCnab240(r, cedente.ContaBancaria)
        .Texto(cedente.Nome, 30)
        .Brancos(80)
        .Numero(c.NumeroArquivo, 8, u"Número do arquivo"_s)
        .Data(c.DataArquivo, TFormatoData::DDMMAAAA)
        .Zerado(8)  // credit date
        .Brancos(33)
        .Linha(240);
}

QString SegmentoP(const TblTitulo& t, const QString& movimento, int registro) {
    TblRegistro r(t);
    r.Literal(kCodigo).Literal(kLote).Literal(u"3"_s)
        .Numero(registro, 5, u"Número do registro"_s)
        .Literal(u"P"_s).Brancos(1).Literal(movimento);
    ContaCnab240(r, t.Cedente.ContaBancaria)
        .Brancos(9)
        .Numero(t.NossoNumero, 11, u"Nosso número"_s)
        .Literal(u"111"_s)
        .Literal(CodigoEmissao(t.EmissaoBoleto))
        .CodigoZeros(t.SeuNumero, 11, u"Seu número"_s)
        .Brancos(4)
        .Data(t.DataVencimento, TFormatoData::DDMMAAAA)
        .Valor(t.ValorDocumento, 15, u"Valor do documento"_s)
        .Zerado(5 + 1)  // collecting agency and its digit
        .Literal(CodigoEspecie240(t.EspecieDocumento))
        .Literal(t.AceiteDocumento == adSim ? u"A"_s : u"N"_s)
        .Data(t.DataDocumento, TFormatoData::DDMMAAAA);
    if (t.ValorMoraJuros > 0)
        r.Literal(u"1"_s).DataOpcional(t.DataMoraJuros, TFormatoData::DDMMAAAA)
            .Valor(t.ValorMoraJuros, 15, u"Valor de mora/juros"_s);
    else
        r.Literal(u"4"_s).Zerado(8 + 15);
    if (t.ValorDesconto > 0)
        r.Literal(u"1"_s).DataOpcional(t.DataDesconto, TFormatoData::DDMMAAAA)
            .Valor(t.ValorDesconto, 15, u"Valor do desconto"_s);
    else
        r.Literal(u"0"_s).Zerado(8 + 15);
    r.Valor(t.ValorIOF, 15, u"Valor do IOF"_s)
        .Valor(t.ValorAbatimento, 15, u"Valor do abatimento"_s)
        .Texto(t.SeuNumero, 25);
    const qint64 diasProtesto = DiasApos(t.DataVencimento, t.DataProtesto);
    r.Literal(diasProtesto > 0 ? u"1"_s : u"3"_s).Numero(diasProtesto, 2, u"Dias para protesto"_s);
    const qint64 diasBaixa = DiasApos(t.DataVencimento, t.DataBaixa);
    r.Literal(diasBaixa > 0 ? u"1"_s : u"2"_s).Numero(diasBaixa, 3, u"Dias para baixa"_s);
    return r.Literal(u"09"_s).Brancos(11).Linha(240);
}

QString SegmentoQ(const TblTitulo& t, const QString& movimento, int registro) {
    const TblPessoa& sacado = t.Sacado;
    return TblRegistro(t)
        .Literal(kCodigo).Literal(kLote).Literal(u"3"_s)
        .Numero(registro, 5, u"Número do registro"_s)
        .Literal(u"Q"_s).Brancos(1).Literal(movimento)
        .Literal(TipoInscricao240(sacado.TipoInscricao, u"9"_s))
        .Numero(sacado.NumeroCPFCGC, 15, u"CPF/CNPJ do sacado"_s)
        .Texto(sacado.Nome, 40)
        .Texto(campos::EnderecoSacado(sacado), 40)
        .Texto(sacado.Endereco.Bairro, 15)
        .NumeroEsquerda(sacado.Endereco.CEP, 8, u"CEP do sacado"_s)
        .Texto(sacado.Endereco.Cidade, 15)
        .TextoDireita(sacado.Endereco.Estado, 2)
        .Literal(u"0"_s)
        .Zerado(15)
        .Brancos(71)
        .Linha(240);
}

QString TrailerLote240(const TblTitulo& primeiro, int registros) {
    return TblRegistro(primeiro)
        .Literal(kCodigo).Literal(kLote).Literal(u"5"_s).Brancos(9)
        .Numero(registros, 6, u"Quantidade de registros"_s)
        .Zerado(3 * (6 + 17))  // count and total of each of the three kinds of collection
        .Brancos(148)
        .Linha(240);
}

QString TrailerArquivo240(const TblTitulo& primeiro, int linhas) {
    return TblRegistro(primeiro)
        .Literal(kCodigo).Literal(u"99999"_s).Brancos(9)
        .Numero(1, 6, u"Quantidade de lotes"_s)
        .Numero(linhas, 6, u"Quantidade de registros"_s)
        .Brancos(211)
        .Linha(240);
}

// ---- CNAB 400 records ---------------------------------------------------------------------------------

QString Cabecalho400(const TblCobranca& c, const TblTitulo& primeiro) {
    const TblContaBancaria& conta = primeiro.Cedente.ContaBancaria;
    return TblRegistro(primeiro)
        .Literal(u"01REMESSA01"_s)
        .Texto(u"COBRANCA"_s, 15)
        .Numero(conta.CodigoAgencia, 4, u"Agência"_s)
        .Numero(conta.NumeroConta, 11, u"Conta"_s)
        .Texto(conta.DigitoConta, 1)
        .Brancos(4)
        .Texto(primeiro.Cedente.Nome, 30)
        .Numero(conta.Banco.Codigo(), 3, u"Banco"_s)
        .Texto(u"C ECON FEDERAL"_s, 15)
        .Data(c.DataArquivo, TFormatoData::DDMMAA)
        .Brancos(289)
        .Numero(c.NumeroArquivo, 5, u"Número do arquivo"_s)
        .Literal(u"000001"_s)
        .Linha(400);
}

QString Detalhe400(const TblTitulo& t, const QString& digitoNossoNumero, const QString& movimento, int sequencia) {
    const TblCedente& cedente = t.Cedente;
    const TblContaBancaria& conta = cedente.ContaBancaria;
    const TblPessoa& sacado = t.Sacado;
    TblRegistro r(t);
    r.Literal(u"1"_s)
        .Literal(campos::TipoInscricaoCnab400(cedente.TipoInscricao))
        .Numero(cedente.NumeroCPFCGC, 14, u"CPF/CNPJ do cedente"_s)
        .Numero(conta.CodigoAgencia, 4, u"Agência"_s)
        .Numero(conta.NumeroConta, 11, u"Conta"_s)
        .Texto(conta.DigitoConta, 1)
        .Brancos(2)
        .Literal(u"00"_s)
        .Texto(t.SeuNumero, 25)
        .Numero(t.NossoNumero, 10, u"Nosso número"_s)
        .Numero(digitoNossoNumero, 1, u"Dígito do nosso número"_s)
        .Brancos(3)
        .Texto(t.Instrucoes.join(u"  "_s), 30)
        .Numero(t.Carteira, 2, u"Carteira"_s)
        .Literal(movimento)
        .Texto(t.SeuNumero, 10)
        .Data(t.DataVencimento, TFormatoData::DDMMAA)
        .Valor(t.ValorDocumento, 13, u"Valor do documento"_s)
        .Numero(conta.Banco.Codigo(), 3, u"Banco"_s)
        .Zerado(5)
        .Literal(u"09N"_s)
        .Data(t.DataDocumento, TFormatoData::DDMMAA)
        .Zerado(4)   // instructions 1 and 2
        .Zerado(58)  // interest, discount date, discount, IOF and rebate
        .Literal(campos::TipoInscricaoCnab400(sacado.TipoInscricao))
        .Numero(sacado.NumeroCPFCGC, 14, u"CPF/CNPJ do sacado"_s)
        .Texto(sacado.Nome, 40);
    return campos::EnderecoSacadoCnab400(r, sacado)
        .Zerado(16)
        .Brancos(22)
        .Literal(u"00001"_s)
        .Numero(sequencia, 6, u"Sequência do registro"_s)
        .Linha(400);
}

// The CNAB 400 detail sends neither interest, discount, IOF nor rebate, and knows the payer only by
// CPF or CNPJ: a title that needs more is refused rather than sent to be collected for another amount.
void ConferirDetalhe400(const TblTitulo& t) {
    QStringList valores;
    if (t.ValorMoraJuros > 0) valores << u"juros de mora"_s;
    if (t.ValorDesconto > 0) valores << u"desconto"_s;
    if (t.ValorIOF > 0) valores << u"IOF"_s;
    if (t.ValorAbatimento > 0) valores << u"abatimento"_s;
    if (!valores.isEmpty()) {
        const QString ultimo = valores.takeLast();
        const QString lista = valores.isEmpty() ? ultimo : valores.join(u", "_s) + u" e "_s + ultimo;
        throw BankSlipError(u"O título %1 tem %2, que o arquivo remessa CNAB 400 do banco 104 não leva; gere a "
                            u"remessa no layout CNAB 240, que leva esses valores"_s.arg(campos::IdentificarTitulo(t),
                                                                                       lista));
    }
    if (t.Sacado.TipoInscricao != tiPessoaFisica && t.Sacado.TipoInscricao != tiPessoaJuridica)
        throw BankSlipError(u"O sacado do título %1 não tem inscrição de CPF nem de CNPJ, as únicas que o arquivo "
                            u"remessa CNAB 400 do banco 104 aceita"_s.arg(campos::IdentificarTitulo(t)));
}

void ConferirTamanho(TblCobranca& ACobranca, const QStringList& Retorno, int tamanho, TLayoutArquivo layout) {
    if (Retorno.isEmpty()) throw BankSlipError(campos::Mensagem(mensagens::RetornoVazio));
    if (Retorno[0].size() != tamanho) {
        ACobranca.LayoutArquivo = laOutro;
        throw BankSlipError(u"Tamanho de registro diferente de %1 bytes. Tamanho = %2 bytes"_s.arg(tamanho).arg(
            Retorno[0].size()));
    }
    ACobranca.LayoutArquivo = layout;
}

}  // namespace

bool TblBanco104::GerarRemessa(TblCobranca& ACobranca, QStringList& Remessa) const {
    switch (ACobranca.LayoutArquivo) {
        case laCNAB240: return GerarRemessaCNAB240(ACobranca, Remessa);
        case laCNAB400: return GerarRemessaCNAB400(ACobranca, Remessa);
        default: Remessa.clear(); return false;
    }
}

bool TblBanco104::LerRetorno(TblCobranca& ACobranca, const QStringList& Retorno) const {
    if (Retorno.isEmpty()) throw BankSlipError(campos::Mensagem(mensagens::RetornoVazio));
    const qsizetype tamanho = Retorno[0].size();
    if (tamanho == 240) return LerRetornoCNAB240(ACobranca, Retorno);
    if (tamanho == 400) return LerRetornoCNAB400(ACobranca, Retorno);
    ACobranca.LayoutArquivo = laOutro;
    throw BankSlipError(u"Tamanho de registro inválido: %1"_s.arg(tamanho));
}

bool TblBanco104::GerarRemessaCNAB240(TblCobranca& ACobranca, QStringList& Remessa) const {
    Remessa.clear();
    const TblTituloList& titulos = ACobranca.Titulos;
    if (titulos.Count() == 0) throw BankSlipError(u"Não há títulos para gerar remessa"_s);
    const QStringList movimentos = campos::ConferirTitulos(titulos, kCodigo, CodigoMovimento, [](const TblTitulo& t) {
        throw BankSlipError(campos::Mensagem("O título (Nosso Número: %s) não pertence ao banco %s (%s)",
                                             {t.NossoNumero, kCodigo, kNomeMensagens}));
    });
    const TblTitulo& primeiro = titulos.GetItem(0);
    QStringList linhas{CabecalhoArquivo240(ACobranca, primeiro), CabecalhoLote240(ACobranca, primeiro)};
    for (int i = 0; i < titulos.Count(); ++i) {
        linhas << SegmentoP(titulos.GetItem(i), movimentos[i], 2 * i + 1);
        linhas << SegmentoQ(titulos.GetItem(i), movimentos[i], 2 * i + 2);
    }
    linhas << TrailerLote240(primeiro, static_cast<int>(linhas.size()));
    linhas << TrailerArquivo240(primeiro, static_cast<int>(linhas.size()) + 1);
    Remessa = linhas;
    return true;
}

bool TblBanco104::GerarRemessaCNAB400(TblCobranca& ACobranca, QStringList& Remessa) const {
    Remessa.clear();
    const TblTituloList& titulos = ACobranca.Titulos;
    if (titulos.Count() == 0) throw BankSlipError(u"Não há títulos para gerar remessa"_s);
    const QStringList movimentos = campos::ConferirTitulos(titulos, kCodigo, CodigoMovimento, [](const TblTitulo&) {
        throw BankSlipError(campos::Mensagem(mensagens::TituloOutroBanco, {kCodigo, kNomeMensagens}));
    });
    QStringList linhas{Cabecalho400(ACobranca, titulos.GetItem(0))};
    for (int i = 0; i < titulos.Count(); ++i) {
        const TblTitulo& t = titulos.GetItem(i);
        ConferirDetalhe400(t);
        linhas << Detalhe400(t, CalcularDigitoNossoNumero(t), movimentos[i], i + 2);
    }
    linhas << campos::TrailerCnab400(titulos.GetItem(titulos.Count() - 1), titulos.Count() + 2);
    Remessa = linhas;
    return true;
}

bool TblBanco104::LerRetornoCNAB240(TblCobranca& ACobranca, const QStringList& Retorno) const {
    const QStringList registros = campos::RegistrosRetorno(Retorno);
    ConferirTamanho(ACobranca, registros, 240, laCNAB240);
    const TblLeitorLinha cabecalho(registros[0], 1);
    if (cabecalho.Campo(143, 143) != u"2"_s)
        throw BankSlipError(ACobranca.NomeArquivo +
                            u" não é um arquivo de retorno de cobrança com layout CNAB240"_s);
    if (cabecalho.Campo(1, 3) != kCodigo)
        throw BankSlipError(campos::Mensagem(mensagens::RetornoOutroBanco, {kCodigo, kNomeMensagens}));
    if (cabecalho.Campo(8, 8) != u"0"_s)
        throw BankSlipError(
            u"Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"_s);
    if (registros.size() < 2 || TblLeitorLinha(registros[1], 2).Campo(9, 11) != u"T01"_s)
        throw BankSlipError(u"Este não é um lote de retorno de cobrança"_s);
    campos::ConferirTamanhos(registros, 240, 2);
    const int fim = static_cast<int>(registros.size()) - 2;  // the batch and file trailers
    campos::ConferirRegistro(registros, fim + 1, 8, QLatin1Char('9'), u"trailer do arquivo"_s);
    campos::ConferirRegistro(registros, fim, 8, QLatin1Char('5'), u"trailer do lote"_s);

    campos::TblRetornoLido lido;
    const TblLeitorLinha lote(registros[1], 2);
    lido.NumeroArquivo = lote.Inteiro(184, 191, u"Número do arquivo"_s);
    lido.DataArquivo = lote.Data(192, 199, u"Data do arquivo"_s);

    // Each segment T starts a fresh title; its segment U, when it follows, completes it.
    for (int i = 2; i < fim; ++i) {
        const TblLeitorLinha t(registros[i], i + 1);
        const QString segmento = t.Campo(14, 14);
        if (segmento == u"U"_s)
            throw BankSlipError(u"Linha %1: segmento U sem o segmento T do seu título"_s.arg(i + 1));
        if (segmento != u"T"_s) continue;
        TblTitulo& titulo = lido.NovoTitulo();
        TblCedente& cedente = titulo.Cedente;
        TblContaBancaria& conta = cedente.ContaBancaria;
        conta.Banco.SetCodigo(kCodigo);
        cedente.TipoInscricao = LerTipoInscricao240(cabecalho.Campo(18, 18));
        cedente.NumeroCPFCGC = cabecalho.Campo(19, 32);
        cedente.CodigoCedente = cabecalho.Campo(33, 48);
        conta.CodigoAgencia = cabecalho.Campo(53, 57);
        conta.DigitoAgencia = cabecalho.Campo(58, 58);
        conta.NumeroConta = cabecalho.Campo(59, 70);
        conta.DigitoConta = cabecalho.Campo(71, 71);
        cedente.Nome = cabecalho.Aparado(73, 102);
        titulo.TipoOcorrencia = OcorrenciaRetorno240(t.Inteiro(16, 17, u"Tipo de ocorrência"_s));
        titulo.NossoNumero = t.Campo(47, 56);
        titulo.SeuNumero = t.Campo(59, 69);
        titulo.DataVencimento = t.Data(74, 81, u"Data de vencimento"_s);
        titulo.ValorDocumento = t.Valor(82, 96, u"Valor do documento"_s);
        titulo.Sacado.TipoInscricao = LerTipoInscricao240(t.Campo(133, 133));
        titulo.Sacado.NumeroCPFCGC = t.Campo(134, 148);
        titulo.Sacado.Nome = t.Aparado(149, 188);
        titulo.ValorDespesaCobranca = t.Valor(199, 213, u"Despesa de cobrança"_s);
        titulo.MotivoRejeicaoComando = t.Campo(214, 223);
        if (i + 1 >= fim || registros[i + 1].mid(13, 1) != u"U"_s) continue;
        ++i;
        const TblLeitorLinha u(registros[i], i + 1);
        titulo.ValorMoraJuros = u.Valor(18, 32, u"Valor de mora/juros"_s);
        titulo.ValorDesconto = u.Valor(33, 47, u"Valor do desconto"_s);
        titulo.ValorAbatimento = u.Valor(48, 62, u"Valor do abatimento"_s);
        titulo.ValorIOF = u.Valor(63, 77, u"Valor do IOF"_s);
        titulo.ValorOutrasDespesas = u.Valor(108, 122, u"Outras despesas"_s, true);
        titulo.ValorOutrosCreditos = u.Valor(123, 137, u"Outros créditos"_s, true);
        titulo.DataCredito = u.Data(146, 153, u"Data de crédito"_s);
    }
    lido.Entregar(ACobranca);
    return true;
}

bool TblBanco104::LerRetornoCNAB400(TblCobranca& ACobranca, const QStringList& Retorno) const {
    ConferirTamanho(ACobranca, Retorno, 400, laCNAB400);
    const campos::TblRetornoCnab400 layout{
        kCodigo, kNomeMensagens, u" não é um arquivo de retorno de cobrança com layout CNAB400"_s, 390, 394};
    campos::LerRetornoCnab400(ACobranca, Retorno, layout, [](const TblLeitorLinha& d, TblTitulo& t) {
        TblContaBancaria& conta = t.Cedente.ContaBancaria;
        conta.NumeroConta = d.Campo(22, 32);
        conta.DigitoConta = d.Campo(33, 33);
        t.NossoNumero = d.Campo(63, 72);
        t.TipoOcorrencia = OcorrenciaRetorno400(d.Inteiro(80, 82, u"Tipo de ocorrência"_s));
        t.MotivoRejeicaoComando = d.Campo(80, 82);
        t.Carteira = d.Campo(107, 108);
        t.DataCredito = d.Data(294, 299, u"Data de crédito"_s);
    });
    return true;
}

}  // namespace kardo::bank_slips
