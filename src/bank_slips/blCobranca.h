#pragma once

#include "platform/core/errors.h"

// Unit blCobranca: the bank-slip data model, the text and check-digit routines, the bar
// code and digitable line, and the bank registry with its by-name lookup.

#include <QDate>
#include <QImage>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kardo::bank_slips {

// ---------------------------------------------------------------------------------------------------
// Value types of the library
// ---------------------------------------------------------------------------------------------------

// Money: four decimal places in a signed 64-bit integer (1.00 is 10000).
using TMoeda = qint64;
// Dates: days since 30/12/1899 with the time as the fraction; 0 means "not set".
using TDataHora = double;

TDataHora DataParaDataHora(const QDate& data);
// The calendar day of a day count (its whole part); an invalid QDate for 0.
QDate DataHoraParaData(TDataHora valor);
// Whole cents of an amount, a half cent going to the even cent.
qint64 Centavos(TMoeda valor);

// ---------------------------------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------------------------------

// The general exception of the library: a message in the system's own words.
class BankSlipError : public kardo::Error {
public:
    using kardo::Error::Error;
};

// The platform's conversion error: a text that is not a number where one is required.
class ConversionError : public BankSlipError {
public:
    using BankSlipError::BankSlipError;
};

// The platform's list error: an index outside the list.
class ListIndexError : public BankSlipError {
public:
    using BankSlipError::BankSlipError;
};

// Replaces each "%s" of a message, in order, by the given texts.
QString FormatarMensagem(const QString& modelo, const QStringList& valores);

// ---------------------------------------------------------------------------------------------------
// Injected environment: the clock and the locale, so tests can pin them
// ---------------------------------------------------------------------------------------------------

struct TblAmbiente {
    std::function<QDate()> Hoje;  // today's date; the current year is its year
    QLocale Localidade;           // decimal separator of ModuloHsbc
};

const TblAmbiente& Ambiente();
// Installs an environment (an empty Hoje falls back to the system clock); returns the previous one.
TblAmbiente DefinirAmbiente(TblAmbiente ambiente);
QDate Hoje();
int AnoAtual();

// ---------------------------------------------------------------------------------------------------
// Enumerations (ordinal = position)
// ---------------------------------------------------------------------------------------------------

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento { adSim, adNao };
enum TImprimeComprovanteEntrega { aSim, aNao };
enum TImprimeFichaRegistro { tSim, tNao };
enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };
enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

enum TEspecieDocumento {
    edAluguel,
    edApoliceSeguro,
    edCheque,
    edContrato,
    edContribuicaoConfederativa,
    edCosseguros,
    edDividaAtivaEstado,
    edDividaAtivaMunicipio,
    edDividaAtivaUniao,
    edDuplicataMercantil,
    edDuplicataMercantialIndicacao,
    edDuplicataRural,
    edDuplicataServico,
    edDuplicataServicoIndicacao,
    edFatura,
    edLetraCambio,
    edMensalidadeEscolar,
    edNotaCreditoComercial,
    edNotaCreditoExportacao,
    edNotaCreditoIndustrial,
    edNotaCreditoRural,
    edNotaDebito,
    edNotaPromissoria,
    edNotaPromissoriaRural,
    edNotaSeguro,
    edOutros,
    edParcelaConsorcio,
    edRecibo,
    edTriplicataMercantil,
    edTriplicataServico,
    edWarrant
};

enum TTipoOcorrencia {
    toRemessaRegistrar,
    toRemessaBaixar,
    toRemessaDebitarEmConta,
    toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento,
    toRemessaConcederDesconto,
    toRemessaCancelarDesconto,
    toRemessaAlterarVencimento,
    toRemessaProtestar,
    toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado,
    toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado,
    toRetornoComandoRecusado,
    toRetornoLiquidado,
    toRetornoLiquidadoEmCartorio,
    toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro,
    toRetornoLiquidadoPorConta,
    toRetornoBaixaSolicitada,
    toRetornoBaixado,
    toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoFrancoPagamento,
    toRetornoBaixaPorProtesto,
    toRetornoRecebimentoInstrucaoBaixar,
    toRetornoBaixaOuLiquidacaoEstornada,
    toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto,
    toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto,
    toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento,
    toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosBaixa,
    toRetornoRecebimentoInstrucaoProtestar,
    toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto,
    toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
    toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado,
    toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio,
    toRetornoRetiradoDeCartorio,
    toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados,
    toRetornoManutencaoTituloVencido,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado,
    toRetornoDespesasProtesto,
    toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas,
    toRetornoCustasCartorioDistribuidor,
    toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado,
    toRetornoDebitoTarifas,
    toRetornoAcertoDepositaria,
    toRetornoOutrasOcorrencias
};

// ---------------------------------------------------------------------------------------------------
// Text and check-digit routines
// ---------------------------------------------------------------------------------------------------

QString AjustarTexto(const QString& texto, int largura, bool alinharEsquerda = false,
                     QChar preenchimento = QLatin1Char(' '));
// X:n of the bank rules: AjustarTexto(X, n, right-aligned, "0").
QString Zeros(const QString& texto, int largura);
QString RemoverZerosEsquerda(const QString& texto);
// The original's Trim: drops blanks and control characters (codes up to 32) at both ends.
QString Aparar(const QString& texto);
QString AplicarMascara(const QString& mascara, const QString& texto);

QString DigitoModulo10(const QString& digitos);
QString DigitoModulo11(const QString& digitos, int limite = 9, bool resto = false);
QString DigitoModulo11Base9(const QString& digitos);
QString DigitoModulo11Alternativo(const QString& digitos, int limite = 9, bool resto = false);
QString DigitoSomaPonderada(const QString& digitos);
QString ObterFatorVencimento(TDataHora data);

// The value of one decimal character; raises ConversionError for anything else.
int ValorDigito(QChar c);
// The sum of digit × weight, the rightmost digit weighted 2, then 3, ... up to the limit, again from 2.
int SomaModulo11(const QString& digitos, int limite);

// ---------------------------------------------------------------------------------------------------
// Data model
// ---------------------------------------------------------------------------------------------------

// A text of at most N characters, truncated on every assignment (the original's short strings).
template <int N>
class TextoCurto {
public:
    TextoCurto() = default;
    TextoCurto(const QString& s) : valor_(s.left(N)) {}  // NOLINT: behaves as a text
    TextoCurto& operator=(const QString& s) {
        valor_ = s.left(N);
        return *this;
    }
    operator const QString&() const { return valor_; }  // NOLINT
    const QString& texto() const { return valor_; }
    bool operator==(const TextoCurto&) const = default;

private:
    QString valor_;
};

using TEstado = TextoCurto<2>;

// The postal code, at most 8 characters; one typed with its punctuation ("01431-000") keeps its
// digits instead of losing the last one to the cut.
class TCEP : public TextoCurto<8> {
public:
    TCEP() = default;
    TCEP(const QString& s) : TextoCurto<8>(Digitado(s)) {}  // NOLINT: behaves as a text
    TCEP& operator=(const QString& s) {
        TextoCurto<8>::operator=(Digitado(s));
        return *this;
    }

private:
    static QString Digitado(const QString& s) {
        if (s.size() <= 8) return s;
        QString semPontuacao;
        for (QChar c : s)
            if (c.isLetterOrNumber()) semPontuacao += c;
        return semPontuacao;
    }
};

class TblEndereco {
public:
    QString Rua;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    TEstado Estado;
    TCEP CEP;
    QString EMail;

    void Assign(const TblEndereco& AEndereco);
};

class TblBanco {
public:
    const QString& Codigo() const { return codigo_; }
    void SetCodigo(const QString& valor);  // normalised to three digits; "000" becomes empty
    QString Digito() const;
    QString Nome() const;  // from the bank class

    void Assign(const TblBanco& ABanco);

private:
    QString codigo_;
};

class TblContaBancaria {
public:
    TblBanco Banco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString PostoAgencia;
    QString NumeroConta;
    QString DigitoConta;
    QString BancoCorrespondente;
    QString CodigoAgenciaCorrespondente;
    QString DigitoAgenciaCorrespondente;
    QString NumeroContaCorrespondente;
    QString DigitoContaCorrespondente;
    QString CIP;
    QString NomeCliente;
    QString TipoConta;
    QString UsoBanco;
    QString TipoContrato;
    QString NumeroContrato;
    QString DigitoContrato;
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;
    QString BoletoResponsabilidade;

    void Assign(const TblContaBancaria& AContaBancaria);
};

class TblPessoa {
public:
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC;
    QString Nome;
    QString EnderecoCedente;
    QString RazaoSocial;
    TblEndereco Endereco;
    TblContaBancaria ContaBancaria;

    void Assign(const TblPessoa& APessoa);
};

class TblCedente : public TblPessoa {
public:
    QString CodigoConvenio;
    QString IdentificacaoEmpresa;
    QString CodigoEmpresaBanco;
    QString CodigoCedente;
    QString DigitoCodigoCedente;
    QString LinhaDigitavelRecibPagador;
    bool Cedente7posicoes = false;

    void Assign(const TblCedente& ACedente);
};

// The bar-code holder: the 44-digit code, its digitable line and its bar picture.
class TblCobCodBar {
public:
    QString Codigo;

    QString LinhaDigitavel() const;
    // A new picture on every call; a null picture (width 0) when the code has a non-digit.
    QImage Imagem() const;
    // The interleaved 2-of-5 element string (public so that tests can reach it).
    QString CodificarIntercalado25() const;
};

// Assembles the bar code from the bank code, due date, value and the bank's free field. Refuses a
// negative value, a value that does not fit ten positions and a free field that is not 25 digits.
std::unique_ptr<TblCobCodBar> MontarCodigoBarra(const QString& banco, TDataHora vencimento, TMoeda valor,
                                                const QString& campoLivre);

class TblTitulo : public QObject {
    Q_OBJECT

public:
    explicit TblTitulo(QObject* AOwner = nullptr);
    ~TblTitulo() override;

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString OcorrenciaOriginal;
    QString MotivoRejeicaoComando;
    QString LocalPagamento;
    TblCedente Cedente;
    TblPessoa Sacado;
    TblPessoa SacadoAvalista;
    QString SeuNumero;
    QString NossoNumero;
    QString NumeroDocumento;
    QString Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    TDataHora DataProcessamento = 0;
    TDataHora DataDocumento = 0;
    TDataHora DataVencimento = 0;
    TDataHora DataOcorrencia = 0;
    TDataHora DataCredito = 0;
    TDataHora DataAbatimento = 0;
    TDataHora DataDesconto = 0;
    TDataHora DataMoraJuros = 0;
    TDataHora DataProtesto = 0;
    TDataHora DataBaixa = 0;
    TMoeda ValorDocumento = 0;
    TMoeda ValorDespesaCobranca = 0;
    TMoeda ValorAbatimento = 0;
    TMoeda ValorDesconto = 0;
    TMoeda ValorMoraJuros = 0;
    TMoeda ValorIOF = 0;
    TMoeda ValorOutrasDespesas = 0;
    TMoeda ValorOutrosCreditos = 0;
    QStringList Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    TMoeda DescontoAbatimento = 0;
    TMoeda ValorCobrado = 0;
    QString Parcela;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1;
    QString DataJuliana;
    QString ChaveASBACE;
    int GeraObsevacaoPadraoVariaveis = 0;

    // A new bar code on every call (the caller owns it); rewrites ChaveASBACE.
    std::unique_ptr<TblCobCodBar> CodigoBarra();
    QString DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }
    QString CalcularDigitoNossoNumero() const;
    QString ModuloHsbc(const QString& Valor1, const QString& Valor2, const QString& Valor3) const;

    void Assign(const TblTitulo& ATitulo);
};

class TblTituloList {
public:
    TblTituloList() = default;
    TblTituloList(const TblTituloList&) = delete;
    TblTituloList& operator=(const TblTituloList&) = delete;

    int Count() const { return static_cast<int>(itens_.size()); }
    int Add(const TblTitulo& ATitulo);           // appends a copy; the caller keeps its title
    void Insert(int Index, TblTitulo* ATitulo);  // the list takes the title itself
    TblTitulo& GetItem(int Index) const;
    void SetItem(int Index, TblTitulo* ATitulo);  // frees the replaced item
    int IndexOf(const TblTitulo* ATitulo) const;
    int Remove(const TblTitulo* ATitulo);  // frees it; its former index or -1
    int FindInstanceOf(const QMetaObject& AClass, bool AExact = true, int AStartAt = 0) const;
    void Clear() { itens_.clear(); }

private:
    void VerificarIndice(int Index, int limite) const;
    std::vector<std::unique_ptr<TblTitulo>> itens_;
};

class TblCobranca : public QObject {
    Q_OBJECT

public:
    explicit TblCobranca(QObject* AOwner = nullptr);

    QString NomeArquivo;
    int NumeroArquivo = 0;
    TDataHora DataArquivo = 0;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TblTituloList Titulos;

    // Writes the remittance file NomeArquivo through the bank of the first title; true when written.
    bool GerarRemessa();
    // Reads the return file NomeArquivo into Titulos; false when it holds fewer than three lines.
    bool LerRetorno();
    // The movement report of the collection, a new list on every call.
    QStringList GerarRelatorio() const;
    QStringList Relatorio() const { return GerarRelatorio(); }
};

// ---------------------------------------------------------------------------------------------------
// Bank registry and bank-class protocol
// ---------------------------------------------------------------------------------------------------

// The six published operations of a bank class. A class holds no state; one instance serves one call.
class TblBancoClasse {
public:
    virtual ~TblBancoClasse() = default;

    virtual QString GetNomeBanco() const = 0;
    virtual QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const = 0;
    virtual QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const = 0;
    virtual void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const = 0;
    virtual bool GerarRemessa(TblCobranca& ACobranca, QStringList& Remessa) const = 0;
    virtual bool LerRetorno(TblCobranca& ACobranca, const QStringList& Retorno) const = 0;

    // Whether the class publishes the operation of that name (the original found methods by name).
    virtual bool Publica(const QString& operacao) const;
};

// A bank whose remittance and return operations do nothing and answer false.
class TblBancoSemArquivos : public TblBancoClasse {
public:
    bool GerarRemessa(TblCobranca& ACobranca, QStringList& Remessa) const override;
    bool LerRetorno(TblCobranca& ACobranca, const QStringList& Retorno) const override;
};

// A bank that refuses remittance and return files with the two "not available" messages, naming
// its own code and name.
class TblBancoArquivosIndisponiveis : public TblBancoClasse {
public:
    bool GerarRemessa(TblCobranca& ACobranca, QStringList& Remessa) const override;
    bool LerRetorno(TblCobranca& ACobranca, const QStringList& Retorno) const override;

protected:
    virtual QString CodigoBanco() const = 0;
};

using TblFabricaBanco = std::function<std::unique_ptr<TblBancoClasse>()>;

// The class registry: a process-wide table from class name to factory, filled at load.
void RegisterClass(const QString& nomeClasse, TblFabricaBanco fabrica);
void UnregisterClass(const QString& nomeClasse);
const TblFabricaBanco* FindClass(const QString& nomeClasse);
QStringList ClassesRegistradas();  // in the order of registration

// Finds the bank class "TblBanco" + codigo3 and its operation, or raises the caller's two messages
// naming `citado`; the instance lives for the one call.
std::unique_ptr<TblBancoClasse> InstanciaBanco(const QString& codigo3, const QString& citado, const char* operacao,
                                               const char* mensagemClasse, const char* mensagemOperacao);

template <class T>
void RegisterClass() {
    RegisterClass(QString::fromLatin1(T::NomeClasse), [] { return std::make_unique<T>(); });
}

// The form filler's hook: calls the bank's FormatarBoleto, or does nothing when the
// class or the operation is missing; true when it was called.
bool ChamarFormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                          QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco);

// Messages of the library, each with %s for the bank code (and the bank name).
namespace mensagens {
inline constexpr const char* BancoIndisponivel = "O banco %s não está disponível";
inline constexpr const char* NomeBancoIndisponivel = "O nome do banco %s não está disponível";
inline constexpr const char* BoletosIndisponiveis = "Os boletos para o banco %s não estão disponíveis";
inline constexpr const char* DigitoNossoNumeroIndisponivel =
    "O cálculo do dígito do nosso número para o banco %s não está disponível";
inline constexpr const char* CodigoBarrasIndisponivel =
    "A geração de código de barras para títulos do banco %s não está disponível";
inline constexpr const char* RemessaIndisponivel =
    "Geração de arquivo remessa não está disponível para o banco %s - %s";
inline constexpr const char* RetornoIndisponivel =
    "Processamento de arquivo retorno não está disponível para o banco %s - %s";
inline constexpr const char* ValorNegativo = "O valor do título não pode ser negativo no código de barras do banco %s";
inline constexpr const char* ValorExcedente =
    "O valor do título não cabe nas dez posições do código de barras do banco %s";
inline constexpr const char* CampoLivreInvalido = "O campo livre do código de barras do banco %s não tem 25 dígitos";
}  // namespace mensagens

}  // namespace kardo::bank_slips
