#include "frame/U_Erro.h"

#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace kardo {

TF_Erro* F_Erro = nullptr;

namespace {

const QLatin1String crlf("\r\n");

void executa(const QString& sql)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(sql);
    q.execSql();
}

}  // namespace

QString MensagemDoErro(const std::exception& e)
{
    if (const auto* erro = dynamic_cast<const Error*>(&e)) return erro->message();
    return QString::fromLocal8Bit(e.what());
}

void FalhaGeracaoArquivo(const std::exception& e)
{
    ui::MessageDlg(QStringLiteral("Erro ao tentar gerar o arquivo!") + crlf + MensagemDoErro(e), ui::MsgType::Error, ui::Ok);
    abortSilently();
}

TF_Erro::TF_Erro(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    resize(420, 220);
    setAutoFillBackground(true);
    QPalette cores = palette();
    cores.setColor(QPalette::Window, Qt::white);
    cores.setColor(QPalette::Base, Qt::white);
    cores.setColor(QPalette::Text, QColor(0, 0, 128));
    setPalette(cores);

    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    layout->addLayout(linha, 1);
    Icone = new QLabel(this);
    Icone->setObjectName(QStringLiteral("Icone"));
    Icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    linha->addWidget(Icone, 0, Qt::AlignTop);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    linha->addWidget(Memo1, 1);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    QFont negrito = SpeedButton1->font();
    negrito.setBold(true);
    SpeedButton1->setFont(negrito);
    SpeedButton1->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(SpeedButton1, 0, Qt::AlignHCenter);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The short-cut works while the window is active, menu open or not.
    addAction(Fechar1);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(p)); });

    connect(SpeedButton1, &QToolButton::clicked, this, ui::guarded([this](bool) { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this, ui::guarded([this](bool) { Fechar1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, ui::guarded([this](bool) { Copiarinformaestcnicas1Click(); }));
}

void TF_Erro::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TF_Erro::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter pintor(this);
    pintor.setPen(QPen(QColor(0, 0, 128), 2));
    pintor.drawRect(rect().adjusted(1, 1, -1, -1));
}

void TF_Erro::SpeedButton1Click() { close(); }

void TF_Erro::Fechar1Click() { close(); }

QString TF_Erro::InformacoesTecnicas() const
{
    QStringList linhas{QStringLiteral("****** Mensagem Exibida ******")};
    linhas << Memo1->toPlainText().split(QLatin1Char('\n'));
    linhas << QString() << QStringLiteral("****** Mensagem Técnica ******") << sMensagemTecnica;
    QString texto;
    for (const QString& linha : linhas) texto += linha + crlf;
    return texto;
}

void TF_Erro::Copiarinformaestcnicas1Click() { QGuiApplication::clipboard()->setText(InformacoesTecnicas()); }

QString TF_Erro::MensagemServidor(const QString& mensagem)
{
    // A server that cannot answer (a lost connection, an aborted transaction) must not hide
    // the error: the raw message is shown instead.
    try {
        db::Query q(QStringLiteral("Data_Base"), this);
        q.setSql(QStringLiteral("SELECT pkg_erro.mensagem_erro(:1) AS mensagem"));
        q.paramByName(QStringLiteral("1")).setAsString(mensagem);
        q.open();
        return q.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const std::exception&) {
        return mensagem;
    }
}

void TF_Erro::Translate(QObject* /*Sender*/, const std::exception& E)
{
    const QString mensagem = MensagemDoErro(E);
    if (!mensagem.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        sMensagemTecnica = mensagem;
        Memo1->setPlainText(MensagemServidor(mensagem));
        ui::showModal(this);
        return;
    }

    executa(QStringLiteral("SELECT pkg_inconsistencia_contabil.grava_inconsistencia()"));
    // Once recorded, the inconsistencies are cleared whatever happens next.
    auto zera = [] {
        executa(QStringLiteral("WITH excluidas AS (DELETE FROM kardo_fis.inconsistencia_contabilizacao)\n"
                               "SELECT pkg_inconsistencia_contabil.zera_inconsistencia()"));
    };
    try {
        auto janela = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
        ui::ModuleApplication::instance().ownWindow(janela.get());
        janela->Q_Inconsistencia.close();
        janela->Q_Inconsistencia.open();
        if (!janela->Q_Inconsistencia.isEmpty()) ui::showModal(janela.get());
    } catch (...) {
        try {
            zera();
        } catch (...) {
            // The first error is the one worth showing.
        }
        throw;
    }
    zera();
}

}  // namespace kardo
