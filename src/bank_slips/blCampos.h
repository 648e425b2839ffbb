#pragma once

// Unit blCampos: the field builders and parsers of the fixed-width remittance and return records,
// shared by every bank that writes or reads them.

#include "bank_slips/blCobranca.h"

#include <functional>
#include <memory>
#include <vector>

namespace kardo::bank_slips {

// Messages of the remittance and return files, with %s for the bank code and name.
namespace mensagens {
inline constexpr const char* TituloOutroBanco = "Titulo não pertence ao banco %s - %s";
inline constexpr const char* OcorrenciaInvalida =
    "Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s";
inline constexpr const char* RetornoVazio = "O retorno está vazio. Não há dados para processar";
inline constexpr const char* RetornoOutroBanco = "Este não é um retorno de cobrança do banco %s - %s";
}  // namespace mensagens

}  // namespace kardo::bank_slips

namespace kardo::bank_slips::campos {

// A message of the library with its %s filled in.
QString Mensagem(const char* modelo, const QStringList& valores = {});

// The time of day of a date-and-time value, to the second.
QTime HoraDoDia(TDataHora valor);

// "(Nosso número: N / Seu número: S)", how a refusal names its title.
QString IdentificarTitulo(const TblTitulo& ATitulo);

enum class TFormatoData { DDMMAA, DDMMAAAA };

// One record under construction, field by field from its first position. Text is cut to its width
// (the layouts keep the first characters of a name). A number field takes the digits of its value
// (the punctuation a postal code or tax number is typed with falls away, a letter is refused); a
// number, amount or count that does not fit is refused with a message naming the title and the
// field, never cut.
class TblRegistro {
public:
    explicit TblRegistro(const TblTitulo& ATitulo) : titulo_(ATitulo) {}

    TblRegistro& Literal(const QString& texto);
    TblRegistro& Texto(const QString& valor, int largura);         // left-aligned, blank-filled
    TblRegistro& TextoDireita(const QString& valor, int largura);  // right-aligned, blank-filled
    // Right-aligned, zero-filled, its characters kept: a code the bank takes with letters.
    TblRegistro& CodigoZeros(const QString& valor, int largura, const QString& campo);
    TblRegistro& Numero(const QString& valor, int largura, const QString& campo);
    // Left-aligned, zero-filled digits (the postal code: 1234 is 12340000).
    TblRegistro& NumeroEsquerda(const QString& valor, int largura, const QString& campo);
    TblRegistro& Numero(qint64 valor, int largura, const QString& campo);
    TblRegistro& Brancos(int largura);
    TblRegistro& Zerado(int largura);
    TblRegistro& Valor(TMoeda valor, int largura, const QString& campo);  // whole cents
    TblRegistro& Data(TDataHora data, TFormatoData formato);              // 0 as 30/12/1899
    TblRegistro& DataOpcional(TDataHora data, TFormatoData formato);      // 0 as zeros
    TblRegistro& Hora(TDataHora data);                                    // hhmmss

    // The record, checked against the layout's length.
    QString Linha(int tamanho) const;

private:
    [[noreturn]] void Recusar(const QString& campo, const QString& motivo) const;
    QString Digitos(const QString& valor, const QString& campo) const;
    // Refuses a normalised value that has more than `largura` characters once its leading zeros go.
    void Caber(const QString& valor, int largura, const QString& campo) const;

    const TblTitulo& titulo_;
    QString linha_;
};

// Positions of one line of a return file, 1-based and inclusive. A number, amount or date that
// cannot be read raises ConversionError naming the line, the positions and the field.
class TblLeitorLinha {
public:
    TblLeitorLinha(const QString& linha, int numeroLinha) : linha_(linha), numero_(numeroLinha) {}

    QString Campo(int inicio, int fim) const;
    QString Aparado(int inicio, int fim) const { return Aparar(Campo(inicio, fim)); }
    int Inteiro(int inicio, int fim, const QString& campo) const;
    // Cents; trimmed first when `aparar`.
    TMoeda Valor(int inicio, int fim, const QString& campo, bool aparar = false) const;
    // ddmmyy (yy over 69 is 19yy, else 20yy) or ddmmyyyy by the width; zeros or blanks: not set.
    TDataHora Data(int inicio, int fim, const QString& campo) const;

private:
    [[noreturn]] void Recusar(int inicio, int fim, const QString& campo, const QString& motivo) const;

    QString linha_;
    int numero_;
};

// The titles of a return file, each from a fresh title, handed to the collection only once the
// whole file was read: a file that fails midway leaves the collection as it was.
class TblRetornoLido {
public:
    TblTitulo& NovoTitulo();
    int NumeroArquivo = 0;
    TDataHora DataArquivo = 0;
    void Entregar(TblCobranca& ACobranca);

private:
    std::vector<std::unique_ptr<TblTitulo>> titulos_;
};

// Registration type as "01", "02", "03" (CNAB 400) and back ("01", "02", anything else tiOutro).
QString TipoInscricaoCnab400(TTipoInscricao tipo);
TTipoInscricao LerTipoInscricaoCnab400(const QString& codigo);

// Payer street, number and complement joined with one blank between each.
QString EnderecoSacado(const TblPessoa& ASacado);

// Every title of one file must be of the first title's beneficiary account.
void VerificarMesmaConta(const TblTitulo& APrimeiro, const TblTitulo& ATitulo);

// The checks of a remittance before any record is built: each title's bank (refused through
// `outroBanco`), one beneficiary account, and its movement code (an empty code refuses the title).
// Answers the movement code of each title.
QStringList ConferirTitulos(const TblTituloList& ATitulos, const QString& codigoBanco,
                            QString (*movimento)(TTipoOcorrencia),
                            const std::function<void(const TblTitulo&)>& outroBanco);

// The payer's address fields of a CNAB 400 detail (positions 275-351), and the CNAB 400 trailer.
TblRegistro& EnderecoSacadoCnab400(TblRegistro& ARegistro, const TblPessoa& ASacado);
QString TrailerCnab400(const TblTitulo& AUltimo, int sequencia);

// What tells one bank's CNAB 400 return from another's.
struct TblRetornoCnab400 {
    QString CodigoBanco;
    QString NomeBanco;
    QString NaoERetorno;  // follows the file name when positions 1-19 are not "02RETORNO01COBRANCA"
    int InicioNumeroArquivo;
    int FimNumeroArquivo;
};

// The records of a return file: its lines without the empty ones after the last record.
QStringList RegistrosRetorno(const QStringList& Retorno);

// Every record from line `primeira` on has the layout's length: a record cut in transit or run on
// is refused naming its line.
void ConferirTamanhos(const QStringList& registros, int tamanho, int primeira = 1);

// The record at `linha` (0-based) is the one named `registro`, told by `tipo` at `posicao`: a file
// that does not end with its trailers was cut, and is refused naming the line.
void ConferirRegistro(const QStringList& registros, int linha, int posicao, QChar tipo, const QString& registro);

// Reads a CNAB 400 return: the header checks, the beneficiary name, `DataArquivo` and
// `NumeroArquivo`; every record's length and the trailer ("9") at the end; then every detail
// (position 1 "1", from the second line to the next-to-last) on a fresh title with the fields the
// banks share, completed by `lerDetalhe`.
void LerRetornoCnab400(TblCobranca& ACobranca, const QStringList& Retorno, const TblRetornoCnab400& layout,
                       const std::function<void(const TblLeitorLinha&, TblTitulo&)>& lerDetalhe);

}  // namespace kardo::bank_slips::campos
