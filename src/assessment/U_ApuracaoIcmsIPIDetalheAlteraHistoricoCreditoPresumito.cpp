#include "assessment/U_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito.h"

#include "assessment/U_ApuracaoNotas.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito* F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito = nullptr;

namespace ap = kardo::apuracao;
namespace ui = kardo::ui;

TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito(
    QWidget* owner)
    : TF_DetailGrid5(owner)
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito"));
    setWindowTitle(QStringLiteral("Alterar itens selecionados para"));
    B_Novo->hide();

    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    auto edit = [painel](const char* nome, int maximo) {
        auto* e = new QLineEdit(painel);
        e->setObjectName(QLatin1String(nome));
        if (maximo > 0) e->setMaxLength(maximo);
        return e;
    };
    Edt_CodigoAjuste = edit("Edt_CodigoAjuste", 10);
    Edt_CodigoAjusteApuracao = edit("Edt_CodigoAjusteApuracao", 10);
    Edt_Historico = edit("Edt_Historico", 0);
    Edt_Historico->setToolTip(QStringLiteral("F3 - Pesquisa"));
    Spb_Historico = new ui::SpeedButton(painel);
    Spb_Historico->setObjectName(QStringLiteral("Spb_Historico"));
    Spb_Historico->setText(QStringLiteral("..."));
    Lbl_Historico = new QLabel(painel);
    Lbl_Historico->setObjectName(QStringLiteral("Lbl_Historico"));
    Lbl_Historico->setMinimumWidth(260);
    grade->addWidget(new QLabel(QStringLiteral("Código Ajuste Doc. Fiscal"), painel), 0, 0);
    grade->addWidget(Edt_CodigoAjuste, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Código Ajuste Apuração ICMS"), painel), 1, 0);
    grade->addWidget(Edt_CodigoAjusteApuracao, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Histórico"), painel), 2, 0);
    grade->addWidget(Edt_Historico, 2, 1);
    grade->addWidget(Spb_Historico, 2, 2);
    grade->addWidget(Lbl_Historico, 2, 3);
    grade->setColumnStretch(3, 1);
    bodyLayout()->addWidget(painel);
    bodyLayout()->addStretch();

    FirstTabField = Edt_CodigoAjuste;
    setOnExit(Edt_Historico, [this](QWidget*) { Edt_HistoricoExit(); });
    Edt_Historico->installEventFilter(this);
    connect(Spb_Historico, &QAbstractButton::clicked, this, ui::guarded([this](bool) { Spb_HistoricoClick(); }));
    resize(620, 190);
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormShow()
{
    TF_DetailGrid5::FormShow();
    if (Edt_CodigoAjuste->isEnabled()) Edt_CodigoAjuste->setFocus();
    Edt_CodigoAjuste->clear();
    Edt_Historico->clear();
    Lbl_Historico->clear();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormClose(bool& CanClose)
{
    TF_DetailGrid5::FormClose(CanClose);
    if (CanClose) V_TipoNota.clear();
}

bool TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Edt_Historico && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        Spb_Historico->click();
        return true;
    }
    return TF_DetailGrid5::eventFilter(watched, e);
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Spb_HistoricoClick()
{
    Edt_Historico->setFocus();
    const QVariant codigo = kardo::F_PesquisaGlobal5->Open(ap::SqlPesquisaHistoricoCreditoPresumido(), 1, 1, 1,
                                                          kardo::pgWordSearch, QString());
    if (codigo.isNull() || !codigo.isValid()) return;
    Edt_Historico->setText(codigo.toString());
    Edt_Historico->setFocus();
    Edt_HistoricoExit();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Edt_HistoricoExit()
{
    const QString codigo = Edt_Historico->text().trimmed();
    if (codigo.isEmpty()) {
        Lbl_Historico->clear();
        return;
    }
    QString descricao;
    if (!ap::BuscaHistoricoIcms(codigo, descricao)) {
        Lbl_Historico->clear();
        ui::MessageDlg(ap::MensagemHistoricoInvalido(codigo), ui::MsgType::Warning, ui::Ok);
        Edt_Historico->setFocus();
        kardo::abortSilently();
    }
    Lbl_Historico->setText(descricao);
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::B_GravaClick()
{
    const QString ajuste = Edt_CodigoAjuste->text().trimmed();
    const QString apuracao = Edt_CodigoAjusteApuracao->text().trimmed();
    const QString historico = Edt_Historico->text().trimmed();
    auto falta = [](const QString& mensagem, QLineEdit* foco) {
        ui::MessageDlg(mensagem, ui::MsgType::Warning, ui::Ok);
        foco->setFocus();
        kardo::abortSilently();
    };
    switch (ap::ConfereCodigos(ajuste, apuracao, historico)) {
    case ap::ConferenciaCodigos::PerguntaLimpar:
        if (ui::MessageDlg(QStringLiteral("Deseja mesmo limpar os campos \"Código Ajuste Doc. Fiscal\", \"Código Ajuste "
                                          "Apuração ICMS\" e \"Histórico\" do Credito Presumido ou Outorgado para as "
                                          "linhas selecionadas?"),
                           ui::MsgType::Confirmation, ui::Yes | ui::No) != ui::Yes)
            kardo::abortSilently();
        break;
    case ap::ConferenciaCodigos::FaltaCodigoAjuste:
        falta(QStringLiteral("Atenção! O Código Ajuste Doc. Fiscal deve ser informado."), Edt_CodigoAjuste);
        break;
    case ap::ConferenciaCodigos::FaltaCodigoAjusteApuracao:
        falta(QStringLiteral("Atenção! O Código Ajuste Apuração ICMS deve ser informado."), Edt_CodigoAjuste);
        break;
    case ap::ConferenciaCodigos::FaltaHistorico:
        falta(QStringLiteral("Atenção! O Código do Histórico deve ser informado."), Edt_Historico);
        break;
    case ap::ConferenciaCodigos::Aceito:
        break;
    }
    Edt_HistoricoExit();
    ap::AlteraItensSelecionados(V_TipoNota, {ajuste, historico, apuracao});
    close();
}
