#pragma once

#include "returns/PeriodoRetorno.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace kardo {
class ReturnFile;
namespace db {
class Query;
}
}  // namespace kardo

// The DIME file of Santa Catarina, without the window: its records in file order, each from its
// query or from the window's tables (quadros 12, 46, 47 and 80 to 84), and the count records.
namespace kardo::dime {

// The declaration's answers (record 21), each the one-digit value of its choice.
struct RespostasDIME {
    int tipoDeclaracao = 1;
    int regimeApuracao = 2;
    int porteEmpresa = 3;
    int apuracaoConsolidada = 1;
    int apuracaoCentralizada = 1;  // no control: always 1
    int transferenciaCreditos = 1;
    int creditosPresumidos = 2;
    int creditosIncentivosFiscais = 3;
    int movimento = 3;
    int substitutoTributario = 1;
    int escritaContabil = 1;
    int quantidadeTrabalhadores = 1;
};

using PeriodoDIME = PeriodoRetorno;

// The tables the user typed; the annual ones only count with the annual complement. A table not
// given (null) has no rows.
struct QuadrosDIME {
    db::Query* quadro12 = nullptr;  // ORIGEM, CODIGO_RECEITA, DATA, VALOR, CLASSE, ACORDO
    db::Query* quadro46 = nullptr;  // IDENT_COD_REG, VALOR, ORIGEM
    db::Query* quadro47 = nullptr;  // COD_MUNICIPIO, VALOR_COMPRA
    std::array<db::Query*, 5> anuais{};  // quadros 80 to 84: ITEM, CONTEUDO
    bool anual = false;
};

// The record types a run writes, in file order; the window's progress bar steps once per type.
QStringList TiposRegistro(const RespostasDIME& respostas, bool anual);

// The due date of a quadro 12 row ("dd/mm/aaaa"); invalid when the text is no date.
QDate DataVencimento(const QString& texto);

// Writes the whole file; a company outside Santa Catarina is refused before any line. passo
// runs once after each record type of TiposRegistro. A value that
// does not fit its field, a negative amount or a failed query raises, naming the record and,
// for the records by CFOP or state, the CFOP or the state.
void EscreveDIME(ReturnFile& arquivo, const PeriodoDIME& periodo, const RespostasDIME& respostas,
                 const QuadrosDIME& quadros, const std::function<void()>& passo = {});

}  // namespace kardo::dime
