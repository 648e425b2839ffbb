#include "bank_slips/forms/blSaidaBoleto.h"

#include "bank_slips/forms/blBoletos.h"
#include "bank_slips/forms/blPreencherBoleto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;

namespace {

// The own number and the document number enter a PDF's name by their first characters only, so
// that a long number still makes a name the file system takes; the suffix keeps it unique.
constexpr int kNossoNumeroNoNome = 20;
constexpr int kDocumentoNoNome = 40;

QString SoSeguros(const QString& texto) {
    QString limpo;
    for (QChar c : texto)
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'-')
            limpo += c;
    return limpo;
}

void ImprimirEm(const TblFormulario& formulario, QPrinter& impressora) {
    impressora.setFullPage(true);
    impressora.setCopyCount(1);
    impressora.setDocName(formulario.ReportTitle);
    RenderizarFormulario(formulario, impressora);
}

void ImprimirFormulario(const TblFormulario& formulario, QPrinter* escolhida) {
    if (escolhida) {
        ImprimirEm(formulario, *escolhida);
        return;
    }
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull()) throw BankSlipError(u"Não há impressora padrão para imprimir o boleto."_s);
    QPrinter impressora(padrao, QPrinter::HighResolution);
    ImprimirEm(formulario, impressora);
}

void VisualizarFormulario(const TblFormulario& formulario) {
    TblVisualizacaoBoleto janela(formulario);
    janela.exec();
}

// Why a PDF file could not be created, in the user's words where the system's are not.
QString MotivoFalhaCriacao(const QFile& arquivo) {
    const qsizetype tamanho = QFile::encodeName(arquivo.fileName()).size();
    if (tamanho >= PATH_MAX)
        return u"o caminho tem %1 caracteres, e o sistema aceita até %2; indique uma pasta temporária de "
               u"caminho mais curto"_s.arg(tamanho)
            .arg(PATH_MAX - 1);
    if (!QFileInfo(QFileInfo(arquivo.fileName()).absolutePath()).isWritable())
        return u"a pasta temporária não permite gravar"_s;
    return arquivo.errorString();
}

// Creates the file only when no file of that name exists, trying another suffix if one does.
QString CriarArquivoExclusivo(const TblTitulo& titulo, const QDateTime& agora, QFile& arquivo) {
    // Qt gives an empty path for a temporary folder that does not exist.
    const QString pasta = QDir::tempPath();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        throw BankSlipError(u"Não foi possível criar o arquivo PDF: a pasta temporária não está disponível."_s);
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        const QString sufixo =
            QString::number(QRandomGenerator::global()->generate() % 0xFFFFFF, 16).rightJustified(6, u'0');
        arquivo.setFileName(QDir(pasta).filePath(NomeArquivoPDF(titulo, agora, sufixo)));
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return arquivo.fileName();
        if (!arquivo.exists()) break;
    }
    throw BankSlipError(
        u"Não foi possível criar o arquivo PDF %1: %2"_s.arg(arquivo.fileName(), MotivoFalhaCriacao(arquivo)));
}

}  // namespace

QString NomeArquivoPDF(const TblTitulo& ATitulo, const QDateTime& AMomento, const QString& ASufixo) {
    return u"Tit"_s + SoSeguros(ATitulo.NossoNumero).left(kNossoNumeroNoNome) +
           SoSeguros(ATitulo.NumeroDocumento).left(kDocumentoNoNome) +
           AMomento.toString(u"ddMMyyyyhhmmss"_s) + u"_"_s + SoSeguros(ASufixo) + u".pdf"_s;
}

void GravarRelatorioPDF(const TblFormulario& AFormulario, QIODevice& ADestino) {
    QPdfWriter pdf(&ADestino);
    pdf.setTitle(AFormulario.ReportTitle);
    pdf.setCreator(u"Boletos"_s);
    RenderizarFormulario(AFormulario, pdf);
}

void Visualizar(TblTitulo& ATitulo) { VisualizarFormulario(FormularioBoleto(ATitulo)); }

void Imprimir(TblTitulo& ATitulo, QPrinter* AImpressora) { ImprimirFormulario(FormularioBoleto(ATitulo), AImpressora); }

QString GerarPDF(TblTitulo& ATitulo, const QString& Operacao, const QString& OrigemGeracao,
                 QStringList& MensagemInstrucao, QPrinter* AImpressora) {
    Q_UNUSED(OrigemGeracao);
    const QDateTime agora = QDateTime::currentDateTime();  // the stamp is taken before the fill
    const TblFormulario formulario = FormularioBoleto(ATitulo);
    MensagemInstrucao = formulario.Componente(u"txtInstrucoes"_s).Linhas();

    QFile arquivo;
    const QString caminho = CriarArquivoExclusivo(ATitulo, agora, arquivo);
    try {
        GravarRelatorioPDF(formulario, arquivo);
        arquivo.close();
        if (arquivo.error() != QFileDevice::NoError || QFileInfo(caminho).size() == 0)
            throw BankSlipError(u"O arquivo PDF %1 não foi gravado: %2"_s.arg(caminho, arquivo.errorString()));
    } catch (...) {
        arquivo.close();
        QFile::remove(caminho);
        throw;
    }

    if (Operacao.startsWith(u'I'))
        ImprimirFormulario(formulario, AImpressora);
    else if (Operacao.startsWith(u'V'))
        VisualizarFormulario(formulario);
    return caminho;
}

namespace {
constexpr double kDpiTela = 96.0;

QImage PaginaMonocromatica(const TblFormulario& formulario, int pagina) {
    return ImagemPagina(formulario, pagina, kDpiTela).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}
}  // namespace

QImage ImagemBoleto(TblTitulo& ATitulo) {
    return PaginaMonocromatica(FormularioPreenchido(ATitulo, TModeloBoleto::Boleto), 0);
}

QImage ImagemFichaCompensacao(TblTitulo& ATitulo) {
    const TblFormulario formulario = FormularioPreenchido(ATitulo, TModeloBoleto::Boleto);
    const int indice =
        static_cast<int>(&formulario.Faixa(QString::fromLatin1(kFichaCompensacao)) - formulario.Faixas.data());
    const std::vector<TblPagina> paginas = formulario.Paginas();
    for (int p = 0; p < static_cast<int>(paginas.size()); ++p) {
        for (const TblFaixaPosicionada& faixa : paginas[p]) {
            if (faixa.Faixa != indice) continue;
            const QImage pagina = PaginaMonocromatica(formulario, p);
            // From 5 pixels above the slip to its foot, the side margins trimmed, stretched to the
            // page's width.
            const double pixelsPorMm = kDpiTela / 25.4;
            const int topo = qRound(faixa.Topo * pixelsPorMm) - 5;
            const int pe =
                std::min(pagina.height(), qRound((faixa.Topo + formulario.Faixas[indice].Altura) * pixelsPorMm));
            const QRect origem(35, topo, 762 - 35, pe - topo);
            return pagina.copy(origem).scaled(pagina.width(), origem.height(), Qt::IgnoreAspectRatio,
                                              Qt::FastTransformation);
        }
    }
    return {};
}

// -- Preview window

TblVisualizacaoBoleto::TblVisualizacaoBoleto(TblFormulario AFormulario, QWidget* parent)
    : QDialog(parent), formulario_(std::move(AFormulario)), impressora_(std::make_unique<QPrinter>()) {
    setWindowTitle(formulario_.ReportTitle);
    resize(900, 1000);
    impressora_->setFullPage(true);
    Visualizador = new QPrintPreviewWidget(impressora_.get(), this);
    Visualizador->setZoomMode(QPrintPreviewWidget::FitInView);
    // No exception may cross Qt's event loop: a failure is shown once the preview is laid out.
    connect(Visualizador, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* impressora) {
        try {
            RenderizarFormulario(formulario_, *impressora);
        } catch (const kardo::Error& e) {
            QTimer::singleShot(0, this,
                               [this, texto = e.message()] { QMessageBox::warning(this, windowTitle(), texto); });
        }
    });

    B_Imprimir = new QPushButton(u"&Imprimir"_s, this);
    B_SalvarPDF = new QPushButton(u"&Salvar PDF"_s, this);
    B_Fechar = new QPushButton(u"&Fechar"_s, this);
    connect(B_Imprimir, &QPushButton::clicked, this, &TblVisualizacaoBoleto::B_ImprimirClick);
    connect(B_SalvarPDF, &QPushButton::clicked, this, &TblVisualizacaoBoleto::B_SalvarPDFClick);
    connect(B_Fechar, &QPushButton::clicked, this, &QDialog::accept);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(B_Imprimir);
    botoes->addWidget(B_SalvarPDF);
    botoes->addStretch();
    botoes->addWidget(B_Fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(botoes);
    layout->addWidget(Visualizador, 1);
}

TblVisualizacaoBoleto::~TblVisualizacaoBoleto() = default;

void TblVisualizacaoBoleto::B_ImprimirClick() {
    QPrinter impressora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted) return;
    try {
        ImprimirEm(formulario_, impressora);
    } catch (const kardo::Error& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void TblVisualizacaoBoleto::B_SalvarPDFClick() {
    const QString caminho = QFileDialog::getSaveFileName(this, u"Salvar boleto"_s, QDir::homePath(),
                                                         u"Arquivo PDF (*.pdf);;Todos os arquivos (*)"_s);
    if (caminho.isEmpty()) return;
    QFile arquivo(caminho);
    try {
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw BankSlipError(u"Não foi possível criar o arquivo PDF %1: %2"_s.arg(caminho, arquivo.errorString()));
        GravarRelatorioPDF(formulario_, arquivo);
        arquivo.close();
        if (arquivo.error() != QFileDevice::NoError)
            throw BankSlipError(u"O arquivo PDF %1 não foi gravado: %2"_s.arg(caminho, arquivo.errorString()));
    } catch (const kardo::Error& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

}  // namespace kardo::bank_slips
