#pragma once

// A printed boleto form as data: bands of components placed in millimetres, laid out on A4
// pages and painted by one renderer for the preview, the printer, the PDF and the pictures.

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace kardo::bank_slips {

// The family of every text: Liberation Sans, metric-compatible with the forms' Arial
// (Debian's fonts-liberation2).
inline constexpr const char* kFonteFormulario = "Liberation Sans";

// Page of every form: A4 portrait; margins top 5, bottom 0, left and right 10 mm.
inline constexpr double kLarguraPaginaMm = 210.0;
inline constexpr double kAlturaPaginaMm = 297.0;
inline constexpr double kMargemSuperiorMm = 5.0;
inline constexpr double kMargemEsquerdaMm = 10.0;
inline constexpr double kLarguraFaixaMm = 190.0;
inline constexpr double kAlturaImprimivelMm = kAlturaPaginaMm - kMargemSuperiorMm;  // 292

// The design grid: 96 pixels per inch, the unit in which the filler moves components.
inline constexpr double MmDePixels(double pixels) { return pixels * 25.4 / 96.0; }

enum class TTipoComponente {
    Rotulo,      // single-line label, opaque white, wrapping at spaces
    Memo,        // several lines
    Figura,      // a picture stretched to its box
    Regra,       // a thin rule (its box one pixel high or wide)
    LinhaCorte,  // the dotted cut line
};

struct TblComponente {
    TTipoComponente Tipo = TTipoComponente::Rotulo;
    QString Nome;              // empty for fixed captions that nothing fills
    QRectF Retangulo;          // millimetres inside the band
    QString Texto;             // the caption, or the memo's lines joined by "\n"
    double TamanhoFonte = 10;  // points
    bool Negrito = false;
    Qt::Alignment Alinhamento = Qt::AlignLeft;
    bool Visivel = true;
    QImage Imagem;    // a picture set by the filler (the bar code)
    QString Recurso;  // or a picture of the library's resources (a bank logo), drawn when Imagem is empty

    QStringList Linhas() const;  // of a memo
    void DefinirLinhas(const QStringList& linhas);
    QFont Fonte() const;
};

// One band; its components print in their order, a later one covering an earlier one.
struct TblFaixa {
    QString Nome;
    double Altura = 0;  // millimetres
    bool Habilitada = true;
    std::vector<TblComponente> Componentes;

    TblComponente* Procurar(const QString& nome);
    const TblComponente* Procurar(const QString& nome) const;
    void TrazerParaFrente(const QString& nome);
    void EnviarParaTras(const QString& nome);
};

enum class TModeloBoleto { Boleto, Boleto021, Boleto104, BoletoSemRegistro };

// Where a band sits: its index in the form and its top on the page, in millimetres.
struct TblFaixaPosicionada {
    int Faixa = 0;
    double Topo = 0;
};
using TblPagina = std::vector<TblFaixaPosicionada>;

class TblFormulario {
public:
    TModeloBoleto Modelo = TModeloBoleto::Boleto;
    QString ReportTitle;
    std::vector<TblFaixa> Faixas;

    // The component or band of that name; a name the design does not hold is a programming
    // error and raises.
    TblComponente& Componente(const QString& nome);
    const TblComponente& Componente(const QString& nome) const;
    bool Possui(const QString& nome) const;
    TblFaixa& Faixa(const QString& nome);
    const TblFaixa& Faixa(const QString& nome) const;

    // Enabled bands in order; a band taller than what is left of the page starts a new one.
    std::vector<TblPagina> Paginas() const;
};

// A picture of the library's resources at 12 dots per millimetre of its design size; read once.
QImage ImagemRecurso(const QString& recurso);

// Paints page N (0-based) of the laid-out form with the painter's origin at the paper's top-left
// corner and `pixelsPorMm` device pixels to the millimetre.
void DesenharPagina(QPainter& pintor, const TblFormulario& formulario, const TblPagina& pagina, double pixelsPorMm);
// Lays every page onto the device (A4, no margins of its own); the page count.
int RenderizarFormulario(const TblFormulario& formulario, QPagedPaintDevice& dispositivo);
// Page N (0-based) as a picture of `dpi` dots per inch on white.
QImage ImagemPagina(const TblFormulario& formulario, int pagina, double dpi);

}  // namespace kardo::bank_slips
