#include "assessment/U_Documentos_Inconsistentes.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "platform/db/query.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/toolbar.h"

#include <QVBoxLayout>

TF_Documentos_Inconsistentes* F_Documentos_Inconsistentes = nullptr;

using kardo::db::Query;
namespace ui = kardo::ui;

TF_Documentos_Inconsistentes::TF_Documentos_Inconsistentes(QWidget* owner) : TF_Print_Form5(owner)
{
    setObjectName(QStringLiteral("F_Documentos_Inconsistentes"));
    setWindowTitle(QStringLiteral("Documentos Inconsistentes"));
    B_Visualiza->hide();
    B_Imprime->hide();

    Q_DocumentosInconsistentes = new Query(QStringLiteral("Data_Base"), this);
    Q_DocumentosInconsistentes->setObjectName(QStringLiteral("Q_DocumentosInconsistentes"));
    Q_DocumentosInconsistentes->sql().setLines({
        QStringLiteral("SELECT I.TIPO, I.ORIGEM, I.CODIGO_EMPRESA, I.BLOCO_EFD, I.PDV, I.MODELO, I.ESPECIE, I.SERIE,"),
        QStringLiteral("       I.DOCUMENTO, I.FORMA_EMISSAO, I.DATA_EMISSAO, I.DATA_SAIDA_ENTRADA, I.SITUACAO,"),
        QStringLiteral("       I.DESCRICAO_INCONSISTENCIA, I.APURACAO"),
        QStringLiteral("  FROM pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(CAST(:P_CODIGO_EMPRESA AS numeric),"),
        QStringLiteral("         CAST(:P_DATA_INICIAL AS timestamp), CAST(:P_DATA_FINAL AS timestamp)) I"),
        QStringLiteral(" WHERE I.APURACAO = 'ICMS/IPI'"),
    });
    DS_DocumentosInconsistentes = new ui::DataSource(Q_DocumentosInconsistentes, this);

    DBTVDocInconsistentes = new ui::DataGrid(this);
    DBTVDocInconsistentes->setObjectName(QStringLiteral("DBTVDocInconsistentes"));
    DBTVDocInconsistentes->setDataSource(DS_DocumentosInconsistentes);
    const std::initializer_list<std::tuple<const char*, const char*, int, const char*>> colunas{
        {"TIPO", "Tipo", 60, ""},
        {"ORIGEM", "Origem", 60, ""},
        {"CODIGO_EMPRESA", "Empresa", 60, ""},
        {"BLOCO_EFD", "Bloco EFD", 70, ""},
        {"PDV", "PDV", 45, ""},
        {"MODELO", "Mod", 40, ""},
        {"ESPECIE", "Esp.", 45, ""},
        {"SERIE", "Série", 45, ""},
        {"DOCUMENTO", "Documento", 80, ""},
        {"FORMA_EMISSAO", "Modo", 80, ""},
        {"DATA_EMISSAO", "Emissão", 80, "dd/mm/yyyy"},
        {"DATA_SAIDA_ENTRADA", "Saída", 80, "dd/mm/yyyy"},
        {"DESCRICAO_INCONSISTENCIA", "Descrição Inconsistência", 420, ""},
    };
    for (const auto& [campo, titulo, largura, formato] : colunas)
        DBTVDocInconsistentes->addColumn(QLatin1String(campo), QString::fromUtf8(titulo), largura, {},
                                         QLatin1String(formato));
    DBTVDocInconsistentes->setReadOnly(true);
    DBTVDocInconsistentes->setMultiSelect(true);
    auto* corpo = static_cast<QVBoxLayout*>(layout());
    corpo->insertWidget(1, DBTVDocInconsistentes, 1);
    resize(1100, 500);
}

void TF_Documentos_Inconsistentes::FormShow()
{
    TF_Print_Form5::FormShow();
    Q_DocumentosInconsistentes->close();
    Query* apuracao = F_ApuracaoIcmsIPI ? F_ApuracaoIcmsIPI->MainTable : nullptr;
    const bool temLinha = apuracao && apuracao->active() && !apuracao->isEmpty();
    auto valor = [&](const char* campo) {
        return temLinha ? apuracao->fieldByName(QLatin1String(campo)).value() : QVariant();
    };
    Q_DocumentosInconsistentes->paramByName(QStringLiteral("P_CODIGO_EMPRESA")).setValue(valor("CODIGO_EMPRESA"));
    Q_DocumentosInconsistentes->paramByName(QStringLiteral("P_DATA_INICIAL")).setValue(valor("DATA_INICIAL"));
    Q_DocumentosInconsistentes->paramByName(QStringLiteral("P_DATA_FINAL")).setValue(valor("DATA_FINAL"));
    Q_DocumentosInconsistentes->open();
}
