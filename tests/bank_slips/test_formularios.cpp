// The boleto forms as designed and as filled, read back by component name without painting.

#include "forms_test_support.h"

#include "bank_slips/forms/blBoletos.h"
#include "bank_slips/forms/blPreencherBoleto.h"

namespace kardo::bank_slips::testes {
namespace {

using namespace Qt::Literals::StringLiterals;

class Formularios : public BankSlipTest {
protected:
    static const QString& Texto(const TblFormulario& f, const QString& nome) { return f.Componente(nome).Texto; }
};

TEST_F(Formularios, BandHeightsOfTheFourForms) {
    const struct {
        TModeloBoleto modelo;
        double alturas[4];
    } casos[] = {
        {TModeloBoleto::Boleto, {49.5, 97.1, 89.7, 100.0}},
        {TModeloBoleto::Boleto021, {49.5, 97.1, 89.7, 100.0}},
        {TModeloBoleto::Boleto104, {49.5, 103.2, 89.7, 100.5}},
        {TModeloBoleto::BoletoSemRegistro, {49.5, 102.7, 89.7, 100.0}},
    };
    const char* nomes[] = {kComprovanteEntrega, kReciboPagador, kFichaRegistro, kFichaCompensacao};
    for (const auto& caso : casos) {
        const TblFormulario f = CriarFormulario(caso.modelo);
        ASSERT_EQ(f.Faixas.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.Faixas[i].Nome, QString::fromLatin1(nomes[i]));
            EXPECT_DOUBLE_EQ(f.Faixas[i].Altura, caso.alturas[i]) << nomes[i];
        }
    }
}

TEST_F(Formularios, PagesFollowTheOptionalParts) {
    TblFormulario f = TBoleto();
    // Both parts on: 336.3 mm, the compensation slip alone on page 2.
    std::vector<TblPagina> paginas = f.Paginas();
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(paginas[0].size(), 3u);
    ASSERT_EQ(paginas[1].size(), 1u);
    EXPECT_EQ(paginas[1][0].Faixa, 3);
    EXPECT_DOUBLE_EQ(paginas[1][0].Topo, 5.0);

    // Without the delivery receipt: 286.8 mm on one page.
    f.Faixa(QString::fromLatin1(kComprovanteEntrega)).Habilitada = false;
    paginas = f.Paginas();
    ASSERT_EQ(paginas.size(), 1u);
    ASSERT_EQ(paginas[0].size(), 3u);
    EXPECT_NEAR(paginas[0][2].Topo, 5.0 + 97.1 + 89.7, 1e-9);

    // Without both: the receipt followed directly by the compensation slip.
    f.Faixa(QString::fromLatin1(kFichaRegistro)).Habilitada = false;
    paginas = f.Paginas();
    ASSERT_EQ(paginas.size(), 1u);
    ASSERT_EQ(paginas[0].size(), 2u);
    EXPECT_EQ(paginas[0][1].Faixa, 3);
    EXPECT_NEAR(paginas[0][1].Topo, 5.0 + 97.1, 1e-9);
}

TEST_F(Formularios, DigitableLineAndBarCodePlaces) {
    const struct {
        TModeloBoleto modelo;
        const char* nome;
        QRectF caixa;
    } casos[] = {
        {TModeloBoleto::Boleto, "txtLinhaDigitavel3", QRectF(59.5, 4.2, 127.3, 5.0)},
        {TModeloBoleto::Boleto, "imgCodigoBarras3", QRectF(0.0, 83.6, 109.8, 13.0)},
        {TModeloBoleto::Boleto, "txtCodigoBanco3", QRectF(36.0, 1.6, 22.2, 7.9)},
        {TModeloBoleto::Boleto, "txtInstrucoes3", QRectF(2.1, 38.4, 132.8, 27.8)},
        {TModeloBoleto::Boleto, "txtNumeroDocumento3", QRectF(33.9, 25.4, 27.3, 4.0)},
        {TModeloBoleto::Boleto, "txtCarteira3", QRectF(33.9, 31.8, 14.0, 4.0)},
        {TModeloBoleto::Boleto, "txtSacadoCPFCGC3", QRectF(139.7, 69.8, 47.9, 6.6)},
        {TModeloBoleto::Boleto104, "imgCodigoBarras3", QRectF(5.6, 83.6, 109.3, 13.2)},
        {TModeloBoleto::Boleto104, "txtLinhaDigitavel4", QRectF(59.3, 4.2, 127.3, 5.0)},
        {TModeloBoleto::BoletoSemRegistro, "imgCodigoBarras3", QRectF(0.0, 83.6, 102.9, 13.0)},
        {TModeloBoleto::Boleto021, "txtChaveASBACE3", QRectF(1.3, 63.2, 133.3, 2.9)},
    };
    for (const auto& caso : casos) {
        const QRectF r = CriarFormulario(caso.modelo).Componente(QString::fromLatin1(caso.nome)).Retangulo;
        EXPECT_NEAR(r.left(), caso.caixa.left(), 1e-9) << caso.nome;
        EXPECT_NEAR(r.top(), caso.caixa.top(), 1e-9) << caso.nome;
        EXPECT_NEAR(r.width(), caso.caixa.width(), 1e-9) << caso.nome;
        EXPECT_NEAR(r.height(), caso.caixa.height(), 1e-9) << caso.nome;
    }
}

TEST_F(Formularios, CaptionsAsDesignedWithTheirBlanks) {
    const TblFormulario boleto = TBoleto();
    EXPECT_EQ(Texto(boleto, u"lblSacadoAvalista3"_s), u"Sacador / Avalista "_s);
    EXPECT_EQ(Texto(boleto, u"lblRecebidoComCheque"_s),
              u"Recebimento através do cheque núm."_s + QString(29, u' ') + u"do banco"_s);
    EXPECT_EQ(Texto(boleto, u"lblAgenciaCodigoCedente"_s), u"Agência/Código Beneficiario"_s);
    EXPECT_EQ(Texto(boleto, u"lblAgenciaCodigoCedente3"_s), u"Agência/Código Beneficiário"_s);
    const TblFormulario caixa = TBoleto104();
    EXPECT_EQ(Texto(caixa, u"lblQuantidadeMoeda3"_s), u"Quantidade Moeda "_s);
    EXPECT_EQ(Texto(caixa, u"lblValorMoeda"_s), u"xValor"_s);
    EXPECT_FALSE(caixa.Possui(u"txtCIP3"_s));
    EXPECT_EQ(caixa.Componente(u"QRMemo1"_s).Linhas().size(), 3);
    const TblFormulario semRegistro = TBoletoSemRegistro();
    EXPECT_EQ(Texto(semRegistro, u"lblNomeCedente"_s), u"Cedente"_s);
    EXPECT_EQ(Texto(semRegistro, u"lblSacado3"_s), u"Sacado"_s);
    EXPECT_EQ(Texto(semRegistro, u"lblRecebidoComChequeC"_s), u"banco sacado."_s);
    EXPECT_TRUE(semRegistro.Possui(u"txtParcela2"_s));
    EXPECT_FALSE(semRegistro.Possui(u"txtEnderecoCedente"_s));
}

TEST_F(Formularios, FormChoice) {
    const struct {
        const char* banco;
        int registrada;
        TModeloBoleto modelo;
    } casos[] = {
        {"399", 0, TModeloBoleto::BoletoSemRegistro},
        {"399", 1, TModeloBoleto::Boleto},
        {"104", 0, TModeloBoleto::Boleto104},
        {"104", 1, TModeloBoleto::Boleto104},
        {"021", 1, TModeloBoleto::Boleto021},
        {"341", 0, TModeloBoleto::Boleto},
        {"001", 1, TModeloBoleto::Boleto},
    };
    for (const auto& caso : casos) {
        TblTitulo t;
        t.Cedente.ContaBancaria.Banco.SetCodigo(QString::fromLatin1(caso.banco));
        t.CobrancaRegistrada = caso.registrada;
        EXPECT_EQ(EscolherModelo(t), caso.modelo) << caso.banco << " " << caso.registrada;
    }
}

TEST_F(Formularios, InstructionLines) {
    const QStringList proprias{u"Não receber após 30 dias"_s};
    const struct {
        const char* nome;
        const char* banco;
        int registrada;
        std::function<void(TblTitulo&)> ajuste;
        QStringList linhas;
    } casos[] = {
        {"standard lines off", "237", 1, [](TblTitulo& t) { t.ValorDesconto = 100000; }, proprias},
        {"discount without date",
         "237",
         1,
         [](TblTitulo& t) {
             t.GeraObsevacaoPadraoVariaveis = 1;
             t.ValorDesconto = 100000;
         },
         {u"Conceder desconto de R$ 10,00"_s, proprias[0]}},
        {"every standard line, in order",
         "237",
         1,
         [](TblTitulo& t) {
             t.GeraObsevacaoPadraoVariaveis = 1;
             t.DataProtesto = Dia(2025, 4, 10);
             t.ValorAbatimento = 12345678;  // 1.234,5678
             t.ValorDesconto = -50000;      // negative counts as set
             t.DataDesconto = Dia(2025, 3, 5);
             t.ValorMoraJuros = 1500;
             t.DataMoraJuros = Dia(2025, 3, 11);
         },
         {u"Protestar em 10/04/2025"_s, u"Conceder abatimento de R$ 1.234,57 para pagamento até 10/03/2025"_s,
          u"Conceder desconto de R$ -5,00 para pagamento até 05/03/2025"_s,
          u"Cobrar juros de R$ 0,15 por dia de atraso para pagamento a partir de 11/03/2025"_s, proprias[0]}},
        {"interest without date",
         "237",
         1,
         [](TblTitulo& t) {
             t.GeraObsevacaoPadraoVariaveis = 1;
             t.ValorMoraJuros = 1500;
         },
         {u"Cobrar juros de R$ 0,15 por dia de atraso"_s, proprias[0]}},
        {"bank 329 puts the title's own first",
         "329",
         1,
         [](TblTitulo& t) {
             t.GeraObsevacaoPadraoVariaveis = 1;
             t.DataProtesto = Dia(2025, 4, 10);
         },
         {proprias[0], u"Protestar em 10/04/2025"_s}},
        {"fiduciary assignment",
         "237",
         1,
         [](TblTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = u"320"_s; },
         {proprias[0], u"Titulo cedido fiduciariamente, não pagar diretamente a Frigorífico Modelo Ltda"_s,
          u"Frigorífico Modelo Ltda CNPJ: 12345678000195"_s,
          u"Rua das Palmeiras, 100 - 79000000 Centro Campo Grande MS"_s}},
        {"fiduciary assignment on bank 021: none", "021", 1,
         [](TblTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = u"320"_s; }, proprias},
        {"fiduciary assignment without registration: two lines",
         "399",
         0,
         [](TblTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = u"320"_s; },
         {proprias[0], u"Frigorífico Modelo Ltda CNPJ: 12345678000195"_s,
          u"Rua das Palmeiras, 100 - 79000000 Centro Campo Grande MS"_s}},
    };
    for (const auto& caso : casos) {
        TblTitulo t;
        PreencherTituloImpresso(t, QString::fromLatin1(caso.banco));
        t.CobrancaRegistrada = caso.registrada;
        t.Instrucoes = proprias;
        caso.ajuste(t);
        const TblFormulario f = FormularioBoleto(t);
        for (const char* memo : {"txtInstrucoes", "txtInstrucoes3"})
            EXPECT_EQ(f.Componente(QString::fromLatin1(memo)).Linhas(), caso.linhas) << caso.nome << " " << memo;
    }
}

TEST_F(Formularios, OwnNumberRefusedBeforeAnythingIsWritten) {
    for (const QString& numero : {u"0000000"_s, QString()}) {
        TblTitulo t;
        PreencherTituloImpresso(t, u"237"_s);
        t.NossoNumero = numero;
        TblFormulario f = TBoleto();
        EsperarMensagem([&] { PreencherBoleto(t, f); }, u"Nosso Número em branco ou Inválido ("_s + numero + u")!"_s);
        EXPECT_EQ(Texto(f, u"txtNossoNumero3"_s), u"txtNossoNumero"_s);
        EXPECT_TRUE(f.ReportTitle.isEmpty());
    }
    TblTitulo t;
    PreencherTituloImpresso(t, u"237"_s);
    t.NossoNumero = u"12A"_s;
    TblFormulario f = TBoleto();
    EXPECT_THROW(PreencherBoleto(t, f), ConversionError);
    EsperarMensagem([&] { PreencherBoleto(t, f); }, u"'12A' não é um valor numérico válido."_s);
}

TEST_F(Formularios, BankWithoutClassCannotBeFilled) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"999"_s);
    TblFormulario f = TBoleto();
    EsperarMensagem([&] { PreencherBoleto(t, f); }, u"Os boletos para o banco 999 não estão disponíveis"_s);
}

TEST_F(Formularios, PayerReceiptAndCompensationSlipOfAReferenceTitle) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"237"_s);
    t.Cedente.LinhaDigitavelRecibPagador = u"1"_s;
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    const QString linha = t.CodigoBarra()->LinhaDigitavel();
    const TblFormulario f = FormularioBoleto(t);
    const QString nome = t.Cedente.ContaBancaria.Banco.Nome();
    EXPECT_EQ(f.ReportTitle, u" Cobrança - NF123-1  "_s + nome + u" - Sacado: Açougue São João"_s);
    for (const QString& s : {QString(), u"3"_s}) {
        EXPECT_EQ(Texto(f, u"txtSacadoNome"_s + s), u"AÇOUGUE SÃO JOÃO"_s);
        EXPECT_EQ(Texto(f, u"txtSacadoCPFCGC"_s + s), u"CPF: 123.456.789-01"_s);
        EXPECT_EQ(Texto(f, u"txtSacadoRuaNumeroComplemento"_s + s), u"AVENIDA BRASIL, 55   SALA 2"_s);
        EXPECT_EQ(Texto(f, u"txtSacadoCEPBairroCidadeEstado"_s + s), u"79002-123    AMAMBAÍ    CAMPO GRANDE    MS"_s);
        EXPECT_EQ(Texto(f, u"txtValorDocumento"_s + s), u"123,45"_s);
        EXPECT_EQ(Texto(f, u"txtDataVencimento"_s + s), u"10/03/2025"_s);
        EXPECT_EQ(Texto(f, u"txtDataDocumento"_s + s), u"01/03/2025"_s);
        EXPECT_EQ(Texto(f, u"txtDataProcessamento"_s + s), u"10/03/2025"_s);  // today: the title has none
        EXPECT_EQ(Texto(f, u"txtAceite"_s + s), u"N"_s);
        EXPECT_EQ(Texto(f, u"txtEspecieMoeda"_s + s), u"R$"_s);
        EXPECT_EQ(Texto(f, u"txtCodigoBaixa"_s + s), Texto(f, u"txtNossoNumero"_s + s));
        EXPECT_EQ(Texto(f, u"txtLocalPagamento"_s + s), u"PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"_s);
        EXPECT_EQ(Texto(f, u"txtCodigoBanco"_s + s), u"237-"_s + t.Cedente.ContaBancaria.Banco.Digito());
        EXPECT_TRUE(Texto(f, u"txtSacadoAvalistaNome"_s + s).isEmpty());
        EXPECT_TRUE(Texto(f, u"lblSacadoAvalista"_s + s).isEmpty());
    }
    // One code everywhere.
    EXPECT_EQ(Texto(f, u"txtLinhaDigitavel"_s), linha);
    EXPECT_EQ(Texto(f, u"txtLinhaDigitavel3"_s), linha);
    EXPECT_EQ(Texto(f, u"lblReciboPagador"_s), u"Recibo Pagador"_s);
    EXPECT_FALSE(f.Componente(u"lblReciboSacado"_s).Visivel);
    EXPECT_FALSE(f.Componente(u"imgCodigoBarras3"_s).Imagem.isNull());
    // Bank 237 has no logo: its name in the label and in the local-payment caption.
    EXPECT_EQ(Texto(f, u"txtNomeBanco3"_s), nome);
    EXPECT_EQ(Texto(f, u"lblLocalPagamento3"_s),
              u"Local de Pagamento (Pagável preferencialmente em qualquer Agência "_s + nome + u")"_s);
    // The delivery receipt.
    EXPECT_TRUE(f.Faixa(QString::fromLatin1(kComprovanteEntrega)).Habilitada);
    EXPECT_EQ(Texto(f, u"txtNomeCedenteEntrega"_s), u"FRIGORÍFICO MODELO LTDA"_s);
    EXPECT_EQ(Texto(f, u"txtValorDocumentoEntrega"_s), u"123,45"_s);
    EXPECT_EQ(Texto(f, u"txtAgenciaCodigoCedenteEntrega"_s), Texto(f, u"txtAgenciaCodigoCedente3"_s));
    // No beneficiary address: the name moves down to the left edge.
    EXPECT_FALSE(f.Componente(u"txtEnderecoCedente3"_s).Visivel);
    EXPECT_NEAR(f.Componente(u"txtNomeCedente3"_s).Retangulo.left(), MmDePixels(8), 1e-9);
    EXPECT_NEAR(f.Componente(u"txtNomeCedente3"_s).Retangulo.top(), MmDePixels(72), 1e-9);
}

TEST_F(Formularios, OptionalPartsOff) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"237"_s);
    t.ImprimeComprovanteEntrega = aNao;
    t.ImprimeFichaRegistro = tNao;
    const TblFormulario f = FormularioBoleto(t);
    EXPECT_FALSE(f.Faixa(QString::fromLatin1(kComprovanteEntrega)).Habilitada);
    EXPECT_FALSE(f.Faixa(QString::fromLatin1(kFichaRegistro)).Habilitada);
    // Left as designed.
    EXPECT_EQ(Texto(f, u"txtSacadoNomeEntrega"_s), u"txtSacadoNomeEntrega"_s);
    EXPECT_EQ(Texto(f, u"txtSacadoNome2"_s), u"txtSacadoNome"_s);
    EXPECT_EQ(f.Paginas().size(), 1u);
}

TEST_F(Formularios, BankLogoInFrontAndLabelEmptied) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"748"_s);
    t.ImprimeComprovanteEntrega = aSim;
    const TblFormulario f = FormularioBoleto(t);
    for (const char* parte : {"", "3"}) {
        const QString s = QString::fromLatin1(parte);
        EXPECT_EQ(Texto(f, u"lblLocalPagamento"_s + s),
                  u"Local de Pagamento (Pagável preferencialmente em qualquer Agência )"_s);
        EXPECT_TRUE(Texto(f, u"txtNomeBanco"_s + s).isEmpty());
        EXPECT_EQ(Texto(f, u"txtCodigoBanco"_s + s), u"748-X"_s);
    }
    const TblFaixa& ficha = f.Faixa(QString::fromLatin1(kFichaCompensacao));
    const auto posicao = [&ficha](const QString& nome) {
        for (std::size_t i = 0; i < ficha.Componentes.size(); ++i)
            if (ficha.Componentes[i].Nome == nome) return static_cast<int>(i);
        return -1;
    };
    EXPECT_TRUE(f.Componente(u"imgNomeBancoSicredi3"_s).Visivel);
    EXPECT_FALSE(f.Componente(u"imgNomeBancoItau3"_s).Visivel);
    EXPECT_GT(posicao(u"imgNomeBancoSicredi3"_s), posicao(u"txtNomeBanco3"_s));
    EXPECT_TRUE(f.Componente(u"imgNomeBancoEntregaSicredi"_s).Visivel);
}

TEST_F(Formularios, LocalPaymentCaptionsAndHeaderRules) {
    const struct {
        const char* banco;
        const char* correspondente;
        QString legenda;
        QString caixa;
        double fonteNome;
    } casos[] = {
        {"341", "", u"Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"_s, u"341-7"_s, 10},
        {"001", "", u"Local de Pagamento"_s, u"001-9"_s, 10},
        {"409", "", u"Local de Pagamento:   Até o vencimento pagável em qualquer Banco."_s, u"409-0"_s, 10},
        {"237", "229", u"Local de Pagamento"_s, u"237-2"_s, 10},
        {"237", "707", u"Local de Pagamento"_s, u"237-4"_s, 10},
        {"329", "", u"Local de Pagamento"_s, u"329-8"_s, 10},
        {"399", "", u"Local de Pagamento (Pagar preferencialmente em agência do HSBC)"_s, u"399-9"_s, 10},
    };
    for (const auto& caso : casos) {
        TblTitulo t;
        PreencherTituloImpresso(t, QString::fromLatin1(caso.banco));
        t.Cedente.ContaBancaria.BancoCorrespondente = QString::fromLatin1(caso.correspondente);
        const TblFormulario f = FormularioBoleto(t);
        EXPECT_EQ(Texto(f, u"lblLocalPagamento3"_s), caso.legenda) << caso.banco;
        EXPECT_EQ(Texto(f, u"txtCodigoBanco3"_s), caso.caixa) << caso.banco;
    }
    // Bank 409 prints the local-payment text as stored; bank 001 in 7 pt.
    TblTitulo t;
    PreencherTituloImpresso(t, u"409"_s);
    EXPECT_EQ(Texto(FormularioBoleto(t), u"txtLocalPagamento3"_s), t.LocalPagamento);
    PreencherTituloImpresso(t, u"001"_s);
    EXPECT_EQ(FormularioBoleto(t).Componente(u"txtLocalPagamento3"_s).TamanhoFonte, 7);
}

TEST_F(Formularios, CarteiraAndValueBoxes) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"033"_s);
    t.Carteira = u"101"_s;
    t.DescontoAbatimento = 20000;
    t.ValorCobrado = 1214500;
    t.ValorOutrosCreditos = 0;
    TblFormulario f = FormularioBoleto(t);
    EXPECT_EQ(Texto(f, u"txtCarteira3"_s), u"RCR"_s);
    EXPECT_EQ(Texto(f, u"txtValorDescontoAbatimento3"_s), u"2,00"_s);
    EXPECT_EQ(Texto(f, u"txtValorCobrado3"_s), u"121,45"_s);
    EXPECT_TRUE(Texto(f, u"txtValorMoraMultaB3"_s).isEmpty());
    EXPECT_TRUE(Texto(f, u"txtValorMoraMulta3"_s).isEmpty());

    PreencherTituloImpresso(t, u"341"_s);
    t.CobrancaRegistrada = 0;
    f = FormularioBoleto(t);
    for (const char* vazio : {"txtCarteira3", "txtValorDescontoAbatimento3", "txtValorCobrado3", "txtValorMoraMultaB3",
                              "lblOutrasDeducoes3", "lblOutrosAcrescimos3", "lblOutrasDeducoes", "lblOutrosAcrescimos"})
        EXPECT_TRUE(Texto(f, QString::fromLatin1(vazio)).isEmpty()) << vazio;
}

TEST_F(Formularios, GuarantorAndProcessingDate) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"237"_s);
    t.SacadoAvalista.Nome = u"José da Silva"_s;
    t.SacadoAvalista.TipoInscricao = tiPessoaFisica;
    t.SacadoAvalista.NumeroCPFCGC = u"98765432100"_s;
    t.DataProcessamento = Dia(2025, 2, 28);
    t.ImprimeComprovanteEntrega = aSim;
    TblFormulario f = FormularioBoleto(t);
    EXPECT_EQ(Texto(f, u"txtSacadoAvalistaNome3"_s), u"JOSÉ DA SILVA"_s);
    EXPECT_EQ(Texto(f, u"txtSacadoAvalistaCPFCGC3"_s), u"CPF: 987.654.321-00"_s);
    EXPECT_EQ(Texto(f, u"lblSacadoAvalista"_s), u"Sacador / Avalista "_s);
    EXPECT_EQ(Texto(f, u"txtDataProcessamento3"_s), u"28/02/2025"_s);
    EXPECT_EQ(Texto(f, u"txtDataProcessamentoEntrega"_s), u"28/02/2025"_s);

    t.SacadoAvalista.TipoInscricao = tiPessoaJuridica;
    t.SacadoAvalista.NumeroCPFCGC = u"12345678000195"_s;
    f = FormularioBoleto(t);
    EXPECT_EQ(Texto(f, u"txtSacadoAvalistaCPFCGC"_s), u"CNPJ: 12.345.678/0001-95"_s);
}

TEST_F(Formularios, Bank021KeyLinesShowTheBarCodesKey) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"021"_s);
    t.ImprimeFichaRegistro = tSim;
    const TblFormulario f = FormularioBoleto(t);
    ASSERT_FALSE(t.ChaveASBACE.isEmpty());
    const QString codigo = t.CodigoBarra()->Codigo;
    EXPECT_EQ(t.ChaveASBACE, codigo.mid(19));  // the free field
    for (const char* nome : {"txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"})
        EXPECT_EQ(Texto(f, QString::fromLatin1(nome)), u"CHAVE ASBACE: "_s + t.ChaveASBACE) << nome;
    EXPECT_EQ(Texto(f, u"txtCodigoBanco3"_s), u"021-"_s + t.Cedente.ContaBancaria.Banco.Digito());
    EXPECT_EQ(Texto(f, u"txtNomeCedente3"_s), u"FRIGORÍFICO MODELO LTDA"_s);
    EXPECT_TRUE(f.Componente(u"imgNomeBancoBanestes3"_s).Visivel);
}

TEST_F(Formularios, Bank104CaptionsAndReceiptLine) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"104"_s);
    t.Cedente.ContaBancaria.BoletoResponsabilidade = u"S"_s;
    t.ImprimeFichaRegistro = tSim;
    const TblFormulario f = FormularioBoleto(t);
    EXPECT_EQ(Texto(f, u"txtLinhaDigitavel4"_s), Texto(f, u"txtLinhaDigitavel3"_s));
    EXPECT_EQ(Texto(f, u"lblLocalPagamento3"_s), u"Local de Pagamento"_s);
    EXPECT_EQ(Texto(f, u"lblInstrucoes3"_s), u"Instruções (Texto de Responsabilidade do Sacador/Avalista)"_s);
    EXPECT_EQ(Texto(f, u"lblInstrucoes2"_s), u"Instruções (Texto de Responsabilidade do Sacador/Avalista.)"_s);
    EXPECT_TRUE(Texto(f, u"txtNomeBanco3"_s).isEmpty());
    EXPECT_TRUE(f.Componente(u"imgNomeBanco3"_s).Visivel);
}

TEST_F(Formularios, Bank399WithoutRegistration) {
    TblTitulo t;
    PreencherTituloImpresso(t, u"399"_s);
    t.CobrancaRegistrada = 0;
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    t.Cedente.Endereco.Complemento = u"79000-000 Campo Grande MS"_s;
    const TblFormulario f = FormularioBoleto(t);
    ASSERT_EQ(f.Modelo, TModeloBoleto::BoletoSemRegistro);
    EXPECT_EQ(f.ReportTitle,
              u"Cobrança - NF123-1 - "_s + t.Cedente.ContaBancaria.Banco.Nome() + u" - Sacado: Açougue São João"_s);
    EXPECT_EQ(Texto(f, u"txtAgenciaCodigoCedente3"_s), u"123456"_s);
    EXPECT_EQ(Texto(f, u"txtNossoNumero3"_s), t.NossoNumero);  // no check digit
    for (const char* vazio : {"txtEspecieDocumento3", "txtAceite3", "txtDataProcessamento3", "txtCodigoBaixa3"})
        EXPECT_TRUE(Texto(f, QString::fromLatin1(vazio)).isEmpty()) << vazio;
    EXPECT_EQ(Texto(f, u"txtParcela3"_s), u"1"_s);
    EXPECT_EQ(Texto(f, u"txtEspecieMoeda3"_s), u"REAL"_s);
    EXPECT_EQ(Texto(f, u"txtNomeCedente3"_s), u"FRIGORÍFICO MODELO LTDA      CNPJ: 12345678000195"_s);
    EXPECT_EQ(Texto(f, u"txtCedenteRuaNumeroComplementoBairro"_s), u"Rua das Palmeiras"_s);
    EXPECT_EQ(Texto(f, u"txtCedenteCEPEstado"_s), u"79000-000 Campo Grande MS"_s);
    EXPECT_TRUE(f.Componente(u"imgNomeBanco03"_s).Visivel);
    EXPECT_FALSE(Texto(f, u"txtNomeBanco3"_s).isEmpty());  // kept under the logo
}

TEST_F(Formularios, FixedCaptionsAndRulesStayAsDesigned) {
    for (const char* banco : {"748", "707", "224", "033", "001", "104", "021", "399"}) {
        TblTitulo t;
        PreencherTituloImpresso(t, QString::fromLatin1(banco));
        t.CobrancaRegistrada = QLatin1String(banco) == "399"_L1 ? 0 : 1;
        t.ImprimeComprovanteEntrega = aSim;
        t.ImprimeFichaRegistro = tSim;
        const TblFormulario preenchido = FormularioBoleto(t);
        const TblFormulario desenho = CriarFormulario(preenchido.Modelo);
        for (std::size_t f = 0; f < desenho.Faixas.size(); ++f) {
            std::vector<const TblComponente*> antes, depois;
            for (const TblComponente& c : desenho.Faixas[f].Componentes)
                if (c.Nome.isEmpty()) antes.push_back(&c);
            for (const TblComponente& c : preenchido.Faixas[f].Componentes)
                if (c.Nome.isEmpty()) depois.push_back(&c);
            ASSERT_EQ(antes.size(), depois.size());
            for (std::size_t i = 0; i < antes.size(); ++i) {
                EXPECT_EQ(depois[i]->Texto, antes[i]->Texto) << banco;
                EXPECT_TRUE(depois[i]->Visivel) << banco << " " << antes[i]->Texto.toStdString();
            }
        }
    }
}

TEST_F(Formularios, MoneyAndDateFormats) {
    const struct {
        TMoeda valor;
        const char* texto;
    } valores[] = {{0, "0,00"},  {10000, "1,00"}, {12345678900, "1.234.567,89"},
                   {49, "0,00"}, {50, "0,01"},    {-12345, "-1,23"}};
    for (const auto& v : valores) EXPECT_EQ(FormatarValor(v.valor), QString::fromLatin1(v.texto)) << v.valor;
    EXPECT_EQ(FormatarData(Dia(2025, 1, 2)), u"02/01/2025"_s);
    EXPECT_TRUE(FormatarData(0).isEmpty());
}

}  // namespace
}  // namespace kardo::bank_slips::testes
