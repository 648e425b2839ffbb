/*
 * Lays out a boleto form on A4 pages and paints it. Paginas assigns the enabled bands to pages,
 * and DesenharPagina paints one of those pages with whatever painter it is given.
 * RenderizarFormulario and ImagemPagina both go through these two, so a paged device and a picture
 * share one layout. Measures stay in millimetres until painting, when a single
 * pixels-per-millimetre factor scales them. Painting writes nothing back to the form, so texts,
 * pictures, visibility and component order must be settled beforehand.
 */
#include "bank_slips/forms/blFormulario.h"

#include "bank_slips/blCobranca.h"

#include <QPagedPaintDevice>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>
#include <map>

namespace kardo::bank_slips {

// Splitting an empty string would give one empty line, so an empty text is answered with an empty
// list instead.
QStringList TblComponente::Linhas() const { return Texto.isEmpty() ? QStringList() : Texto.split(QLatin1Char('\n')); }

void TblComponente::DefinirLinhas(const QStringList& linhas) { Texto = linhas.join(QLatin1Char('\n')); }

QFont TblComponente::Fonte() const {
    QFont fonte(QString::fromLatin1(kFonteFormulario));
    fonte.setPointSizeF(TamanhoFonte);
    fonte.setBold(Negrito);
    return fonte;
}

// -- Bands

TblComponente* TblFaixa::Procurar(const QString& nome) {
    if (nome.isEmpty()) return nullptr;  // fixed captions and rules have no name
    auto item = std::find_if(Componentes.begin(), Componentes.end(),
                             [&nome](const TblComponente& c) { return c.Nome == nome; });
    return item == Componentes.end() ? nullptr : &*item;
}

const TblComponente* TblFaixa::Procurar(const QString& nome) const {
    // The non-const search modifies nothing, so casting const away here only shares its code.
    return const_cast<TblFaixa*>(this)->Procurar(nome);
}

void TblFaixa::TrazerParaFrente(const QString& nome) {
    auto item = std::find_if(Componentes.begin(), Componentes.end(),
                             [&nome](const TblComponente& c) { return c.Nome == nome; });
    // Moves the component to the end, where it paints last: A, B, C, D with B brought forward
    // becomes A, C, D, B. The others keep their order, but elements shift inside the vector, so a
    // pointer taken earlier from Procurar may now point at another component.
    if (item != Componentes.end()) std::rotate(item, item + 1, Componentes.end());
}

void TblFaixa::EnviarParaTras(const QString& nome) {
    auto item = std::find_if(Componentes.begin(), Componentes.end(),
                             [&nome](const TblComponente& c) { return c.Nome == nome; });
    // The mirror move: A, B, C, D with C sent back becomes C, A, B, D, so C paints first and the
    // rest can cover it.
    if (item != Componentes.end()) std::rotate(Componentes.begin(), item, item + 1);
}

// -- Form

namespace {
[[noreturn]] void NomeDesconhecido(const QString& nome) {
    throw BankSlipError(QStringLiteral("O formulário do boleto não tem o componente %1").arg(nome));
}
}  // namespace

// Bands are searched in order and the first match wins; a name repeated in a later band is reached
// only through that band's own Procurar.
TblComponente& TblFormulario::Componente(const QString& nome) {
    for (TblFaixa& faixa : Faixas)
        if (TblComponente* c = faixa.Procurar(nome)) return *c;
    NomeDesconhecido(nome);
}

const TblComponente& TblFormulario::Componente(const QString& nome) const {
    return const_cast<TblFormulario*>(this)->Componente(nome);
}

bool TblFormulario::Possui(const QString& nome) const {
    return std::any_of(Faixas.begin(), Faixas.end(), [&nome](const TblFaixa& f) { return f.Procurar(nome); });
}

TblFaixa& TblFormulario::Faixa(const QString& nome) {
    for (TblFaixa& faixa : Faixas)
        if (faixa.Nome == nome) return faixa;
    NomeDesconhecido(nome);
}

const TblFaixa& TblFormulario::Faixa(const QString& nome) const {
    return const_cast<TblFormulario*>(this)->Faixa(nome);
}

std::vector<TblPagina> TblFormulario::Paginas() const {
    // Starting with one page means a form without enabled bands still yields a blank page.
    std::vector<TblPagina> paginas(1);
    double usado = 0;
    for (int i = 0; i < static_cast<int>(Faixas.size()); ++i) {
        const TblFaixa& faixa = Faixas[i];
        if (!faixa.Habilitada) continue;
        // A band is never split: one that does not fit what is left starts a new page.
        if (usado > 0 && usado + faixa.Altura > kAlturaImprimivelMm + 1e-9) {
            // Bands of 100, 150 and 60 mm: the first two use 250, the third would reach 310 of
            // 292, so it opens page two. A band taller than a whole page gets no empty page before
            // it, because a break needs something already placed. The 1e-9 absorbs rounding when
            // bands fill the page exactly.
            paginas.emplace_back();
            usado = 0;
        }
        // Stores the index into Faixas, so the pages hold only while the bands keep their order.
        paginas.back().push_back({i, kMargemSuperiorMm + usado});
        usado += faixa.Altura;
    }
    return paginas;
}

// -- Renderer

QImage ImagemRecurso(const QString& recurso) {
    static std::map<QString, QImage> lidas;
    auto item = lidas.find(recurso);
    if (item != lidas.end()) return item->second;
    QImageReader leitor(recurso);
    // The size is asked for before reading because the scaled size must be set before read(). A 30
    // by 10 SVG is rasterised at 360 by 120; other formats keep their own pixels.
    const QSize tamanho = leitor.size();
    // SVG logos are drawn at their design size in millimetres times 12 (about 300 dpi).
    if (tamanho.isValid() && leitor.format() == "svg") leitor.setScaledSize(tamanho * 12);
    QImage imagem = leitor.read();
    // A failed read is stored too, as a null image, and is not tried again.
    lidas.emplace(recurso, imagem);
    return imagem;
}

namespace {

void DesenharComponente(QPainter& pintor, const TblComponente& c, const QRectF& caixa) {
    switch (c.Tipo) {
        case TTipoComponente::Rotulo:
        case TTipoComponente::Memo: {
            // The box is whitened even when the text is empty, so a blank label still hides
            // whatever was painted under it.
            pintor.fillRect(caixa, Qt::white);
            if (c.Texto.isEmpty()) return;
            pintor.save();
            pintor.setFont(c.Fonte());
            pintor.setPen(Qt::black);
            // A box of one line does not wrap: a text a hair wider than its box (another font's
            // rounding) keeps its last word, overflowing by at most a millimetre.
            const QFontMetricsF medidas(pintor.font(), pintor.device());
            const bool umaLinha = c.Tipo == TTipoComponente::Rotulo && caixa.height() < 2 * medidas.height();
            // One millimetre in device pixels, about 3.8 at 96 dpi. It widens the clip on both
            // sides, since right-aligned or centred text can overflow to the left.
            const double folga = umaLinha ? pintor.device()->logicalDpiX() / 25.4 : 0;
            pintor.setClipRect(caixa.adjusted(-folga, 0, folga, 0));
            const int opcoes = static_cast<int>(c.Alinhamento | Qt::AlignTop) | (umaLinha ? 0 : Qt::TextWordWrap);
            pintor.drawText(caixa, opcoes, c.Texto);
            pintor.restore();
            return;
        }
        case TTipoComponente::Figura: {
            // A picture set in Imagem wins over the resource. With neither, nothing is painted,
            // not even a white box.
            const QImage imagem = c.Imagem.isNull() && !c.Recurso.isEmpty() ? ImagemRecurso(c.Recurso) : c.Imagem;
            if (!imagem.isNull()) pintor.drawImage(caixa, imagem);
            return;
        }
        case TTipoComponente::Regra: {
            // On whole device pixels, at least one thick, so a rule stays sharp at any resolution.
            const QRect inteiro(qRound(caixa.left()), qRound(caixa.top()), std::max(1, qRound(caixa.width())),
                                std::max(1, qRound(caixa.height())));
            pintor.fillRect(inteiro, Qt::black);
            return;
        }
        case TTipoComponente::LinhaCorte: {
            QPen caneta(Qt::black, std::max(1.0, caixa.height()), Qt::DotLine);
            pintor.save();
            pintor.setPen(caneta);
            const double y = caixa.center().y();
            pintor.drawLine(QPointF(caixa.left(), y), QPointF(caixa.right(), y));
            pintor.restore();
            return;
        }
    }
}

QRectF EmPixels(const QRectF& mm, double pixelsPorMm) {
    return QRectF(mm.left() * pixelsPorMm, mm.top() * pixelsPorMm, mm.width() * pixelsPorMm, mm.height() * pixelsPorMm);
}

}  // namespace

void DesenharPagina(QPainter& pintor, const TblFormulario& formulario, const TblPagina& pagina, double pixelsPorMm) {
    pintor.save();
    // Without smoothing, a stretched bar code keeps hard edges instead of grey ones.
    pintor.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const TblFaixaPosicionada& posicao : pagina) {
        const TblFaixa& faixa = formulario.Faixas[posicao.Faixa];
        // The band starts on a whole device pixel, so it looks the same wherever it lands.
        const QPointF origem(qRound(kMargemEsquerdaMm * pixelsPorMm), qRound(posicao.Topo * pixelsPorMm));
        for (const TblComponente& c : faixa.Componentes) {
            if (!c.Visivel) continue;
            QRectF mm = c.Retangulo;
            // Rules are one design pixel whatever their stored size.
            if (c.Tipo == TTipoComponente::Regra) {
                // The shorter side marks the rule's direction and is the one replaced. One design
                // pixel is 0.2646 mm, which at 300 dpi is 3.125 device pixels, painted as 3.
                if (mm.width() <= mm.height())
                    mm.setWidth(MmDePixels(1));
                else
                    mm.setHeight(MmDePixels(1));
            }
            DesenharComponente(pintor, c, EmPixels(mm, pixelsPorMm).translated(origem));
        }
    }
    pintor.restore();
}

int RenderizarFormulario(const TblFormulario& formulario, QPagedPaintDevice& dispositivo) {
    dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    const std::vector<TblPagina> paginas = formulario.Paginas();
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw BankSlipError(QStringLiteral("Não foi possível iniciar a impressão do boleto."));
    // The horizontal resolution scales both axes, so the device needs equal resolution in each
    // direction.
    const double pixelsPorMm = dispositivo.logicalDpiX() / 25.4;
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        // begin() has already opened the first page, so newPage() is called only from the second
        // on.
        if (i > 0 && !dispositivo.newPage())
            throw BankSlipError(QStringLiteral("Não foi possível iniciar a página %1 do boleto.").arg(i + 1));
        DesenharPagina(pintor, formulario, paginas[i], pixelsPorMm);
    }
    // Ended explicitly because the painter's destructor could not report a failure.
    if (!pintor.end()) throw BankSlipError(QStringLiteral("Não foi possível concluir a impressão do boleto."));
    return static_cast<int>(paginas.size());
}

QImage ImagemPagina(const TblFormulario& formulario, int pagina, double dpi) {
    const std::vector<TblPagina> paginas = formulario.Paginas();
    const double pixelsPorMm = dpi / 25.4;
    QImage imagem(qRound(kLarguraPaginaMm * pixelsPorMm), qRound(kAlturaPaginaMm * pixelsPorMm), QImage::Format_RGB32);
    // Fonts are sized in points, so the image must carry its resolution before the painter opens,
    // or text would not scale with the boxes.
    const int pontosPorMetro = qRound(dpi / 0.0254);
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    imagem.fill(Qt::white);
    // A page number out of range gives a blank white sheet, not an error.
    if (pagina >= 0 && pagina < static_cast<int>(paginas.size())) {
        QPainter pintor(&imagem);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        DesenharPagina(pintor, formulario, paginas[pagina], pixelsPorMm);
    }
    return imagem;
}

}  // namespace kardo::bank_slips
