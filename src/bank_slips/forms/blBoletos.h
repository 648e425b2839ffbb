#pragma once

// The four boleto forms as designed: bands, captions, the components the filler writes (by
// name), the bank logos and the bar-code place. Each call builds a fresh form.

#include "bank_slips/forms/blFormulario.h"

namespace kardo::bank_slips {

// Band names, in print order.
inline constexpr const char* kComprovanteEntrega = "QRBandComprovanteEntrega";
inline constexpr const char* kReciboPagador = "QRSubDetail1";
inline constexpr const char* kFichaRegistro = "QRFichaRegistro";
inline constexpr const char* kFichaCompensacao = "bandDetalhe";

TblFormulario TBoleto();             // every bank but 021 and 104 (399 only when registered)
TblFormulario TBoleto021();          // bank 021, with the "CHAVE ASBACE" lines
TblFormulario TBoleto104();          // bank 104, its captions and service channels
TblFormulario TBoletoSemRegistro();  // bank 399 without registration
TblFormulario CriarFormulario(TModeloBoleto modelo);

// The logo pictures of one bank in a form's four parts (delivery receipt, payer's receipt,
// registration slip, compensation slip); an empty name where that part has none.
struct TblLogoBanco {
    QString Banco;
    QString Entrega, Recibo, Registro, Compensacao;
};
// The logos a form holds, in design order.
const std::vector<TblLogoBanco>& LogosFormulario(TModeloBoleto modelo);

}  // namespace kardo::bank_slips
