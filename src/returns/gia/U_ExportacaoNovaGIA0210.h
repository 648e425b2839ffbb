#pragma once

#include "returns/gia/U_ExportacaoNovaGIA.h"

// The GIA window of the companies whose GIA layout is "0210".
class TF_ExportacaoNovaGIA0210 : public TF_ExportacaoNovaGIA {
    Q_OBJECT
public:
    explicit TF_ExportacaoNovaGIA0210(const kardo::arquivos::ParametrosExportacao& p);
    ~TF_ExportacaoNovaGIA0210() override;

    int v_id_apuracao = 0;

protected:
    bool leiaute0210() const override { return true; }
    int idApuracao() const override { return v_id_apuracao; }
};

extern TF_ExportacaoNovaGIA0210* F_ExportacaoNovaGIA0210;
