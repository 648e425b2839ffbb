#include "bank_slips/forms/blBoletos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kAlturaLegenda = 2.6;  // a 6 pt caption
constexpr double kAlturaDado = 4.0;
constexpr double kLarguraFaixa = kLarguraFaixaMm;

QString Logo(const QString& banco) { return u":/bank_slips/logos/banco"_s + banco + u".svg"_s; }

// Adds components to one band, in stacking order.
class Desenho {
public:
    explicit Desenho(TblFaixa& faixa) : faixa_(faixa) {}

    TblComponente& Texto(const QString& nome, double x, double y, double w, double h, const QString& texto, double pt,
                         bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft) {
        TblComponente c;
        c.Nome = nome;
        c.Retangulo = QRectF(x, y, w, h);
        c.Texto = texto;
        c.TamanhoFonte = pt;
        c.Negrito = negrito;
        c.Alinhamento = alinhamento;
        return Adicionar(std::move(c));
    }
    // A 6 pt caption.
    TblComponente& Legenda(const QString& nome, double x, double y, double w, const QString& texto,
                           Qt::Alignment alinhamento = Qt::AlignLeft) {
        return Texto(nome, x, y, w, kAlturaLegenda, texto, 6, false, alinhamento);
    }
    TblComponente& Memo(const QString& nome, double x, double y, double w, double h, double pt,
                        Qt::Alignment alinhamento = Qt::AlignLeft) {
        TblComponente& c = Texto(nome, x, y, w, h, nome, pt, false, alinhamento);
        c.Tipo = TTipoComponente::Memo;
        return c;
    }
    TblComponente& Figura(const QString& nome, const QRectF& caixa, const QString& recurso = {}) {
        TblComponente c;
        c.Tipo = TTipoComponente::Figura;
        c.Nome = nome;
        c.Retangulo = caixa;
        c.Recurso = recurso;
        return Adicionar(std::move(c));
    }
    void Horizontal(double y, double x1 = 0, double x2 = kLarguraFaixa) { Regra(QRectF(x1, y, x2 - x1, 0)); }
    void Vertical(double x, double y1, double y2) { Regra(QRectF(x, y1, 0, y2 - y1)); }
    void Corte(const QString& nome, double y) {
        TblComponente c;
        c.Tipo = TTipoComponente::LinhaCorte;
        c.Nome = nome;
        c.Retangulo = QRectF(0, y, 190.8, MmDePixels(1));
        Adicionar(std::move(c));
    }

private:
    void Regra(const QRectF& caixa) {
        TblComponente c;
        c.Tipo = TTipoComponente::Regra;
        c.Retangulo = caixa;
        Adicionar(std::move(c));
    }
    TblComponente& Adicionar(TblComponente c) {
        faixa_.Componentes.push_back(std::move(c));
        return faixa_.Componentes.back();
    }
    TblFaixa& faixa_;
};

// -- Logos

enum class Parte { Entrega, Recibo, Registro, Compensacao };

const std::vector<TblLogoBanco>& LogosBoleto() {
    static const std::vector<TblLogoBanco> logos{
        {u"399"_s, u"imgNomeBancoEntrega"_s, u"imgNomeBanco"_s, u"imgNomeBanco2"_s, u"imgNomeBanco03"_s},
        {u"356"_s, u"imgNomeBancoEntregaReal"_s, u"imgNomeBancoReal"_s, u"imgNomeBancoReal2"_s, u"imgNomeBancoReal3"_s},
        {u"748"_s, u"imgNomeBancoEntregaSicredi"_s, u"imgNomeBancoSicredi"_s, u"imgNomeBancoSicredi2"_s,
         u"imgNomeBancoSicredi3"_s},
        {u"341"_s, u"imgNomeBancoEntregaItau"_s, u"imgNomeBancoItau"_s, u"imgNomeBancoItau2"_s, u"imgNomeBancoItau3"_s},
        {u"653"_s, u"imgNomeBancoEntregaVoiter"_s, u"imgNomeBancoVoiter"_s, u"imgNomeBancoVoiter2"_s,
         u"imgNomeBancoVoiter3"_s},
        {u"033"_s, u"imgNomeBancoEntregaSantander"_s, u"imgNomeBancoSantander"_s, u"imgNomeBancoSantander2"_s,
         u"imgNomeBancoSantander3"_s},
        {u"246"_s, u"imgNomeBancoEntregaABC"_s, u"imgNomeBancoABC"_s, u"imgNomeBancoABC2"_s, u"imgNomeBancoABC3"_s},
        {u"212"_s, u"imgNomeBancoEntregaOriginal"_s, u"imgNomeBancoOriginal"_s, u"imgNomeBancoOriginal2"_s,
         u"imgNomeBancoOriginal3"_s},
        {u"756"_s, u"imgNomeBancoEntregaSicoob"_s, u"imgNomeBancoSicoob"_s, u"imgNomeBancoSicoob2"_s,
         u"imgNomeBancoSicoob3"_s},
        {u"707"_s, {}, u"imgNomeBancoDaycoval1"_s, u"imgNomeBancoDaycoval2"_s, u"imgNomeBancoDaycoval3"_s},
        {u"224"_s, {}, u"imgNomeBancoFibra1"_s, u"imgNomebancoFibra2"_s, u"imgNomeBancoFibra3"_s},
        {u"643"_s, u"imgNomeBancoEntregaPine"_s, u"imgNomeBancoPine1"_s, u"imgNomeBancoPine2"_s,
         u"imgNomeBancoPine3"_s},
        {u"604"_s, u"imgNomeBancoEntregaIndustrial"_s, u"imgNomeBancoIndustrial"_s, u"imgNomeBancoIndustrial2"_s,
         u"imgNomeBancoIndustrial3"_s},
        {u"329"_s, u"imgNomeBancoEntregaQI"_s, u"imgNomeBancoQI"_s, u"imgNomeBancoQI2"_s, u"imgNomeBancoQI3"_s},
        {u"457"_s, u"imgNomeBancoEntregaUY3"_s, u"imgNomeBancoUY3"_s, u"imgNomeBancoUY32"_s, u"imgNomeBancoUY33"_s},
    };
    return logos;
}

const QString& NomeLogo(const TblLogoBanco& logo, Parte parte) {
    switch (parte) {
        case Parte::Entrega:
            return logo.Entrega;
        case Parte::Recibo:
            return logo.Recibo;
        case Parte::Registro:
            return logo.Registro;
        case Parte::Compensacao:
            break;
    }
    return logo.Compensacao;
}

// The logo box of a part: stretched over the header cell, or at the picture's own size.
QRectF CaixaLogo(const QString& banco, Parte parte) {
    const double x = parte == Parte::Entrega ? 0.8 : 0.5;
    if (banco == u"399"_s) return QRectF(x + 1.4, 1.2, 28.6, 7.1);
    if (banco == u"341"_s) return QRectF(x + 1.4, 0.8, 8.0, 8.0);
    return QRectF(x, 0.9, 35.0, 8.0);
}

void Logos(Desenho& d, TModeloBoleto modelo, Parte parte) {
    for (const TblLogoBanco& logo : LogosFormulario(modelo)) {
        const QString& nome = NomeLogo(logo, parte);
        if (!nome.isEmpty()) d.Figura(nome, CaixaLogo(logo.Banco, parte), Logo(logo.Banco));
    }
}

// -- The slip grid shared by the payer's receipt, the registration slip and the compensation slip

struct Grade {
    TModeloBoleto modelo;
    Parte parte;
    QString s;      // the name suffix of the part: "", "2", "3"
    double dTopo;   // rows from the local-payment row to the beneficiary row move by this
    double dBaixo;  // rows from the document row down move by this

    bool semRegistro() const { return modelo == TModeloBoleto::BoletoSemRegistro; }
    bool m104() const { return modelo == TModeloBoleto::Boleto104; }
    bool comCip() const { return modelo == TModeloBoleto::Boleto || modelo == TModeloBoleto::Boleto021; }
    QString n(const char* base) const { return QString::fromLatin1(base) + s; }
    double t(double y) const { return y + dTopo; }
    double b(double y) const { return y + dBaixo; }
};

void Cabecalho(Desenho& d, const Grade& g) {
    Logos(d, g.modelo, g.parte);
    if (g.modelo != TModeloBoleto::Boleto021) {
        const bool alto104 = g.m104() && g.parte != Parte::Registro;
        d.Texto(g.n("txtNomeBanco"), -0.3, alto104 ? 2.6 : 1.6, 36.0, alto104 ? 5.0 : 7.9, u"txtNomeBanco"_s, 10, true,
                Qt::AlignHCenter);
    }
    d.Texto(g.n("txtCodigoBanco"), 36.0, 1.6, 22.2, 7.9, u"000-0"_s, 18, true, Qt::AlignHCenter);
    d.Vertical(35.8, 0, 9.5);
    d.Vertical(58.4, 0, 9.5);
}

void Grade5(Desenho& d, const Grade& g) {
    const bool sr = g.semRegistro();
    const bool m104 = g.m104();
    const auto c = [](const char* texto) { return QString::fromUtf8(texto); };
    const Qt::Alignment centro = Qt::AlignHCenter;

    // Local-payment row.
    d.Legenda(g.n("lblLocalPagamento"), 0.5, g.t(9.8), 134.9,
              m104 ? c("Local de Pagamento")
                   : c("Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)"));
    d.Texto(g.n("txtLocalPagamento"), 2.1, g.t(12.4), 132.8, kAlturaDado, u"txtLocalPagamento"_s, 8);
    if (sr) {
        d.Legenda({}, 136.5, g.t(9.8), 22.0, c("Parcela"));
        d.Texto(g.n("txtParcela"), 137.3, g.t(12.2), 20.6, 4.2, u"txtParcela"_s, 9, true, centro);
        d.Legenda(g.n("lblDataVencimento"), 160.9, g.t(9.8), 28.0, c("Vencimento"));
        d.Texto(g.n("txtDataVencimento"), 162.7, g.t(12.2), 25.9, 4.2, u"txtDataVencimento"_s, 9, true, centro);
        d.Vertical(159.8, g.t(9.8), g.t(15.6));
    } else {
        d.Legenda(g.n("lblDataVencimento"), 136.5, g.t(9.8), 52.0, c("Vencimento"));
        d.Texto(g.n("txtDataVencimento"), 134.9, g.t(12.2), 47.4, 4.2, u"txtDataVencimento"_s, 9, true, Qt::AlignRight);
    }

    // Beneficiary row.
    const QString agencia = sr                         ? c("Agência/Código Cedente")
                            : g.parte == Parte::Recibo ? c("Agência/Código Beneficiario")
                                                       : c("Agência/Código Beneficiário");
    if (sr) {
        d.Legenda(g.n("lblNomeCedente"), 0.5, g.t(16.1), 134.9, c("Cedente"));
        d.Texto(g.n("txtNomeCedente"), 2.1, g.t(18.6), 132.8, kAlturaDado, u"txtNomeCedente"_s, 8);
    } else {
        d.Legenda(g.n("lblNomeCedente"), 0.5, g.t(17.2), 11.4, c("Beneficiário"));
        d.Texto(g.n("txtNomeCedente"), 12.7, g.t(16.7), 120.9, kAlturaDado, u"txtNomeCedente"_s, 8);
        d.Texto(g.n("txtEnderecoCedente"), 0.5, g.t(20.1), 133.1, 2.1, u"txtEnderecoCedente"_s, 5);
    }
    d.Legenda(g.n("lblAgenciaCodigoCedente"), 136.5, g.t(16.1), 52.0, agencia);
    d.Texto(g.n("txtAgenciaCodigoCedente"), 134.9, g.t(19.1), 47.4, kAlturaDado, u"txtAgenciaCodigoCedente"_s, 8, false,
            Qt::AlignRight);
    if (sr && g.parte == Parte::Recibo) {
        d.Texto(u"txtCedenteRuaNumeroComplementoBairro"_s, 2.1, 22.8, 125.7, kAlturaDado,
                c("RUA / NÚMERO / COMPLEMENTO / BAIRRO"), 8);
        d.Texto(u"txtCedenteCEPEstado"_s, 2.1, 26.5, 125.7, kAlturaDado, c("CEP    CIDADE    ESTADO"), 8);
        d.Legenda({}, 136.5, 22.8, 52.0, c("Para Uso do Banco"));
        d.Horizontal(g.t(22.2), 135.5, 189.7);
    }

    // Document row.
    const double dataLargura = m104 ? 28.0 : 31.0;
    const double numeroX = m104 ? 29.9 : 33.9;
    d.Legenda(g.n("lblDataDocumento"), 0.5, g.b(22.5), dataLargura, sr ? c("Data de Emissão") : c("Data do Documento"));
    d.Texto(g.n("txtDataDocumento"), m104 ? 0.5 : 2.1, g.b(25.4), dataLargura, kAlturaDado, u"txtDataDocumento"_s, 8,
            false, centro);
    d.Legenda(g.n("lblNumeroDocumento"), numeroX + 1.0, g.b(22.5), 26.0, c("Número do Documento"));
    d.Texto(g.n("txtNumeroDocumento"), numeroX, g.b(25.4), m104 ? 31.0 : 27.3, kAlturaDado, u"txtNumeroDocumento"_s, 8,
            false, centro);
    d.Legenda(g.n("lblEspecieDocumento"), 61.9, g.b(22.5), 20.0, c("Espécie Doc."));
    d.Texto(g.n("txtEspecieDocumento"), 60.9, g.b(25.4), 20.9, kAlturaDado, u"txtEspecieDocumento"_s, 8, false, centro);
    d.Legenda(g.n("lblAceite"), 83.1, g.b(22.5), 17.5, c("Aceite"));
    d.Texto(g.n("txtAceite"), 82.0, g.b(25.4), 18.8, kAlturaDado, u"txtAceite"_s, 8, false, centro);
    d.Legenda(g.n("lblDataProcessamento"), 102.1, g.b(22.5), 33.0, c("Data do Processamento"));
    d.Texto(g.n("txtDataProcessamento"), 100.8, g.b(25.4), 33.9, kAlturaDado, u"txtDataProcessamento"_s, 8, false,
            centro);
    d.Legenda(g.n("lblNossoNumero"), 136.5, g.b(22.5), 52.0, c("Nosso Número"));
    d.Texto(g.n("txtNossoNumero"), 134.9, g.b(25.4), 47.4, kAlturaDado, u"txtNossoNumero"_s, 8, false, Qt::AlignRight);

    // Currency row.
    d.Legenda(g.n("lblUsoBanco"), 0.5, g.b(28.8), m104 ? 28.0 : 24.5, c("Uso do Banco"));
    d.Texto(g.n("txtUsoBanco"), 0.5, g.b(31.8), m104 ? 28.0 : 24.1, kAlturaDado, u"txtUsoBanco"_s, 8, false, centro);
    if (g.comCip()) {
        d.Legenda({}, 26.2, g.b(28.8), 6.6, c("CIP"));
        d.Texto(g.parte == Parte::Registro ? u"txtCip2"_s : g.n("txtCIP"), 26.2, g.b(31.8), 6.6, kAlturaDado, u"000"_s,
                8, false, centro);
    }
    const double especieX = m104 ? 45.5 : 47.4;
    const double especieLargura = m104 ? 14.6 : 13.8;
    d.Legenda(g.n("lblCarteira"), numeroX + 1.0, g.b(28.8), especieX - numeroX - 1.0, c("Carteira"));
    d.Texto(g.n("txtCarteira"), numeroX, g.b(31.8), m104 ? 15.2 : 14.0, kAlturaDado, u"txtCarteira"_s, 8, false,
            centro);
    d.Legenda(g.n("lblEspecieMoeda"), m104 ? especieX : especieX + 1.3, g.b(28.8), especieLargura,
              m104 ? c("Espécie Moeda") : c("Espécie"));
    d.Texto(g.n("txtEspecieMoeda"), especieX, g.b(31.8), especieLargura, kAlturaDado, u"txtEspecieMoeda"_s, 8, false,
            centro);
    d.Legenda(g.n("lblQuantidadeMoeda"), 61.9, g.b(28.8), 38.5, m104 ? c("Quantidade Moeda ") : c("Quantidade"));
    d.Texto(g.n("txtQuantidadeMoeda"), 60.9, g.b(31.8), 40.5, kAlturaDado, u"txtQuantidadeMoeda"_s, 8, false, centro);
    d.Legenda(g.n("lblValorMoeda"), 102.1, g.b(28.8), 33.0, m104 ? c("xValor") : c("Valor"));
    d.Texto(g.n("txtValorMoeda"), 100.8, g.b(31.8), 33.9, kAlturaDado, u"txtValorMoeda"_s, 8, false, centro);
    d.Legenda(g.n("lblValorDocumento"), 136.5, g.b(28.8), 52.0, c("(=) Valor do Documento"));
    d.Texto(g.n("txtValorDocumento"), 134.9, g.b(31.5), 47.4, 4.2, u"txtValorDocumento"_s, 9, true, Qt::AlignRight);

    // Instructions and the right-column values.
    d.Legenda(g.n("lblInstrucoes"), 0.5, g.b(35.5), 134.9,
              sr ? c("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do cedente.)")
                 : c("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
                     "beneficiário.)"));
    const bool m021 = g.modelo == TModeloBoleto::Boleto021;
    const double memoAltura = m021 ? (g.parte == Parte::Compensacao ? 25.1 : 25.4) : 27.8;
    d.Memo(g.n("txtInstrucoes"), 2.1, g.b(38.4), m104 ? 132.3 : 132.8, memoAltura, m104 ? 6 : 7);
    if (m021) {
        const double topo = g.parte == Parte::Recibo ? 63.5 : g.parte == Parte::Registro ? 62.4 : 63.2;
        const QString nome = g.parte == Parte::Recibo     ? u"txtChaveASBACE1"_s
                             : g.parte == Parte::Registro ? u"txtChaveASBACE2"_s
                                                          : u"txtChaveASBACE3"_s;
        d.Texto(nome, 1.3, topo, 133.3, 2.9, u"CHAVE ASBACE"_s, 6, true);
    }
    const struct {
        const char* legenda;
        QString texto;
        double yLegenda;
        const char* dado;
        double yDado;
    } valores[] = {
        {"lblValorDescontoAbatimento", m104 ? c("(-) Desconto") : c("(-) Desconto/Abatimento"), 35.2,
         "txtValorDescontoAbatimento", 38.1},
        {"lblOutrasDeducoes", m104 ? c("(-) Outras Deduções/Abatimentos") : c("(-) Outras Deduções"), 42.1,
         "txtValorDescontoAbatimentoB", 44.5},
        {g.parte == Parte::Recibo ? "lblValorMoraMulta" : "lblMoraMulta",
         m104 ? c("(+) Mora/Multa/Juros") : c("(+) Mora/Multa"), 47.9, "txtValorMoraMulta", 50.5},
        {"lblOutrosAcrescimos", c("(+) Outros Acréscimos"), 54.5, "txtValorMoraMultaB", 57.1},
        {"lblValorCobrado", c("(=) Valor Cobrado"), 60.6, "txtValorCobrado", 63.5},
    };
    for (const auto& v : valores) {
        d.Legenda(g.n(v.legenda), 136.5, g.b(v.yLegenda), 52.0, v.texto);
        d.Texto(g.n(v.dado), 134.9, g.b(v.yDado), 47.4, kAlturaDado, QString::fromLatin1(v.dado), 8, false,
                Qt::AlignRight);
    }

    // Payer.
    d.Legenda(g.n("lblSacado"), 0.3, g.b(68.3), 134.9, sr ? c("Sacado") : c("Pagador"));
    const char* sacado[] = {"txtSacadoNome", "txtSacadoRuaNumeroComplemento", "txtSacadoCEPBairroCidadeEstado"};
    for (int i = 0; i < 3; ++i)
        d.Texto(g.n(sacado[i]), 8.5, g.b(67.7 + 3.7 * i), 125.7, kAlturaDado, QString::fromLatin1(sacado[i]), 8);
    d.Legenda(g.n("lblSacadoCPFCGC"), 136.5, g.b(66.9), 52.0, sr ? c("CPF/CNPJ do Sacado") : c("CPF/CNPJ do Pagador"));
    d.Texto(g.n("txtSacadoCPFCGC"), 139.7, g.b(69.8), 47.9, 6.6, u"txtSacadoCPFCGC"_s, 8);
    d.Legenda(g.n("lblCodigoBaixa"), 136.5, g.b(74.6), 52.0, c("Código de Baixa"));
    d.Texto(g.n("txtCodigoBaixa"), 139.7, g.b(77.8), 47.9, kAlturaDado, u"txtCodigoBaixa"_s, 8);
    if (g.parte != Parte::Registro) {
        d.Texto(g.n("lblSacadoAvalista"), 0.5, g.b(78.8), 134.9, 2.9, c("Sacador / Avalista "), 6);
        d.Texto(g.n("txtSacadoAvalistaNome"), 18.5, g.b(78.8), 81.0, 2.9, u"txtSacadoAvalistaNome"_s, 6, true);
        d.Texto(g.n("txtSacadoAvalistaCPFCGC"), 100.8, g.b(78.8), 32.0, 2.9, u"txtSacadoAvalistaCPFCGC"_s, 6, true);
    }

    // Rules.
    d.Horizontal(g.t(9.5));
    d.Horizontal(g.t(15.6));
    for (double y : {22.2, 28.6, 34.9, 66.7, 81.8}) d.Horizontal(g.b(y));
    for (double y : {41.3, 47.6, 54.0, 60.3}) d.Horizontal(g.b(y), 135.5, 189.7);
    for (double x : {0.3, 189.7}) {
        d.Vertical(x, g.t(9.8), g.b(22.2));
        d.Vertical(x, g.b(22.2), g.b(82.0));
    }
    d.Vertical(135.8, g.t(9.8), g.b(22.2));
    d.Vertical(135.8, g.b(22.2), g.b(66.9));
    for (double x : {m104 ? 29.4 : 33.4, 60.9, 101.1}) d.Vertical(x, g.b(22.5), g.b(35.2));
    d.Vertical(82.1, g.b(22.5), g.b(28.8));
    if (g.comCip()) d.Vertical(25.7, g.b(28.8), g.b(35.4));
    d.Vertical(m104 ? 45.0 : 47.9, g.b(28.8), g.b(35.4));
}

// -- Bands

TblFaixa& NovaFaixa(TblFormulario& f, const char* nome, double altura) {
    TblFaixa faixa;
    faixa.Nome = QString::fromLatin1(nome);
    faixa.Altura = altura;
    f.Faixas.push_back(std::move(faixa));
    return f.Faixas.back();
}

void ComprovanteEntrega(TblFormulario& f) {
    Desenho d(NovaFaixa(f, kComprovanteEntrega, 49.5));
    const auto c = [](const char* texto) { return QString::fromUtf8(texto); };
    Logos(d, f.Modelo, Parte::Entrega);
    if (f.Modelo != TModeloBoleto::Boleto021)
        d.Texto(u"txtNomeBancoEntrega"_s, 0.8, 4.0, 36.2, 4.2, u"txtNomeBanco"_s, 9, true, Qt::AlignHCenter);
    d.Texto(u"txtCodigoBancoEntrega"_s, 37.3, 1.9, 22.2, 7.9, u"000-0"_s, 16, true, Qt::AlignHCenter);
    d.Texto({}, 59.8, 4.0, 127.3, 4.6, c("Comprovante de Entrega"), 11, false, Qt::AlignRight);

    d.Legenda({}, 0.8, 10.3, 78.0, c("Beneficiário"));
    d.Texto(u"txtNomeCedenteEntrega"_s, 0.8, 13.0, 77.8, 3.2, u"txtNomeCedenteEntrega"_s, 7);
    d.Legenda({}, 80.4, 10.3, 35.7, c("Agência/Código Beneficiário"));
    d.Texto(u"txtAgenciaCodigoCedenteEntrega"_s, 80.4, 13.0, 35.7, 3.2, u"txtAgenciaCodigoCedenteEntrega"_s, 7);
    d.Legenda({}, 117.2, 10.3, 71.4, c("Motivos de não entrega(para uso da empresa entregadora)"), Qt::AlignHCenter);
    const struct {
        double x;
        const char* linhas[3];
    } motivos[] = {
        {117.7, {"(  ) Mudou-se", "(  ) Recusado", "(  ) Desconhecido"}},
        {137.8, {"(  ) Ausente", "(  ) Não Procurado", "(  ) Endereço insuficiente"}},
        {163.0, {"(  ) Não existe n. indicado", "(  ) Falecido", "(  ) Outros(anotar no verso)"}},
    };
    for (const auto& coluna : motivos)
        for (int i = 0; i < 3; ++i)
            d.Legenda({}, coluna.x, 16.9 + (i == 0 ? 0 : i == 1 ? 3.9 : 7.7), 25.0, c(coluna.linhas[i]));

    d.Legenda({}, 0.8, 16.7, 77.0, c("Pagador"));
    d.Texto(u"txtSacadoNomeEntrega"_s, 0.8, 18.8, 77.0, 3.2, u"txtSacadoNomeEntrega"_s, 7);
    d.Legenda({}, 80.4, 16.7, 36.0, c("Nosso Número"));
    d.Texto(u"txtNossoNumeroEntrega"_s, 80.4, 19.3, 36.2, 2.8, u"txtNossoNumeroEntrega"_s, 7);
    d.Legenda({}, 0.8, 23.0, 21.5, c("Vencimento"));
    d.Texto(u"txtDataVencimentoEntrega"_s, 0.8, 25.9, 21.2, 3.0, u"txtDataVencimentoEntrega"_s, 7);
    d.Legenda({}, 23.0, 23.0, 30.5, c("N. do Documento"));
    d.Texto(u"txtNumeroDocumentoEntrega"_s, 23.0, 25.9, 29.9, 3.0, u"txtNumeroDocumentoEntrega"_s, 7);
    d.Legenda({}, 54.5, 23.0, 24.5, c("Espécie Moeda"));
    d.Texto(u"txtEspecieMoedaEntrega"_s, 54.5, 25.9, 16.7, 3.0, u"txtEspecieMoedaEntrega"_s, 7, false,
            Qt::AlignHCenter);
    d.Legenda({}, 80.4, 23.0, 36.0, c("Valor do Documento"));
    d.Texto(u"txtValorDocumentoEntrega"_s, 80.4, 25.9, 35.5, 3.0, u"txtValorDocumentoEntrega"_s, 7);

    const struct {
        double x, largura;
        const char* texto;
    } assinatura[] = {{0.8, 37.0, "Recebi(emos) o bloqueto"},
                      {38.4, 23.0, "Data"},
                      {61.9, 54.5, "Assinatura"},
                      {116.9, 23.0, "Data"},
                      {140.8, 48.0, "Entregador"}};
    for (const auto& a : assinatura) d.Legenda({}, a.x, 29.6, a.largura, c(a.texto));

    d.Legenda(u"lblLocalPagamentoEntrega"_s, 0.8, 36.2, 162.2, c("Local de Pagamento"));
    d.Texto(u"txtLocalPagamentoEntrega"_s, 0.8, 39.2, 162.2, 3.0, u"txtLocalPagamentoEntrega"_s, 7);
    d.Legenda({}, 163.8, 36.0, 25.0, c("Data Processamento"));
    d.Texto(u"txtDataProcessamentoEntrega"_s, 163.8, 39.2, 23.8, 3.0, u"txtDataProcessamentoEntrega"_s, 7);

    for (double y : {0.0, 9.8, 28.8, 35.5, 42.3}) d.Horizontal(y);
    for (double y : {16.1, 22.2}) d.Horizontal(y, 0, 116.7);
    for (double x : {0.3, 189.7}) d.Vertical(x, 0, 42.6);
    d.Vertical(37.1, 0, 9.8);
    d.Vertical(59.7, 0, 9.8);
    d.Vertical(79.7, 9.8, 29.1);
    d.Vertical(116.7, 10.1, 35.8);
    for (double x : {22.8, 54.0}) d.Vertical(x, 22.5, 29.1);
    for (double x : {38.1, 61.7, 140.3}) d.Vertical(x, 29.1, 35.7);
    d.Vertical(163.5, 35.5, 42.4);
    d.Corte(u"QRShape3"_s, 45.8);
}

void ReciboPagador(TblFormulario& f, double altura) {
    Desenho d(NovaFaixa(f, kReciboPagador, altura));
    const auto c = [](const char* texto) { return QString::fromUtf8(texto); };
    const bool sr = f.Modelo == TModeloBoleto::BoletoSemRegistro;
    const Grade g{f.Modelo, Parte::Recibo, {}, -0.3, sr ? 7.7 : -0.3};
    Cabecalho(d, g);
    switch (f.Modelo) {
        case TModeloBoleto::Boleto104:
            d.Texto(u"lblReciboSacado"_s, 153.7, 0.3, 33.1, 3.8, c("Recibo do Pagador"), 9, false, Qt::AlignRight);
            d.Texto(u"txtLinhaDigitavel4"_s, 59.3, 4.2, 127.3, 5.0, u"txtLinhaDigitavel4"_s, 12, false,
                    Qt::AlignHCenter);
            break;
        case TModeloBoleto::BoletoSemRegistro:
            d.Texto(u"lblReciboSacado"_s, 107.4, 3.7, 78.3, 5.0, c("Recibo do Sacado"), 12, false, Qt::AlignRight);
            d.Texto({}, 59.5, 3.7, 75.4, 5.0, c("CNR - COBRANÇA NÃO REGISTRADA"), 12, false, Qt::AlignRight);
            break;
        default:
            d.Texto(u"lblReciboPagador"_s, 59.5, 0.0, 127.3, 4.2, c("Recibo do Pagador"), 10, false, Qt::AlignRight);
            d.Texto(u"lblReciboSacado"_s, 59.3, 3.2, 127.3, 4.8, c("Recibo do Pagador"), 11, false, Qt::AlignRight);
            d.Texto(u"txtLinhaDigitavel"_s, 59.3, 4.5, 127.3, 4.6, u"txtLinhaDigitavel"_s, 11, false, Qt::AlignRight);
            break;
    }
    Grade5(d, g);
    const double extra = g.dBaixo - g.dTopo;
    d.Legenda(u"lblRecebidoComCheque"_s, 2.1, 82.0 + extra, 61.6,
              c("Recebimento através do cheque núm.                             do banco"));
    d.Legenda(u"lblRecebidoComChequeB"_s, 2.1, 84.4 + extra, 61.6,
              c("Esta quitação só terá validade após o pagamento do cheque pelo"));
    d.Legenda(u"lblRecebidoComChequeC"_s, 2.1, 86.8 + extra, 61.6, sr ? c("banco sacado.") : c("banco pagador."));
    d.Legenda(u"lblAutenticacaoMecanica"_s, 136.5, 82.3 + extra, 52.0, c("Autenticação mecânica"));
    if (f.Modelo == TModeloBoleto::Boleto104) {
        TblComponente& canais = d.Memo(u"QRMemo1"_s, 11.4, 90.8, 167.5, 9.5, 7, Qt::AlignHCenter);
        canais.DefinirLinhas({c("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)"),
                              c("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492"),
                              c("Ouvidoria: 0800 725 7474 - caixa.gov.br")});
    }
    const double corte = f.Modelo == TModeloBoleto::Boleto104 ? 100.5 : sr ? 101.3 : 90.8;
    d.Corte(u"QRShape1"_s, corte);
}

void FichaRegistro(TblFormulario& f) {
    Desenho d(NovaFaixa(f, kFichaRegistro, 89.7));
    const Grade g{f.Modelo, Parte::Registro, u"2"_s, -1.1, -1.1};
    Cabecalho(d, g);
    d.Texto(u"lblFichaCaixa"_s, 59.3, 3.4, 127.3, 5.0, u"Ficha de Registro"_s, 12, false, Qt::AlignRight);
    Grade5(d, g);
    d.Legenda(u"lblAutenticacaoMecanica2"_s, 136.5, 81.2, 52.0, QString::fromUtf8("Autenticação mecânica"));
    d.Corte(u"QRShape2"_s, 88.1);
}

void FichaCompensacao(TblFormulario& f, double altura) {
    Desenho d(NovaFaixa(f, kFichaCompensacao, altura));
    const Grade g{f.Modelo, Parte::Compensacao, u"3"_s, 0, 0};
    Cabecalho(d, g);
    d.Texto(u"txtLinhaDigitavel3"_s, 59.5, 4.2, 127.3, 5.0, u"txtLinhaDigitavel3"_s, 12, false, Qt::AlignHCenter);
    Grade5(d, g);
    d.Legenda(u"lblAutenticacaoMecanica3"_s, 136.5, 82.3, 52.0,
              QString::fromUtf8("Autenticação mecânica - Ficha de Compensação"));
    const QRectF barras = f.Modelo == TModeloBoleto::Boleto104           ? QRectF(5.6, 83.6, 109.3, 13.2)
                          : f.Modelo == TModeloBoleto::BoletoSemRegistro ? QRectF(0.0, 83.6, 102.9, 13.0)
                                                                         : QRectF(0.0, 83.6, 109.8, 13.0);
    d.Figura(u"imgCodigoBarras3"_s, barras);
}

TblFormulario Montar(TModeloBoleto modelo, double alturaRecibo, double alturaCompensacao) {
    TblFormulario f;
    f.Modelo = modelo;
    ComprovanteEntrega(f);
    ReciboPagador(f, alturaRecibo);
    FichaRegistro(f);
    FichaCompensacao(f, alturaCompensacao);
    return f;
}

}  // namespace

const std::vector<TblLogoBanco>& LogosFormulario(TModeloBoleto modelo) {
    static const std::vector<TblLogoBanco> logos021{{u"021"_s, u"imgNomeBancoEntregaBanestes"_s,
                                                     u"imgNomeBancoBanestes1"_s, u"imgNomeBancoBanestes2"_s,
                                                     u"imgNomeBancoBanestes3"_s}};
    static const std::vector<TblLogoBanco> logos104{
        {u"104"_s, u"imgNomeBancoEntrega"_s, u"imgNomeBanco"_s, u"imgNomeBanco2"_s, u"imgNomeBanco3"_s}};
    static const std::vector<TblLogoBanco> logosSemRegistro{LogosBoleto()[0], LogosBoleto()[1]};  // 399, 356
    switch (modelo) {
        case TModeloBoleto::Boleto021:
            return logos021;
        case TModeloBoleto::Boleto104:
            return logos104;
        case TModeloBoleto::BoletoSemRegistro:
            return logosSemRegistro;
        case TModeloBoleto::Boleto:
            break;
    }
    return LogosBoleto();
}

TblFormulario TBoleto() { return Montar(TModeloBoleto::Boleto, 97.1, 100.0); }
TblFormulario TBoleto021() { return Montar(TModeloBoleto::Boleto021, 97.1, 100.0); }
TblFormulario TBoleto104() { return Montar(TModeloBoleto::Boleto104, 103.2, 100.5); }
TblFormulario TBoletoSemRegistro() { return Montar(TModeloBoleto::BoletoSemRegistro, 102.7, 100.0); }

TblFormulario CriarFormulario(TModeloBoleto modelo) {
    switch (modelo) {
        case TModeloBoleto::Boleto021:
            return TBoleto021();
        case TModeloBoleto::Boleto104:
            return TBoleto104();
        case TModeloBoleto::BoletoSemRegistro:
            return TBoletoSemRegistro();
        case TModeloBoleto::Boleto:
            break;
    }
    return TBoleto();
}

}  // namespace kardo::bank_slips
