#include "bank_slips/blCobranca.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kardo::bank_slips {

namespace {

// Day count of 30/12/1899 as a Julian day, and of 07/10/1997 (base of the due-date factor).
constexpr qint64 kJulianoDiaZero = 2415019;
constexpr qint64 kDiaBaseFator = 35710;

QString Texto(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Value types, errors, environment
// ---------------------------------------------------------------------------------------------------

TDataHora DataParaDataHora(const QDate& data) {
    if (!data.isValid()) return 0;
    return static_cast<TDataHora>(data.toJulianDay() - kJulianoDiaZero);
}

QDate DataHoraParaData(TDataHora valor) {
    return QDate::fromJulianDay(kJulianoDiaZero + static_cast<qint64>(std::trunc(valor)));
}


QString FormatarMensagem(const QString& modelo, const QStringList& valores) {
    QString resultado;
    int proximo = 0;
    for (int i = 0; i < modelo.size(); ++i) {
        if (modelo[i] == QLatin1Char('%') && i + 1 < modelo.size() && modelo[i + 1] == QLatin1Char('s')) {
            resultado += proximo < valores.size() ? valores[proximo] : QString();
            ++proximo;
            ++i;
        } else {
            resultado += modelo[i];
        }
    }
    return resultado;
}

namespace {
TblAmbiente& AmbienteAtual() {
    static TblAmbiente ambiente{{}, QLocale()};
    return ambiente;
}
}  // namespace

const TblAmbiente& Ambiente() { return AmbienteAtual(); }

TblAmbiente DefinirAmbiente(TblAmbiente ambiente) {
    TblAmbiente anterior = AmbienteAtual();
    AmbienteAtual() = std::move(ambiente);
    return anterior;
}

QDate Hoje() {
    const auto& relogio = Ambiente().Hoje;
    return relogio ? relogio() : QDate::currentDate();
}

int AnoAtual() { return Hoje().year(); }

// ---------------------------------------------------------------------------------------------------
// Text and check-digit routines
// ---------------------------------------------------------------------------------------------------

namespace {

bool AlfanumericoAscii(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Upper-cases character by character, so the length never changes (ß stays one character).
QString Maiusculas(const QString& texto) {
    QString r = texto;
    for (QChar& c : r) c = c.toUpper();
    return r;
}

}  // namespace

QString Aparar(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() <= 32) ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= 32) --fim;
    return texto.mid(inicio, fim - inicio);
}

namespace {

QChar SemAcento(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0xC0 && u <= 0xC4) return QLatin1Char('A');
    if (u == 0xC7) return QLatin1Char('C');
    if (u >= 0xC8 && u <= 0xCB) return QLatin1Char('E');
    if (u >= 0xCC && u <= 0xCF) return QLatin1Char('I');
    if (u == 0xD1) return QLatin1Char('N');
    if (u >= 0xD2 && u <= 0xD6) return QLatin1Char('O');
    if (u >= 0xD9 && u <= 0xDC) return QLatin1Char('U');
    return QLatin1Char(' ');
}

}  // namespace

QString AjustarTexto(const QString& texto, int largura, bool alinharEsquerda, QChar preenchimento) {
    const QChar fill = AlfanumericoAscii(preenchimento) ? preenchimento : QLatin1Char(' ');
    QString t = Aparar(Maiusculas(texto));
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u < 32 || u > 126 || u == u'?') c = SemAcento(c);
    }
    const int n = static_cast<int>(t.size());
    const int w = std::max(largura, 0);
    const int pad = std::max(w - n, 0);
    const QString resultado = alinharEsquerda ? t.left(w) + QString(pad, fill) : QString(pad, fill) + t.right(w);
    return Maiusculas(resultado);
}

QString Zeros(const QString& texto, int largura) { return AjustarTexto(texto, largura, false, QLatin1Char('0')); }

QString RemoverZerosEsquerda(const QString& texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('-') || (c >= QLatin1Char('1') && c <= QLatin1Char('9'))) return texto.mid(i);
    }
    return QString();
}

QString AplicarMascara(const QString& mascara, const QString& texto) {
    // The mask is "positions;save-literals;blank". Positions: 0 9 # L l A a C c take one character of
    // the text; "\" quotes the next character; "!" lays the text in from the right; "<" and ">" only
    // switch case in the original's editor; "_" shows a blank; anything else is a literal.
    QString formato = mascara;
    bool salvaLiterais = true;
    QChar branco = QLatin1Char(' ');
    {
        QStringList campos;
        QString atual;
        for (qsizetype i = 0; i < mascara.size(); ++i) {
            if (mascara[i] == QLatin1Char('\\') && i + 1 < mascara.size()) {
                atual += mascara[i];
                atual += mascara[++i];
            } else if (mascara[i] == QLatin1Char(';')) {
                campos << atual;
                atual.clear();
            } else {
                atual += mascara[i];
            }
        }
        campos << atual;
        if (campos.size() >= 3) {
            formato = campos.mid(0, campos.size() - 2).join(QLatin1Char(';'));
            salvaLiterais = campos[campos.size() - 2] != QLatin1String("0");
            if (!campos.last().isEmpty()) branco = campos.last()[0];
        }
    }
    struct Elemento {
        bool posicao;
        QChar literal;
    };
    std::vector<Elemento> elementos;
    bool daDireita = false;
    static const QString kPosicoes = QStringLiteral("09#LlAaCc");
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato[i];
        if (c == QLatin1Char('\\') && i + 1 < formato.size()) {
            elementos.push_back({false, formato[++i]});
        } else if (c == QLatin1Char('!')) {
            daDireita = true;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            continue;
        } else if (c == QLatin1Char('_')) {
            elementos.push_back({false, QLatin1Char(' ')});
        } else if (kPosicoes.contains(c)) {
            elementos.push_back({true, QChar()});
        } else {
            elementos.push_back({false, c});
        }
    }
    // Which elements receive a character of the text: positions only, or literals too when the
    // text carries them.
    std::vector<size_t> alvos;
    for (size_t i = 0; i < elementos.size(); ++i)
        if (elementos[i].posicao || salvaLiterais) alvos.push_back(i);
    std::vector<QChar> saida(elementos.size());
    for (size_t i = 0; i < elementos.size(); ++i) saida[i] = elementos[i].posicao ? branco : elementos[i].literal;
    const size_t n = std::min(alvos.size(), static_cast<size_t>(texto.size()));
    for (size_t k = 0; k < n; ++k) {
        const size_t alvo = daDireita ? alvos[alvos.size() - n + k] : alvos[k];
        const QChar c = texto[daDireita ? texto.size() - static_cast<qsizetype>(n) + static_cast<qsizetype>(k)
                                        : static_cast<qsizetype>(k)];
        if (elementos[alvo].posicao) saida[alvo] = c;
    }
    QString resultado;
    for (QChar c : saida) resultado += c;
    return resultado;
}

int ValorDigito(QChar c) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(c));
    return c.unicode() - u'0';
}

QString DigitoModulo10(const QString& digitos) {
    int soma = 0;
    bool pesoDois = true;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = ValorDigito(digitos[i]) * (pesoDois ? 2 : 1);
        soma += produto / 10 + produto % 10;  // every digit of the product counts
        pesoDois = !pesoDois;
    }
    const int r = soma % 10;
    return QString::number(r == 0 ? 0 : 10 - r);
}

int SomaModulo11(const QString& digitos, int limite) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += ValorDigito(digitos[i]) * peso;
        peso = peso >= limite ? 2 : peso + 1;
    }
    return soma;
}

QString DigitoModulo11(const QString& digitos, int limite, bool resto) {
    const int r = SomaModulo11(digitos, limite) % 11;
    if (resto) return QString::number(r);
    const int d = 11 - r;
    return QString::number(d >= 10 ? 0 : d);
}

QString DigitoModulo11Base9(const QString& digitos) { return DigitoModulo11(digitos, 9, false); }

QString DigitoModulo11Alternativo(const QString& digitos, int limite, bool resto) {
    const int r = SomaModulo11(digitos, limite) % 11;
    if (resto) return QString::number(r);
    if (r == 0) return QStringLiteral("1");
    if (r == 1) return QStringLiteral("0");
    return QString::number(11 - r);
}

QString DigitoSomaPonderada(const QString& digitos) {
    static const QString kPesos = QStringLiteral("019731973197319731973");
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        const int peso = i < kPesos.size() ? kPesos[i].unicode() - u'0' : 0;
        soma += ValorDigito(digitos[i]) * peso;
    }
    return QString::number(soma % 10);
}

QString ObterFatorVencimento(TDataHora data) {
    if (data == 0) return QStringLiteral("0000");
    // The published rule: the factor runs 1000..9999 and restarts at 1000 on 22/02/2025.
    const qint64 dias = static_cast<qint64>(std::trunc(data - kDiaBaseFator));
    qint64 ciclo = (dias - 1000) % 9000;
    if (ciclo < 0) ciclo += 9000;
    return QString::number(ciclo + 1000);
}

// ---------------------------------------------------------------------------------------------------
// Bar code
// ---------------------------------------------------------------------------------------------------

namespace {

const char* const kPadroes25[10] = {"00110", "10001", "01001", "11000", "00101",
                                    "10100", "01100", "00011", "10010", "01010"};

bool SoDigitos(const QString& texto) {
    return std::all_of(texto.begin(), texto.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}  // namespace

qint64 Centavos(TMoeda valor) {
    qint64 q = valor / 100;
    qint64 r = valor % 100;
    if (r < 0) {
        r += 100;
        --q;
    }
    if (r > 50 || (r == 50 && (q % 2) != 0)) ++q;
    return q;
}

namespace {

QString CampoComDigito(const QString& campo) { return campo + DigitoModulo10(campo); }

}  // namespace

std::unique_ptr<TblCobCodBar> MontarCodigoBarra(const QString& banco, TDataHora vencimento, TMoeda valor,
                                                const QString& campoLivre) {
    const QString codigoBanco = Zeros(banco, 3);
    if (valor < 0) throw BankSlipError(FormatarMensagem(Texto(mensagens::ValorNegativo), {codigoBanco}));
    const qint64 centavos = Centavos(valor);
    if (centavos > Q_INT64_C(9999999999))
        throw BankSlipError(FormatarMensagem(Texto(mensagens::ValorExcedente), {codigoBanco}));
    if (campoLivre.size() != 25 || !SoDigitos(campoLivre))
        throw BankSlipError(FormatarMensagem(Texto(mensagens::CampoLivreInvalido), {codigoBanco}));

    const QString fator = Zeros(ObterFatorVencimento(vencimento), 4);
    const QString valorTexto = QStringLiteral("%1").arg(centavos, 10, 10, QLatin1Char('0'));
    const QString s = codigoBanco + QLatin1Char('9') + fator + valorTexto + campoLivre;
    QString digito = DigitoModulo11(s, 9, false);
    if (digito == QLatin1String("0")) digito = QStringLiteral("1");

    auto codigo = std::make_unique<TblCobCodBar>();
    codigo->Codigo = s.left(4) + digito + s.mid(4);
    return codigo;
}

QString TblCobCodBar::LinhaDigitavel() const {
    const QString& c = Codigo;
    const QString campo1 = CampoComDigito(c.mid(0, 4) + c.mid(19, 5));
    const QString campo2 = CampoComDigito(c.mid(24, 10));
    const QString campo3 = CampoComDigito(c.mid(34, 10));
    return campo1.left(5) + QLatin1Char('.') + campo1.mid(5, 5) + QLatin1Char(' ') + campo2.left(5) + QLatin1Char('.') +
           campo2.mid(5, 6) + QLatin1Char(' ') + campo3.left(5) + QLatin1Char('.') + campo3.mid(5, 6) +
           QLatin1Char(' ') + c.mid(4, 1) + QLatin1Char(' ') + c.mid(5, 14);
}

QString TblCobCodBar::CodificarIntercalado25() const {
    if (!SoDigitos(Codigo)) return QStringLiteral("Erro");
    QString digitos = Codigo;
    if (digitos.size() % 2 != 0) digitos.prepend(QLatin1Char('0'));
    QString elementos;
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        const char* barras = kPadroes25[digitos[i].unicode() - u'0'];
        const char* espacos = kPadroes25[digitos[i + 1].unicode() - u'0'];
        for (int k = 0; k < 5; ++k) {
            elementos += QLatin1Char(barras[k]);
            elementos += QLatin1Char(espacos[k]);
        }
    }
    return QStringLiteral("0000") + elementos + QStringLiteral("100");
}

QImage TblCobCodBar::Imagem() const {
    const QString elementos = CodificarIntercalado25();
    // "Erro": the original drew the word on a picture of width 0, so nothing of it shows.
    if (elementos == QLatin1String("Erro")) return QImage();
    int largura = 0;
    for (QChar e : elementos) largura += e == QLatin1Char('1') ? 3 : 1;
    constexpr int kAltura = 50;
    QImage imagem(largura, kAltura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    int x = 0;
    for (qsizetype k = 0; k < elementos.size(); ++k) {
        const int w = elementos[k] == QLatin1Char('1') ? 3 : 1;
        if (k % 2 == 0) {  // odd element (counting from 1): a bar
            for (int y = 0; y < kAltura; ++y) {
                auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
                std::fill(linha + x, linha + x + w, qRgb(0, 0, 0));
            }
        }
        x += w;
    }
    return imagem;
}

// ---------------------------------------------------------------------------------------------------
// Data model
// ---------------------------------------------------------------------------------------------------

// Every Assign copies every field: a copy in a collection must give the same bar code, printed
// fields and files as the original.
void TblEndereco::Assign(const TblEndereco& AEndereco) { *this = AEndereco; }

void TblBanco::SetCodigo(const QString& valor) {
    QString codigo = Zeros(valor, 3);
    if (codigo == QLatin1String("000")) codigo.clear();
    if (codigo != codigo_) codigo_ = codigo;
}

QString TblBanco::Digito() const {
    if (codigo_.isEmpty()) return QString();
    return DigitoModulo11(codigo_, 9, false);
}

void TblBanco::Assign(const TblBanco& ABanco) { SetCodigo(ABanco.Codigo()); }

void TblContaBancaria::Assign(const TblContaBancaria& AContaBancaria) {
    Banco.Assign(AContaBancaria.Banco);
    CodigoAgencia = AContaBancaria.CodigoAgencia;
    DigitoAgencia = AContaBancaria.DigitoAgencia;
    PostoAgencia = AContaBancaria.PostoAgencia;
    NumeroConta = AContaBancaria.NumeroConta;
    DigitoConta = AContaBancaria.DigitoConta;
    BancoCorrespondente = AContaBancaria.BancoCorrespondente;
    CodigoAgenciaCorrespondente = AContaBancaria.CodigoAgenciaCorrespondente;
    DigitoAgenciaCorrespondente = AContaBancaria.DigitoAgenciaCorrespondente;
    NumeroContaCorrespondente = AContaBancaria.NumeroContaCorrespondente;
    DigitoContaCorrespondente = AContaBancaria.DigitoContaCorrespondente;
    CIP = AContaBancaria.CIP;
    NomeCliente = AContaBancaria.NomeCliente;
    TipoConta = AContaBancaria.TipoConta;
    UsoBanco = AContaBancaria.UsoBanco;
    TipoContrato = AContaBancaria.TipoContrato;
    NumeroContrato = AContaBancaria.NumeroContrato;
    DigitoContrato = AContaBancaria.DigitoContrato;
    ImprimirDigitoBoleto = AContaBancaria.ImprimirDigitoBoleto;
    NossoNumeroRegraPadrao = AContaBancaria.NossoNumeroRegraPadrao;
    BoletoResponsabilidade = AContaBancaria.BoletoResponsabilidade;
}

void TblPessoa::Assign(const TblPessoa& APessoa) {
    TipoInscricao = APessoa.TipoInscricao;
    NumeroCPFCGC = APessoa.NumeroCPFCGC;
    Nome = APessoa.Nome;
    EnderecoCedente = APessoa.EnderecoCedente;
    RazaoSocial = APessoa.RazaoSocial;
    Endereco.Assign(APessoa.Endereco);
    ContaBancaria.Assign(APessoa.ContaBancaria);
}

void TblCedente::Assign(const TblCedente& ACedente) {
    TblPessoa::Assign(ACedente);
    CodigoConvenio = ACedente.CodigoConvenio;
    IdentificacaoEmpresa = ACedente.IdentificacaoEmpresa;
    CodigoEmpresaBanco = ACedente.CodigoEmpresaBanco;
    CodigoCedente = ACedente.CodigoCedente;
    DigitoCodigoCedente = ACedente.DigitoCodigoCedente;
    LinhaDigitavelRecibPagador = ACedente.LinhaDigitavelRecibPagador;
    Cedente7posicoes = ACedente.Cedente7posicoes;
}

TblTitulo::TblTitulo(QObject* AOwner)
    : QObject(AOwner), LocalPagamento(Texto("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO")) {}

TblTitulo::~TblTitulo() = default;

void TblTitulo::Assign(const TblTitulo& ATitulo) {
    OcorrenciaOriginal = ATitulo.OcorrenciaOriginal;
    TipoOcorrencia = ATitulo.TipoOcorrencia;
    MotivoRejeicaoComando = ATitulo.MotivoRejeicaoComando;
    Cedente.Assign(ATitulo.Cedente);
    Sacado.Assign(ATitulo.Sacado);
    SacadoAvalista.Assign(ATitulo.SacadoAvalista);
    LocalPagamento = ATitulo.LocalPagamento;
    SeuNumero = ATitulo.SeuNumero;
    NossoNumero = ATitulo.NossoNumero;
    NumeroDocumento = ATitulo.NumeroDocumento;
    Carteira = ATitulo.Carteira;
    AceiteDocumento = ATitulo.AceiteDocumento;
    ImprimeComprovanteEntrega = ATitulo.ImprimeComprovanteEntrega;
    ImprimeFichaRegistro = ATitulo.ImprimeFichaRegistro;
    EspecieDocumento = ATitulo.EspecieDocumento;
    DataProcessamento = ATitulo.DataProcessamento;
    DataDocumento = ATitulo.DataDocumento;
    DataVencimento = ATitulo.DataVencimento;
    DataOcorrencia = ATitulo.DataOcorrencia;
    DataCredito = ATitulo.DataCredito;
    DataAbatimento = ATitulo.DataAbatimento;
    DataDesconto = ATitulo.DataDesconto;
    DataMoraJuros = ATitulo.DataMoraJuros;
    DataProtesto = ATitulo.DataProtesto;
    DataBaixa = ATitulo.DataBaixa;
    ValorDocumento = ATitulo.ValorDocumento;
    ValorDespesaCobranca = ATitulo.ValorDespesaCobranca;
    ValorAbatimento = ATitulo.ValorAbatimento;
    ValorDesconto = ATitulo.ValorDesconto;
    ValorMoraJuros = ATitulo.ValorMoraJuros;
    ValorIOF = ATitulo.ValorIOF;
    ValorOutrasDespesas = ATitulo.ValorOutrasDespesas;
    ValorOutrosCreditos = ATitulo.ValorOutrosCreditos;
    Instrucoes = ATitulo.Instrucoes;
    EmissaoBoleto = ATitulo.EmissaoBoleto;
    DescontoAbatimento = ATitulo.DescontoAbatimento;
    ValorCobrado = ATitulo.ValorCobrado;
    Parcela = ATitulo.Parcela;
    TipoIdentificadorBoleto = ATitulo.TipoIdentificadorBoleto;
    CobrancaRegistrada = ATitulo.CobrancaRegistrada;
    DataJuliana = ATitulo.DataJuliana;
    ChaveASBACE = ATitulo.ChaveASBACE;
    GeraObsevacaoPadraoVariaveis = ATitulo.GeraObsevacaoPadraoVariaveis;
}

QString TblTitulo::ModuloHsbc(const QString& Valor1, const QString& Valor2, const QString& Valor3) const {
    QLocale localidade = Ambiente().Localidade;
    localidade.setNumberOptions(QLocale::RejectGroupSeparator);
    double soma = 0;
    for (const QString& valor : {Valor1, Valor2, Valor3}) {
        bool ok = false;
        const double numero = localidade.toDouble(valor.trimmed(), &ok);
        if (!ok) throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido.").arg(valor));
        soma += numero;
    }
    // The original's general format: 15 significant digits, an exponent written as "E" and its digits.
    QString texto = localidade.toString(soma, 'g', 15);
    static const QRegularExpression kExpoente(QStringLiteral("e([+-])0*(\\d+)$"));
    const auto m = kExpoente.match(texto);
    if (m.hasMatch())
        texto.replace(
            m.capturedStart(), m.capturedLength(),
            QLatin1Char('E') + (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString()) + m.captured(2));
    return texto;
}

// ---------------------------------------------------------------------------------------------------
// Title list and collection
// ---------------------------------------------------------------------------------------------------

void TblTituloList::VerificarIndice(int Index, int limite) const {
    if (Index < 0 || Index >= limite) throw ListIndexError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

int TblTituloList::Add(const TblTitulo& ATitulo) {
    auto copia = std::make_unique<TblTitulo>();
    copia->Assign(ATitulo);
    itens_.push_back(std::move(copia));
    return Count() - 1;
}

void TblTituloList::Insert(int Index, TblTitulo* ATitulo) {
    VerificarIndice(Index, Count() + 1);
    ATitulo->setParent(nullptr);
    itens_.insert(itens_.begin() + Index, std::unique_ptr<TblTitulo>(ATitulo));
}

TblTitulo& TblTituloList::GetItem(int Index) const {
    VerificarIndice(Index, Count());
    return *itens_[static_cast<size_t>(Index)];
}

void TblTituloList::SetItem(int Index, TblTitulo* ATitulo) {
    VerificarIndice(Index, Count());
    ATitulo->setParent(nullptr);
    itens_[static_cast<size_t>(Index)].reset(ATitulo);
}

int TblTituloList::IndexOf(const TblTitulo* ATitulo) const {
    for (size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].get() == ATitulo) return static_cast<int>(i);
    return -1;
}

int TblTituloList::Remove(const TblTitulo* ATitulo) {
    const int indice = IndexOf(ATitulo);
    if (indice >= 0) itens_.erase(itens_.begin() + indice);
    return indice;
}

int TblTituloList::FindInstanceOf(const QMetaObject& AClass, bool AExact, int AStartAt) const {
    for (int i = std::max(AStartAt, 0); i < Count(); ++i) {
        const QMetaObject* classe = itens_[static_cast<size_t>(i)]->metaObject();
        if (AExact ? classe == &AClass : classe->inherits(&AClass)) return i;
    }
    return -1;
}

TblCobranca::TblCobranca(QObject* AOwner) : QObject(AOwner) {}

// ---------------------------------------------------------------------------------------------------
// Bank registry and lookup
// ---------------------------------------------------------------------------------------------------

namespace {

const QStringList& OperacoesPublicadas() {
    static const QStringList operacoes{QStringLiteral("GetNomeBanco"),
                                       QStringLiteral("CalcularDigitoNossoNumero"),
                                       QStringLiteral("GetCampoLivreCodigoBarra"),
                                       QStringLiteral("FormatarBoleto"),
                                       QStringLiteral("GerarRemessa"),
                                       QStringLiteral("LerRetorno")};
    return operacoes;
}

std::vector<std::pair<QString, TblFabricaBanco>>& Registro() {
    static std::vector<std::pair<QString, TblFabricaBanco>> registro;
    return registro;
}

auto Procurar(const QString& nomeClasse) {
    auto& registro = Registro();
    return std::find_if(registro.begin(), registro.end(),
                        [&](const auto& item) { return item.first.compare(nomeClasse, Qt::CaseInsensitive) == 0; });
}

// The bank code under which a title's class is looked up, and the one its messages quote.
struct CodigosBanco {
    QString classe;
    QString citado;
};

CodigosBanco CodigosDoTitulo(const TblTitulo& titulo) {
    const QString& codigo = titulo.Cedente.ContaBancaria.Banco.Codigo();
    const QString codigo3 = Zeros(codigo, 3);
    return {codigo3, codigo == QLatin1String("229") ? QStringLiteral("237") : codigo3};
}

}  // namespace

std::unique_ptr<TblBancoClasse> InstanciaBanco(const QString& codigo3, const QString& citado, const char* operacao,
                                               const char* mensagemClasse, const char* mensagemOperacao) {
    const TblFabricaBanco* fabrica = FindClass(QStringLiteral("TblBanco") + codigo3);
    if (!fabrica) throw BankSlipError(FormatarMensagem(Texto(mensagemClasse), {citado}));
    std::unique_ptr<TblBancoClasse> banco = (*fabrica)();
    if (!banco->Publica(QLatin1String(operacao)))
        throw BankSlipError(FormatarMensagem(Texto(mensagemOperacao), {citado}));
    return banco;
}

bool TblBancoClasse::Publica(const QString& operacao) const { return OperacoesPublicadas().contains(operacao); }

bool TblBancoSemArquivos::GerarRemessa(TblCobranca&, QStringList&) const { return false; }

bool TblBancoSemArquivos::LerRetorno(TblCobranca&, const QStringList&) const { return false; }

bool TblBancoArquivosIndisponiveis::GerarRemessa(TblCobranca&, QStringList&) const {
    throw BankSlipError(FormatarMensagem(Texto(mensagens::RemessaIndisponivel), {CodigoBanco(), GetNomeBanco()}));
}

bool TblBancoArquivosIndisponiveis::LerRetorno(TblCobranca&, const QStringList&) const {
    throw BankSlipError(FormatarMensagem(Texto(mensagens::RetornoIndisponivel), {CodigoBanco(), GetNomeBanco()}));
}

void RegisterClass(const QString& nomeClasse, TblFabricaBanco fabrica) {
    auto item = Procurar(nomeClasse);
    if (item != Registro().end())
        item->second = std::move(fabrica);
    else
        Registro().emplace_back(nomeClasse, std::move(fabrica));
}

void UnregisterClass(const QString& nomeClasse) {
    auto item = Procurar(nomeClasse);
    if (item != Registro().end()) Registro().erase(item);
}

const TblFabricaBanco* FindClass(const QString& nomeClasse) {
    auto item = Procurar(nomeClasse);
    return item == Registro().end() ? nullptr : &item->second;
}

QStringList ClassesRegistradas() {
    QStringList nomes;
    for (const auto& item : Registro()) nomes << item.first;
    return nomes;
}

QString TblBanco::Nome() const {
    const QString codigo3 = Zeros(codigo_, 3);
    return InstanciaBanco(codigo3, codigo3, "GetNomeBanco", mensagens::BancoIndisponivel,
                          mensagens::NomeBancoIndisponivel)
        ->GetNomeBanco();
}

QString TblTitulo::CalcularDigitoNossoNumero() const {
    const CodigosBanco codigos = CodigosDoTitulo(*this);
    return InstanciaBanco(codigos.classe, codigos.citado, "CalcularDigitoNossoNumero", mensagens::BoletosIndisponiveis,
                          mensagens::DigitoNossoNumeroIndisponivel)
        ->CalcularDigitoNossoNumero(*this);
}

std::unique_ptr<TblCobCodBar> TblTitulo::CodigoBarra() {
    const CodigosBanco codigos = CodigosDoTitulo(*this);
    const QString campoLivre = InstanciaBanco(codigos.classe, codigos.citado, "GetCampoLivreCodigoBarra",
                                              mensagens::BoletosIndisponiveis, mensagens::CodigoBarrasIndisponivel)
                                   ->GetCampoLivreCodigoBarra(*this);
    if (Cedente.ContaBancaria.Banco.Codigo() == QLatin1String("021"))
        ChaveASBACE = campoLivre;
    else
        ChaveASBACE.clear();
    return MontarCodigoBarra(codigos.citado, DataVencimento, ValorDocumento, campoLivre);
}

bool ChamarFormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                          QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) {
    const TblFabricaBanco* fabrica =
        FindClass(QStringLiteral("TblBanco") + Zeros(ATitulo.Cedente.ContaBancaria.Banco.Codigo(), 3));
    if (!fabrica) return false;
    std::unique_ptr<TblBancoClasse> banco = (*fabrica)();
    if (!banco->Publica(QStringLiteral("FormatarBoleto"))) return false;
    banco->FormatarBoleto(ATitulo, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
    return true;
}

}  // namespace kardo::bank_slips
