// The remittance and return runs of a collection: they find the bank class by its code, hand it
// the work and move the lines between the bank's operation and the file.

#include "bank_slips/blCampos.h"
#include "bank_slips/blCobranca.h"

#include "platform/textfile/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char* kSemTitulos = "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia";
constexpr const char* kSemClasse = "Processamento de arquivos remessa / retorno para o banco %s não está disponível";
constexpr const char* kSemRemessa = "A geração de arquivo remessa para o banco %s não está disponível";
constexpr const char* kSemRetorno = "O processamento de arquivo retorno do banco %s não está disponível";
constexpr const char* kArquivoAusente = "O arquivo %s não foi localizado";

std::unique_ptr<TblBancoClasse> BancoArquivos(const QString& codigo, const char* operacao,
                                              const char* mensagemOperacao) {
    return InstanciaBanco(codigo, codigo, operacao, kSemClasse, mensagemOperacao);
}

// Windows-1252 with CR LF after every line, the last one included; a file that fails midway is
// removed rather than left half written.
void GravarLinhas(const QString& caminho, const QStringList& linhas) {
    TextFile arquivo;
    arquivo.open(caminho);
    try {
        for (const QString& linha : linhas) arquivo.writeLine(linha);
        arquivo.close();
    } catch (...) {
        QFile::remove(caminho);
        throw;
    }
}

QString Decodificar(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    QStringDecoder ansi("windows-1252");
    if (!ansi.isValid()) return QString::fromLatin1(bytes);
    return ansi.decode(bytes);
}

// The lines of a text file; CR LF, CR and LF all end a line, and a last line end adds no line.
QStringList CarregarLinhas(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw BankSlipError(u"Não foi possível ler o arquivo \"%1\": %2"_s.arg(caminho, arquivo.errorString()));
    const QString texto = Decodificar(arquivo.readAll());
    QStringList linhas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        linhas << texto.mid(inicio, i - inicio);
        if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) ++i;
        inicio = i + 1;
    }
    if (inicio < texto.size()) linhas << texto.mid(inicio);
    return linhas;
}

}  // namespace

bool TblCobranca::GerarRemessa() {
    if (Titulos.Count() == 0) throw BankSlipError(QString::fromUtf8(kSemTitulos));
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste) TipoMovimento = tmRemessa;
    const QString codigo = Zeros(Titulos.GetItem(0).Cedente.ContaBancaria.Banco.Codigo(), 3);
    const auto banco = BancoArquivos(codigo, "GerarRemessa", kSemRemessa);
    QStringList remessa;
    if (!banco->GerarRemessa(*this, remessa)) return false;
    GravarLinhas(NomeArquivo, remessa);
    return true;
}

bool TblCobranca::LerRetorno() {
    // Titulos is replaced by the bank's reader once it has read the whole file, never before.
    if (!QFileInfo(NomeArquivo).isFile())
        throw BankSlipError(FormatarMensagem(QString::fromUtf8(kArquivoAusente), {NomeArquivo}));
    const QStringList retorno = campos::RegistrosRetorno(CarregarLinhas(NomeArquivo));
    if (retorno.size() < 3) {
        // Too short to hold a title: nothing to read when the file ends with its trailer; a
        // record cut in transit, or a file cut before its trailer, is still named.
        const qsizetype tamanho = retorno.isEmpty() ? 0 : retorno[0].size();
        const int ultima = static_cast<int>(retorno.size()) - 1;
        if (tamanho == 400) {
            campos::ConferirTamanhos(retorno, 400);
            campos::ConferirRegistro(retorno, ultima, 1, QLatin1Char('9'), u"registro trailer"_s);
        } else if (tamanho == 240) {
            campos::ConferirTamanhos(retorno, 240);
            campos::ConferirRegistro(retorno, ultima, 8, QLatin1Char('9'), u"trailer do arquivo"_s);
        }
        return false;
    }

    const QString& primeira = retorno[0];
    QString codigo;
    if (primeira.size() == 240) {
        LayoutArquivo = laCNAB240;
        if (primeira.mid(142, 1) != u"2"_s)
            throw BankSlipError(NomeArquivo + u" não é um arquivo de retorno de cobrança com layout CNAB240"_s);
        codigo = primeira.left(3);
    } else if (primeira.size() == 400) {
        LayoutArquivo = laCNAB400;
        if (!primeira.startsWith(u"02RETORNO01COBRANCA"_s))
            throw BankSlipError(NomeArquivo + u" não é um arquivo de retorno de cobrança com layout CNAB400"_s);
        codigo = primeira.mid(76, 3);
    } else {
        LayoutArquivo = laOutro;
        throw BankSlipError(NomeArquivo +
                            u" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"_s);
    }
    TipoMovimento = tmRetorno;
    // A bank that reads nothing from its files still read this one whole: nothing of the old
    // collection may pass for its content.
    if (!BancoArquivos(codigo, "LerRetorno", kSemRetorno)->LerRetorno(*this, retorno)) Titulos.Clear();
    return true;
}

}  // namespace kardo::bank_slips
