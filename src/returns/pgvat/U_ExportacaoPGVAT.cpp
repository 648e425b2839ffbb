/*
 * Window that takes the purpose of a PGVAT file and hands the writing to GeracaoPGVAT. The click
 * handlers wrap those of the base export window in gera, which tells silent stops from real
 * failures. VerificaAntesDeGerar builds a new generator from the v_ fields and the chosen purpose,
 * and EscreveArquivo uses that same object, so the check has to come first. InformaConclusao
 * offers the registration inconsistencies before the base class's own conclusion.
 */
#include "returns/pgvat/U_ExportacaoPGVAT.h"

#include "returns/pgvat/GeracaoPGVAT.h"

#include "frame/U_Erro.h"
#include "frame/U_RelatorioInconsistencias.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui = kardo::ui;

TF_ExportacaoPGVAT* F_ExportacaoPGVAT = nullptr;

namespace {

// The run writes the path without the blanks around it.
kardo::arquivos::ParametrosExportacao comCaminhoAparado(kardo::arquivos::ParametrosExportacao p)
{
    p.caminhoArquivo = p.caminhoArquivo.trimmed();
    return p;
}

}  // namespace

TF_ExportacaoPGVAT::TF_ExportacaoPGVAT(const kardo::arquivos::ParametrosExportacao& parametros)
    : TF_ExportacaoRetorno(comCaminhoAparado(parametros))
{
    setWindowFlag(Qt::Window, true);
    setObjectName(QStringLiteral("F_ExportacaoPGVAT"));
    setWindowTitle(QStringLiteral("PGVAT Versão 1.0.0.2"));
    F_ExportacaoPGVAT = this;
    v_CodigoEmpresa = parametros.codigoEmpresa;
    v_idApuracaoIcms = parametros.idApuracao.value_or(0);
    v_DataInicial = parametros.dataInicial;
    v_DataFinal = parametros.dataFinal;
    v_caminhoArquivo = parametros.caminhoArquivo.trimmed();

    B_Imprime->setCaption(QStringLiteral("&Gerar Arquivo"));
    B_Visualiza->hide();
    cxRadioGroup1 = new QGroupBox(QStringLiteral("Finalidade do Arquivo"), this);
    cxRadioGroup1->setObjectName(QStringLiteral("cxRadioGroup1"));
    finalidades_ = new QButtonGroup(cxRadioGroup1);
    auto* itens = new QVBoxLayout(cxRadioGroup1);
    for (const QString& item : {QStringLiteral("Remessa do Arquivo Original"), QStringLiteral("Remessa do Arquivo Substituto")}) {
        auto* r = new QRadioButton(item, cxRadioGroup1);
        // The id is the group's size before the button joins it: 0 for the original, 1 for the
        // substitute. The order of the list therefore fixes what finalidade() returns.
        finalidades_->addButton(r, finalidades_->buttons().size());
        itens->addWidget(r);
    }
    setFinalidade(0);
    static_cast<QVBoxLayout*>(layout())->addWidget(cxRadioGroup1);

    Q_Inscricao = new kardo::db::Query(QStringLiteral("Data_Base"), this);
    Q_Inscricao->setObjectName(QStringLiteral("Q_Inscricao"));
    QFile sql(QStringLiteral(":/pgvat/sql/Q_Inscricao.sql"));
    if (sql.open(QIODevice::ReadOnly)) Q_Inscricao->setSql(QString::fromUtf8(sql.readAll()));
    RB_Inscricao = kardo::relatorios::MontaRelatorioInconsistencias(this, Q_Inscricao, QStringLiteral("Inconsistências do Arquivo PGVAT"));
}

TF_ExportacaoPGVAT::~TF_ExportacaoPGVAT()
{
    // Cleared only while it still points here, since a window opened later has put its own address
    // in it.
    if (F_ExportacaoPGVAT == this) F_ExportacaoPGVAT = nullptr;
}

int TF_ExportacaoPGVAT::finalidade() const { return finalidades_->checkedId(); }

void TF_ExportacaoPGVAT::setFinalidade(int indice)
{
    // An index without a button finds null and leaves the present choice as it was.
    if (QAbstractButton* b = finalidades_->button(indice)) b->setChecked(true);
}

// A failure after the checks: the file is gone, the user told, and the error passes on.
template <class Clique>
void TF_ExportacaoPGVAT::gera(Clique clique)
{
    try {
        clique();
    } catch (const kardo::Abort&) {
        // VerificaEmpresa shows its own message before its silent stop, so Abort passes without a
        // second one.
        throw;
    } catch (const std::exception& e) {
        kardo::FalhaGeracaoArquivo(e);
    }
}

void TF_ExportacaoPGVAT::B_VisualizaClick()
{
    gera([this] { TF_ExportacaoRetorno::B_VisualizaClick(); });
}

void TF_ExportacaoPGVAT::B_ImprimeClick()
{
    gera([this] { TF_ExportacaoRetorno::B_ImprimeClick(); });
}

void TF_ExportacaoPGVAT::VerificaAntesDeGerar()
{
    kardo::pgvat::ParametrosPGVAT p;
    p.codigoEmpresa = v_CodigoEmpresa;
    p.idApuracao = v_idApuracaoIcms;
    p.dataInicial = v_DataInicial;
    p.dataFinal = v_DataFinal;
    // Button ids start at 0 and the file's purpose at 1: original 0 becomes 1, substitute 1
    // becomes 2.
    p.finalidade = finalidade() + 1;
    geracao_ = std::make_unique<kardo::pgvat::GeracaoPGVAT>(p);
    geracao_->VerificaEmpresa();
}

void TF_ExportacaoPGVAT::EscreveArquivo(kardo::ReturnFile& arquivo) { geracao_->Executa(arquivo); }

void TF_ExportacaoPGVAT::InformaConclusao()
{
    // Closed first, so that rows read after an earlier generation are not offered again for this
    // one.
    Q_Inscricao->close();
    kardo::relatorios::OfereceInconsistencias(this, *Q_Inscricao, RB_Inscricao);
    TF_ExportacaoRetorno::InformaConclusao();
}
