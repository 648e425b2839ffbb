#pragma once

// Unit blCnab400: the CNAB 400 remittance writer and return reader of banks 341 and 653, which
// lay their files out alike and differ only in their code and name.

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBancoCnab400 : public TblBancoClasse {
public:
    bool GerarRemessa(TblCobranca& ACobranca, QStringList& Remessa) const override;
    bool LerRetorno(TblCobranca& ACobranca, const QStringList& Retorno) const override;

protected:
    virtual QString CodigoBanco() const = 0;
};

}  // namespace kardo::bank_slips
