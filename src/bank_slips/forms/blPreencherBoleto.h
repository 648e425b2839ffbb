#pragma once

// Filling a boleto form: every printed text, visibility, font, move, band, logo, code box and
// instruction line is decided here from the title alone, without painting, so that tests can
// read the filled form by its component names.

#include "bank_slips/blCobranca.h"
#include "bank_slips/forms/blFormulario.h"

namespace kardo::bank_slips {

// The form a title prints on: 399 without registration, 104, 021, then every other bank.
TModeloBoleto EscolherModelo(const TblTitulo& ATitulo);

// Each filler writes the title into a freshly built form of its model. The bar code is computed
// once, first, so every part shows the same code and key (it rewrites the title's ChaveASBACE).
// Raises "Nosso Número em branco ou Inválido (...)!" before writing anything for a blank or zero
// own number, the conversion error for one that is not a number, and the bank lookup messages.
void PreencherBoleto(TblTitulo& ATitulo, TblFormulario& AFormulario);
void PreencherBoleto021(TblTitulo& ATitulo, TblFormulario& AFormulario);
void PreencherBoleto104(TblTitulo& ATitulo, TblFormulario& AFormulario);
void PreencherBoletoSemRegistro(TblTitulo& ATitulo, TblFormulario& AFormulario);

// Builds the form of that model and fills it with its filler.
TblFormulario FormularioPreenchido(TblTitulo& ATitulo, TModeloBoleto AModelo);
// The form EscolherModelo picks, filled.
TblFormulario FormularioBoleto(TblTitulo& ATitulo);

// The formats of the printed cells: "#,##0.00" in the current locale, "dd/mm/yyyy" (a date not
// set prints empty).
QString FormatarValor(TMoeda AValor);
QString FormatarData(TDataHora AData);

}  // namespace kardo::bank_slips
