#pragma once

#include <QString>

// The scratch keys of KARDO.CLAUSULA_IN that the EFD run fills and its SQL reads, by name. The C++
// uses the enumeration; the SQL templates write a key as /*@chave produtos*/, which the catalogue's
// expander turns into its number.
namespace kardo::efd {

enum class Chave : int {
    Empresas = 1,               // the companies of the run (NUMERO), the first generation's list
    Contagens = 2,              // the line count of each register written (CARACTER, NUMERO)
    // 002 and 003: the codes of 0460 the analytic lines point to (CARACTER), with their note (NUMERO)
    NotasObservacao = 3,
    Materiais = 6,              // material codes (NUMERO), with the item code (CARACTER)
    InscricoesInvalidas = 7,    // entities whose state registration failed the check (report)
    SemUso8 = 8,                // keys these layouts clear but leave empty
    SemUso9 = 9,
    Produtos = 10,              // product item codes (CARACTER)
    Unidades = 11,              // unit codes (CARACTER)
    NotasEcfSemEquipamento = 12,  // outbound ECF notes whose series has no equipment (report)
    Participantes = 13,         // participant entity ids (NUMERO)
    SemUso14 = 14,
    SemUso15 = 15,
    NotasDifalSemAjuste = 16,   // inbound notes with a rate difference and no adjustment code (report)
    C197SemC195 = 17,           // notes whose C197 has no C195 (report)
    Codigos0450Repetidos = 18,  // notes whose remark code another note of the file shares (report)
    Codigos0460Repetidos = 19,  // book observations whose code another one shares (report)
    Contas = 20,                // the accounts the item registers write (CARACTER), which 0500 declares
    SemUso77 = 77,
    ItensK291 = 92,             // the item codes of K291, read by the K292 sources
    // 005 to 010: the materials (NUMERO) and the descriptions of items without material
    // (CARACTER) that 0200 writes without NCM (report)
    SemNcm = 8,
    SemNcmDescricao = 9,
};

// The number of a key named in a template; -1 for a name that is no key.
int NumeroChave(const QString& nome);

}  // namespace kardo::efd
