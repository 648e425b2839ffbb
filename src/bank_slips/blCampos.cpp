#include "bank_slips/blCampos.h"

#include <algorithm>
#include <cmath>

namespace kardo::bank_slips::campos {

using namespace Qt::Literals::StringLiterals;

QString Mensagem(const char* modelo, const QStringList& valores) {
    return FormatarMensagem(QString::fromUtf8(modelo), valores);
}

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

TblRegistro& TblRegistro::CodigoZeros(const QString& valor, int largura, const QString& campo) {
    const QString codigo = AjustarTexto(valor, static_cast<int>(valor.size()), true);
    Caber(codigo, largura, campo);
    linha_ += Zeros(codigo, largura);
    return *this;
}

QString TblRegistro::Digitos(const QString& valor, const QString& campo) const {
    QString digitos;
    for (QChar c : valor) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
        else if (c.isLetterOrNumber())
            Recusar(campo, u"não é numérico: %1"_s.arg(Aparar(valor)));
    }
    return digitos;
}

void TblRegistro::Caber(const QString& valor, int largura, const QString& campo) const {
    const qsizetype excesso = valor.size() - largura;
    for (qsizetype i = 0; i < excesso; ++i)
        if (valor[i] != QLatin1Char('0'))
            Recusar(campo, u"não cabe em %1 posições: %2"_s.arg(largura).arg(valor));
}

TblRegistro& TblRegistro::Numero(const QString& valor, int largura, const QString& campo) {
    const QString digitos = Digitos(valor, campo);
    Caber(digitos, largura, campo);
    linha_ += Zeros(digitos, largura);
    return *this;
}

TblRegistro& TblRegistro::NumeroEsquerda(const QString& valor, int largura, const QString& campo) {
    const QString digitos = Digitos(valor, campo);
    if (digitos.size() > largura) Recusar(campo, u"não cabe em %1 posições: %2"_s.arg(largura).arg(digitos));
    linha_ += digitos + QString(largura - digitos.size(), QLatin1Char('0'));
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
            u"O título %1 é da conta %2/%3-%4, e os títulos de um arquivo remessa devem ser todos da conta "
            u"do primeiro título"_s
                .arg(IdentificarTitulo(ATitulo), Aparar(conta.CodigoAgencia), Aparar(conta.NumeroConta),
                     Aparar(conta.DigitoConta)));
}

QStringList ConferirTitulos(const TblTituloList& ATitulos, const QString& codigoBanco,
                            QString (*movimento)(TTipoOcorrencia),
                            const std::function<void(const TblTitulo&)>& outroBanco) {
    QStringList movimentos;
    for (int i = 0; i < ATitulos.Count(); ++i) {
        const TblTitulo& t = ATitulos.GetItem(i);
        if (Zeros(t.Cedente.ContaBancaria.Banco.Codigo(), 3) != codigoBanco) outroBanco(t);
        VerificarMesmaConta(ATitulos.GetItem(0), t);
        movimentos << movimento(t.TipoOcorrencia);
        if (movimentos.last().isEmpty())
            throw BankSlipError(Mensagem(mensagens::OcorrenciaInvalida, {t.NossoNumero, t.SeuNumero}));
    }
    return movimentos;
}

TblRegistro& EnderecoSacadoCnab400(TblRegistro& ARegistro, const TblPessoa& ASacado) {
    const TblEndereco& e = ASacado.Endereco;
    return ARegistro.Texto(EnderecoSacado(ASacado), 40)
        .Texto(e.Bairro, 12)
        .NumeroEsquerda(e.CEP, 8, u"CEP do sacado"_s)
        .Texto(e.Cidade, 15)
        .TextoDireita(e.Estado, 2);
}

QString TrailerCnab400(const TblTitulo& AUltimo, int sequencia) {
    return TblRegistro(AUltimo)
        .Literal(u"9"_s)
        .Brancos(393)
        .Numero(sequencia, 6, u"Sequência do registro"_s)
        .Linha(400);
}

QStringList RegistrosRetorno(const QStringList& Retorno) {
    qsizetype fim = Retorno.size();
    while (fim > 0 && Retorno[fim - 1].isEmpty()) --fim;
    return Retorno.mid(0, fim);
}

void ConferirTamanhos(const QStringList& registros, int tamanho, int primeira) {
    for (int i = primeira - 1; i < registros.size(); ++i)
        if (registros[i].size() != tamanho)
            throw BankSlipError(
                u"A linha %1 do arquivo retorno tem %2 posições, e o layout pede %3: o arquivo está truncado ou "
                u"danificado"_s.arg(i + 1)
                    .arg(registros[i].size())
                    .arg(tamanho));
}

void ConferirRegistro(const QStringList& registros, int linha, int posicao, QChar tipo, const QString& registro) {
    if (linha < 0 || linha >= registros.size() || registros[linha].mid(posicao - 1, 1) != QString(tipo))
        throw BankSlipError(u"A linha %1 do arquivo retorno devia ser o %2 e não é: o arquivo está truncado ou "
                            u"danificado"_s.arg(std::max(linha, 0) + 1)
                                .arg(registro));
}

void LerRetornoCnab400(TblCobranca& ACobranca, const QStringList& Retorno, const TblRetornoCnab400& layout,
                       const std::function<void(const TblLeitorLinha&, TblTitulo&)>& lerDetalhe) {
    const QStringList registros = RegistrosRetorno(Retorno);
    if (registros.isEmpty()) throw BankSlipError(Mensagem(mensagens::RetornoVazio));
    const TblLeitorLinha cabecalho(registros[0], 1);
    if (cabecalho.Campo(1, 19) != u"02RETORNO01COBRANCA"_s)
        throw BankSlipError(ACobranca.NomeArquivo + layout.NaoERetorno);
    if (cabecalho.Campo(77, 79) != layout.CodigoBanco)
        throw BankSlipError(Mensagem(mensagens::RetornoOutroBanco, {layout.CodigoBanco, layout.NomeBanco}));
    ConferirTamanhos(registros, 400);
    ConferirRegistro(registros, static_cast<int>(registros.size()) - 1, 1, QLatin1Char('9'), u"registro trailer"_s);

    TblRetornoLido lido;
    const QString nomeCedente = cabecalho.Aparado(47, 76);
    lido.DataArquivo = cabecalho.Data(95, 100, u"Data do arquivo"_s);
    lido.NumeroArquivo =
        cabecalho.Inteiro(layout.InicioNumeroArquivo, layout.FimNumeroArquivo, u"Número do arquivo"_s);

    for (int i = 1; i < registros.size() - 1; ++i) {
        if (!registros[i].startsWith(QLatin1Char('1'))) continue;
        const TblLeitorLinha d(registros[i], i + 1);
        TblTitulo& t = lido.NovoTitulo();
        TblCedente& cedente = t.Cedente;
        cedente.TipoInscricao = LerTipoInscricaoCnab400(d.Campo(2, 3));
        cedente.NumeroCPFCGC = d.Campo(4, 17);
        cedente.ContaBancaria.Banco.SetCodigo(layout.CodigoBanco);
        cedente.ContaBancaria.CodigoAgencia = d.Campo(18, 21);
        cedente.Nome = nomeCedente;
        t.SeuNumero = d.Campo(38, 62);
        lerDetalhe(d, t);
        t.ValorDocumento = d.Valor(153, 165, u"Valor do documento"_s);
        t.ValorDespesaCobranca = d.Valor(176, 188, u"Despesa de cobrança"_s);
        t.ValorIOF = d.Valor(215, 227, u"Valor do IOF"_s);
        t.ValorAbatimento = d.Valor(228, 240, u"Valor do abatimento"_s);
        t.ValorDesconto = d.Valor(241, 253, u"Valor do desconto"_s);
        t.ValorMoraJuros = d.Valor(267, 279, u"Valor de mora/juros"_s);
        t.ValorOutrosCreditos = d.Valor(280, 292, u"Outros créditos"_s, true);
        t.Sacado.Nome = d.Campo(325, 354);
    }
    lido.Entregar(ACobranca);
}

}  // namespace kardo::bank_slips::campos
