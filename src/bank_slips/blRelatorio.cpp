// The movement report of a collection: a plain-text listing of the file and of every title.

#include "bank_slips/blCampos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;

namespace {

QString TextoOcorrencia(TTipoOcorrencia tipo) {
    switch (tipo) {
        case toRemessaRegistrar: return u"Registrar o título no banco"_s;
        case toRemessaBaixar: return u"Baixar o título no banco"_s;
        case toRemessaDebitarEmConta: return u"Debitar em conta"_s;
        case toRemessaConcederAbatimento: return u"Conceder abatimento"_s;
        case toRemessaCancelarAbatimento: return u"Cancelar abatimento"_s;
        case toRemessaConcederDesconto: return u"Conceder desconto"_s;
        case toRemessaCancelarDesconto: return u"Cancelar desconto"_s;
        case toRemessaAlterarVencimento: return u"Alterar vencimento"_s;
        case toRemessaProtestar: return u"Protestar o título"_s;
        case toRemessaCancelarInstrucaoProtesto: return u"Cancelar instrução de protesto"_s;
        case toRemessaDispensarJuros: return u"Dispensar juros"_s;
        case toRemessaAlterarNomeEnderecoSacado: return u"Alterar nome e endereço do sacado"_s;
        case toRemessaOutrasOcorrencias: return u"Outras ocorrências de remessa"_s;
        case toRetornoRegistroConfirmado: return u"Registro do título foi confirmado"_s;
        case toRetornoRegistroRecusado: return u"Registro do título foi recusado"_s;
        case toRetornoComandoRecusado: return u"Comando recusado"_s;
        case toRetornoLiquidado: return u"O título foi liquidado"_s;
        case toRetornoBaixado: return u"O título foi baixado"_s;
        case toRetornoRecebimentoInstrucaoBaixar: return u"Recebimento de instrução para baixar título"_s;
        case toRetornoBaixaOuLiquidacaoEstornada: return u"Baixa / liquidação estornada"_s;
        case toRetornoTituloEmSer: return u"Título em ser"_s;
        case toRetornoRecebimentoInstrucaoConcederAbatimento:
            return u"Recebimento de instrução para conceder abatimento"_s;
        case toRetornoAbatimentoConcedido: return u"Abatimento concedido"_s;
        case toRetornoRecebimentoInstrucaoCancelarAbatimento:
            return u"Recebimento de instrução para cancelar abatimento"_s;
        case toRetornoAbatimentoCancelado: return u"Abatimento cancelado"_s;
        case toRetornoRecebimentoInstrucaoConcederDesconto:
            return u"Recebimento de instrução para conceder desconto"_s;
        case toRetornoDescontoConcedido: return u"Desconto concedido"_s;
        case toRetornoRecebimentoInstrucaoCancelarDesconto:
            return u"Recebimento de instrução para cancelar desconto"_s;
        case toRetornoDescontoCancelado: return u"Desconto cancelado"_s;
        case toRetornoRecebimentoInstrucaoAlterarDados: return u"Recebimento de instrução para alterar dados"_s;
        case toRetornoDadosAlterados: return u"Dados alterados"_s;
        case toRetornoRecebimentoInstrucaoAlterarVencimento:
            return u"Recebimento de instrução para alterar vencimento"_s;
        case toRetornoVencimentoAlterado: return u"Vencimento alterado"_s;
        case toRetornoRecebimentoInstrucaoProtestar: return u"Recebimento de instrução para protestar título"_s;
        case toRetornoProtestado: return u"Título protestado"_s;
        case toRetornoRecebimentoInstrucaoSustarProtesto: return u"Recebimento de instrução para sustar protesto"_s;
        case toRetornoProtestoSustado: return u"Protesto sustado"_s;
        case toRetornoDebitoEmConta: return u"Debitado em conta"_s;
        case toRetornoRecebimentoInstrucaoAlterarNomeSacado:
            return u"Recebimento de instrução para alterar nome do sacado"_s;
        case toRetornoNomeSacadoAlterado: return u"Nome do sacado alterado"_s;
        case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado:
            return u"Recebimento instrução para alterar endereço do sacado"_s;
        case toRetornoEnderecoSacadoAlterado: return u"Endereço do sacado alterado"_s;
        case toRetornoEncaminhadoACartorio: return u"Título encaminhado para cartório"_s;
        case toRetornoRetiradoDeCartorio: return u"Título retirado do cartório"_s;
        case toRetornoRecebimentoInstrucaoDispensarJuros: return u"Recebimento de instrucão para dispensar juros"_s;
        case toRetornoJurosDispensados: return u"Juros dispensados"_s;
        case toRetornoManutencaoTituloVencido: return u"Manutenção de título vencido"_s;
        case toRetornoRecebimentoInstrucaoAlterarTipoCobranca:
            return u"Recebimento de instrução para alterar tipo de cobrança"_s;
        case toRetornoTipoCobrancaAlterado: return u"Tipo de cobrança alterado"_s;
        case toRetornoDespesasProtesto: return u"Despesas com protesto"_s;
        case toRetornoDespesasSustacaoProtesto: return u"Despesas com sustação de protesto"_s;
        case toRetornoProtestoOuSustacaoEstornado: return u"Protesto ou sustação estornado"_s;
        case toRetornoDebitoTarifas: return u"Débito de tarifas"_s;
        case toRetornoOutrasOcorrencias: return u"Outra ocorrência de retorno"_s;
        default: return u"Outra ocorrência não identificada"_s;
    }
}

// Values in the locale of the environment: dates in its short format, amounts as "#,##0.00".
class TblFormato {
public:
    TblFormato() : local_(Ambiente().Localidade) {}

    QString Data(TDataHora valor) const { return local_.toString(DataHoraParaData(valor), QLocale::ShortFormat); }

    QString DataHora(TDataHora valor) const {
        const QTime hora = campos::HoraDoDia(valor);
        if (hora == QTime(0, 0)) return Data(valor);
        return Data(valor) + QLatin1Char(' ') + local_.toString(hora, u"HH:mm:ss"_s);
    }

    QString Valor(TMoeda valor) const {
        const qint64 centavos = Centavos(valor);
        const qint64 absoluto = centavos < 0 ? -centavos : centavos;
        return (centavos < 0 ? u"-"_s : QString()) + local_.toString(absoluto / 100) + local_.decimalPoint() +
               QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
    }

private:
    QLocale local_;
};

// The mask fills from the left; the characters beyond its seven positions follow it, as the
// platform's mask formatting shows them.
QString CepMascarado(const QString& cep) { return AplicarMascara(u"#####\\-##;0; "_s, cep) + cep.mid(7); }

bool Presente(const QString& texto) { return !Aparar(texto).isEmpty(); }

void LinhasPessoa(QStringList& r, const TblPessoa& p, const TblCedente* cedente) {
    switch (p.TipoInscricao) {
        case tiPessoaFisica:
            r << u" Nome / CPF      : "_s + p.Nome + u" / "_s +
                     AplicarMascara(u"!###\\.###\\.###\\.###\\-##;0; "_s, p.NumeroCPFCGC);
            break;
        case tiPessoaJuridica:
            r << u" Nome / CNPJ     : "_s + p.Nome + u" / "_s +
                     AplicarMascara(u"!##\\.###\\.###\\/####\\-##;0; "_s, p.NumeroCPFCGC);
            break;
        default: r << u" Nome / Inscrição: "_s + p.Nome + u" / "_s + p.NumeroCPFCGC; break;
    }
    const TblEndereco& e = p.Endereco;
    if (Presente(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado.texto() + e.CEP.texto()))
        r << u" Endereço        : "_s + e.Rua + u" "_s + e.Numero + u" "_s + e.Complemento + u" - "_s + e.Bairro +
                 u" - "_s + e.Cidade + u" - "_s + e.Estado.texto() + u" - "_s +
                 CepMascarado(e.CEP);
    const TblContaBancaria& c = p.ContaBancaria;
    if (Presente(c.Banco.Codigo()))
        r << u" Banco/Ag./Conta : "_s + c.Banco.Codigo() + u"-"_s + c.Banco.Digito() + u" - "_s + c.Banco.Nome() +
                 u" / "_s + Aparar(c.CodigoAgencia) + u" / "_s + Aparar(c.NumeroConta) + u"-"_s +
                 Aparar(c.DigitoConta);
    if (cedente && Presente(cedente->CodigoCedente + cedente->DigitoCodigoCedente))
        r << u" Código cedente  : "_s + Aparar(cedente->CodigoCedente) + u"-"_s +
                 Aparar(cedente->DigitoCodigoCedente);
}

void LinhasTitulo(QStringList& r, const TblTitulo& t, const TblFormato& f) {
    const auto texto = [&](const char* rotulo, const QString& valor) {
        if (Presente(valor)) r << QString::fromUtf8(rotulo) + valor;
    };
    const auto data = [&](const char* rotulo, TDataHora valor) {
        if (valor != 0) r << QString::fromUtf8(rotulo) + f.Data(valor);
    };
    const auto valor = [&](const char* rotulo, TMoeda v) {
        if (v > 0) r << QString::fromUtf8(rotulo) + f.Valor(v);
    };

    r << QString() << u"Tipo ocorrência  : "_s + TextoOcorrencia(t.TipoOcorrencia);
    texto("Motivo rejeição  : ", t.MotivoRejeicaoComando);
    texto("Seu número       : ", t.SeuNumero);
    if (Presente(t.NossoNumero))
        r << u"Nosso número     : "_s + t.NossoNumero +
                 (t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1 ? u"-"_s + t.CalcularDigitoNossoNumero()
                                                                    : QString());
    texto("Carteira         : ", t.Carteira);
    texto("Número documento : ", t.NumeroDocumento);
    data("Data documento   : ", t.DataDocumento);
    data("Data vencimento  : ", t.DataVencimento);
    data("Data ocorrência  : ", t.DataOcorrencia);
    data("Data crédito     : ", t.DataCredito);
    r << u"Valor documento  : "_s + f.Valor(t.ValorDocumento);
    valor("Despesa cobrança : ", t.ValorDespesaCobranca);
    data("Abatimento até   : ", t.DataAbatimento);
    valor("Valor abatimento : ", t.ValorAbatimento);
    if (t.ValorDesconto > 0) {
        if (t.DataDesconto != 0) {
            data("Desconto até     : ", t.DataDesconto);
            valor("Vr. desconto/dia : ", t.ValorDesconto);
        } else {
            valor("Valor desconto   : ", t.ValorDesconto);
        }
    }
    if (t.ValorMoraJuros > 0) {
        if (t.DataMoraJuros != 0) {
            data("Juros a partir de: ", t.DataMoraJuros);
            valor("Valor juros/dia  : ", t.ValorMoraJuros);
        } else {
            valor("Valor mora/juros : ", t.ValorMoraJuros);
        }
    }
    valor("Outros acréscimos: ", t.ValorOutrosCreditos);
    valor("Valor IOF        : ", t.ValorIOF);
    if (t.DataCredito != 0)
        r << u"Valor do crédito : "_s + f.Valor(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento -
                                               t.ValorDesconto + t.ValorMoraJuros + t.ValorOutrosCreditos -
                                               t.ValorOutrasDespesas);
    data("Protestar em     : ", t.DataProtesto);
    data("Baixar em        : ", t.DataBaixa);

    r << u"CEDENTE"_s;
    LinhasPessoa(r, t.Cedente, &t.Cedente);
    r << u"SACADO"_s;
    LinhasPessoa(r, t.Sacado, nullptr);
    if (Presente(t.Instrucoes.join(QLatin1Char('\n')))) {
        QString instrucoes;
        for (const QString& linha : t.Instrucoes) instrucoes += linha + u"\r\n"_s;
        r << u"<INSTRUÇÕES>     :"_s << instrucoes;
    }
    r << QString() << QString(80, QLatin1Char('-'));
}

QString TextoLayout(TLayoutArquivo layout) {
    switch (layout) {
        case laCNAB240: return u"CNAB240"_s;
        case laCNAB400: return u"CNAB400"_s;
        default: return u"Outro"_s;
    }
}

QString TextoMovimento(TTipoMovimento tipo) {
    switch (tipo) {
        case tmRemessa: return u"Remessa"_s;
        case tmRetorno: return u"Retorno"_s;
        case tmRemessaTeste: return u"Remessa - Teste"_s;
        case tmRetornoTeste: return u"Retorno - Teste"_s;
        default: return u"Outro"_s;
    }
}

}  // namespace

QStringList TblCobranca::GerarRelatorio() const {
    const TblFormato f;
    QStringList r;
    r << QString(80, QLatin1Char('=')) << QString() << u"Nome do arquivo  : "_s + NomeArquivo
      << u"Número do arquivo: "_s + QString::number(NumeroArquivo)
      << u"Data do arquivo  : "_s + f.DataHora(DataArquivo) << u"Layout do arquivo: "_s + TextoLayout(LayoutArquivo)
      << u"Tipo de movimento: "_s + TextoMovimento(TipoMovimento)
      << QString() << QString(80, QLatin1Char('='));
    for (int i = 0; i < Titulos.Count(); ++i) LinhasTitulo(r, Titulos.GetItem(i), f);
    return r;
}

}  // namespace kardo::bank_slips
