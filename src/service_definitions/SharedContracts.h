#pragma once

// The contracts that the freight-load, invoice, transport-document and manifest units declare
// alike: one member table per contract and one value list per enumeration. Each unit still
// declares and registers its own classes and enumerations over them, under its own names.

#include "service_definitions/unit_def.h"

namespace kardo::service_definitions::shared {

inline constexpr const char* e_FormaAverbacaoCTE[] = {"Definitiva", "Provisoria"};
inline constexpr const char* e_StatusMDFe[] = {"Todos", "EmDigitacao", "Pendente", "Enviado", "Autorizado", "EmEncerramento", "Encerrado", "EmCancelamento", "Cancelado", "Rejeicao", "EmitidoContingencia", "AguardandoCompraValePedagio", "EventoInclusaoMotoristaEnviado"};
inline constexpr const char* e_TipoCompraValePedagio[] = {"Nenhum", "Cartao", "Tag", "Cupom"};
inline constexpr const char* e_TipoPagamento[] = {"Pago", "A_Pagar", "Outros"};
inline constexpr const char* e_TipoPessoa[] = {"Fisica", "Juridica"};
inline constexpr const char* e_TipoPropostaFeeder[] = {"Mercosul", "Alianca", "HSBR", "Outros"};
inline constexpr const char* e_TipoProprietarioVeiculo[] = {"TACAgregado", "TACIndependente", "Outros"};
inline constexpr const char* e_TipoTomador[] = {"NaoInformado", "Remetente", "Expedidor", "Recebedor", "Destinatario", "Intermediario", "Outros"};
inline constexpr const char* e_UnidadeMedida[] = {"M3", "KG", "TON", "UN", "LT", "MMBTU", "M3_ST"};
inline constexpr const char* e_DirecaoViagemMultimodal[] = {"Todos", "Norte", "Sul", "Leste", "Oeste"};
inline constexpr const char* e_Escolaridade[] = {"SemInstrucaoFormal", "EnsinoFundamental", "EnsinoMedio", "EnsinoSuperior", "PosGraduacao", "Mestrado", "Doutorado"};
inline constexpr const char* e_EstadoCivil[] = {"Outros", "Solteiro", "Casado", "Divorciado", "Desquitado", "Viuvo"};
inline constexpr const char* e_IndicadorIE[] = {"ContribuinteICMS", "ContribuinteIsento", "NaoContribuinte"};
inline constexpr const char* e_ModalPropostaMultimodal[] = {"Nenhum", "PortoPorta", "PortaPorto", "PortaPorta", "PortoPorto"};
inline constexpr const char* e_ModoCompraValePedagioTarget[] = {"CartaoTarget", "PedagioTagViaFacil", "PedagioTagVeloe", "PedagioTagMoveMais"};
inline constexpr const char* e_ParametroRateioFormula[] = {"todos", "peso", "distancia", "porNotaFiscal", "ValorMercadoria", "porCTe", "porValorCTe", "MetroCubico", "porFracionadaTonelada", "porFracionadaMetroCubico", "PesoLiquido", "Volume"};
inline constexpr const char* e_RegimeTributario[] = {"NaoInformado", "SimplesNacional", "LucroReal", "LucroPresumido"};
inline constexpr const char* e_TipoCarroceria[] = {"NaoAplicavel", "Aberta", "FechadaBau", "Graneleira", "PortaContainer", "Utilitario", "Sider", "Todos"};
inline constexpr const char* e_TipoCobrancaMultimodal[] = {"Nenhum", "BLLongoCurso", "NotaFiscalServico", "CTeRodoviario", "CTeMultimodal", "CTEAquaviario"};
inline constexpr const char* e_TipoComponenteFrete[] = {"TODOS", "ICMS", "PEDAGIO", "DESCARGA", "FRETE", "ADVALOREM", "ISS", "OUTROS", "ValorKM", "ValorKMExcedente", "CLIENTE", "PISCONFIS", "INCONSISTENTE"};
inline constexpr const char* e_TipoContaBanco[] = {"Nenhum", "Corrente", "Poupança", "Salario"};
inline constexpr const char* e_TipoDocumentoRetorno[] = {"Nenhum", "PDF", "XML", "Todos"};
inline constexpr const char* e_TipoEmbarcacao[] = {"Nenhum", "Alvarenga", "Barcaca", "BarcacaPropulsada", "Cargueiro", "CatamaraMisto", "CatamaraPassageiros", "ChataCargueira", "ChataGraneleira", "ChataMista", "ChataTanque", "Empurrador", "Estimulacao", "FerryBoat", "Flotel", "Flutuante", "CabreaGuindaste", "LanchaMista", "LanchaPassageiros", "LanchaPratico", "ManuseioDeEspias", "Pesquisa", "Rebocador", "Suprimento", "Transbordador", "CargaPesada", "Frigorifico", "Glp", "Graneleiro", "MineroPetroleiro", "MultiProposito", "NavioCisterna", "Passageiros", "Petroleiro", "PortaConteiner", "TanqueQuimico", "RoRo", "Draga", "Outros", "Balsa", "Dsv", "Swath", "Rov", "Ahts", "Ut4000", "Ut750", "Rsv", "TanqueGlp", "PatrolVessel", "TanqueGnl", "LançamentoDeLinhas", "BarcoAMotor", "BalsaMotorizada", "Mpsv", "Pesqueiro", "Psv"};
inline constexpr const char* e_TipoEmissaoCTeDocumentos[] = {"NaoInformado", "EmitePorPedidoAgrupado", "EmitePorNotaFiscalAgrupada", "EmitePorNotaFiscalIndividual", "EmitePorPedidoIndividual", "EmitePorNotaFiscalAgrupadaEntrePedidos"};
inline constexpr const char* e_TipoFavorecidoCIOT[] = {"Transportador", "Motorista"};
inline constexpr const char* e_TipoInclusaoPedagioBaseCalculoICMS[] = {"UsarPadrao", "SempreIncluir", "NuncaIncluir"};
inline constexpr const char* e_TipoModeloVeicularCarga[] = {"SemModeloVeicular", "Todos", "Geral", "Reboque", "Tracao"};
inline constexpr const char* e_TipoMotorista[] = {"Todos", "Proprio", "Terceiro"};
inline constexpr const char* e_TipoPagamentoCIOT[] = {"SemPgto", "Cartao", "Deposito", "Transferencia"};
inline constexpr const char* e_TipoParentesco[] = {"Nenhum", "Outro", "Pai", "Mae", "Filhos", "Irmao", "Avo", "Neto", "Tio", "Sobrinho", "Bisavo", "Bisneto", "Primo", "Trisavo", "Trineto", "TioAvo", "SobrinhoNeto", "Esposo"};
inline constexpr const char* e_TipoPropostaMultimodal[] = {"Nenhum", "CargaFechada", "CargaFracionada", "Feeder", "VAS", "TakePayFeeder", "TAkePayCabotagem", "NoShowCabotagem", "FaturamentoContabilidade"};
inline constexpr const char* e_TipoPropriedadeContainer[] = {"Nenhum", "Proprio", "Soc"};
inline constexpr const char* e_TipoPropriedadeVeiculo[] = {"Proprio", "Terceiros"};
inline constexpr const char* e_TipoRodado[] = {"NaoAplicavel", "Truck", "Toco", "CavaloMecanico", "VAN", "Utilitario", "Outros"};
inline constexpr const char* e_TipoServicoMultimodal[] = {"Nenhum", "Normal", "Subcontratacao", "RedespachoIntermediario", "VinculadoMultimodalTerceiro", "VinculadoMultimodalProprio", "Redespacho"};
inline constexpr const char* e_TipoVeiculo[] = {"Tracao", "Reboque"};
inline constexpr const char* e_OrgaoEmissorRG[] = {"Nenhum", "SSP", "CNH", "MMA", "DIC", "POF", "IFP", "POM", "IPF", "SES", "MAE", "MEX", "SJS", "SJ", "SPTC", "SECC", "SEJUSP"};

inline constexpr MemberDef m_Anexo2[] = {
    {"Arquivo", "text", OptNil},
    {"Extensao", "text", OptNil},
    {"Nome", "text", OptNil},
};
inline constexpr MemberDef m_Container2[] = {
    {"Atualizar", "Boolean", Opt},
    {"Codigo", "int32", Opt},
    {"CodigoIntegracao", "int32", Opt},
    {"DencidadeProduto", "decimal", Opt},
    {"Descricao", "text", OptNil},
    {"InativarCadastro", "Boolean", Opt},
    {"Lacre1", "text", OptNil},
    {"Lacre2", "text", OptNil},
    {"Lacre3", "text", OptNil},
    {"Numero", "text", OptNil},
    {"PesoLiquido", "decimal", Opt},
    {"Tara", "int32", Opt},
    {"TipoContainer", "TipoContainer2", OptNil},
    {"TipoPropriedade", "TipoPropriedadeContainer", Opt},
    {"Volume", "decimal", Opt},
};
inline constexpr MemberDef m_DivisaoCapacidadeModeloVeicular2[] = {
    {"Capacidade", "decimal", Opt},
    {"Codigo", "int32", Opt},
    {"Coluna", "int32", OptNil},
    {"Descricao", "text", OptNil},
    {"Piso", "int32", OptNil},
    {"UnidadeDeMedida", "UnidadeDeMedida2", OptNil},
};
inline constexpr MemberDef m_ModeloVeicular2[] = {
    {"CodigoAgrupamentoCarga", "text", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"CodigoInterno", "int32", Opt},
    {"Descricao", "text", OptNil},
    {"DivisaoCapacidade", "ArrayOfDivisaoCapacidadeModeloVeicular", OptNil},
    {"QuantidadeExtraExcedenteTolerado", "decimal", Opt},
    {"TipoModeloVeicular", "TipoModeloVeicularCarga", Opt},
};
inline constexpr MemberDef m_MotoristaContato2[] = {
    {"CPF", "text", OptNil},
    {"DataNascimento", "text", OptNil},
    {"Email", "text", OptNil},
    {"Nome", "text", OptNil},
    {"Telefone", "text", OptNil},
    {"TipoParentesco", "TipoParentesco", Opt},
};
inline constexpr MemberDef m_Navio2[] = {
    {"Atualizar", "Boolean", Opt},
    {"Codigo", "int32", Opt},
    {"CodigoDocumento", "text", OptNil},
    {"CodigoEmbarcacao", "text", OptNil},
    {"CodigoIMO", "text", OptNil},
    {"CodigoIRIN", "text", OptNil},
    {"CodigoIntegracao", "int32", Opt},
    {"Descricao", "text", OptNil},
    {"InativarCadastro", "Boolean", Opt},
    {"TipoEmbarcacao", "TipoEmbarcacao", Opt},
};
inline constexpr MemberDef m_Schedule2[] = {
    {"Atualizar", "Boolean", Opt},
    {"DataDeadLine", "text", OptNil},
    {"DataPrevisaoChegadaNavio", "text", OptNil},
    {"DataPrevisaoSaidaNavio", "text", OptNil},
    {"ETAConfirmado", "Boolean", Opt},
    {"ETSConfirmado", "Boolean", Opt},
    {"InativarCadastro", "Boolean", Opt},
    {"PortoAtracacao", "Porto2", OptNil},
    {"TerminalAtracacao", "TerminalPorto2", OptNil},
};
inline constexpr MemberDef m_TerminalPorto2[] = {
    {"Atualizar", "Boolean", Opt},
    {"Codigo", "int32", Opt},
    {"CodigoDocumento", "text", OptNil},
    {"CodigoIntegracao", "int32", Opt},
    {"CodigoMercante", "text", OptNil},
    {"CodigoObservacaoContribuinte", "text", OptNil},
    {"CodigoTerminal", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"InativarCadastro", "Boolean", Opt},
    {"Porto", "Porto2", OptNil},
    {"QuantidadeDiasEnvioDocumentacao", "int32", Opt},
    {"Terminal", "Pessoa2", OptNil},
};
inline constexpr MemberDef m_TipoContainer2[] = {
    {"Atualizar", "Boolean", Opt},
    {"Codigo", "int32", Opt},
    {"CodigoDocumento", "text", OptNil},
    {"CodigoIntegracao", "int32", Opt},
    {"Descricao", "text", OptNil},
    {"FFE", "text", OptNil},
    {"InativarCadastro", "Boolean", Opt},
    {"MetrosCubicos", "decimal", Opt},
    {"PesoLiquido", "decimal", Opt},
    {"PesoMaximo", "decimal", Opt},
    {"TEU", "text", OptNil},
    {"Tara", "decimal", Opt},
    {"Valor", "decimal", Opt},
};
inline constexpr MemberDef m_TipoOperacao2[] = {
    {"Atualizar", "Boolean", Opt},
    {"BloquearEmissaoDeEntidadeSemCadastro", "Boolean", Opt},
    {"BloquearEmissaoDosDestinatario", "Boolean", Opt},
    {"CNPJsDaOperacao", "ArrayOfstring", OptNil},
    {"CNPJsDestinatariosNaoAutorizados", "ArrayOfstring", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"ModalPropostaMultimodal", "ModalPropostaMultimodal", Opt},
    {"TipoCobrancaMultimodal", "TipoCobrancaMultimodal", Opt},
    {"TipoPropostaMultimodal", "TipoPropostaMultimodal", Opt},
    {"TipoServicoMultimodal", "TipoServicoMultimodal", Opt},
};
inline constexpr MemberDef m_UnidadeDeMedida2[] = {
    {"Codigo", "int32", Opt},
    {"Descricao", "text", OptNil},
    {"UnidadeMedida", "UnidadeMedida", Opt},
};
inline constexpr MemberDef m_Viagem2[] = {
    {"Atualizar", "Boolean", Opt},
    {"Codigo", "int32", Opt},
    {"CodigoIntegracao", "int32", Opt},
    {"DataDeadLine", "text", OptNil},
    {"DataPrevisaoChegadaNavio", "text", OptNil},
    {"DataPrevisaoSaidaNavio", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"Direcao", "DirecaoViagemMultimodal", Opt},
    {"ETAConfirmado", "Boolean", Opt},
    {"ETSConfirmado", "Boolean", Opt},
    {"InativarCadastro", "Boolean", Opt},
    {"Navio", "Navio2", OptNil},
    {"NumeroViagem", "int32", Opt},
    {"PortoAtracacao", "Porto2", OptNil},
    {"Schedules", "ArrayOfSchedule", OptNil},
    {"TerminalAtracacao", "TerminalPorto2", OptNil},
};
inline constexpr MemberDef m_CentroResultado2[] = {
    {"Codigo", "int32", Opt},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_Componente2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"TipoComponenteFrete", "TipoComponenteFrete", Opt},
};
inline constexpr MemberDef m_ComponenteAdicional2[] = {
    {"Componente", "Componente2", OptNil},
    {"DescontarValorTotalAReceber", "Boolean", Opt},
    {"IncluirBaseCalculoICMS", "Boolean", Opt},
    {"ValorComponente", "decimal", Opt},
};
inline constexpr MemberDef m_FreteValor2[] = {
    {"ComponentesAdicionais", "ArrayOfComponenteAdicional", OptNil},
    {"FreteFilialEmissora", "decimal", Opt},
    {"FreteProprio", "decimal", Opt},
    {"ICMS", "ICMS2", OptNil},
    {"ISS", "ISS2", OptNil},
    {"ValorAReceberSemImpostoIncluso", "decimal", Opt},
    {"ValorPrestacaoServico", "decimal", Opt},
    {"ValorTotalAReceber", "decimal", Opt},
};
inline constexpr MemberDef m_Equipamento2[] = {
    {"AnoFabricacao", "int32", Opt},
    {"AnoModelo", "int32", Opt},
    {"Ativo", "Boolean", Opt},
    {"CapacidadeTanque", "decimal", Opt},
    {"CentroResultado", "CentroResultado2", OptNil},
    {"Chassi", "text", OptNil},
    {"Codigo", "int32", Opt},
    {"Cor", "text", OptNil},
    {"DataAquisicao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"Hodometro", "decimal", Opt},
    {"Horimetro", "decimal", Opt},
    {"Marca", "text", OptNil},
    {"Modelo", "text", OptNil},
    {"Numero", "text", OptNil},
    {"Renavan", "text", OptNil},
    {"Segmento", "text", OptNil},
};
inline constexpr MemberDef m_Marca2[] = {
    {"Ativo", "Boolean", Opt},
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"TipoVeiculo", "TipoVeiculo", Opt},
};
inline constexpr MemberDef m_Modelo2[] = {
    {"Ativo", "Boolean", Opt},
    {"CodigoFIPE", "text", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"Marca", "Marca2", OptNil},
    {"NumeroEixos", "int32", Opt},
    {"PossuiArla32", "Boolean", Opt},
};
inline constexpr MemberDef m_SegmentoVeiculo2[] = {
    {"Codigo", "int32", Opt},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_TecnologiaRastreador2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"CodigoInterno", "int32", Opt},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_TipoComunicacaoRastreador2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_ICMS2[] = {
    {"Aliquota", "decimal", Opt},
    {"CST", "text", OptNil},
    {"ExibirNaDacte", "Boolean", Opt},
    {"IncluirICMSBC", "Boolean", Opt},
    {"ObservacaoCTe", "text", OptNil},
    {"PercentualInclusaoBC", "decimal", Opt},
    {"PercentualReducaoBC", "decimal", Opt},
    {"SimplesNacional", "Boolean", Opt},
    {"ValorBaseCalculoICMS", "decimal", Opt},
    {"ValorCreditoPresumido", "decimal", Opt},
    {"ValorICMS", "decimal", Opt},
    {"ValorTotalTributos", "decimal", Opt},
};
inline constexpr MemberDef m_ISS2[] = {
    {"Aliquota", "decimal", Opt},
    {"IncluirISSBaseCalculo", "Boolean", Opt},
    {"PercentualRetencao", "decimal", Opt},
    {"ValorBaseCalculoISS", "decimal", Opt},
    {"ValorISS", "decimal", Opt},
    {"ValorRetencaoISS", "decimal", Opt},
};
inline constexpr MemberDef m_Endereco2[] = {
    {"Bairro", "text", OptNil},
    {"CEP", "text", OptNil},
    {"CEPSemFormato", "text", OptNil},
    {"Cidade", "Localidade2", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"CodigoTelefonicoPais", "text", OptNil},
    {"Complemento", "text", OptNil},
    {"DDDTelefone", "text", OptNil},
    {"DadosComplementares", "EnderecoDadosComplementares2", OptNil},
    {"EnderecoConcatenado", "text", OptNil},
    {"InscricaoEstadual", "text", OptNil},
    {"Latitude", "text", OptNil},
    {"Logradouro", "text", OptNil},
    {"Longitude", "text", OptNil},
    {"Numero", "text", OptNil},
    {"Telefone", "text", OptNil},
    {"Telefone2", "text", OptNil},
    {"UF", "text", OptNil},
};
inline constexpr MemberDef m_EnderecoDadosComplementares2[] = {
    {"Bairro", "text", OptNil},
    {"Complemento", "text", OptNil},
    {"Endereco", "text", OptNil},
    {"NumeroLote", "text", OptNil},
};
inline constexpr MemberDef m_Pais2[] = {
    {"CodigoPais", "int32", Opt},
    {"NomePais", "text", OptNil},
    {"SiglaPais", "text", OptNil},
};
inline constexpr MemberDef m_Regiao2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"CodigoIntegracaoLocalidadePolo", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"IBGELocalidadePolo", "int32", Opt},
};
inline constexpr MemberDef m_Banco2[] = {
    {"CodigoBanco", "text", OptNil},
    {"NomeBanco", "text", OptNil},
};
inline constexpr MemberDef m_Certificado2[] = {
    {"CertificadoAtivo", "Boolean", Opt},
    {"DataFim", "date-time", Opt},
    {"DataInicio", "date-time", Opt},
};
inline constexpr MemberDef m_DadosBancarios2[] = {
    {"Agencia", "text", OptNil},
    {"Banco", "Banco2", OptNil},
    {"DigitoAgencia", "text", OptNil},
    {"NumeroConta", "text", OptNil},
    {"PortadorConta", "Pessoa2", OptNil},
    {"TipoContaBanco", "TipoContaBanco", Opt},
};
inline constexpr MemberDef m_GrupoPessoa2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"ModelosVeiculares", "ArrayOfModeloVeicular", OptNil},
    {"TiposOperacaoes", "ArrayOfTipoOperacao", OptNil},
};
inline constexpr MemberDef m_Pessoa2[] = {
    {"AdicionarComoOutroEndereco", "Boolean", Opt},
    {"AtualizarEnderecoPessoa", "Boolean", Opt},
    {"CNAE", "text", OptNil},
    {"CPFCNPJ", "text", OptNil},
    {"Cliente", "Boolean", Opt},
    {"ClienteExterior", "Boolean", Opt},
    {"Codigo", "text", OptNil},
    {"CodigoAtividade", "int32", Opt},
    {"CodigoCategoria", "text", OptNil},
    {"CodigoDocumento", "text", OptNil},
    {"CodigoDocumentoFornecedor", "text", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"DadosBancarios", "DadosBancarios2", OptNil},
    {"Email", "text", OptNil},
    {"EmailFatura", "text", OptNil},
    {"Endereco", "Endereco2", OptNil},
    {"ExigeAgendamento", "Boolean", OptNil},
    {"ExigirNumeroControleCliente", "Boolean", Opt},
    {"ExigirNumeroNumeroReferenciaCliente", "Boolean", Opt},
    {"Fornecedor", "Boolean", Opt},
    {"GerarCIOT", "Boolean", OptNil},
    {"GrupoPessoa", "GrupoPessoa2", OptNil},
    {"IM", "text", OptNil},
    {"InativarCliente", "Boolean", Opt},
    {"IndicadorIE", "IndicadorIE", OptNil},
    {"MesoRegiao", "MesoRegiao2", OptNil},
    {"NaoEObrigatorioInformarNfeNaColeta", "Boolean", OptNil},
    {"NaoEnviarParaDocsys", "Boolean", Opt},
    {"NaoExigePreenchimentoDeChecklistEntrega", "Boolean", OptNil},
    {"NomeFantasia", "text", OptNil},
    {"NumeroCUITRUIT", "text", OptNil},
    {"NumeroCartaoCIOT", "text", OptNil},
    {"Observacao", "text", OptNil},
    {"ParametroRateioFormulaExclusivo", "ParametroRateioFormula", Opt},
    {"RGIE", "text", OptNil},
    {"RNTRC", "text", OptNil},
    {"RaioEmMetros", "int32", Opt},
    {"RazaoSocial", "text", OptNil},
    {"RegimeTributario", "RegimeTributario", Opt},
    {"TipoEmissaoCTeDocumentosExclusivo", "TipoEmissaoCTeDocumentos", Opt},
    {"TipoFavorecidoCIOT", "TipoFavorecidoCIOT", OptNil},
    {"TipoPagamentoCIOT", "TipoPagamentoCIOT", OptNil},
    {"TipoPessoa", "TipoPessoa", Opt},
};
inline constexpr MemberDef m_ValePedagio2[] = {
    {"CNPJFornecedor", "text", OptNil},
    {"CNPJResponsavel", "text", OptNil},
    {"CodigoAgendamentoPorto", "text", OptNil},
    {"NumeroComprovante", "text", OptNil},
    {"QuantidadeEixos", "int32", Opt},
    {"TipoCompra", "TipoCompraValePedagio", OptNil},
    {"ValorValePedagio", "decimal", Opt},
};
inline constexpr MemberDef m_MesoRegiao2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_Localidade2[] = {
    {"Atualizar", "Boolean", Opt},
    {"Codigo", "int32", Opt},
    {"CodigoDocumento", "text", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"IBGE", "int32", Opt},
    {"Pais", "Pais2", OptNil},
    {"Regiao", "Regiao2", OptNil},
    {"SiglaUF", "text", OptNil},
};
inline constexpr MemberDef m_RetornoOfboolean2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "Boolean", Opt},
    {"Status", "Boolean", Opt},
};
inline constexpr MemberDef m_RetornoOfstring2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "text", OptNil},
    {"Status", "Boolean", Opt},
};

// Declared alike by the freight-load and invoice units.
inline constexpr const char* e_TipoDocumentoAverbacao[] = {"Conhecimento", "OrdemServico"};
inline constexpr const char* e_ClassificacaoNFe[] = {
    "Todos", "SemClassificacao", "Revenda", "NaoRevenda", "NFEletronicos", "GrandesVolumes", "MateriaPrima", "Retira",
    "VM",
};
inline constexpr const char* e_ModalidadePagamentoFrete[] = {"Pago", "A_Pagar", "Outros", "NaoDefinido"};
inline constexpr const char* e_RetornoSolicitacaoCancelamento[] = {
    "Cancelada", "EmCancelamento", "CancelamentoRejeitado", "AguardandoAprovacao",
};
inline constexpr const char* e_SituacaoCanhoto[] = {
    "Todas", "Pendente", "Justificado", "RecebidoFisicamente", "Extraviado", "EntregueMotorista", "EnviadoCliente",
    "RecebidoCliente", "Cancelado",
};
inline constexpr const char* e_SituacaoDigitalizacaoCanhoto[] = {
    "Todas", "PendenteDigitalizacao", "AgAprovocao", "Digitalizado", "DigitalizacaoRejeitada", "Cancelada",
};
inline constexpr const char* e_SituacaoFilial[] = {
    "SemSitaucao", "RecibidoDeMRDR", "RequisitoDeCompra", "PrecoPadraoEstimado", "ProntoTodosUsuarios",
    "IntencaoDescontinuar", "EmDescontinuacao", "Descontinuado", "DesativadoCriadoComErro",
};
inline constexpr const char* e_SituacaoNFeSefaz[] = {"Autorizada", "Cancelada", "Denegada"};
inline constexpr const char* e_TipoCanhoto[] = {"Todos", "NFe", "Avulso", "CTeSubcontratacao", "CTe"};
inline constexpr const char* e_TipoFilial[] = {"Filial", "Matriz", "Agencia"};
inline constexpr const char* e_TipoOperacaoNotaFiscal[] = {"Entrada", "Saida"};
inline constexpr const char* e_TipoServicoCarga[] = {
    "Normal", "SubContratada", "NormalESubContratada", "Redespacho", "RedespachoIntermediario", "SVMProprio",
    "SVMTerceiro", "Feeder", "NaoInformado",
};
inline constexpr const char* e_UsoMaterial[] = {"Revenda", "ContinuacaoProcessamento", "Consumo", "Imobilizado"};
inline constexpr MemberDef m_Averbacao2[] = {
    {"CNPJResponsavel", "text", OptNil},
    {"CNPJSeguradora", "text", OptNil},
    {"NomeSeguradora", "text", OptNil},
    {"NumeroApolice", "text", OptNil},
    {"NumeroAverbacao", "text", OptNil},
};
inline constexpr MemberDef m_CargaPedidoProduto2[] = {
    {"NumeroLotePedidoProdutoLote", "text", OptNil},
    {"PesoTotalEmbalagem", "decimal", Opt},
    {"PesoUnitario", "decimal", Opt},
    {"Produto", "text", OptNil},
    {"Quantidade", "decimal", Opt},
    {"QuantidadePlanejada", "decimal", Opt},
    {"Valor", "decimal", Opt},
    {"ValorUnitario", "decimal", Opt},
};
inline constexpr MemberDef m_CentroCusto2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_MotoristaCarga[] = {
    {"Ativo", "Boolean", OptNil},
    {"CPF", "text", OptNil},
    {"CategoriaCNH", "text", OptNil},
    {"Codigo", "int32", Opt},
    {"CodigoIntegracao", "text", OptNil},
    {"DadosBancarios", "DadosBancarios2", OptNil},
    {"DataAdmissao", "text", OptNil},
    {"DataEmissaoRG", "text", OptNil},
    {"DataHabilitacao", "text", OptNil},
    {"DataNascimento", "text", OptNil},
    {"DataSuspensaoFim", "text", OptNil},
    {"DataSuspensaoInicio", "text", OptNil},
    {"DataValidadeGR", "text", OptNil},
    {"DataVencimentoHabilitacao", "text", OptNil},
    {"Email", "text", OptNil},
    {"Endereco", "Endereco2", OptNil},
    {"Escolaridade", "Escolaridade", OptNil},
    {"EstadoCivil", "EstadoCivil", OptNil},
    {"EstadoRG", "text", OptNil},
    {"ListaContatos", "ArrayOfMotoristaContato", OptNil},
    {"ListaDadosBancarios", "ArrayOfDadosBancarios", OptNil},
    {"MotivoBloqueio", "text", OptNil},
    {"Nome", "text", OptNil},
    {"NumeroCartao", "text", OptNil},
    {"NumeroHabilitacao", "text", OptNil},
    {"NumeroPISPASEP", "text", OptNil},
    {"OrgaoEmissorRG", "OrgaoEmissorRG", OptNil},
    {"RG", "text", OptNil},
    {"Transportador", "Empresa3", OptNil},
    {"tipoMotorista", "TipoMotorista", Opt},
};
inline constexpr MemberDef m_Porto2[] = {
    {"AtivarDespachanteComoConsignatario", "Boolean", Opt},
    {"Atualizar", "Boolean", Opt},
    {"Codigo", "int32", Opt},
    {"CodigoDocumento", "text", OptNil},
    {"CodigoIATA", "text", OptNil},
    {"CodigoIntegracao", "int32", Opt},
    {"CodigoMercante", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"DiasAntesDoPodParaEnvioDaDocumentacao", "int32", OptNil},
    {"Empresa", "Empresa3", OptNil},
    {"InativarCadastro", "Boolean", Opt},
    {"Localidade", "Endereco2", OptNil},
    {"QuantidadeHorasFaturamentoAutomatico", "int32", Opt},
};
inline constexpr MemberDef m_PropostaComercial2[] = {
    {"CodigoIntegracao", "int32", Opt},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_TipoCargaEmbarcador2[] = {
    {"CNPJsDoTipoCargaNoEmbarcador", "ArrayOfstring", OptNil},
    {"ClasseONU", "text", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"CodigoPSNONU", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"ObservacaoONU", "text", OptNil},
    {"SequenciaONU", "text", OptNil},
};
inline constexpr MemberDef m_Transbordo2[] = {
    {"CodigoIntegracao", "int32", Opt},
    {"Navio", "Navio2", OptNil},
    {"Porto", "Porto2", OptNil},
    {"Sequencia", "int32", Opt},
    {"Terminal", "TerminalPorto2", OptNil},
    {"Viagem", "Viagem2", OptNil},
};
inline constexpr MemberDef m_Filial[] = {
    {"Ativo", "Boolean", Opt},
    {"CNPJ", "text", OptNil},
    {"CodigoAtividade", "int32", Opt},
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"Endereco", "Endereco2", OptNil},
    {"TipoFilial", "TipoFilial", Opt},
};
inline constexpr MemberDef m_PlanoDeConta2[] = {
    {"Codigo", "int32", Opt},
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"Plano", "text", OptNil},
};
inline constexpr MemberDef m_Proprietario2[] = {
    {"CIOT", "text", OptNil},
    {"FornecedorValePedagio", "Pessoa2", OptNil},
    {"NumeroCompraValePedagio", "text", OptNil},
    {"ResponsavelValePedagio", "Pessoa2", OptNil},
    {"TipoTACVeiculo", "TipoProprietarioVeiculo", Opt},
    {"TransportadorTerceiro", "Empresa3", OptNil},
    {"ValorValePedagio", "decimal", Opt},
};
inline constexpr MemberDef m_Canhoto2[] = {
    {"ChaveAcesso", "text", OptNil},
    {"DataEntregaNota", "text", OptNil},
    {"DataEnvioCanhoto", "text", OptNil},
    {"ImagemCanhotoBase64", "text", OptNil},
    {"Latitude", "text", OptNil},
    {"Longitude", "text", OptNil},
    {"NomeImagemCanhoto", "text", OptNil},
    {"Observacao", "text", OptNil},
    {"Protocolo", "int32", Opt},
    {"SituacaoCanhoto", "SituacaoCanhoto", Opt},
    {"SituacaoDigitalizacaoCanhoto", "SituacaoDigitalizacaoCanhoto", Opt},
    {"TipoCanhoto", "TipoCanhoto", Opt},
};
inline constexpr MemberDef m_Lote2[] = {
    {"DataFabricacao", "date-time", Opt},
    {"DataValidade", "date-time", Opt},
    {"NumeroLote", "text", OptNil},
    {"QuantidadeLote", "decimal", Opt},
};
inline constexpr MemberDef m_NotaFiscalContabilizacao2[] = {
    {"CFOPEntrada", "text", OptNil},
    {"CalcularPisCofins", "Boolean", Opt},
    {"CodigoEmpresa", "int32", Opt},
    {"CodigoTransacaoRecebimento", "text", OptNil},
    {"CodigoUnicoNF", "text", OptNil},
    {"ContaTransacao", "text", OptNil},
    {"DataContabilizacao", "text", OptNil},
    {"DataOrdemVenda", "text", OptNil},
    {"DataRecebimentoFisico", "text", OptNil},
    {"Especie", "text", OptNil},
    {"EstruturaVenda", "text", OptNil},
    {"ItemFrete", "text", OptNil},
    {"NomeEmpresa", "text", OptNil},
    {"NumeroRecebimento", "int32", Opt},
    {"OrdemVenda", "text", OptNil},
    {"ReversaoRecebimento", "Boolean", Opt},
    {"TransacaoRecebimento", "text", OptNil},
    {"UC", "text", OptNil},
};
inline constexpr MemberDef m_Volume2[] = {
    {"Especie", "text", OptNil},
    {"MarcaVolume", "text", OptNil},
    {"Numeracao", "text", OptNil},
    {"NumeroLacre", "text", OptNil},
    {"PesoBruto", "decimal", Opt},
    {"PesoLiquido", "decimal", Opt},
    {"Quantidade", "int32", Opt},
};
inline constexpr MemberDef m_FinalidadeProduto2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"PlanoContaCredito", "PlanoDeConta2", OptNil},
    {"PlanoContaDebito", "PlanoDeConta2", OptNil},
};
inline constexpr MemberDef m_MarcaProduto2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_Produto[] = {
    {"Altura", "decimal", Opt},
    {"AlturaCM", "decimal", Opt},
    {"Atualizar", "Boolean", Opt},
    {"CSTICMS", "text", OptNil},
    {"Camada", "decimal", Opt},
    {"Canal", "text", OptNil},
    {"CanalDistribuicao", "text", OptNil},
    {"ClasseLogistica", "text", OptNil},
    {"Codigo", "int32", Opt},
    {"CodigoDocumentacao", "text", OptNil},
    {"CodigoEAN", "text", OptNil},
    {"CodigoGrupoProduto", "text", OptNil},
    {"CodigoNCM", "text", OptNil},
    {"CodigoNFCI", "text", OptNil},
    {"CodigoOrganizacao", "text", OptNil},
    {"CodigoProduto", "text", OptNil},
    {"CodigocEAN", "text", OptNil},
    {"Comprimento", "decimal", Opt},
    {"ComprimentoCM", "decimal", Opt},
    {"DescricaoGrupoProduto", "text", OptNil},
    {"DescricaoProduto", "text", OptNil},
    {"EnderecoProduto", "EnderecoProduto2", OptNil},
    {"Filiais", "ArrayOfFiliais", OptNil},
    {"FinalidadeProduto", "FinalidadeProduto2", OptNil},
    {"IdDemanda", "text", OptNil},
    {"Imuno", "int32", OptNil},
    {"InativarCadastro", "Boolean", Opt},
    {"Largura", "decimal", Opt},
    {"LarguraCM", "decimal", Opt},
    {"Lastro", "decimal", Opt},
    {"LinhaSeparacao", "LinhaSeparacao2", OptNil},
    {"MarcaProduto", "MarcaProduto2", OptNil},
    {"MetroCubito", "decimal", Opt},
    {"Observacao", "text", OptNil},
    {"ObservacaoCarga", "text", OptNil},
    {"Organizacao", "ArrayOfOrganizacao", OptNil},
    {"OrigemMercadoria", "text", OptNil},
    {"PalletFechado", "Boolean", Opt},
    {"PesoLiquidoUnitario", "decimal", Opt},
    {"PesoTotalEmbalagem", "decimal", Opt},
    {"PesoUnitario", "decimal", Opt},
    {"ProdutoDivisoesCapacidade", "ArrayOfProdutoDivisaoCapacidade", OptNil},
    {"ProdutoLotes", "ArrayOfLote", OptNil},
    {"QtdPalet", "decimal", Opt},
    {"Quantidade", "decimal", Opt},
    {"QuantidadeCaixa", "int32", Opt},
    {"QuantidadeCaixaPorPallet", "int32", Opt},
    {"QuantidadeCaixasVazias", "int32", Opt},
    {"QuantidadeCaixasVaziasPlanejadas", "int32", Opt},
    {"QuantidadeEmbalagem", "decimal", Opt},
    {"QuantidadePallet", "decimal", Opt},
    {"QuantidadePlanejada", "decimal", Opt},
    {"QuantidadePorCaixa", "int32", Opt},
    {"Setor", "text", OptNil},
    {"SetorLogistica", "text", OptNil},
    {"SiglaModalidade", "text", OptNil},
    {"SiglaUnidade", "text", OptNil},
    {"TemperaturaTransporte", "text", OptNil},
    {"TipoEmbalagem", "TipoEmbalagem2", OptNil},
    {"UnidadeMedida", "text", OptNil},
    {"ValorDesconto", "decimal", Opt},
    {"ValorTotal", "decimal", Opt},
    {"ValorUnitario", "decimal", Opt},
};
inline constexpr MemberDef m_ProdutoDivisaoCapacidade2[] = {
    {"Capacidade", "decimal", Opt},
    {"Coluna", "int32", OptNil},
    {"Descricao", "text", OptNil},
    {"Piso", "int32", OptNil},
    {"Quantidade", "decimal", Opt},
    {"QuantidadePlanejada", "decimal", Opt},
    {"UnidadeDeMedida", "UnidadeDeMedida2", OptNil},
};
inline constexpr MemberDef m_TipoEmbalagem2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_NotaFiscalCarga[] = {
    {"Chave", "text", OptNil},
    {"DataEmissao", "date-time", Opt},
    {"Destinatario", "Pessoa2", OptNil},
    {"Emitente", "Pessoa2", OptNil},
    {"Numero", "int32", Opt},
    {"Peso", "decimal", Opt},
    {"PossuiCTe", "Boolean", Opt},
    {"PossuiNFS", "Boolean", Opt},
    {"PossuiNFSManual", "Boolean", Opt},
    {"Produtos", "ArrayOfProduto", OptNil},
    {"Serie", "text", OptNil},
    {"TipoOperacaoNotaFiscal", "TipoOperacaoNotaFiscal", Opt},
    {"Valor", "decimal", Opt},
    {"ValorFrete", "decimal", Opt},
    {"Volumes", "int32", Opt},
};
inline constexpr MemberDef m_Filiais2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"NCM", "text", OptNil},
    {"Situacao", "SituacaoFilial", Opt},
    {"UsoMaterial", "UsoMaterial", Opt},
};
inline constexpr MemberDef m_Organizacao2[] = {
    {"Canal", "text", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"DescricaoHierarquia", "text", OptNil},
    {"Hierarquia", "text", OptNil},
    {"Nivel", "text", OptNil},
    {"Setor", "text", OptNil},
};
inline constexpr MemberDef m_RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "PaginacaoOfProtocolosVQbIXuKl2", OptNil},
    {"Status", "Boolean", Opt},
};
inline constexpr MemberDef m_RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "RetornoSolicitacaoCancelamento", Opt},
    {"Status", "Boolean", Opt},
};
inline constexpr MemberDef m_RetornoOfint2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "int32", Opt},
    {"Status", "Boolean", Opt},
};

}  // namespace kardo::service_definitions::shared
