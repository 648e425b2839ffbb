#include "bank_slips/blCampos.h"

#include <cmath>

namespace kardo::bank_slips::campos {

using namespace Qt::Literals::StringLiterals;

QTime HoraDoDia(TDataHora valor) {
    const double fracao = std::abs(valor - std::trunc(valor));
    const qint64 segundos = std::llround(fracao * 86400000.0) / 1000;
    return QTime(0, 0).addSecs(static_cast<int>(segundos % 86400));
}

QString IdentificarTitulo(const TblTitulo& ATitulo) {
    return u"(Nosso número: %1 / Seu número: %2)"_s.arg(Aparar(ATitulo.NossoNumero), Aparar(ATitulo.SeuNumero));
}

// ---------------------------------------------------------------------------------------------------
// Building a record
// ---------------------------------------------------------------------------------------------------

void TblRegistro::Recusar(const QString& campo, const QString& motivo) const {
    throw BankSlipError(u"O campo %1 do título %2 %3"_s.arg(campo, IdentificarTitulo(titulo_), motivo));
}

TblRegistro& TblRegistro::Literal(const QString& texto) {
    linha_ += texto;
    return *this;
}

TblRegistro& TblRegistro::Texto(const QString& valor, int largura) {
    linha_ += AjustarTexto(valor, largura, true);
    return *this;
}

TblRegistro& TblRegistro::TextoDireita(const QString& valor, int largura) {
    linha_ += AjustarTexto(valor, largura, false);
    return *this;
}

TblRegistro& TblRegistro::TextoZeros(const QString& valor, int largura) {
    linha_ += AjustarTexto(valor, largura, true, QLatin1Char('0'));
    return *this;
}

TblRegistro& TblRegistro::Numero(const QString& valor, int largura, const QString& campo) {
    // The normalised value at its own width; only leading zeros may fall off.
    const QString inteiro = AjustarTexto(valor, static_cast<int>(valor.size()), true);
    const qsizetype excesso = inteiro.size() - largura;
    for (qsizetype i = 0; i < excesso; ++i)
        if (inteiro[i] != QLatin1Char('0'))
            Recusar(campo, u"não cabe em %1 posições: %2"_s.arg(largura).arg(inteiro));
    linha_ += bank_slips::Zeros(valor, largura);
    return *this;
}

TblRegistro& TblRegistro::Numero(qint64 valor, int largura, const QString& campo) {
    if (valor < 0) Recusar(campo, u"não pode ser negativo"_s);
    return Numero(QString::number(valor), largura, campo);
}

TblRegistro& TblRegistro::Brancos(int largura) {
    linha_ += QString(largura, QLatin1Char(' '));
    return *this;
}

TblRegistro& TblRegistro::Zerado(int largura) {
    linha_ += QString(largura, QLatin1Char('0'));
    return *this;
}

TblRegistro& TblRegistro::Valor(TMoeda valor, int largura, const QString& campo) {
    if (valor < 0) Recusar(campo, u"não pode ser negativo"_s);
    return Numero(Centavos(valor), largura, campo);
}

TblRegistro& TblRegistro::Data(TDataHora data, TFormatoData formato) {
    linha_ += DataHoraParaData(data).toString(formato == TFormatoData::DDMMAA ? u"ddMMyy"_s : u"ddMMyyyy"_s);
    return *this;
}

TblRegistro& TblRegistro::DataOpcional(TDataHora data, TFormatoData formato) {
    if (data == 0) return Zerado(formato == TFormatoData::DDMMAA ? 6 : 8);
    return Data(data, formato);
}

TblRegistro& TblRegistro::Hora(TDataHora data) {
    linha_ += HoraDoDia(data).toString(u"HHmmss"_s);
    return *this;
}

QString TblRegistro::Linha(int tamanho) const {
    if (linha_.size() != tamanho)
        throw BankSlipError(u"Registro de %1 posições onde o layout pede %2"_s.arg(linha_.size()).arg(tamanho));
    return linha_;
}

// ---------------------------------------------------------------------------------------------------
// Reading a record
// ---------------------------------------------------------------------------------------------------

namespace {

bool SoDigitos(const QString& texto) {
    if (texto.isEmpty()) return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool SemData(const QString& texto) {
    for (QChar c : texto)
        if (c != QLatin1Char('0') && c != QLatin1Char(' ')) return false;
    return true;
}

}  // namespace

void TblLeitorLinha::Recusar(int inicio, int fim, const QString& campo, const QString& motivo) const {
    throw ConversionError(u"Linha %1, posições %2-%3 (%4): \"%5\" %6"_s.arg(numero_)
                              .arg(inicio)
                              .arg(fim)
                              .arg(campo, Campo(inicio, fim), motivo));
}

QString TblLeitorLinha::Campo(int inicio, int fim) const { return linha_.mid(inicio - 1, fim - inicio + 1); }

int TblLeitorLinha::Inteiro(int inicio, int fim, const QString& campo) const {
    const QString texto = Aparado(inicio, fim);
    if (!SoDigitos(texto)) Recusar(inicio, fim, campo, u"não é um número válido"_s);
    return texto.toInt();
}

TMoeda TblLeitorLinha::Valor(int inicio, int fim, const QString& campo, bool aparar) const {
    const QString texto = aparar ? Aparado(inicio, fim) : Campo(inicio, fim);
    if (!SoDigitos(texto)) Recusar(inicio, fim, campo, u"não é um valor válido"_s);
    return texto.toLongLong() * 100;
}

TDataHora TblLeitorLinha::Data(int inicio, int fim, const QString& campo) const {
    const QString texto = Campo(inicio, fim);
    if (SemData(texto)) return 0;
    const bool anoCurto = fim - inicio + 1 == 6;
    if (!SoDigitos(texto) || texto.size() != (anoCurto ? 6 : 8))
        Recusar(inicio, fim, campo, u"não é uma data válida"_s);
    int ano = texto.mid(4).toInt();
    if (anoCurto) ano += ano > 69 ? 1900 : 2000;
    const QDate data(ano, texto.mid(2, 2).toInt(), texto.left(2).toInt());
    if (!data.isValid()) Recusar(inicio, fim, campo, u"não é uma data válida"_s);
    return DataParaDataHora(data);
}

// ---------------------------------------------------------------------------------------------------
// Shared pieces of the layouts
// ---------------------------------------------------------------------------------------------------

TblTitulo& TblRetornoLido::NovoTitulo() {
    titulos_.push_back(std::make_unique<TblTitulo>());
    return *titulos_.back();
}

void TblRetornoLido::Entregar(TblCobranca& ACobranca) {
    ACobranca.Titulos.Clear();
    for (auto& titulo : titulos_) ACobranca.Titulos.Insert(ACobranca.Titulos.Count(), titulo.release());
    titulos_.clear();
    ACobranca.NumeroArquivo = NumeroArquivo;
    ACobranca.DataArquivo = DataArquivo;
}

QString TipoInscricaoCnab400(TTipoInscricao tipo) {
    switch (tipo) {
        case tiPessoaFisica: return u"01"_s;
        case tiPessoaJuridica: return u"02"_s;
        default: return u"03"_s;
    }
}

TTipoInscricao LerTipoInscricaoCnab400(const QString& codigo) {
    if (codigo == u"01"_s) return tiPessoaFisica;
    if (codigo == u"02"_s) return tiPessoaJuridica;
    return tiOutro;
}

QString EnderecoSacado(const TblPessoa& ASacado) {
    const TblEndereco& e = ASacado.Endereco;
    return e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento;
}

void VerificarMesmaConta(const TblTitulo& APrimeiro, const TblTitulo& ATitulo) {
    const auto chave = [](const TblContaBancaria& c) {
        return QStringList{c.Banco.Codigo(), Aparar(c.CodigoAgencia), Aparar(c.DigitoAgencia),
                           Aparar(c.NumeroConta), Aparar(c.DigitoConta)};
    };
    const TblContaBancaria& conta = ATitulo.Cedente.ContaBancaria;
    if (chave(conta) != chave(APrimeiro.Cedente.ContaBancaria))
        throw BankSlipError(
            u"O título %1 é da conta %2/%3-%4, e os títulos de um arquivo remessa devem ser todos da conta do primeiro título"_s
                .arg(IdentificarTitulo(ATitulo), Aparar(conta.CodigoAgencia), Aparar(conta.NumeroConta),
                     Aparar(conta.DigitoConta)));
}

}  // namespace kardo::bank_slips::campos
