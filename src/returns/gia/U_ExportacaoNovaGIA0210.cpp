/*
 * Completes the GIA window variant that answers the base class's layout hook with 0210.
 */
#include "returns/gia/U_ExportacaoNovaGIA0210.h"

TF_ExportacaoNovaGIA0210* F_ExportacaoNovaGIA0210 = nullptr;

TF_ExportacaoNovaGIA0210::TF_ExportacaoNovaGIA0210(const kardo::arquivos::ParametrosExportacao& p)
    : TF_ExportacaoNovaGIA(p)
{
    setObjectName(QStringLiteral("F_ExportacaoNovaGIA0210"));
    v_id_apuracao = p.idApuracao.value_or(0);
    // The base constructor has just run and may have claimed its own pointer for this object.
    if (F_ExportacaoNovaGIA == this) F_ExportacaoNovaGIA = nullptr;
    if (!F_ExportacaoNovaGIA0210) F_ExportacaoNovaGIA0210 = this;
}

TF_ExportacaoNovaGIA0210::~TF_ExportacaoNovaGIA0210()
{
    if (F_ExportacaoNovaGIA0210 == this) F_ExportacaoNovaGIA0210 = nullptr;
}
