// The closed assessments of the demo's companies 3 (MS), 4 (SC), 5 (BA), 6 (MT) and 7 (PA),
// which the returns are checked against, hold what the run computes: each is reopened on a copy,
// run again with "&Apurar", and the summary the window shows is compared with the totals stored
// at the close.

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/janela_modal.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include "platform/ui/dbcontrols/db_controls.h"

#include <QComboBox>
#include <memory>

using kardo::db::Query;
using kardo::test::enquantoModal;
namespace ui = kardo::ui;

namespace {

// The stored column and the summary's total the close copies into it.
const std::pair<const char*, const char*> Totais[] = {
    {"valor_saida", "valor_imposto_icms_debito"},
    {"valor_entrada", "valor_imposto_icms_credito"},
    {"estorno_credito", "estornos_credito_icms"},
    {"estorno_debito", "estornos_debito_icms"},
    {"deducao", "deducao_icms"},
    {"saldo_credor_periodo_anterior", "saldo_credor_icms"},
    {"total_debito", "total_debito_imposto_icms"},
    {"total_credito", "total_credito_imposto_icms"},
    {"saldo_devedor", "saldo_devedor_icms"},
    {"imposto_recolher", "imposto_recolher_icms"},
    {"saldo_credor_transportar", "saldocr_trans_seguinte_icms"},
};

class ApuracoesDemo : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        kardo::InicializaBiblioteca();
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        ui::setMessageResponder([](const ui::MessageRequest& r) {
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
        });
    }
    void TearDown() override
    {
        lista.reset();
        F_ApuracaoIcmsIPI = nullptr;
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        if (kardo::DataModule_Library) kardo::LibExit();
        ClerkDemoDatabaseTest::TearDown();
    }

    // "&Apurar" on the assessment, as the list's "&Altera" opens it; the summary as "column=value".
    QStringList apura(int empresa, int id)
    {
        QStringList totais;
        lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
        lista->show();
        const int i = lista->cmbEmpresa->findData(empresa);
        if (i < 0) {
            ADD_FAILURE() << "company " << empresa << " is not listed";
            return totais;
        }
        lista->cmbEmpresa->setCurrentIndex(i);
        emit lista->cmbEmpresa->activated(i);
        Query& t = *lista->MainTable;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("ID_APURACAO_ICMS").asInteger() == id) break;
        if (t.eof()) {
            ADD_FAILURE() << "assessment " << id << " is not listed";
            return totais;
        }
        enquantoModal([&] {
            TF_ApuracaoIcmsIPIDetalhe& d = *F_ApuracaoIcmsIPIDetalhe;
            d.btnApurarClick();
            for (const auto& [coluna, total] : Totais)
                totais << QStringLiteral("%1=%2").arg(QLatin1String(coluna),
                                                      QString::number(d.QryResumo->fieldByName(QLatin1String(total)).asFloat(), 'f', 2));
            d.B_Sair->click();
        });
        lista->B_Altera->click();
        lista.reset();
        F_ApuracaoIcmsIPI = nullptr;
        return totais;
    }

    std::unique_ptr<TF_ApuracaoIcmsIPI> lista;
    QStringList erros;
};

TEST_F(ApuracoesDemo, ClosedTotalsAreWhatTheRunComputes)
{
    const struct {
        int empresa;
        int id;
    } casos[] = {{3, 40}, {3, 41}, {4, 42}, {4, 43}, {5, 44}, {5, 45}, {6, 46}, {6, 47}, {7, 48}, {7, 49}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        QStringList gravados;
        for (const auto& [coluna, total] : Totais)
            gravados << QStringLiteral("%1=%2").arg(QLatin1String(coluna),
                                                    scalar(QStringLiteral("SELECT %1::numeric(15, 2)::text FROM kardo_fis.apuracao_icms WHERE "
                                                                          "id_apuracao_icms = %2")
                                                               .arg(QLatin1String(coluna))
                                                               .arg(c.id)));
        const QString fechamento =
            scalar(QStringLiteral("SELECT data_fechamento::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = %1").arg(c.id));
        ASSERT_FALSE(fechamento.isEmpty()) << "not closed";
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL "
                            "WHERE id_apuracao_icms = %1")
                 .arg(c.id));
        EXPECT_EQ(apura(c.empresa, c.id).join(' ').toStdString(), gravados.join(' ').toStdString());
        EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET data_fechamento = '%1', usuario_fechamento = 'MCOSTA' "
                            "WHERE id_apuracao_icms = %2")
                 .arg(fechamento)
                 .arg(c.id));
    }
}

}  // namespace
