/*
 * Constant tables of text describe message contracts: an e_ array lists the value names of an
 * enumeration, and an m_ array lists members as name, type name and Opt or OptNil. A member
 * reaches another contract through the text of its type name, so the compiler checks neither
 * spelling nor existence, and a table may name one declared further down. Within each table the
 * members stand in byte order of their names, capitals before small letters, as CNAE, CPFCNPJ,
 * Cliente shows. Text, class and array members carry OptNil throughout, while numbers, Booleans,
 * dates and enumerations carry either flag. Arrays take their length from their initialisers, so
 * an added entry reaches every user of the array on the next build.
 */
#pragma once

// The contracts that the freight-load, invoice, transport-document and manifest units declare
// alike: one member table per contract and one value list per enumeration. Each unit still
// declares and registers its own classes and enumerations over them, under its own names.
// A table bears the name of the class the units declare over it; where they number that class
// differently, the contract's name, with the last part of its namespace where two contracts of
// that name are held here.

#include "service_definitions/unit_def.h"

namespace kardo::service_definitions::shared {

// Declared alike by two or more of the document units, most of them by the freight-load unit too.
inline constexpr const char* e_FormaAverbacaoCTE[] = {"Definitiva", "Provisoria"};
inline constexpr const char* e_StatusMDFe[] = {"Todos", "EmDigitacao", "Pendente", "Enviado", "Autorizado", "EmEncerramento", "Encerrado", "EmCancelamento", "Cancelado", "Rejeicao", "EmitidoContingencia", "AguardandoCompraValePedagio", "EventoInclusaoMotoristaEnviado"};
// Supplies the TipoCompra member of m_ValePedagio2. Nenhum at index 0 is a value in its own right,
// apart from leaving the member out.
inline constexpr const char* e_TipoCompraValePedagio[] = {"Nenhum", "Cartao", "Tag", "Cupom"};
// These three names also open e_ModalidadePagamentoFrete in the same order. A name appended here
// would take index 3, which is NaoDefinido there, and the two lists would no longer agree by
// position.
inline constexpr const char* e_TipoPagamento[] = {"Pago", "A_Pagar", "Outros"};
inline constexpr const char* e_TipoPessoa[] = {"Fisica", "Juridica"};
inline constexpr const char* e_TipoPropostaFeeder[] = {"Mercosul", "Alianca", "HSBR", "Outros"};
// Supplies TipoTACVeiculo in m_Proprietario2; the member name and the enumeration name differ, so
// search for the type name when tracing its use.
inline constexpr const char* e_TipoProprietarioVeiculo[] = {"TACAgregado", "TACIndependente", "Outros"};
// NaoInformado takes index 0 and pushes the parties up by one against e_TipoSeguro: Remetente is 1
// here and 0 there, Destinatario 4 here and 3 there. An index from one list must not be used in
// the other.
inline constexpr const char* e_TipoTomador[] = {"NaoInformado", "Remetente", "Expedidor", "Recebedor", "Destinatario", "Intermediario", "Outros"};
// Tables refer to this enumeration as UnidadeMedida or as UnidadeMedida2, while UnidadeMedida3 is
// a class with a code and a description. The UnidadeMedida member of m_Produto is plain text and
// is not bound to these names.
inline constexpr const char* e_UnidadeMedida[] = {"M3", "KG", "TON", "UN", "LT", "MMBTU", "M3_ST"};
// Used by Direcao in m_Viagem2. The Direcao member of m_ModalAquaviario2 is plain text, so this
// list does not limit it.
inline constexpr const char* e_DirecaoViagemMultimodal[] = {"Todos", "Norte", "Sul", "Leste", "Oeste"};
inline constexpr const char* e_Escolaridade[] = {"SemInstrucaoFormal", "EnsinoFundamental", "EnsinoMedio", "EnsinoSuperior", "PosGraduacao", "Mestrado", "Doutorado"};
// The catch-all Outros comes first, at index 0, whereas most lists that have an Outros put it at
// or near the end. A zero value therefore reads as Outros and not as Solteiro.
inline constexpr const char* e_EstadoCivil[] = {"Outros", "Solteiro", "Casado", "Divorciado", "Desquitado", "Viuvo"};
inline constexpr const char* e_IndicadorIE[] = {"ContribuinteICMS", "ContribuinteIsento", "NaoContribuinte"};
// The names differ only in the last letter of each half. PortoPorta at 1 and PortaPorto at 2 are
// mirror images, as are PortaPorta at 3 and PortoPorto at 4, so a one-letter slip gives another
// valid value.
inline constexpr const char* e_ModalPropostaMultimodal[] = {"Nenhum", "PortoPorta", "PortaPorto", "PortaPorta", "PortoPorto"};
inline constexpr const char* e_ModoCompraValePedagioTarget[] = {"CartaoTarget", "PedagioTagViaFacil", "PedagioTagVeloe", "PedagioTagMoveMais"};
inline constexpr const char* e_ParametroRateioFormula[] = {"todos", "peso", "distancia", "porNotaFiscal", "ValorMercadoria", "porCTe", "porValorCTe", "MetroCubico", "porFracionadaTonelada", "porFracionadaMetroCubico", "PesoLiquido", "Volume"};
// Both m_Pessoa2 and m_EmpresaPessoas use this list. The latter also has a separate
// SimplesNacional Boolean, and nothing in the tables keeps the two members in step.
inline constexpr const char* e_RegimeTributario[] = {"NaoInformado", "SimplesNacional", "LucroReal", "LucroPresumido"};
inline constexpr const char* e_TipoCarroceria[] = {"NaoAplicavel", "Aberta", "FechadaBau", "Graneleira", "PortaContainer", "Utilitario", "Sider", "Todos"};
// CTeRodoviario and CTeMultimodal have a small e, CTEAquaviario a capital one; a case-sensitive
// match needs the exact form.
inline constexpr const char* e_TipoCobrancaMultimodal[] = {"Nenhum", "BLLongoCurso", "NotaFiscalServico", "CTeRodoviario", "CTeMultimodal", "CTEAquaviario"};
inline constexpr const char* e_TipoComponenteFrete[] = {"TODOS", "ICMS", "PEDAGIO", "DESCARGA", "FRETE", "ADVALOREM", "ISS", "OUTROS", "ValorKM", "ValorKMExcedente", "CLIENTE", "PISCONFIS", "INCONSISTENTE"};
// Poupança contains a letter outside ASCII, so the bytes of the string depend on how this source
// is encoded. Saving the file in another encoding may stop the name from matching.
inline constexpr const char* e_TipoContaBanco[] = {"Nenhum", "Corrente", "Poupança", "Salario"};
inline constexpr const char* e_TipoDocumentoRetorno[] = {"Nenhum", "PDF", "XML", "Todos"};
// Outros sits in the middle, at index 38 of 0 to 55, with more vessel types after it, so it cannot
// serve as an end marker. LançamentoDeLinhas, at 50, has a letter outside ASCII and depends on the
// encoding of the source.
inline constexpr const char* e_TipoEmbarcacao[] = {"Nenhum", "Alvarenga", "Barcaca", "BarcacaPropulsada", "Cargueiro", "CatamaraMisto", "CatamaraPassageiros", "ChataCargueira", "ChataGraneleira", "ChataMista", "ChataTanque", "Empurrador", "Estimulacao", "FerryBoat", "Flotel", "Flutuante", "CabreaGuindaste", "LanchaMista", "LanchaPassageiros", "LanchaPratico", "ManuseioDeEspias", "Pesquisa", "Rebocador", "Suprimento", "Transbordador", "CargaPesada", "Frigorifico", "Glp", "Graneleiro", "MineroPetroleiro", "MultiProposito", "NavioCisterna", "Passageiros", "Petroleiro", "PortaConteiner", "TanqueQuimico", "RoRo", "Draga", "Outros", "Balsa", "Dsv", "Swath", "Rov", "Ahts", "Ut4000", "Ut750", "Rsv", "TanqueGlp", "PatrolVessel", "TanqueGnl", "LançamentoDeLinhas", "BarcoAMotor", "BalsaMotorizada", "Mpsv", "Pesqueiro", "Psv"};
// The names combine a source, Pedido or NotaFiscal, with grouped or individual issue. The last
// one, EmitePorNotaFiscalAgrupadaEntrePedidos, extends grouping by invoice across orders and is
// distinct from EmitePorNotaFiscalAgrupada at index 2.
inline constexpr const char* e_TipoEmissaoCTeDocumentos[] = {"NaoInformado", "EmitePorPedidoAgrupado", "EmitePorNotaFiscalAgrupada", "EmitePorNotaFiscalIndividual", "EmitePorPedidoIndividual", "EmitePorNotaFiscalAgrupadaEntrePedidos"};
inline constexpr const char* e_TipoFavorecidoCIOT[] = {"Transportador", "Motorista"};
inline constexpr const char* e_TipoInclusaoPedagioBaseCalculoICMS[] = {"UsarPadrao", "SempreIncluir", "NuncaIncluir"};
inline constexpr const char* e_TipoModeloVeicularCarga[] = {"SemModeloVeicular", "Todos", "Geral", "Reboque", "Tracao"};
inline constexpr const char* e_TipoMotorista[] = {"Todos", "Proprio", "Terceiro"};
inline constexpr const char* e_TipoPagamentoCIOT[] = {"SemPgto", "Cartao", "Deposito", "Transferencia"};
// Nenhum at 0 and Outro at 1 are separate values: the first says there is no relationship, the
// second that there is one outside the list.
inline constexpr const char* e_TipoParentesco[] = {"Nenhum", "Outro", "Pai", "Mae", "Filhos", "Irmao", "Avo", "Neto", "Tio", "Sobrinho", "Bisavo", "Bisneto", "Primo", "Trisavo", "Trineto", "TioAvo", "SobrinhoNeto", "Esposo"};
// TakePayFeeder and TAkePayCabotagem differ in the case of their second letter, so neither can be
// derived from the other by swapping the ending.
inline constexpr const char* e_TipoPropostaMultimodal[] = {"Nenhum", "CargaFechada", "CargaFracionada", "Feeder", "VAS", "TakePayFeeder", "TAkePayCabotagem", "NoShowCabotagem", "FaturamentoContabilidade"};
inline constexpr const char* e_TipoPropriedadeContainer[] = {"Nenhum", "Proprio", "Soc"};
inline constexpr const char* e_TipoPropriedadeVeiculo[] = {"Proprio", "Terceiros"};
inline constexpr const char* e_TipoRodado[] = {"NaoAplicavel", "Truck", "Toco", "CavaloMecanico", "VAN", "Utilitario", "Outros"};
// Normal is 1 here because Nenhum takes 0. Redespacho is at 6, away from RedespachoIntermediario
// at 3, and its index differs from that in e_TipoServicoCarga (3) and in e_TipoServico (2).
inline constexpr const char* e_TipoServicoMultimodal[] = {"Nenhum", "Normal", "Subcontratacao", "RedespachoIntermediario", "VinculadoMultimodalTerceiro", "VinculadoMultimodalProprio", "Redespacho"};
// Tracao is 0 and Reboque 1; m_Marca2 is the table that uses this list, so a make is tied to one
// of the two kinds.
inline constexpr const char* e_TipoVeiculo[] = {"Tracao", "Reboque"};
inline constexpr const char* e_OrgaoEmissorRG[] = {"Nenhum", "SSP", "CNH", "MMA", "DIC", "POF", "IFP", "POM", "IPF", "SES", "MAE", "MEX", "SJS", "SJ", "SPTC", "SECC", "SEJUSP"};

inline constexpr MemberDef m_Anexo2[] = {
    {"Arquivo", "text", OptNil},
    {"Extensao", "text", OptNil},
    {"Nome", "text", OptNil},
};
// CodigoIntegracao is an int32 in this contract, as in the other port and voyage tables, but text
// in most of the rest. Tara is an int32 as well, whereas m_TipoContainer2 holds it as a decimal,
// so copying a fractional tare from the container type into a container loses the fraction.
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
// Piso and Coluna place a division within the vehicle and carry OptNil although they are int32, so
// a division need not state a position. m_ProdutoDivisaoCapacidade2 has the same placement members
// but adds quantities and drops Codigo.
inline constexpr MemberDef m_DivisaoCapacidadeModeloVeicular2[] = {
    {"Capacidade", "decimal", Opt},
    {"Codigo", "int32", Opt},
    {"Coluna", "int32", OptNil},
    {"Descricao", "text", OptNil},
    {"Piso", "int32", OptNil},
    {"UnidadeDeMedida", "UnidadeDeMedida2", OptNil},
};
// DivisaoCapacidade is a list despite its singular name. Array type names drop the number of the
// element class: ArrayOfDivisaoCapacidadeModeloVeicular goes with
// m_DivisaoCapacidadeModeloVeicular2, and the other ArrayOf names follow the same pattern.
inline constexpr MemberDef m_ModeloVeicular2[] = {
    {"CodigoAgrupamentoCarga", "text", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"CodigoInterno", "int32", Opt},
    {"Descricao", "text", OptNil},
    {"DivisaoCapacidade", "ArrayOfDivisaoCapacidadeModeloVeicular", OptNil},
    {"QuantidadeExtraExcedenteTolerado", "decimal", Opt},
    {"TipoModeloVeicular", "TipoModeloVeicularCarga", Opt},
};
// Element of ListaContatos in m_MotoristaCarga. DataNascimento is text, so the contract itself
// does not set a date format.
inline constexpr MemberDef m_MotoristaContato2[] = {
    {"CPF", "text", OptNil},
    {"DataNascimento", "text", OptNil},
    {"Email", "text", OptNil},
    {"Nome", "text", OptNil},
    {"Telefone", "text", OptNil},
    {"TipoParentesco", "TipoParentesco", Opt},
};
// The vessel carries several text codes beside two int32 ones, Codigo and CodigoIntegracao.
// CodigoIMO and CodigoIRIN sort before CodigoIntegracao because capital letters precede small
// ones.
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
// Element of Schedules in m_Viagem2. It repeats the dates, the ETA and ETS confirmations, the port
// and the terminal of the voyage for a single call, and has no code of its own to identify it.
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
// Porto refers to a port, but Terminal refers to Pessoa2, the party behind the terminal, and not
// to another terminal. Through that person the contract also reaches addresses and bank details.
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
// Weights, volume and Tara are decimals. FFE and TEU are text, so they need converting before any
// arithmetic.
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
// The two CNPJ members are lists of plain strings, not of Pessoa2. The four multimodal members
// each draw on a list whose index 0 is Nenhum and carry Opt, so "no choice" can be sent as a
// value.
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
// Wraps the UnidadeMedida enumeration with a code and a description. The member and its type share
// one name, so a rename of the enumeration affects the second string only.
inline constexpr MemberDef m_UnidadeDeMedida2[] = {
    {"Codigo", "int32", Opt},
    {"Descricao", "text", OptNil},
    {"UnidadeMedida", "UnidadeMedida", Opt},
};
// Holds dates, port and terminal at voyage level and again in each entry of Schedules. Nothing in
// the contract ties the two levels together, so a writer that fills both has to keep them in
// agreement.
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
// Two tables carry the name CentroResultado with a different ending. This one has a numeric Codigo
// and a Descricao; m_CentroResultadoConfiguracaoContabil has a text CodigoIntegracao and a Valor,
// so one cannot stand in for the other.
inline constexpr MemberDef m_CentroResultadoFinanceiro[] = {
    {"Codigo", "int32", Opt},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_Componente2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"TipoComponenteFrete", "TipoComponenteFrete", Opt},
};
// Pairs a component with its amount. The two Booleans state separately whether the amount is taken
// off the total receivable and whether it enters the ICMS base, so either, both or neither may
// apply.
inline constexpr MemberDef m_ComponenteAdicional2[] = {
    {"Componente", "Componente2", OptNil},
    {"DescontarValorTotalAReceber", "Boolean", Opt},
    {"IncluirBaseCalculoICMS", "Boolean", Opt},
    {"ValorComponente", "decimal", Opt},
};
// Freight amounts with extra components as a list and the taxes as nested contracts. The totals
// are members of their own: the table does not derive ValorTotalAReceber from the other amounts,
// so whoever fills it must supply a consistent figure.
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
// Marca, Modelo and Segmento are plain text here, although contracts of similar names exist below;
// only CentroResultado is nested. Passing a Marca2 or Modelo2 object would not fit these members.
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
// Used inside m_Modelo2, so a vehicle model brings its make, and with it the Tracao or Reboque
// kind, along.
inline constexpr MemberDef m_Marca2[] = {
    {"Ativo", "Boolean", Opt},
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"TipoVeiculo", "TipoVeiculo", Opt},
};
// NumeroEixos is the axle count of the model; m_ValePedagio2 has its own QuantidadeEixos, and no
// reference links the two.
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
// Has both a text CodigoIntegracao and an int32 CodigoInterno, as m_ModeloVeicular2 does.
// m_TipoComunicacaoRastreador2 has the text code alone.
inline constexpr MemberDef m_TecnologiaRastreador2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"CodigoInterno", "int32", Opt},
    {"Descricao", "text", OptNil},
};
inline constexpr MemberDef m_TipoComunicacaoRastreador2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
};
// Rates, Booleans and resulting amounts are all separate members, and nothing here computes
// ValorICMS from Aliquota and ValorBaseCalculoICMS. A change to a rate or to the base must
// therefore be carried into the amount by the code that fills the contract.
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
// Follows the pattern of m_ICMS2 but adds retention as a pair, PercentualRetencao and
// ValorRetencaoISS. Both are carried, so they have to be filled consistently.
inline constexpr MemberDef m_ISS2[] = {
    {"Aliquota", "decimal", Opt},
    {"IncluirISSBaseCalculo", "Boolean", Opt},
    {"PercentualRetencao", "decimal", Opt},
    {"ValorBaseCalculoISS", "decimal", Opt},
    {"ValorISS", "decimal", Opt},
    {"ValorRetencaoISS", "decimal", Opt},
};
// Cidade is a nested Localidade2, not a text. The state can appear twice, as UF here and as
// SiglaUF within the city, and the postal code twice, as CEP and CEPSemFormato. Latitude and
// Longitude are text, so the decimal separator is not fixed by the contract.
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
// A second set of address parts nested in m_Endereco2. Its Endereco member is plain text, so the
// nesting ends here and does not loop back.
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
// IBGELocalidadePolo is an int32 like IBGE in m_Localidade2, while CodigoIntegracaoLocalidadePolo
// gives the same place as a text code.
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
// DataFim precedes DataInicio because members follow name order, not the order in time. Code that
// reads the two by position would swap the start and the end of the validity.
inline constexpr MemberDef m_Certificado2[] = {
    {"CertificadoAtivo", "Boolean", Opt},
    {"DataFim", "date-time", Opt},
    {"DataInicio", "date-time", Opt},
};
// PortadorConta is a Pessoa2, and m_Pessoa2 has a DadosBancarios member, so the two contracts
// refer to each other. Code that walks or expands them needs a stop, or it will go round without
// end.
inline constexpr MemberDef m_DadosBancarios2[] = {
    {"Agencia", "text", OptNil},
    {"Banco", "Banco2", OptNil},
    {"DigitoAgencia", "text", OptNil},
    {"NumeroConta", "text", OptNil},
    {"PortadorConta", "Pessoa2", OptNil},
    {"TipoContaBanco", "TipoContaBanco", Opt},
};
// Reached from m_Pessoa2. Both lists hold full objects, so a person with its group can bring
// vehicle models and operation types into the message.
inline constexpr MemberDef m_GrupoPessoa2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"ModelosVeiculares", "ArrayOfModeloVeicular", OptNil},
    {"TiposOperacaoes", "ArrayOfTipoOperacao", OptNil},
};
// The central party contract, nested in many of the others. Codigo is text here, unlike the int32
// Codigo of most tables. ExigeAgendamento, GerarCIOT and the two NaoE Booleans on collection and
// delivery checklists carry OptNil, while the remaining Booleans carry Opt, so the flag must be
// taken from the row and not from the type.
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
// TipoCompra has an enumeration type yet carries OptNil, whereas QuantidadeEixos and
// ValorValePedagio carry Opt. Both parties are given as text CNPJ values, not as nested Pessoa2
// objects.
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
// Joins city, region and country: Regiao and Pais are nested, while the state is only the text
// SiglaUF. CodigoIntegracao is text here, in contrast to the port contracts.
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
// One of a family of reply envelopes with the same five members; only the type of Objeto and its
// flag change. Here Objeto is a Boolean separate from Status, so a reply can report a successful
// call whose answer is false.
inline constexpr MemberDef m_RetornoOfboolean2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "Boolean", Opt},
    {"Status", "Boolean", Opt},
};
// The text form of the reply envelope. Objeto carries OptNil because it is text, where the Boolean
// and int32 forms carry Opt.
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
// The first three names match e_TipoPagamento; NaoDefinido at 3 has no counterpart there and needs
// its own handling when converting.
inline constexpr const char* e_ModalidadePagamentoFrete[] = {"Pago", "A_Pagar", "Outros", "NaoDefinido"};
// Has no neutral first value: index 0 is Cancelada, a finished cancellation. A reply left at zero
// would therefore read as a success, so callers need to look at Status as well.
inline constexpr const char* e_RetornoSolicitacaoCancelamento[] = {
    "Cancelada", "EmCancelamento", "CancelamentoRejeitado", "AguardandoAprovacao",
};
// Tracks the paper receipt itself, apart from its scanned image in e_SituacaoDigitalizacaoCanhoto.
// m_Canhoto2 carries one member for each, so a receipt can be RecebidoFisicamente and still
// PendenteDigitalizacao.
inline constexpr const char* e_SituacaoCanhoto[] = {
    "Todas", "Pendente", "Justificado", "RecebidoFisicamente", "Extraviado", "EntregueMotorista", "EnviadoCliente",
    "RecebidoCliente", "Cancelado",
};
// Cancelada is index 5 here, while Cancelado is index 8 in e_SituacaoCanhoto; both the index and
// the ending of the word differ between the two lists.
inline constexpr const char* e_SituacaoDigitalizacaoCanhoto[] = {
    "Todas", "PendenteDigitalizacao", "AgAprovocao", "Digitalizado", "DigitalizacaoRejeitada", "Cancelada",
};
// Used by Situacao in m_Filiais2, where it describes a product at a branch and not the branch
// itself. The spellings are the values, so match them letter for letter.
inline constexpr const char* e_SituacaoFilial[] = {
    "SemSitaucao", "RecibidoDeMRDR", "RequisitoDeCompra", "PrecoPadraoEstimado", "ProntoTodosUsuarios",
    "IntencaoDescontinuar", "EmDescontinuacao", "Descontinuado", "DesativadoCriadoComErro",
};
// The same three names open e_SituacaoCTeSefaz in the same order, so indexes 0 to 2 agree between
// the two lists.
inline constexpr const char* e_SituacaoNFeSefaz[] = {"Autorizada", "Cancelada", "Denegada"};
// CTeSubcontratacao at 3 comes before CTe at 4 and contains its name, so a prefix test for CTe
// would match both.
inline constexpr const char* e_TipoCanhoto[] = {"Todos", "NFe", "Avulso", "CTeSubcontratacao", "CTe"};
inline constexpr const char* e_TipoFilial[] = {"Filial", "Matriz", "Agencia"};
inline constexpr const char* e_TipoOperacaoNotaFiscal[] = {"Entrada", "Saida"};
// Index 0 is Normal and the "not informed" value is last, at 8, so a zero does not mean unknown.
// NormalESubContratada at 2 is a single value for a load that is both.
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
// Produto is text here, not a nested product, and amounts are decimals. Quantidade and
// QuantidadePlanejada are separate, so planned and actual figures can differ in one entry.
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
// Bank details appear twice: DadosBancarios for one account and ListaDadosBancarios for several.
// tipoMotorista starts with a small letter and so sorts after Transportador. Ativo carries OptNil
// here but Opt in m_MotoristaObjetosDeValor. The dates are text, with no format set by the
// contract.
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
// Localidade is typed Endereco2, a full address, and not Localidade2 as its name suggests; the
// city is one level further down, in Cidade. DiasAntesDoPodParaEnvioDaDocumentacao carries OptNil,
// while the similar QuantidadeHorasFaturamentoAutomatico carries Opt.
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
// One leg of a transhipment. Sequencia holds the order explicitly, so a reader should sort by it
// and not rely on the position in a list. The vessel is given directly and can also appear inside
// Viagem.
inline constexpr MemberDef m_Transbordo2[] = {
    {"CodigoIntegracao", "int32", Opt},
    {"Navio", "Navio2", OptNil},
    {"Porto", "Porto2", OptNil},
    {"Sequencia", "int32", Opt},
    {"Terminal", "TerminalPorto2", OptNil},
    {"Viagem", "Viagem2", OptNil},
};
// CNPJ and address are held directly on the branch, not through a Pessoa2. m_Filiais2, despite its
// name, is another contract that ties a product to a branch.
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
// The supplier and the payer of the toll voucher are Pessoa2, while the carrier is Empresa3, so
// the parties of one contract come from two different types.
inline constexpr MemberDef m_Proprietario2[] = {
    {"CIOT", "text", OptNil},
    {"FornecedorValePedagio", "Pessoa2", OptNil},
    {"NumeroCompraValePedagio", "text", OptNil},
    {"ResponsavelValePedagio", "Pessoa2", OptNil},
    {"TipoTACVeiculo", "TipoProprietarioVeiculo", Opt},
    {"TransportadorTerceiro", "Empresa3", OptNil},
    {"ValorValePedagio", "decimal", Opt},
};
// ImagemCanhotoBase64 holds the picture as Base64 text, which takes about a third more room than
// the bytes: 3 bytes become 4 characters. It must be decoded before use.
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
// Element of ProdutoLotes in m_Produto. Both dates are typed date-time, unlike the many text dates
// in these tables, so they need no format agreed outside the contract.
inline constexpr MemberDef m_Lote2[] = {
    {"DataFabricacao", "date-time", Opt},
    {"DataValidade", "date-time", Opt},
    {"NumeroLote", "text", OptNil},
    {"QuantidadeLote", "decimal", Opt},
};
// Dates such as DataContabilizacao are text, as is CodigoUnicoNF, while CodigoEmpresa and
// NumeroRecebimento are int32. Leading zeros survive in the text codes but not in the numeric
// ones.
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
// Quantidade is an int32 here, so only whole packages can be counted, unlike the decimal
// Quantidade of m_Produto.
inline constexpr MemberDef m_Volume2[] = {
    {"Especie", "text", OptNil},
    {"MarcaVolume", "text", OptNil},
    {"Numeracao", "text", OptNil},
    {"NumeroLacre", "text", OptNil},
    {"PesoBruto", "decimal", Opt},
    {"PesoLiquido", "decimal", Opt},
    {"Quantidade", "int32", Opt},
};
// Names the same account contract twice, once for credit and once for debit, so the member name
// alone tells the two sides apart.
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
// Describes an item together with its quantities on a document. Sizes come twice, as Altura and
// AlturaCM for example, and nothing here converts one into the other. Counts by box are int32,
// while Quantidade, QuantidadePallet and QtdPalet are decimals. CodigocEAN sorts after
// CodigoProduto because of its small c and is a separate member from CodigoEAN.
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
// Element of ProdutoDivisoesCapacidade in m_Produto. It has no Codigo, so a product's share of a
// division can be matched only by Piso, Coluna or Descricao.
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
// Produtos is a list of full m_Produto contracts, and both parties are nested persons. Three
// Booleans record which later documents exist; PossuiNFS and PossuiNFSManual are independent.
// Numero is an int32 here but text in m_NotaFiscalCTe.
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
// Element of the Filiais list in m_Produto. It gives a branch by its code and holds the product's
// status and material use there, so one product can have different statuses at different branches.
inline constexpr MemberDef m_Filiais2[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"NCM", "text", OptNil},
    {"Situacao", "SituacaoFilial", Opt},
    {"UsoMaterial", "UsoMaterial", Opt},
};
// Element of Organizacao in m_Produto, which is a list despite its singular name. All members are
// text, Nivel included, so levels compare as strings: "10" sorts before "2".
inline constexpr MemberDef m_Organizacao2[] = {
    {"Canal", "text", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"DescricaoHierarquia", "text", OptNil},
    {"Hierarquia", "text", OptNil},
    {"Nivel", "text", OptNil},
    {"Setor", "text", OptNil},
};
// Reply envelope whose Objeto is a page of results. The letters inside the type names are part of
// the names, so the string in Objeto has to match its class character for character.
inline constexpr MemberDef m_RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "PaginacaoOfProtocolosVQbIXuKl2", OptNil},
    {"Status", "Boolean", Opt},
};
// Here Objeto is an enumeration and carries Opt, where the envelopes around a class or a text
// carry OptNil. It tells how far a cancellation request has come, separately from Status.
inline constexpr MemberDef m_RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "RetornoSolicitacaoCancelamento", Opt},
    {"Status", "Boolean", Opt},
};
// With Objeto as an int32, zero is an ordinary value, so success must be judged by Status and not
// by a non-zero Objeto.
inline constexpr MemberDef m_RetornoOfint2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "int32", Opt},
    {"Status", "Boolean", Opt},
};

// Declared alike by the freight-load and transport-document units.
inline constexpr const char* e_TipoImpressao[] = {"Retrato", "Paisagem"};
inline constexpr const char* e_TipoAmbiente[] = {"Nenhum", "Producao", "Homologacao"};
// Used by the document entries of both container contracts, for water and for multimodal
// transport, so a new name here affects the two alike.
inline constexpr const char* e_TipoDocumentoCTe[] = {"NFe", "NF", "Outros"};
// The first four parties match e_TipoTomador in order but start at 0, not 1. The last two names
// contain an underscore, Emitente_CTE and Tomador_Servico, which is part of the value.
inline constexpr const char* e_TipoSeguro[] = {
    "Remetente", "Expedidor", "Recebedor", "Destinatario", "Emitente_CTE", "Tomador_Servico",
};
inline constexpr const char* e_StatusAverbacaoCTe[] = {
    "Pendente", "Sucesso", "Cancelado", "Enviado", "AgEmissao", "AgCancelamento", "Rejeicao", "Todos",
};
inline constexpr const char* e_TipoAverbacaoCTe[] = {"Autorizacao", "Cancelamento"};
inline constexpr const char* e_TipoDocumentoAnulacao[] = {"NFe", "CTe", "CTouNF"};
inline constexpr const char* e_OpcaoSimNao[] = {"Nao", "Sim", "Todos"};
inline constexpr const char* e_TipoCTE[] = {"Todos", "Normal", "Complemento", "Anulacao", "Substituto"};
// RedIntermediario at 3 is shortened here, while e_TipoServicoCarga writes RedespachoIntermediario
// and has it at 4. Converting between the two needs an explicit mapping.
inline constexpr const char* e_TipoServico[] = {
    "Normal", "SubContratacao", "Redespacho", "RedIntermediario", "ServVinculadoMultimodal", "TransporteDePessoas",
    "TransporteDeValores", "ExcessoDeBagagem",
};
inline constexpr const char* e_ModeloNotaFiscal[] = {"NFModelo01Avulsa", "Produtor"};
inline constexpr const char* e_TipoOutroDocumento[] = {"Declaracao", "Dutoviario", "Outros"};
inline constexpr const char* e_UnidadeDeMedidaCTeAereo[] = {"Quilograma", "QuilogramaBruto", "Litros", "TI", "Unidades"};
inline constexpr const char* e_TipoTrafego[] = {"Proprio", "Mutuo", "Rodoferroviario", "Rodoviario"};
// Im01 to Im15 sit one below their number, so Im01 is index 0 and Im15 is index 14. Im99 follows
// directly at 15, so the number cannot be taken from the index there.
inline constexpr const char* e_InformacaoManuseio[] = {
    "Im01", "Im02", "Im03", "Im04", "Im05", "Im06", "Im07", "Im08", "Im09", "Im10", "Im11", "Im12", "Im13", "Im14",
    "Im15", "Im99",
};
inline constexpr const char* e_FerroviaResponsavel[] = {"FerroviaOrigem", "FerroviaDestino"};
inline constexpr const char* e_TipoModal[] = {
    "Todos", "Rodoviario", "Aereo", "Aquaviario", "Ferroviario", "Dutoviario", "Multimodal",
};
// Final states and steps under way are mixed: Cancelada is 1 and EmCancelamento 8, Inutilizada 6
// and EmInutilizacao 9. A comparison such as "greater than" therefore says nothing about progress.
// Anulado at 10 and AnuladoGerencialmente at 17 are separate values.
inline constexpr const char* e_SituacaoCTeSefaz[] = {
    "Autorizada", "Cancelada", "Denegada", "Rejeitada", "Pendente", "Enviada", "Inutilizada", "EmDigitacao",
    "EmCancelamento", "EmInutilizacao", "Anulado", "AguardandoAssinatura", "AguardandoAssinaturaCancelamento",
    "AguardandoAssinaturaInutilizacao", "AguardandoEmissaoEmail", "AguardandoNFSe", "ContingenciaFSDA",
    "AnuladoGerencialmente",
};
inline constexpr MemberDef m_CTeAnulacao2[] = {
    {"ChaveCTeAnulado", "text", OptNil},
    {"DataAnulacao", "date-time", Opt},
};
inline constexpr MemberDef m_CTeComplementar[] = {
    {"ChaveCTeComplementado", "text", OptNil},
};
// Emitente is a double here, while m_DocumentoAnterior2 puts a nested Pessoa2 under the same name.
// Leading zeros of an identifier are lost in a number and have to be restored when it is written
// as text. ContribuinteICMS uses the three-way OpcaoSimNao, not a Boolean.
inline constexpr MemberDef m_CTeSubstituicao2[] = {
    {"Chave", "text", OptNil},
    {"ChaveCTeSubstituido", "text", OptNil},
    {"ContribuinteICMS", "OpcaoSimNao", Opt},
    {"DataEmissao", "date-time", Opt},
    {"Emitente", "double", Opt},
    {"ModeloDocumentoFiscal", "int32", Opt},
    {"Numero", "text", OptNil},
    {"Serie", "text", OptNil},
    {"Subserie", "text", OptNil},
    {"Tipo", "TipoDocumentoAnulacao", Opt},
    {"Valor", "decimal", Opt},
};
// One instalment, with its number, due amount and date. The table sets no link to a total, so the
// sum of the instalments has to be kept right by the code that fills them.
inline constexpr MemberDef m_Duplicata2[] = {
    {"DataDuplicata", "date-time", Opt},
    {"Parcela", "int32", Opt},
    {"ValorDuplicata", "decimal", Opt},
};
// ValorCargaAverbacao and ValorTotalCarga are separate amounts, so the value declared for
// insurance may differ from the value of the cargo.
inline constexpr MemberDef m_InformacaoCarga2[] = {
    {"CaracteristicaServico", "text", OptNil},
    {"CaracteristicaTransporte", "text", OptNil},
    {"Container", "text", OptNil},
    {"DataEntregaContainer", "date-time", Opt},
    {"NumeroLacreContainer", "text", OptNil},
    {"OutrasCaracteristicas", "text", OptNil},
    {"ProdutoPredominante", "text", OptNil},
    {"ValorCargaAverbacao", "decimal", Opt},
    {"ValorTotalCarga", "decimal", Opt},
};
// The five stopover ports stand in name order, Cinco, Dois, Quatro, Tres, Um, not in travel order.
// Position must not be used as the sequence: the first row of the group is the fifth stop. Each
// port also comes both as a text document code and as an int32.
inline constexpr MemberDef m_InformacaoModal2[] = {
    {"CodigoDocumentacaoPortoDestino", "text", OptNil},
    {"CodigoDocumentacaoPortoOrigem", "text", OptNil},
    {"CodigoDocumentacaoPortoPassagemCinco", "text", OptNil},
    {"CodigoDocumentacaoPortoPassagemDois", "text", OptNil},
    {"CodigoDocumentacaoPortoPassagemQuatro", "text", OptNil},
    {"CodigoDocumentacaoPortoPassagemTres", "text", OptNil},
    {"CodigoDocumentacaoPortoPassagemUm", "text", OptNil},
    {"CodigoDocumentacaoTerminalDestino", "text", OptNil},
    {"CodigoDocumentacaoTerminalOrigem", "text", OptNil},
    {"DescricaoCarrier", "text", OptNil},
    {"DescricaoViagem", "text", OptNil},
    {"NumeroBooking", "text", OptNil},
    {"NumeroControle", "text", OptNil},
    {"OcorreuSinistroAvaria", "Boolean", Opt},
    {"PortoDestino", "int32", Opt},
    {"PortoOrigem", "int32", Opt},
    {"PortoPassagemCinco", "int32", Opt},
    {"PortoPassagemDois", "int32", Opt},
    {"PortoPassagemQuatro", "int32", Opt},
    {"PortoPassagemTres", "int32", Opt},
    {"PortoPassagemUm", "int32", Opt},
    {"TerminalDestino", "int32", Opt},
    {"TerminalOrigem", "int32", Opt},
    {"TipoPropostaFeeder", "TipoPropostaFeeder", Opt},
    {"Viagem", "int32", Opt},
};
// The two waybill numbers are int64, which leaves room for values above the int32 limit of
// 2147483647, and they carry OptNil, as ValorTarifa does.
inline constexpr MemberDef m_ModalAereo2[] = {
    {"ClasseTarifa", "text", OptNil},
    {"CodigoTarifa", "text", OptNil},
    {"DataPrevistaEntrega", "date-time", Opt},
    {"Dimensao", "text", OptNil},
    {"Manuseios", "ArrayOfModalAereoManuseio", OptNil},
    {"NumeroMinuta", "int64", OptNil},
    {"NumeroOperacionalConhecimentoAereo", "int64", OptNil},
    {"ValorTarifa", "decimal", OptNil},
};
// A wrapper with a single member, so that Manuseios in m_ModalAereo2 is a list of objects and not
// of bare enumeration values. A reader has to unpack one more level.
inline constexpr MemberDef m_ModalAereoManuseio2[] = {
    {"InformacaoManuseio", "InformacaoManuseio", Opt},
};
// Navio is an int32 code here, not the nested Navio2 that m_Viagem2 uses, and NumeroViagem is text
// where the voyage contract has an int32. Values need converting when they are copied between the
// two.
inline constexpr MemberDef m_ModalAquaviario2[] = {
    {"Balsas", "ArrayOfModalAquaviarioBalsa", OptNil},
    {"Direcao", "text", OptNil},
    {"Navio", "int32", Opt},
    {"NumeroViagem", "text", OptNil},
    {"ValorAdicionalAfrmm", "decimal", OptNil},
    {"ValorPrestacaoAfrmm", "decimal", OptNil},
};
inline constexpr MemberDef m_ModalAquaviarioBalsa2[] = {
    {"Balsa", "text", OptNil},
};
// Has the same members as m_ModalMultimodalContainer2 plus NumeroContainer. Container is an int32
// code, and the printed number travels separately as text.
inline constexpr MemberDef m_ModalAquaviarioContainer2[] = {
    {"Container", "int32", Opt},
    {"Documentos", "ArrayOfModalAquaviarioContainerDocumento", OptNil},
    {"Lacre1", "text", OptNil},
    {"Lacre2", "text", OptNil},
    {"Lacre3", "text", OptNil},
    {"NumeroContainer", "text", OptNil},
};
// UnidadeMedidaRateada is a decimal share and not a reference to a unit, whatever its name
// suggests. The members equal those of m_ModalMultimodalContainerDocumento2, so a change to one
// should be weighed for the other.
inline constexpr MemberDef m_ModalAquaviarioContainerDocumento2[] = {
    {"Chave", "text", OptNil},
    {"Numero", "text", OptNil},
    {"Serie", "text", OptNil},
    {"TipoDocumento", "TipoDocumentoCTe", Opt},
    {"UnidadeMedidaRateada", "decimal", Opt},
};
// FerroviaEmitente and ResponsavelFaturamento share one enumeration that only tells the origin
// railway from the destination railway. The railways themselves are listed in Ferrovias.
inline constexpr MemberDef m_ModalFerroviario2[] = {
    {"ChaveCTeFerroviaOrigem", "text", OptNil},
    {"FerroviaEmitente", "FerroviaResponsavel", OptNil},
    {"Ferrovias", "ArrayOfModalFerroviarioFerrovia", OptNil},
    {"NumeroFluxoFerroviario", "text", OptNil},
    {"ResponsavelFaturamento", "FerroviaResponsavel", OptNil},
    {"TipoTrafego", "TipoTrafego", Opt},
    {"ValorFrete", "decimal", Opt},
};
// The railway is held as a double, not as text or a nested person, so leading zeros of an
// identifier do not survive.
inline constexpr MemberDef m_ModalFerroviarioFerrovia2[] = {
    {"Ferrovia", "double", Opt},
};
// The end date precedes the start date through name order. All three members carry OptNil,
// although dates and amounts carry Opt in most other tables.
inline constexpr MemberDef m_ModalDutoviario2[] = {
    {"DataFimPrestacaoServico", "date-time", OptNil},
    {"DataInicioPrestacaoServico", "date-time", OptNil},
    {"ValorTarifa", "decimal", OptNil},
};
inline constexpr MemberDef m_ModalMultimodal2[] = {
    {"Containers", "ArrayOfModalMultimodalContainer", OptNil},
    {"IndicadorNegociavel", "OpcaoSimNao", OptNil},
    {"NumeroCOTM", "text", OptNil},
};
inline constexpr MemberDef m_ModalMultimodalContainer2[] = {
    {"Container", "int32", Opt},
    {"Documentos", "ArrayOfModalMultimodalContainerDocumento", OptNil},
    {"Lacre1", "text", OptNil},
    {"Lacre2", "text", OptNil},
    {"Lacre3", "text", OptNil},
};
inline constexpr MemberDef m_ModalMultimodalContainerDocumento2[] = {
    {"Chave", "text", OptNil},
    {"Numero", "text", OptNil},
    {"Serie", "text", OptNil},
    {"TipoDocumento", "TipoDocumentoCTe", Opt},
    {"UnidadeMedidaRateada", "decimal", Opt},
};
// An invoice described by its figures, with no access-key member; m_DocumentosCTe2 has ChaveNFe
// for that. PIN and PINSuframa are separate. Numero is text, so it cannot be compared directly
// with the int32 number of m_NotaFiscalCarga.
inline constexpr MemberDef m_NotaFiscalCTe[] = {
    {"BaseCalculoICMS", "decimal", Opt},
    {"BaseCalculoICMSST", "decimal", Opt},
    {"CFOP", "text", OptNil},
    {"DataEmissao", "date-time", Opt},
    {"ModeloNotaFiscal", "ModeloNotaFiscal", Opt},
    {"NCMPredominante", "text", OptNil},
    {"Numero", "text", OptNil},
    {"NumeroControleCliente", "text", OptNil},
    {"NumeroReferenciaEDI", "text", OptNil},
    {"PIN", "text", OptNil},
    {"PINSuframa", "text", OptNil},
    {"Peso", "decimal", Opt},
    {"Serie", "text", OptNil},
    {"Valor", "decimal", Opt},
    {"ValorICMS", "decimal", Opt},
    {"ValorICMSST", "decimal", Opt},
    {"ValorProdutos", "decimal", Opt},
};
inline constexpr MemberDef m_OutroDocumento2[] = {
    {"CFOP", "text", OptNil},
    {"DataEmissao", "date-time", Opt},
    {"Descricao", "text", OptNil},
    {"NCMPredominante", "text", OptNil},
    {"Numero", "text", OptNil},
    {"NumeroControleCliente", "text", OptNil},
    {"NumeroReferenciaEDI", "text", OptNil},
    {"PINSuframa", "text", OptNil},
    {"Peso", "decimal", Opt},
    {"Tipo", "TipoOutroDocumento", Opt},
    {"Valor", "decimal", Opt},
};
// Names the earlier document by its access key and issuer alone; m_DocumentoAnteriorPapel2 is the
// form without a key and needs number, series and date instead.
inline constexpr MemberDef m_DocumentoAnterior2[] = {
    {"ChaveAcesso", "text", OptNil},
    {"Emitente", "Pessoa2", OptNil},
};
inline constexpr MemberDef m_DocumentoAnteriorPapel2[] = {
    {"DataEmissao", "date-time", Opt},
    {"Emitente", "Pessoa2", OptNil},
    {"Numero", "text", OptNil},
    {"Serie", "text", OptNil},
    {"TipoDocumentoTransportaAnteriorPapel", "text", OptNil},
};
// Quantidade and Volumes are text, while QuantidadeTotal is a decimal, so only the last can be
// added up directly. Its UnidadeDeMedida is the air-transport enumeration, not the class
// UnidadeDeMedida2.
inline constexpr MemberDef m_ProdutoPerigoso2[] = {
    {"ClasseRisco", "text", OptNil},
    {"Grupo", "text", OptNil},
    {"NomeApropriado", "text", OptNil},
    {"NumeroONU", "int32", Opt},
    {"PontoFulgor", "text", OptNil},
    {"Quantidade", "text", OptNil},
    {"QuantidadeTotal", "decimal", OptNil},
    {"UnidadeDeMedida", "UnidadeDeMedidaCTeAereo", OptNil},
    {"Volumes", "text", OptNil},
};
// Holds the unit in two forms: Unidade is an enumeration and carries Opt, UnidadeMedida is the
// class of m_UnidadeMedida3 and carries OptNil. The names differ by a digit only, so mixing them
// up would still compile.
inline constexpr MemberDef m_QuantidadeCarga2[] = {
    {"Medida", "text", OptNil},
    {"Quantidade", "decimal", Opt},
    {"Unidade", "UnidadeMedida2", Opt},
    {"UnidadeMedida", "UnidadeMedida3", OptNil},
};
inline constexpr MemberDef m_UnidadeMedida3[] = {
    {"Codigo", "int32", Opt},
    {"Descricao", "text", OptNil},
};
// Seguradora is the insurer's name as text beside its CNPJ, and ResponsavelSeguro says which party
// holds the insurance. Averbacao is plain text, not the contract of m_Averbacao2.
inline constexpr MemberDef m_Seguro2[] = {
    {"Apolice", "text", OptNil},
    {"Averbacao", "text", OptNil},
    {"CNPJSeguradora", "text", OptNil},
    {"ResponsavelSeguro", "TipoSeguro", Opt},
    {"Seguradora", "text", OptNil},
    {"Valor", "decimal", Opt},
};
// A remark made of Campo and Texto. m_Observacao4 is a different remark contract with
// Identificador and Descricao, so the digit alone decides which pair of names applies.
inline constexpr MemberDef m_Observacao3[] = {
    {"Campo", "text", OptNil},
    {"Texto", "text", OptNil},
};
// A short driver record with an Excluir flag, so an entry in a list can ask for removal.
// m_MotoristaCarga is the full contract and has no such flag.
inline constexpr MemberDef m_MotoristaObjetosDeValor[] = {
    {"Ativo", "Boolean", Opt},
    {"CPF", "text", OptNil},
    {"Codigo", "int32", Opt},
    {"Excluir", "Boolean", Opt},
    {"Nome", "text", OptNil},
};
inline constexpr MemberDef m_DocumentosCTe2[] = {
    {"ChaveNFe", "text", OptNil},
    {"CodigoProduto", "text", OptNil},
    {"Descricao", "text", OptNil},
    {"NCMPredominante", "text", OptNil},
    {"Numero", "text", OptNil},
    {"NumeroCanhoto", "text", OptNil},
    {"NumeroControleCliente", "text", OptNil},
    {"NumeroReferenciaEDI", "text", OptNil},
    {"PINSuframa", "text", OptNil},
    {"Serie", "text", OptNil},
    {"XML", "text", OptNil},
};
// Describes an earlier document in flat fields; its invoices follow as the nested list Notas.
// DataHoraEmissao and TipoDocumento are text, so neither is checked against a date type or an
// enumeration.
inline constexpr MemberDef m_CTeAnterior2[] = {
    {"CNPJCPF", "text", OptNil},
    {"ChaveCTe", "text", OptNil},
    {"DataHoraEmissao", "text", OptNil},
    {"IERG", "text", OptNil},
    {"Notas", "ArrayOfCTeAnteriorNota", OptNil},
    {"Numero", "int32", Opt},
    {"PesoTotal", "decimal", Opt},
    {"Serie", "text", OptNil},
    {"TipoDocumento", "text", OptNil},
    {"ValorMercadoria", "decimal", Opt},
    {"ValorTotal", "decimal", Opt},
};
// Element of Notas in m_CTeAnterior2. The reference is called ReferenciaEDI here but
// NumeroReferenciaEDI in m_DocumentosCTe2, so copying by matching names would skip it.
inline constexpr MemberDef m_CTeAnteriorNota2[] = {
    {"ChaveNFe", "text", OptNil},
    {"CodigoProduto", "text", OptNil},
    {"NCMPredominante", "text", OptNil},
    {"Numero", "text", OptNil},
    {"PINSuframa", "text", OptNil},
    {"ReferenciaEDI", "text", OptNil},
    {"Serie", "text", OptNil},
};
inline constexpr MemberDef m_Observacao4[] = {
    {"Descricao", "text", OptNil},
    {"Identificador", "text", OptNil},
};
inline constexpr MemberDef m_ContaContabil2[] = {
    {"CodigoIntegracao", "text", OptNil},
};
// Gives one cost centre by its text code with an amount, so a list of them can split a total. It
// holds no percentage: the shares are absolute values.
inline constexpr MemberDef m_CentroResultadoConfiguracaoContabil[] = {
    {"CodigoIntegracao", "text", OptNil},
    {"Valor", "decimal", Opt},
};
// The contract of m_UnidadeDeMedida2 in the units that name its enumeration UnidadeMedida2.
inline constexpr MemberDef m_UnidadeDeMedida2_UnidadeMedida2[] = {
    {"Codigo", "int32", Opt},
    {"Descricao", "text", OptNil},
    {"UnidadeMedida", "UnidadeMedida2", Opt},
};
// Same envelope as the other paged reply, with PaginacaoOfint2 in Objeto, so the results are bare
// numbers inside a page.
inline constexpr MemberDef m_RetornoOfPaginacaoOfint51p1vPsU2[] = {
    {"CodigoMensagem", "int32", Opt},
    {"DataRetorno", "text", OptNil},
    {"Mensagem", "text", OptNil},
    {"Objeto", "PaginacaoOfint2", OptNil},
    {"Status", "Boolean", Opt},
};
// Itens holds the int32 values themselves. NumeroTotalDeRegistro is a member of its own and is not
// computed from the length of the list, so the two must be read separately.
inline constexpr MemberDef m_PaginacaoOfint2[] = {
    {"Itens", "ArrayOfint", OptNil},
    {"NumeroTotalDeRegistro", "int32", Opt},
};

// Declared alike by the freight-load unit and two or three of the document units.
inline constexpr MemberDef m_Protocolos[] = {
    {"Destinatario", "Pessoa2", OptNil},
    {"ParametroIdentificacaoCliente", "text", OptNil},
    {"RastreamentoPedido", "text", OptNil},
    {"Remetente", "Pessoa2", OptNil},
    {"protocoloIntegracaoCarga", "int32", Opt},
    {"protocoloIntegracaoPedido", "int32", Opt},
};
// The structured company contract: address, certificate and bank details are nested. Ativo carries
// OptNil while the other Booleans carry Opt. Emails is one text member and not a list.
inline constexpr MemberDef m_EmpresaPessoas[] = {
    {"Atividade", "int32", Opt},
    {"Ativo", "Boolean", OptNil},
    {"CNPJ", "text", OptNil},
    {"Certificado", "Certificado2", OptNil},
    {"CodigoDocumento", "text", OptNil},
    {"CodigoIntegracao", "text", OptNil},
    {"DadosBancarios", "DadosBancarios2", OptNil},
    {"Emails", "text", OptNil},
    {"EmissaoDocumentosForaDoSistema", "Boolean", Opt},
    {"Endereco", "Endereco2", OptNil},
    {"IE", "text", OptNil},
    {"InscricaoMunicipal", "text", OptNil},
    {"InscricaoST", "text", OptNil},
    {"LiberacaoParaPagamentoAutomatico", "Boolean", Opt},
    {"NomeFantasia", "text", OptNil},
    {"RNTRC", "text", OptNil},
    {"RazaoSocial", "text", OptNil},
    {"RegimeTributario", "RegimeTributario", Opt},
    {"SimplesNacional", "Boolean", Opt},
};
// The flat company contract: Endereco is text, the city is the int32 CodigoIBGECidade, and
// certificate data are plain members, unlike in m_EmpresaPessoas. Status is text although the
// three StatusEmail members are Booleans. Inscricao_ST has an underscore that InscricaoST in the
// other contract lacks, so the two do not match by name.
inline constexpr MemberDef m_EmpresaObjetosDeValor[] = {
    {"ANTT", "text", OptNil},
    {"Bairro", "text", OptNil},
    {"CEP", "text", OptNil},
    {"CNAE", "text", OptNil},
    {"CNPJ", "text", OptNil},
    {"CodigoIBGECidade", "int32", Opt},
    {"CodigoIntegracao", "text", OptNil},
    {"Complemento", "text", OptNil},
    {"Contato", "text", OptNil},
    {"DataEmissaoANTT", "text", OptNil},
    {"DataFinalCertificado", "text", OptNil},
    {"DataInicialCertificado", "text", OptNil},
    {"DataValidadeANTT", "text", OptNil},
    {"Email", "text", OptNil},
    {"EmailAdministrativo", "text", OptNil},
    {"EmailContador", "text", OptNil},
    {"Endereco", "text", OptNil},
    {"Fax", "text", OptNil},
    {"InscricaoEstadual", "text", OptNil},
    {"Inscricao_ST", "text", OptNil},
    {"NomeContador", "text", OptNil},
    {"NomeFantasia", "text", OptNil},
    {"Numero", "text", OptNil},
    {"OptanteSimplesNacional", "Boolean", OptNil},
    {"RazaoSocial", "text", OptNil},
    {"Responsavel", "text", OptNil},
    {"SenhaCertificado", "text", OptNil},
    {"SerieCertificado", "text", OptNil},
    {"Status", "text", OptNil},
    {"StatusEmail", "Boolean", Opt},
    {"StatusEmailAdministrativo", "Boolean", Opt},
    {"StatusEmailContador", "Boolean", Opt},
    {"Suframa", "text", OptNil},
    {"Telefone", "text", OptNil},
    {"TelefoneContador", "text", OptNil},
    {"TelefoneContato", "text", OptNil},
    {"TipoInclusaoPedagioBaseCalculoICMS", "TipoInclusaoPedagioBaseCalculoICMS", Opt},
};

}  // namespace kardo::service_definitions::shared
