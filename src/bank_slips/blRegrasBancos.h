#pragma once

// Rules that several banks share, told once here and named by what they
// compute; each bank unit says which of them it uses.

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips::regras {

inline const TblContaBancaria& Conta(const TblTitulo& t) { return t.Cedente.ContaBancaria; }

// X left-aligned / right-aligned in n positions filled with spaces.
QString EsquerdaEspacos(const QString& texto, int largura);
QString DireitaEspacos(const QString& texto, int largura);

// Ced*: Ced:7 when the code has fewer than 8 characters, otherwise at its own width.
QString CedenteLargo(const QString& codigoCedente);

// Banks 707, 246, 212, 643, 224, 604: DigitoModulo10(Ag:4 + Cart:3 + NN:10), and the free field
// Ag:4 + Cart:3 + Conv:7 + NN:10 + DV.
QString DigitoAgenciaCarteiraNossoNumero(const TblTitulo& t);
QString CampoLivreAgenciaCarteiraConvenio(const TblTitulo& t, const QString& digitoNossoNumero);

// Banks 275, 356: DigitoModulo10(NN:n + Ag:4 + Conta:7).
QString DigitoNossoNumeroAgenciaConta(const TblTitulo& t, int larguraNossoNumero);

// Printed own number of that group: agency + "/" + Cart:3 + "/" + NN:10 + separator + DV.
QString NossoNumeroAgenciaCarteira(const TblTitulo& t, const QString& agencia, const QString& separador);
// Printed fields of banks 246 and 212, which print alike.
void FormatarBoletoAbc(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                       QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco);

// Banks 237, 329, 457: DigitoModulo11(digits, limit 7, raw) read as 0 -> "0", 1 -> "P", r -> 11 - r.
QString DigitoBradesco(const QString& digitos);
// Banks 237, 329, 457: Ag:4 + Cart:2 + NN:11 + X:7 + "0" (X the account or the beneficiary code).
QString CampoLivreBradesco(const TblTitulo& t, const QString& contaOuCedente);

// "U:7 when Trim(U) is not empty, otherwise not set" (banks 237, 748, 329).
void UsoBancoSeteDigitos(const TblTitulo& t, QString& AUsoBanco);

}  // namespace kardo::bank_slips::regras
