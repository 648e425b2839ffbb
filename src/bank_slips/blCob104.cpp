#include "bank_slips/blCob104.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco104::GetNomeBanco() const { return u"Caixa Econ. Federal"_s; }

namespace {

// The beneficiary code takes 7 positions with Cedente7posicoes (without its digit), 6 otherwise.
QString CodigoCedenteCaixa(const TblCedente& cedente) {
    return Zeros(cedente.CodigoCedente, cedente.Cedente7posicoes ? 7 : 6);
}

QString EspecieDocumentoCaixa(TEspecieDocumento especie) {
    switch (especie) {
        case edApoliceSeguro: return u"AP"_s;
        case edCheque: return u"CH"_s;
        case edDuplicataMercantil: return u"DM"_s;
        case edDuplicataMercantialIndicacao: return u"DMI"_s;
        case edDuplicataRural: return u"DR"_s;
        case edDuplicataServico: return u"DS"_s;
        case edDuplicataServicoIndicacao: return u"DSI"_s;
        case edFatura: return u"FAT"_s;
        case edLetraCambio: return u"LC"_s;
        case edMensalidadeEscolar: return u"ME"_s;
        case edNotaCreditoComercial: return u"NCC"_s;
        case edNotaCreditoExportacao: return u"NCE"_s;
        case edNotaCreditoIndustrial: return u"NCI"_s;
        case edNotaCreditoRural: return u"NCR"_s;
        case edNotaDebito: return u"ND"_s;
        case edNotaPromissoria: return u"NP"_s;
        case edNotaPromissoriaRural: return u"NPR"_s;
        case edNotaSeguro: return u"NS"_s;
        case edParcelaConsorcio: return u"PC"_s;
        case edRecibo: return u"RC"_s;
        case edTriplicataMercantil: return u"TM"_s;
        case edTriplicataServico: return u"TS"_s;
        default: return QString();
    }
}

}  // namespace

QString TblBanco104::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11(Zeros(ATitulo.NossoNumero, 17), 9, false);
}

QString TblBanco104::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const auto& cedente = ATitulo.Cedente;
    const QString n = Zeros(ATitulo.NossoNumero, 17);
    const QString b =
        CodigoCedenteCaixa(cedente) + (cedente.Cedente7posicoes ? QString() : Zeros(cedente.DigitoCodigoCedente, 1));
    // The own number is spread over the field: its positions 3-5, 1, 6-8, 2 and 9-17.
    const QString t = b + n.mid(2, 3) + n.mid(0, 1) + n.mid(5, 3) + n.mid(1, 1) + n.mid(8, 9);
    return t + DigitoModulo11(t, 9, false);
}

void TblBanco104::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"/"_s + CodigoCedenteCaixa(ATitulo.Cedente) + u"-"_s +
                            ATitulo.Cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 17) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = EsquerdaEspacos(ATitulo.Carteira, 2);
    AEspecieDocumento = EspecieDocumentoCaixa(ATitulo.EspecieDocumento);
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
