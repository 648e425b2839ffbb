#pragma once

// Shared fixtures of the printed-form tests: a title with every printed field.

#include "bank_slips_test_support.h"

namespace kardo::bank_slips::testes {

using namespace Qt::Literals::StringLiterals;

// A title with everything a printed slip shows.
inline void PreencherTituloImpresso(TblTitulo& t, const QString& banco) {
    PreencherTituloReferencia(t, banco);
    t.Cedente.Nome = u"Frigorífico Modelo Ltda"_s;
    t.Cedente.RazaoSocial = u"Frigorífico Modelo Ltda"_s;
    t.Cedente.NumeroCPFCGC = u"12345678000195"_s;
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.Endereco.Rua = u"Rua das Palmeiras"_s;
    t.Cedente.Endereco.Numero = u"100"_s;
    t.Cedente.Endereco.CEP = u"79000000"_s;
    t.Cedente.Endereco.Bairro = u"Centro"_s;
    t.Cedente.Endereco.Cidade = u"Campo Grande"_s;
    t.Cedente.Endereco.Estado = u"MS"_s;
    t.Sacado.Nome = u"Açougue São João"_s;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = u"12345678901"_s;
    t.Sacado.Endereco.Rua = u"Avenida Brasil"_s;
    t.Sacado.Endereco.Numero = u"55"_s;
    t.Sacado.Endereco.Complemento = u"sala 2"_s;
    t.Sacado.Endereco.CEP = u"79002123"_s;
    t.Sacado.Endereco.Bairro = u"Amambaí"_s;
    t.Sacado.Endereco.Cidade = u"Campo Grande"_s;
    t.Sacado.Endereco.Estado = u"MS"_s;
    t.NumeroDocumento = u"NF123-1"_s;
    t.LocalPagamento = u"Pagável em qualquer banco até o vencimento"_s;
    t.DataDocumento = Dia(2025, 3, 1);
    t.AceiteDocumento = adNao;
}

}  // namespace kardo::bank_slips::testes
