#include "bank_slips/forms/blPreencherBoleto.h"

#include "bank_slips/forms/blBoletos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;

QString FormatarValor(TMoeda AValor) {
    // Rounded to cents half away from zero, as the "#,##0.00" pattern does; a slip is written
    // in Brazilian figures ("15.432,00") whatever the machine's locale.
    const qint64 centavos = (AValor >= 0 ? AValor + 50 : AValor - 50) / 100;
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    const qint64 inteiro = (centavos < 0 ? -centavos : centavos) / 100;
    const int resto = static_cast<int>((centavos < 0 ? -centavos : centavos) % 100);
    QString texto =
        local.toString(inteiro) + local.decimalPoint() + QStringLiteral("%1").arg(resto, 2, 10, QLatin1Char('0'));
    return centavos < 0 ? local.negativeSign() + texto : texto;
}

QString FormatarData(TDataHora AData) {
    if (AData == 0) return {};
    return DataHoraParaData(AData).toString(u"dd/MM/yyyy"_s);
}

TModeloBoleto EscolherModelo(const TblTitulo& ATitulo) {
    const QString& banco = ATitulo.Cedente.ContaBancaria.Banco.Codigo();
    if (banco == u"399"_s && ATitulo.CobrancaRegistrada == 0) return TModeloBoleto::BoletoSemRegistro;
    if (banco == u"104"_s) return TModeloBoleto::Boleto104;
    if (banco == u"021"_s) return TModeloBoleto::Boleto021;
    return TModeloBoleto::Boleto;
}

namespace {

enum class Parte { Entrega, Recibo, Registro, Compensacao };

const QString kMascaraCPF = uR"(!000\.000\.000\-00;0; )"_s;
const QString kMascaraCNPJ = uR"(!00\.000\.000\/0000\-00;0; )"_s;
const QString kMascaraCEP = u"00000-000;0; "_s;

QString Maiusculas(const QString& texto) { return Ambiente().Localidade.toUpper(texto); }

// One fill of one form. The four fillers are one family: the model of the form says where they
// differ.
class Preenchedor {
public:
    Preenchedor(TblTitulo& titulo, TblFormulario& formulario) : t_(titulo), f_(formulario), m_(formulario.Modelo) {}

    void Preencher() {
        Preparar();
        // Once, first: every part prints the same code, and bank 021 the key it leaves behind.
        const std::unique_ptr<TblCobCodBar> codigo = t_.CodigoBarra();
        linhaDigitavel_ = codigo->LinhaDigitavel();
        barras_ = codigo->Imagem();
        nomeBanco_ = t_.Cedente.ContaBancaria.Banco.Nome();
        instrucoes_ = Instrucoes();
        f_.ReportTitle =
            m_ == TModeloBoleto::BoletoSemRegistro
                ? u"Cobrança - "_s + t_.NumeroDocumento + u" - "_s + nomeBanco_ + u" - Sacado: "_s + t_.Sacado.Nome
                : u" Cobrança - "_s + t_.NumeroDocumento + u"  "_s + nomeBanco_ + u" - Sacado: "_s + t_.Sacado.Nome;
        ComprovanteEntrega();
        Ficha(Parte::Recibo);
        Ficha(Parte::Registro);
        Ficha(Parte::Compensacao);
    }

private:
    // -- The title's facts

    const QString& Banco() const { return t_.Cedente.ContaBancaria.Banco.Codigo(); }
    bool Banco(const char* codigo) const { return Banco() == QLatin1String(codigo); }
    bool Correspondente(const char* codigo) const {
        return t_.Cedente.ContaBancaria.BancoCorrespondente == QLatin1String(codigo);
    }
    bool Registrado() const { return t_.CobrancaRegistrada != 0; }
    bool HsbcSemRegistro() const { return Banco("399") && !Registrado(); }
    bool Modelo(TModeloBoleto m) const { return m_ == m; }

    // -- Names of a part's components

    static QString Sufixo(Parte p) {
        switch (p) {
            case Parte::Registro:
                return u"2"_s;
            case Parte::Compensacao:
                return u"3"_s;
            default:
                return {};
        }
    }
    static QString Nome(const char* base, Parte p) {
        return QString::fromLatin1(base) + (p == Parte::Entrega ? u"Entrega"_s : Sufixo(p));
    }
    static const char* NomeFaixa(Parte p) {
        switch (p) {
            case Parte::Entrega:
                return kComprovanteEntrega;
            case Parte::Recibo:
                return kReciboPagador;
            case Parte::Registro:
                return kFichaRegistro;
            case Parte::Compensacao:
                break;
        }
        return kFichaCompensacao;
    }
    static const QString& NomeLogo(const TblLogoBanco& logo, Parte p) {
        switch (p) {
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

    TblComponente& C(const QString& nome) { return f_.Componente(nome); }
    void Escrever(const QString& nome, const QString& texto) { C(nome).Texto = texto; }
    void Esvaziar(const QString& nome) { C(nome).Texto.clear(); }
    void Mover(const QString& nome, double xPixels, double yPixels) {
        QRectF& r = C(nome).Retangulo;
        r.moveTo(xPixels < 0 ? r.left() : MmDePixels(xPixels), MmDePixels(yPixels));
    }

    // -- Step 1: the working texts

    void Preparar() {
        const TblCedente& cedente = t_.Cedente;
        const bool agenciaSempre = Modelo(TModeloBoleto::Boleto021) || Modelo(TModeloBoleto::Boleto104);
        agencia_ = !agenciaSempre && Banco("399")
                       ? cedente.CodigoCedente
                       : cedente.ContaBancaria.CodigoAgencia + u"/"_s + cedente.CodigoCedente;
        VerificarNossoNumero();
        const bool semDigito = Modelo(TModeloBoleto::BoletoSemRegistro) && HsbcSemRegistro();
        nossoNumero_ = cedente.ContaBancaria.ImprimirDigitoBoleto == 1 && !semDigito
                           ? t_.NossoNumero + u"-"_s + t_.CalcularDigitoNossoNumero()
                           : t_.NossoNumero;
        carteira_ = t_.Carteira;
        especieDocumento_.clear();
        usoBanco_.clear();
        ChamarFormatarBoleto(t_, agencia_, nossoNumero_, carteira_, especieDocumento_, usoBanco_);
    }

    void VerificarNossoNumero() const {
        const QString recusa = u"Nosso Número em branco ou Inválido ("_s + t_.NossoNumero + u")!"_s;
        if (t_.NossoNumero.isEmpty()) throw BankSlipError(recusa);
        bool ok = false;
        const double valor = Ambiente().Localidade.toDouble(t_.NossoNumero.trimmed(), &ok);
        if (!ok) throw ConversionError(u"'%1' não é um valor numérico válido."_s.arg(t_.NossoNumero));
        if (valor == 0) throw BankSlipError(recusa);
    }

    // -- Step 2: the instruction lines

    QStringList Instrucoes() const {
        QStringList linhas;
        const bool primeiroDoTitulo = Modelo(TModeloBoleto::Boleto) && Banco("329");
        if (primeiroDoTitulo) linhas << t_.Instrucoes;
        if (t_.GeraObsevacaoPadraoVariaveis == 1) linhas << LinhasPadrao();
        if (!primeiroDoTitulo) linhas << t_.Instrucoes;
        if (Correspondente("320") && !Modelo(TModeloBoleto::Boleto021)) {
            const TblCedente& c = t_.Cedente;
            if (!Modelo(TModeloBoleto::BoletoSemRegistro))
                linhas << u"Titulo cedido fiduciariamente, não pagar diretamente a "_s + c.RazaoSocial;
            const TblEndereco& e = c.Endereco;
            linhas << c.RazaoSocial + u" CNPJ: "_s + c.NumeroCPFCGC
                   << e.Rua + u", "_s + e.Numero + u" - "_s + e.CEP.texto() + u" "_s + e.Bairro + u" "_s + e.Cidade +
                          u" "_s + e.Estado.texto();
        }
        return linhas;
    }

    QStringList LinhasPadrao() const {
        const auto reais = [](TMoeda v) { return u"R$ "_s + FormatarValor(v); };
        QStringList linhas;
        if (t_.DataProtesto != 0) linhas << u"Protestar em "_s + FormatarData(t_.DataProtesto);
        if (t_.ValorAbatimento != 0)
            linhas << u"Conceder abatimento de "_s + reais(t_.ValorAbatimento) + u" para pagamento até "_s +
                          FormatarData(t_.DataAbatimento != 0 ? t_.DataAbatimento : t_.DataVencimento);
        if (t_.ValorDesconto != 0)
            linhas << u"Conceder desconto de "_s + reais(t_.ValorDesconto) +
                          (t_.DataDesconto != 0 ? u" para pagamento até "_s + FormatarData(t_.DataDesconto)
                                                : QString());
        if (t_.ValorMoraJuros != 0)
            linhas << u"Cobrar juros de "_s + reais(t_.ValorMoraJuros) + u" por dia de atraso"_s +
                          (t_.DataMoraJuros != 0 ? u" para pagamento a partir de "_s + FormatarData(t_.DataMoraJuros)
                                                 : QString());
        return linhas;
    }

    // -- Step 4: the bank header of a part

    void Cabecalho(Parte p) {
        TblFaixa& faixa = f_.Faixa(QString::fromLatin1(NomeFaixa(p)));
        const QString rotulo = p == Parte::Entrega ? u"txtNomeBancoEntrega"_s : Nome("txtNomeBanco", p);
        const bool temRotulo = faixa.Procurar(rotulo) != nullptr;
        if (temRotulo) Escrever(rotulo, nomeBanco_);

        if (!Modelo(TModeloBoleto::Boleto021)) {
            for (const TblLogoBanco& logo : LogosFormulario(m_))
                if (TblComponente* figura = faixa.Procurar(NomeLogo(logo, p))) figura->Visivel = false;
            const LogoParte escolha = EscolherLogo(p);
            if (!escolha.figura.isEmpty()) {
                C(escolha.figura).Visivel = true;
                faixa.TrazerParaFrente(escolha.figura);
            }
            if (escolha.esvaziaRotulo) Esvaziar(rotulo);
            if (escolha.tamanhoFonte > 0) C(rotulo).TamanhoFonte = escolha.tamanhoFonte;
        }

        const QString legenda = p == Parte::Entrega ? u"lblLocalPagamentoEntrega"_s : Nome("lblLocalPagamento", p);
        if (Modelo(TModeloBoleto::Boleto104))
            Escrever(legenda, u"Local de Pagamento"_s);
        else if (!Modelo(TModeloBoleto::Boleto021))
            Escrever(legenda, LegendaLocalPagamento(temRotulo ? C(rotulo).Texto : QString()));

        const QString caixa = p == Parte::Entrega ? u"txtCodigoBancoEntrega"_s : Nome("txtCodigoBanco", p);
        Escrever(caixa, CodigoBancoImpresso());

        const QString local = p == Parte::Entrega ? u"txtLocalPagamentoEntrega"_s : Nome("txtLocalPagamento", p);
        const bool comoGuardado =
            Banco("409") && (Modelo(TModeloBoleto::Boleto) || Modelo(TModeloBoleto::BoletoSemRegistro));
        Escrever(local, comoGuardado ? t_.LocalPagamento : Maiusculas(t_.LocalPagamento));
        if (p != Parte::Entrega) C(local).TamanhoFonte = Banco("001") ? 7 : 8;
    }

    struct LogoParte {
        QString figura;  // the logo shown, or none
        bool esvaziaRotulo = false;
        double tamanhoFonte = 0;  // the name label's size when it changes
    };

    const TblLogoBanco* LogoDoBanco() const {
        for (const TblLogoBanco& logo : LogosFormulario(m_))
            if (logo.Banco == Banco()) return &logo;
        return nullptr;
    }

    LogoParte EscolherLogo(Parte p) const {
        const TblLogoBanco* logo = LogoDoBanco();
        const QString figura = logo ? NomeLogo(*logo, p) : QString();
        if (Modelo(TModeloBoleto::Boleto104)) {
            if (Banco("104")) return {figura, true, 0};
            return {{}, false, 10};
        }
        if (Banco("033") && (p == Parte::Entrega || Modelo(TModeloBoleto::BoletoSemRegistro))) return {{}, false, 15};
        if (Banco("399") || Banco("356")) return {figura, false, 0};
        if (Banco("004")) return {{}, false, 8};
        // The delivery receipt has no logo of banks 707 and 224: it shows the bank's name.
        if (figura.isEmpty()) return {{}, false, 10};
        return {figura, true, 0};
    }

    QString LegendaLocalPagamento(const QString& nomeNoRotulo) const {
        if (Banco("341")) return u"Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"_s;
        if (Banco("399")) return u"Local de Pagamento (Pagar preferencialmente em agência do HSBC)"_s;
        if (Banco("409")) return u"Local de Pagamento:   Até o vencimento pagável em qualquer Banco."_s;
        if (Banco("001") || Banco("329")) return u"Local de Pagamento"_s;
        if (Banco("237") && (Correspondente("229") || Correspondente("707"))) return u"Local de Pagamento"_s;
        return u"Local de Pagamento (Pagável preferencialmente em qualquer Agência "_s + nomeNoRotulo + u")"_s;
    }

    QString CodigoBancoImpresso() const {
        const QString padrao = Banco() + u"-"_s + t_.Cedente.ContaBancaria.Banco.Digito();
        if (Modelo(TModeloBoleto::Boleto021) || Modelo(TModeloBoleto::Boleto104)) return padrao;
        if (Banco("237") && Correspondente("229")) return u"237-2"_s;
        if (Banco("237") && Correspondente("707")) return u"237-4"_s;
        if (Banco("748")) return u"748-X"_s;
        if (Banco("329")) return u"329-8"_s;
        return padrao;
    }

    // -- Shared texts of the parts

    QString ProcessadoEm() const {
        return FormatarData(t_.DataProcessamento != 0 ? t_.DataProcessamento : DataParaDataHora(Hoje()));
    }

    QString Moeda() const {
        const bool real = Banco("399") && (Modelo(TModeloBoleto::Boleto) || Modelo(TModeloBoleto::BoletoSemRegistro));
        return real ? u"REAL"_s : u"R$"_s;
    }

    QString LinhaCedente(Parte p) const {
        const TblCedente& c = t_.Cedente;
        const QString nome = Maiusculas(c.Nome);
        if (Modelo(TModeloBoleto::Boleto021) && p != Parte::Registro) return nome;
        if (Correspondente("707")) return nome + u" / BANCO DAYCOVAL S.A"_s;
        if (p == Parte::Entrega) return nome;
        const bool comCnpj = Modelo(TModeloBoleto::BoletoSemRegistro) || Correspondente("637");
        if (comCnpj && !c.NumeroCPFCGC.isEmpty()) return nome + u"      CNPJ: "_s + c.NumeroCPFCGC;
        return nome;
    }

    static QString Inscricao(const TblPessoa& pessoa) {
        switch (pessoa.TipoInscricao) {
            case tiPessoaFisica:
                return u"CPF: "_s + AplicarMascara(kMascaraCPF, pessoa.NumeroCPFCGC);
            case tiPessoaJuridica:
                return u"CNPJ: "_s + AplicarMascara(kMascaraCNPJ, pessoa.NumeroCPFCGC);
            case tiOutro:
                break;
        }
        return pessoa.NumeroCPFCGC;
    }

    QString LegendaInstrucoes(Parte p) const {
        const bool avalista = t_.Cedente.ContaBancaria.BoletoResponsabilidade == u"S"_s;
        if (Modelo(TModeloBoleto::Boleto104)) {
            if (!avalista) return u"Instruções (Texto de Responsabilidade do Beneficiário)"_s;
            return p == Parte::Registro ? u"Instruções (Texto de Responsabilidade do Sacador/Avalista.)"_s
                                        : u"Instruções (Texto de Responsabilidade do Sacador/Avalista)"_s;
        }
        return avalista ? u"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
                          u"Sacador/Avalista.)"_s
                        : u"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
                          u"beneficiário.)"_s;
    }

    // -- Step 5: the delivery receipt

    void ComprovanteEntrega() {
        TblFaixa& faixa = f_.Faixa(QString::fromLatin1(kComprovanteEntrega));
        faixa.Habilitada = t_.ImprimeComprovanteEntrega == aSim;
        if (!faixa.Habilitada) return;
        Cabecalho(Parte::Entrega);
        Escrever(u"txtDataVencimentoEntrega"_s, FormatarData(t_.DataVencimento));
        Escrever(u"txtNomeCedenteEntrega"_s, LinhaCedente(Parte::Entrega));
        Escrever(u"txtAgenciaCodigoCedenteEntrega"_s, agencia_);
        Escrever(u"txtNumeroDocumentoEntrega"_s, t_.NumeroDocumento);
        Escrever(u"txtDataProcessamentoEntrega"_s, ProcessadoEm());
        Escrever(u"txtNossoNumeroEntrega"_s, nossoNumero_);
        Escrever(u"txtEspecieMoedaEntrega"_s, Moeda());
        Escrever(u"txtValorDocumentoEntrega"_s, FormatarValor(t_.ValorDocumento));
        Escrever(u"txtSacadoNomeEntrega"_s, Maiusculas(t_.Sacado.Nome));
    }

    // -- Steps 6 to 8: the payer's receipt, the registration slip and the compensation slip

    void Ficha(Parte p) {
        const auto n = [p](const char* base) { return Nome(base, p); };
        if (p == Parte::Registro) {
            TblFaixa& faixa = f_.Faixa(QString::fromLatin1(kFichaRegistro));
            faixa.Habilitada = t_.ImprimeFichaRegistro == tSim;
            if (!faixa.Habilitada) return;
        }
        Cabecalho(p);
        Escrever(n("txtDataVencimento"), FormatarData(t_.DataVencimento));
        Escrever(n("txtNomeCedente"), LinhaCedente(p));
        if (!Modelo(TModeloBoleto::BoletoSemRegistro)) EnderecoCedente(p);
        Escrever(n("txtAgenciaCodigoCedente"), agencia_);
        if (p == Parte::Recibo) LinhaDigitavelRecibo();
        Escrever(n("lblInstrucoes"), LegendaInstrucoes(p));
        Escrever(n("txtDataDocumento"), FormatarData(t_.DataDocumento));
        Escrever(n("txtNumeroDocumento"), t_.NumeroDocumento);
        if (Modelo(TModeloBoleto::Boleto) || Modelo(TModeloBoleto::Boleto021))
            Escrever(p == Parte::Registro ? u"txtCip2"_s : n("txtCIP"), t_.Cedente.ContaBancaria.CIP);

        if (Modelo(TModeloBoleto::BoletoSemRegistro) && HsbcSemRegistro()) {
            for (const char* vazio : {"txtEspecieDocumento", "txtAceite", "txtDataProcessamento"}) Esvaziar(n(vazio));
        } else {
            const bool pd = Banco("399") && (Modelo(TModeloBoleto::Boleto) || Modelo(TModeloBoleto::BoletoSemRegistro));
            Escrever(n("txtEspecieDocumento"), pd ? u"PD"_s : especieDocumento_);
            Escrever(n("txtAceite"), t_.AceiteDocumento == adSim ? u"S"_s : u"N"_s);
            Escrever(n("txtDataProcessamento"), ProcessadoEm());
        }
        Escrever(n("txtNossoNumero"), nossoNumero_);
        Escrever(n("txtUsoBanco"), usoBanco_);
        Escrever(n("txtEspecieMoeda"), Moeda());
        Esvaziar(n("txtQuantidadeMoeda"));
        Esvaziar(n("txtValorMoeda"));
        Escrever(n("txtValorDocumento"), FormatarValor(t_.ValorDocumento));
        C(n("txtInstrucoes")).DefinirLinhas(instrucoes_);
        CaixasValores(p);

        const TblPessoa& sacado = t_.Sacado;
        const TblEndereco& e = sacado.Endereco;
        Escrever(n("txtSacadoNome"), Maiusculas(sacado.Nome));
        Escrever(n("txtSacadoCPFCGC"), Inscricao(sacado));
        Escrever(n("txtSacadoRuaNumeroComplemento"), Maiusculas(e.Rua + u", "_s + e.Numero + u"   "_s + e.Complemento));
        Escrever(n("txtSacadoCEPBairroCidadeEstado"),
                 Maiusculas(AplicarMascara(kMascaraCEP, e.CEP) + u"    "_s + e.Bairro + u"    "_s + e.Cidade +
                            u"    "_s + e.Estado.texto()));
        const bool semBaixa =
            HsbcSemRegistro() && (Modelo(TModeloBoleto::Boleto) || Modelo(TModeloBoleto::BoletoSemRegistro));
        Escrever(n("txtCodigoBaixa"), semBaixa ? QString() : nossoNumero_);
        if (p != Parte::Registro) Avalista(p);

        if (Modelo(TModeloBoleto::BoletoSemRegistro)) {
            Escrever(n("txtParcela"), t_.Parcela);
            if (p == Parte::Recibo) {
                Escrever(u"txtCedenteRuaNumeroComplementoBairro"_s, t_.Cedente.Endereco.Rua);
                Escrever(u"txtCedenteCEPEstado"_s, t_.Cedente.Endereco.Complemento);
            }
        }
        if (Modelo(TModeloBoleto::Boleto021)) {
            const char* chave = p == Parte::Recibo     ? "txtChaveASBACE1"
                                : p == Parte::Registro ? "txtChaveASBACE2"
                                                       : "txtChaveASBACE3";
            Escrever(QString::fromLatin1(chave), u"CHAVE ASBACE: "_s + t_.ChaveASBACE);
        }
        if (p == Parte::Compensacao) {
            Escrever(u"txtLinhaDigitavel3"_s, linhaDigitavel_);
            C(u"imgCodigoBarras3"_s).Imagem = barras_;
        }
    }

    // The beneficiary's address line, and where the name and its caption sit with or without it
    // (design-grid pixels).
    void EnderecoCedente(Parte p) {
        struct Posicoes {
            double nomeX, nomeY, enderecoY, legendaY;
        };
        // Shown / hidden, per part; a negative address top keeps the design's.
        static const Posicoes mostrado[] = {{48, 61, -1, 63}, {48, 59, -1, 61}, {48, 63, 76, 65}};
        static const Posicoes oculto[] = {{8, 71, -1, 61}, {8, 68, -1, 59}, {8, 72, -1, 61}};
        const int i = p == Parte::Recibo ? 0 : p == Parte::Registro ? 1 : 2;
        const QString endereco = Nome("txtEnderecoCedente", p);
        const bool mostrar =
            !t_.Cedente.EnderecoCedente.isEmpty() && !(Modelo(TModeloBoleto::Boleto021) && p == Parte::Compensacao);
        const Posicoes& pos = mostrar ? mostrado[i] : oculto[i];
        TblComponente& c = C(endereco);
        c.Texto = mostrar ? t_.Cedente.EnderecoCedente : QString();
        c.Visivel = mostrar;
        if (!mostrar) f_.Faixa(QString::fromLatin1(NomeFaixa(p))).EnviarParaTras(endereco);
        if (pos.enderecoY >= 0) Mover(endereco, -1, pos.enderecoY);
        Mover(Nome("txtNomeCedente", p), pos.nomeX, pos.nomeY);
        Mover(Nome("lblNomeCedente", p), -1, pos.legendaY);
    }

    void LinhaDigitavelRecibo() {
        if (Modelo(TModeloBoleto::Boleto104)) {
            Escrever(u"txtLinhaDigitavel4"_s, linhaDigitavel_);
            return;
        }
        if (Modelo(TModeloBoleto::BoletoSemRegistro)) return;
        TblFaixa& faixa = f_.Faixa(QString::fromLatin1(kReciboPagador));
        TblComponente& linha = C(u"txtLinhaDigitavel"_s);
        TblComponente& sacado = C(u"lblReciboSacado"_s);
        TblComponente& pagador = C(u"lblReciboPagador"_s);
        const bool mostrar = t_.Cedente.LinhaDigitavelRecibPagador == u"1"_s;
        linha.Texto = mostrar ? linhaDigitavel_ : QString();
        linha.Visivel = mostrar;
        sacado.Visivel = !mostrar;
        pagador.Texto = mostrar ? u"Recibo Pagador"_s : QString();
        pagador.Visivel = mostrar;
        if (mostrar) {
            faixa.TrazerParaFrente(u"txtLinhaDigitavel"_s);
            faixa.EnviarParaTras(u"lblReciboSacado"_s);
        } else {
            faixa.EnviarParaTras(u"txtLinhaDigitavel"_s);
            faixa.TrazerParaFrente(u"lblReciboSacado"_s);
        }
    }

    void CaixasValores(Parte p) {
        const auto n = [p](const char* base) { return Nome(base, p); };
        const auto seMaior = [](TMoeda v) { return v > 0 ? FormatarValor(v) : QString(); };
        if (Modelo(TModeloBoleto::Boleto) && Banco("341") && !Registrado()) {
            for (const char* vazio : {"txtCarteira", "txtValorDescontoAbatimento", "txtValorCobrado",
                                      "txtValorMoraMultaB", "lblOutrasDeducoes", "lblOutrosAcrescimos"})
                Esvaziar(n(vazio));
        } else {
            const bool rcr = Banco("033") && carteira_ == u"101"_s &&
                             (Modelo(TModeloBoleto::Boleto) || Modelo(TModeloBoleto::BoletoSemRegistro));
            Escrever(n("txtCarteira"), rcr ? u"RCR"_s : carteira_);
            Escrever(n("txtValorDescontoAbatimento"), seMaior(t_.DescontoAbatimento));
            Escrever(n("txtValorCobrado"), seMaior(t_.ValorCobrado));
            Escrever(n("txtValorMoraMultaB"), seMaior(t_.ValorOutrosCreditos));
        }
        Esvaziar(n("txtValorDescontoAbatimentoB"));
        Esvaziar(n("txtValorMoraMulta"));
    }

    void Avalista(Parte p) {
        const TblPessoa& avalista = t_.SacadoAvalista;
        if (avalista.Nome.isEmpty()) {
            for (const char* vazio : {"lblSacadoAvalista", "txtSacadoAvalistaNome", "txtSacadoAvalistaCPFCGC"})
                Esvaziar(Nome(vazio, p));
            return;
        }
        Escrever(Nome("txtSacadoAvalistaNome", p), Maiusculas(avalista.Nome));
        // A natural person prints its CPF; anyone else the CNPJ form.
        const bool cpf = avalista.TipoInscricao == tiPessoaFisica;
        Escrever(Nome("txtSacadoAvalistaCPFCGC", p),
                 cpf ? u"CPF: "_s + AplicarMascara(kMascaraCPF, avalista.NumeroCPFCGC)
                     : u"CNPJ: "_s + AplicarMascara(kMascaraCNPJ, avalista.NumeroCPFCGC));
    }

    TblTitulo& t_;
    TblFormulario& f_;
    const TModeloBoleto m_;
    QString agencia_, nossoNumero_, carteira_, especieDocumento_, usoBanco_;
    QStringList instrucoes_;
    QString linhaDigitavel_, nomeBanco_;
    QImage barras_;
};

void PreencherModelo(TblTitulo& ATitulo, TblFormulario& AFormulario, TModeloBoleto esperado) {
    if (AFormulario.Modelo != esperado)
        throw BankSlipError(u"O formulário do boleto não é o do preenchimento pedido."_s);
    Preenchedor(ATitulo, AFormulario).Preencher();
}

}  // namespace

void PreencherBoleto(TblTitulo& ATitulo, TblFormulario& AFormulario) {
    PreencherModelo(ATitulo, AFormulario, TModeloBoleto::Boleto);
}
void PreencherBoleto021(TblTitulo& ATitulo, TblFormulario& AFormulario) {
    PreencherModelo(ATitulo, AFormulario, TModeloBoleto::Boleto021);
}
void PreencherBoleto104(TblTitulo& ATitulo, TblFormulario& AFormulario) {
    PreencherModelo(ATitulo, AFormulario, TModeloBoleto::Boleto104);
}
void PreencherBoletoSemRegistro(TblTitulo& ATitulo, TblFormulario& AFormulario) {
    PreencherModelo(ATitulo, AFormulario, TModeloBoleto::BoletoSemRegistro);
}

TblFormulario FormularioPreenchido(TblTitulo& ATitulo, TModeloBoleto AModelo) {
    TblFormulario formulario = CriarFormulario(AModelo);
    PreencherModelo(ATitulo, formulario, AModelo);
    return formulario;
}

TblFormulario FormularioBoleto(TblTitulo& ATitulo) { return FormularioPreenchido(ATitulo, EscolherModelo(ATitulo)); }

}  // namespace kardo::bank_slips
