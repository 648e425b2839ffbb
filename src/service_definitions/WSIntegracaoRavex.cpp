// The route-monitoring service: its SOAP and plain-HTTP bindings and its data contracts.
#include "service_definitions/service_units.h"

namespace kardo::service_definitions {

namespace {

// Wraps the reservation answer in one member whose type has the same name as the member. The
// nesting runs by type name: this result, then class sgrRetornaReservasCliente, then
// ArrayOfTable1, then Table1, so a caller goes down three levels before it reaches a row.
constexpr MemberDef m_sgrRetornaReservasClienteResult2[] = {
    {"sgrRetornaReservasCliente", "sgrRetornaReservasCliente", Opt},
};
// One member table serves two classes, ReturnDataset and ReturnDataset2, so a change here alters
// both. This is the one place where the Ref flag is used, on a member typed as an XML document
// rather than as a described class.
constexpr MemberDef m_ReturnDataset[] = {
    {"schema", "XML document", Ref},
};
// The rows hang under the member Table. Its type is the array name, and the element class Table1
// is given twice more: in the arrays table and in the item registration for this member. The three
// must agree.
constexpr MemberDef m_sgrRetornaReservasCliente[] = {
    {"Table", "ArrayOfTable1", Opt},
};
// Result of both sgrImportarProgramacao and sgrAdicionarProgramacao. ReturnID is a plain int32
// without a flag, while the description and the dataset are flagged Opt, so code that reads them
// has to cope with either being absent.
constexpr MemberDef m_sgrAdicionarProgramacaoResult[] = {
    {"ReturnID", "int32"},
    {"ReturnDescription", "text", Opt},
    {"ReturnDataset", "ReturnDataset", Opt},
};
// The common reply: authentication, the imports that are not sgr operations and the two trip
// cancellations return this shape. The HTTP bindings name it Retorno, which inherits these members
// and adds none, so a new member here reaches both forms.
constexpr MemberDef m_Retorno2[] = {
    {"Id", "int32"},
    {"Mensagem", "text", Opt},
    {"Identificador", "text", Opt},
};
// One reservation row. The codes, plates and status flags are texts, and the four dates, DTINCL,
// DTPREVORIG, DTPREVCHEGADA and DTULTPOS, carry neither Opt nor Nil, so the table has no mark for
// a missing date.
constexpr MemberDef m_Table1[] = {
    {"CDMONIT", "text", Opt},
    {"CDPROGRAMACAO", "text", Opt},
    {"NRPLACA", "text", Opt},
    {"CARRETA1", "text", Opt},
    {"NRCPFMOT", "text", Opt},
    {"DSMOT", "text", Opt},
    {"FLSITUACAO", "text", Opt},
    {"DSFLSITUACAO", "text", Opt},
    {"CDCIDORIG", "text", Opt},
    {"DSNOMECIDORIG", "text", Opt},
    {"CDCIDDEST", "text", Opt},
    {"DSNOMECIDDEST", "text", Opt},
    {"NRCONTROLEPROGRAMACAO1", "text", Opt},
    {"NRCONTROLEPROGRAMACAO2", "text", Opt},
    {"NRCONTROLEPROGRAMACAO3", "text", Opt},
    {"NRCONTROLEPROGRAMACAO4", "text", Opt},
    {"NRCONTROLEPROGRAMACAO6", "text", Opt},
    {"DTINCL", "date-time"},
    {"CARACTERISTICAVEICULO", "text", Opt},
    {"DSNOMEDESTINATARIO", "text", Opt},
    {"DTPREVORIG", "date-time"},
    {"DTPREVCHEGADA", "date-time"},
    {"DTULTPOS", "date-time"},
    {"PROGRAMADORINCLUSAO", "text", Opt},
};
// Smaller than the common reply: a code and a message, with no identifier to tie the answer to a
// record. The caller has to remember which cdProgramacao it sent.
constexpr MemberDef m_sgrCancelaProgramacaoResult2[] = {
    {"Codigo", "int32"},
    {"Mensagem", "text", Opt},
};
// Same three members as the add result, but the dataset is typed ReturnDataset2. Both dataset
// types use one member table and register under the same outer name, so they differ only as type
// names on this side.
constexpr MemberDef m_sgrEditarProgramacaoResult[] = {
    {"ReturnID", "int32"},
    {"ReturnDescription", "text", Opt},
    {"ReturnDataset", "ReturnDataset2", Opt},
};
// The flags follow the type throughout these member tables: texts, classes and arrays carry Opt,
// while numbers and dates that may lack a value carry Nil. Here vlPeso is Nil, but the three dates
// have no flag and so count as always filled.
constexpr MemberDef m_programacao[] = {
    {"nrProgramacao", "text", Opt},
    {"cdProduto", "text", Opt},
    {"vlPeso", "decimal", Nil},
    {"cdTipoCarga", "text", Opt},
    {"nrCGCCPFLocalCarregamento", "text", Opt},
    {"dtPrevIniCarreg", "date-time"},
    {"dtPrevFimCarreg", "date-time"},
    {"dtConfirmacao", "date-time"},
    {"destinatarios", "ArrayOfDestinatarioProgramacao", Opt},
};
// One destination of a programacao, reached through ArrayOfDestinatarioProgramacao. The product
// and its value are repeated per destination, apart from cdProduto and vlPeso on the parent, so
// nothing in the tables ties the two levels together.
constexpr MemberDef m_DestinatarioProgramacao[] = {
    {"nrCGCCPFLocalDescarga", "text", Opt},
    {"dsCliDestino", "text", Opt},
    {"cdCidDestino", "text", Opt},
    {"dtPrevChegada", "date-time"},
    {"cdProdutoDestinatario", "text", Opt},
    {"vlProdutoDestinatario", "decimal", Nil},
    {"nrControleProgramacao1", "text", Opt},
    {"Observacao", "text", Opt},
    {"flTrocaNota", "text", Opt},
};
// Top of the deepest structure here: Viagem holds Entregas, each Entrega holds NotasFiscais, and
// each NotaFiscal holds Itens. The company ids are Nil, and CNPJUnidade stands beside IdUnidade as
// a text. ViagemPrioritaria is an int32 although PossuiOrdemEspecial is a Boolean, so the two
// yes-or-no style members are not filled in the same way.
constexpr MemberDef m_Viagem[] = {
    {"Identificador", "text", Opt},
    {"EstimativaInicio", "date-time"},
    {"EstimativaFim", "date-time"},
    {"IdCliente", "int32", Nil},
    {"IdEmbarcador", "int32", Nil},
    {"IdUnidade", "int32", Nil},
    {"CNPJUnidade", "text", Opt},
    {"IdCooperativa", "int32", Nil},
    {"IdTransportadora", "int32", Nil},
    {"CodigoOrigem", "text", Opt},
    {"Origem", "text", Opt},
    {"CodigoDestino", "text", Opt},
    {"Destino", "text", Opt},
    {"TemperaturaMinima", "int32", Nil},
    {"TemperaturaMaxima", "int32", Nil},
    {"Produto", "text", Opt},
    {"Observacoes", "text", Opt},
    {"Motorista", "text", Opt},
    {"Placa", "text", Opt},
    {"FoneMotorista", "text", Opt},
    {"Tipo", "text", Opt},
    {"Peso", "decimal", Nil},
    {"Valor", "decimal", Nil},
    {"Cubagem", "decimal", Nil},
    {"ViagemPrioritaria", "int32"},
    {"Entregas", "ArrayOfEntrega", Opt},
    {"NumeroOrdemCarregamento", "text", Opt},
    {"QtdCaixas", "int32"},
    {"PossuiOrdemEspecial", "Boolean"},
    {"InicioCarregamento", "date-time", Nil},
    {"FimCarregamento", "date-time", Nil},
    {"InicioPreFrio", "date-time", Nil},
};
// Holds the ten member names of RetornoDevolucao and eleven more, among them the sector, the area,
// the operator and the invoice series. ItensDevolvidos has the same name in both but another
// element class, ItemAnomalia here, so the item lists can't be exchanged.
constexpr MemberDef m_Anomalia[] = {
    {"TipoRetorno", "int32"},
    {"SenhaControle", "text", Opt},
    {"CodigoMotivo", "text", Opt},
    {"Motivo", "text", Opt},
    {"IdSetor", "int32"},
    {"Setor", "text", Opt},
    {"IdArea", "int32"},
    {"Area", "text", Opt},
    {"Observacao", "text", Opt},
    {"IdUsuario", "int32"},
    {"IdOperador", "int32"},
    {"LoginUsuario", "text", Opt},
    {"Operador", "text", Opt},
    {"NumeroViagem", "text", Opt},
    {"CNPJUnidade", "text", Opt},
    {"NumeroNF", "text", Opt},
    {"SerieNF", "text", Opt},
    {"Placa", "text", Opt},
    {"IdViagem", "int32"},
    {"DevolucaoContabil", "Boolean"},
    {"ItensDevolvidos", "ArrayOfItemAnomalia", Opt},
};
// One point of a route. Both decimals are unflagged, so a point has no way to be marked as lacking
// a position. The place in the route travels as the int32 Orderm, beside the order of the array
// itself.
constexpr MemberDef m_CoordenadaRoteiro[] = {
    {"Latitude", "decimal"},
    {"Longitude", "decimal"},
    {"Orderm", "int32"},
};
// One row of the ConsultaIndicadores answer, keyed by the int32 TripId. The six measures are
// unflagged decimals, so a measure that does not apply can't be told from a number by a flag;
// Motivo is the one member that may be absent.
constexpr MemberDef m_Indicadores[] = {
    {"TripId", "int32"},
    {"EfetividadeNF", "decimal"},
    {"Devolucao", "decimal"},
    {"Reentrega", "decimal"},
    {"ViagensAprovadasFrio", "decimal"},
    {"Homologacao", "decimal"},
    {"Largada", "decimal"},
    {"Motivo", "text", Opt},
};
// Ties a list of points to a trip by the texts Identificador and Placa; there is no numeric trip
// id here, unlike in the structures the service returns, such as Anomalia with its IdViagem.
constexpr MemberDef m_RoteiroViagem[] = {
    {"Identificador", "text", Opt},
    {"Placa", "text", Opt},
    {"Coordenadas", "ArrayOfCoordenadaRoteiro", Opt},
    {"Observacoes", "text", Opt},
};
// A planned trip has its own shape and does not extend Viagem. It carries totals as unflagged
// members, so they must hold values, while Viagem leaves Peso, Valor and Cubagem as Nil. Its
// Entregas are EntregaPlanejada, not Entrega, despite the equal member name.
constexpr MemberDef m_ViagemPlanejada[] = {
    {"Id", "int32"},
    {"Identificador", "text", Opt},
    {"DataCriacao", "date-time"},
    {"DataEstimada", "date-time"},
    {"CodigoRota", "text", Opt},
    {"IdVeiculo", "int32"},
    {"PesoTotal", "decimal"},
    {"PesoLiquidoTotal", "decimal"},
    {"CubagemTotal", "decimal"},
    {"ValorTotal", "decimal"},
    {"QtdCaixas", "int32"},
    {"QtdEntregas", "int32"},
    {"DataConfirmacao", "date-time", Nil},
    {"Observacoes", "text", Opt},
    {"IdEmbarcador", "int32", Nil},
    {"IdUnidade", "int32", Nil},
    {"IdCooperativa", "int32", Nil},
    {"IdTransportadora", "int32", Nil},
    {"Status", "int32"},
    {"Placa", "text", Opt},
    {"CNPJUnidade", "text", Opt},
    {"OrdemEmbarque", "text", Opt},
    {"Doca", "text", Opt},
    {"Entregas", "ArrayOfEntregaPlanejada", Opt},
};
// A planned delivery ends the nesting: it has totals and counts but no list of invoices. Sequencia
// is an int32 here and an int16 in Entrega, so a value such as 40000 fits this one and not the
// other.
constexpr MemberDef m_EntregaPlanejada[] = {
    {"Id", "int32"},
    {"DataCriacao", "date-time"},
    {"CodigoCliente", "text", Opt},
    {"IdReferencia", "int32"},
    {"PesoTotal", "decimal"},
    {"PesoLiquidoTotal", "decimal"},
    {"CubagemTotal", "decimal"},
    {"ValorTotal", "decimal"},
    {"QtdCaixas", "int32"},
    {"Sequencia", "int32"},
    {"Observacoes", "text", Opt},
    {"Status", "int32"},
    {"EstimativaInicio", "date-time"},
    {"EstimativaFim", "date-time"},
};
// Gives the status both as a text and as the int32 CodigoStatus. The code is the unflagged one of
// the two, so it is the steadier choice for a comparison. RetornarStatusVeiculo and
// ConsultarPlacaDisponivel both answer with this shape.
constexpr MemberDef m_StatusVeiculo2[] = {
    {"Placa", "text", Opt},
    {"Status", "text", Opt},
    {"CodigoStatus", "int32"},
};
// Shares six members with ItemDevolucao, from Codigo to SerieNFDevolucao, then adds its own
// reason, sector and area. The reason can therefore differ from item to item, apart from the one
// on the parent Anomalia.
constexpr MemberDef m_ItemAnomalia[] = {
    {"Codigo", "text", Opt},
    {"QtdeDevolvida", "decimal", Nil},
    {"PesoBrutoDevolvido", "decimal", Nil},
    {"PesoLiquidoDevolvido", "decimal", Nil},
    {"NFDevolucao", "text", Opt},
    {"SerieNFDevolucao", "text", Opt},
    {"CodigoMotivo", "text", Opt},
    {"Motivo", "text", Opt},
    {"IdSetor", "int32"},
    {"Setor", "text", Opt},
    {"IdArea", "int32"},
    {"Area", "text", Opt},
};
// A delivered invoice. Serie is an int32 here while SerieNF in Anomalia is a text: a series sent
// as the text 001 equals 1 only after conversion, so the two must not be compared as strings.
constexpr MemberDef m_NotaEntregue[] = {
    {"Identificador", "text", Opt},
    {"IdViagem", "int32"},
    {"Placa", "text", Opt},
    {"NotaFiscal", "text", Opt},
    {"Serie", "int32"},
    {"InicioEntrega", "date-time"},
    {"ConclusaoEntrega", "date-time"},
    {"EntregaManual", "Boolean"},
    {"IdOperador", "int32"},
    {"Operador", "text", Opt},
};
// One shape for four roles. The imports of Vendedor, Gerente, Supervisor and Promotor all take it,
// and only the operation and the parameter name tell the roles apart, so Cargo does not choose the
// role for the binding.
constexpr MemberDef m_Pessoa[] = {
    {"Cargo", "text", Opt},
    {"Celular", "text", Opt},
    {"Codigo", "text", Opt},
    {"Email", "text", Opt},
    {"Fone", "text", Opt},
    {"Nome", "text", Opt},
};
// Document numbers and phones are texts, which keeps leading zeros and punctuation. The dates of
// admission, dismissal and licence are Nil, since a driver may lack them; Ativo and TempoServico
// are unflagged and need a value.
constexpr MemberDef m_Motorista[] = {
    {"Apelido", "text", Opt},
    {"Nome", "text", Opt},
    {"Endereco", "text", Opt},
    {"Complemento", "text", Opt},
    {"Cep", "text", Opt},
    {"Cidade", "text", Opt},
    {"Estado", "text", Opt},
    {"RG", "text", Opt},
    {"CPF", "text", Opt},
    {"CNH", "text", Opt},
    {"Categoria", "text", Opt},
    {"TelefoneCasa", "text", Opt},
    {"Celular", "text", Opt},
    {"Email", "text", Opt},
    {"DataAdmissao", "date-time", Nil},
    {"DataDemissao", "date-time", Nil},
    {"Ativo", "Boolean"},
    {"LicencaMotoristaVencimento", "date-time", Nil},
    {"DataLicenca", "date-time", Nil},
    {"NomePai", "text", Opt},
    {"NomeMae", "text", Opt},
    {"TempoServico", "int32"},
    {"DataValidadeCNH", "date-time", Nil},
    {"TelefoneTrabalho", "text", Opt},
};
// Lowest level of the Viagem tree. Sequencia is a uint8, which ends at 255, so item 256 of one
// invoice has no number of its own in this type. The quantities and weights are unflagged
// decimals; only the two lot dates are Nil.
constexpr MemberDef m_Item[] = {
    {"Sequencia", "uint8"},
    {"Codigo", "text", Opt},
    {"Descricao", "text", Opt},
    {"Unidade", "text", Opt},
    {"Quantidade", "decimal"},
    {"ValorUnitario", "decimal"},
    {"PesoUnitario", "decimal"},
    {"PesoTotalBruto", "decimal"},
    {"PesoTotalLiquido", "decimal"},
    {"PesoLiquidoUnitario", "decimal"},
    {"CubagemUnitaria", "decimal"},
    {"Lote", "text", Opt},
    {"ValidoAte", "date-time", Nil},
    {"FabricadoEm", "date-time", Nil},
    {"DiasValidade", "int32"},
};
// Middle level of the Viagem tree, holding the invoices of one stop. Latitude and Longitude are
// Nil here but unflagged in Cliente, so a stop may leave its position out where a client record
// may not. The four morning and afternoon receiving limits are texts, not date-times.
constexpr MemberDef m_Entrega[] = {
    {"Sequencia", "int16"},
    {"Codigo", "text", Opt},
    {"Referencia", "text", Opt},
    {"Latitude", "decimal", Nil},
    {"Longitude", "decimal", Nil},
    {"EstimativaInicio", "date-time"},
    {"EstimativaFim", "date-time"},
    {"Peso", "decimal", Nil},
    {"Cubagem", "decimal", Nil},
    {"Valor", "decimal", Nil},
    {"Endereco", "text", Opt},
    {"Bairro", "text", Opt},
    {"Cidade", "text", Opt},
    {"TipoCliente", "text", Opt},
    {"NotasFiscais", "ArrayOfNotaFiscal", Opt},
    {"QtdCaixas", "int32"},
    {"TempoEntrega", "int32", Nil},
    {"IniRecebManha", "text", Opt},
    {"FimRecebManha", "text", Opt},
    {"IniRecebTarde", "text", Opt},
    {"FimRecebTarde", "text", Opt},
};
// The sales people are flattened into text members on each invoice and are not linked to the
// Pessoa class. Their Id members are texts too, unlike the int32 ids elsewhere. Numero and
// NumeroOrdem keep leading zeros as texts, while NumeroPedido is an int32 and ends at 2147483647.
constexpr MemberDef m_NotaFiscal[] = {
    {"Sequencia", "int16"},
    {"Numero", "text", Opt},
    {"Serie", "int32", Nil},
    {"TipoOperacao", "text", Opt},
    {"Referencia", "text", Opt},
    {"EstimativaInicio", "date-time"},
    {"EstimativaFim", "date-time"},
    {"Peso", "decimal", Nil},
    {"PesoLiquido", "decimal", Nil},
    {"Cubagem", "decimal", Nil},
    {"Valor", "decimal", Nil},
    {"Observacoes", "text", Opt},
    {"CodigoVendedor", "text", Opt},
    {"CodigoPromotor", "text", Opt},
    {"CodigoSupervisor", "text", Opt},
    {"CodigoGerente", "text", Opt},
    {"IdVendedor", "text", Opt},
    {"NomeVendedor", "text", Opt},
    {"FoneVendedor", "text", Opt},
    {"EmailVendedor", "text", Opt},
    {"NomeSupervisor", "text", Opt},
    {"FoneSupervisor", "text", Opt},
    {"EmailSupervisor", "text", Opt},
    {"IdPromotor", "text", Opt},
    {"NomePromotor", "text", Opt},
    {"FonePromotor", "text", Opt},
    {"EmailPromotor", "text", Opt},
    {"IdGerente", "text", Opt},
    {"NomeGerente", "text", Opt},
    {"FoneGerente", "text", Opt},
    {"EmailGerente", "text", Opt},
    {"Itens", "ArrayOfItem", Opt},
    {"DivisaoEmpresarial", "int32", Nil},
    {"NumeroOrdem", "text", Opt},
    {"QtdCaixas", "int32"},
    {"OrdemEspecial", "Boolean"},
    {"NumeroPedido", "int32", Nil},
};
// The shorter relative of Anomalia: its ten member names all occur there as well. The item list is
// typed ArrayOfItemDevolucao, which is where the two answers part.
constexpr MemberDef m_RetornoDevolucao[] = {
    {"TipoRetorno", "int32"},
    {"SenhaControle", "text", Opt},
    {"CodigoMotivo", "text", Opt},
    {"Motivo", "text", Opt},
    {"NumeroViagem", "text", Opt},
    {"CNPJUnidade", "text", Opt},
    {"NumeroNF", "text", Opt},
    {"Placa", "text", Opt},
    {"IdViagem", "int32"},
    {"ItensDevolvidos", "ArrayOfItemDevolucao", Opt},
};
// Adds returned value and volume to the six members it shares with ItemAnomalia, and has no reason
// of its own; the reason stands once on the parent RetornoDevolucao. The amounts are Nil, so an
// unknown amount differs from zero.
constexpr MemberDef m_ItemDevolucao[] = {
    {"Codigo", "text", Opt},
    {"QtdeDevolvida", "decimal", Nil},
    {"ValorDevolvido", "decimal", Nil},
    {"PesoBrutoDevolvido", "decimal", Nil},
    {"PesoLiquidoDevolvido", "decimal", Nil},
    {"CubagemDevolida", "decimal", Nil},
    {"NFDevolucao", "text", Opt},
    {"SerieNFDevolucao", "text", Opt},
};
// Position is required in form, since both decimals lack a flag, while name, code and address are
// Opt. Codigo is a text and has no numeric id beside it.
constexpr MemberDef m_Cliente[] = {
    {"Latitude", "decimal"},
    {"Longitude", "decimal"},
    {"Nome", "text", Opt},
    {"Cidade", "text", Opt},
    {"Codigo", "text", Opt},
    {"Endereco", "text", Opt},
    {"Email", "text", Opt},
    {"Telefone", "text", Opt},
    {"Cep", "text", Opt},
    {"Bairro", "text", Opt},
};
// The texts may be absent, but the two Booleans at the end are unflagged. They are separate
// members, so the shape itself does not stop both from being true at once.
constexpr MemberDef m_Transportadora[] = {
    {"Nome", "text", Opt},
    {"NomeFantasia", "text", Opt},
    {"CNPJ", "text", Opt},
    {"Endereco", "text", Opt},
    {"Complemento", "text", Opt},
    {"CEP", "text", Opt},
    {"Cidade", "text", Opt},
    {"Estado", "text", Opt},
    {"Fone", "text", Opt},
    {"Fax", "text", Opt},
    {"Celular", "text", Opt},
    {"Fone2", "text", Opt},
    {"Email", "text", Opt},
    {"Skype", "text", Opt},
    {"Email2", "text", Opt},
    {"EmailsPanico", "text", Opt},
    {"Observacoes", "text", Opt},
    {"Website", "text", Opt},
    {"Unidade", "Boolean"},
    {"Cooperativa", "Boolean"},
};
// Weight, volume and value are Nil here but the matching unit figures in Item are not, so a
// product with an unknown weight needs a decision before it is copied to an invoice item.
constexpr MemberDef m_Produto[] = {
    {"Codigo", "text", Opt},
    {"Descricao", "text", Opt},
    {"Peso", "decimal", Nil},
    {"Cubagem", "decimal", Nil},
    {"Valor", "decimal", Nil},
    {"Unidade", "text", Opt},
    {"Status", "int32"},
};

// Links a class name to its parent and its member table. Entries without a table, such as Retorno
// with parent Retorno2, inherit their members and exist so that the HTTP bindings can use the name
// without the 2. Parents stand before their children. ReturnDataset2 is the exception among the
// paired names: it descends from TRemotable and reuses the member table of ReturnDataset. Names
// are linked by text, so a rename must be made in the members, arrays, operations and
// registrations too.
constexpr ClassDef classes[] = {
    {"sgrRetornaReservasClienteResult2", "TRemotable", m_sgrRetornaReservasClienteResult2},
    {"sgrRetornaReservasClienteResult", "sgrRetornaReservasClienteResult2"},
    {"ReturnDataset", "TRemotable", m_ReturnDataset},
    {"ReturnDataset2", "TRemotable", m_ReturnDataset},
    {"sgrRetornaReservasCliente", "TRemotable", m_sgrRetornaReservasCliente},
    {"sgrAdicionarProgramacaoResult", "TRemotable", m_sgrAdicionarProgramacaoResult},
    {"Retorno2", "TRemotable", m_Retorno2},
    {"Retorno", "Retorno2"},
    {"Table1", "TRemotable", m_Table1},
    {"sgrCancelaProgramacaoResult2", "TRemotable", m_sgrCancelaProgramacaoResult2},
    {"sgrCancelaProgramacaoResult", "sgrCancelaProgramacaoResult2"},
    {"sgrEditarProgramacaoResult", "TRemotable", m_sgrEditarProgramacaoResult},
    {"programacao", "TRemotable", m_programacao},
    {"DestinatarioProgramacao", "TRemotable", m_DestinatarioProgramacao},
    {"Viagem", "TRemotable", m_Viagem},
    {"Anomalia", "TRemotable", m_Anomalia},
    {"CoordenadaRoteiro", "TRemotable", m_CoordenadaRoteiro},
    {"Indicadores", "TRemotable", m_Indicadores},
    {"RoteiroViagem", "TRemotable", m_RoteiroViagem},
    {"ViagemPlanejada", "TRemotable", m_ViagemPlanejada},
    {"EntregaPlanejada", "TRemotable", m_EntregaPlanejada},
    {"StatusVeiculo2", "TRemotable", m_StatusVeiculo2},
    {"StatusVeiculo", "StatusVeiculo2"},
    {"ItemAnomalia", "TRemotable", m_ItemAnomalia},
    {"NotaEntregue", "TRemotable", m_NotaEntregue},
    {"Pessoa", "TRemotable", m_Pessoa},
    {"Motorista", "TRemotable", m_Motorista},
    {"Item", "TRemotable", m_Item},
    {"Entrega", "TRemotable", m_Entrega},
    {"NotaFiscal", "TRemotable", m_NotaFiscal},
    {"RetornoDevolucao", "TRemotable", m_RetornoDevolucao},
    {"ItemDevolucao", "TRemotable", m_ItemDevolucao},
    {"Cliente", "TRemotable", m_Cliente},
    {"Transportadora", "TRemotable", m_Transportadora},
    {"Produto", "TRemotable", m_Produto},
};

// Gives each array name its element class. Three arrays come in pairs with one element class: the
// name ending in 2 is the SOAP result, the other the HTTP result. ArrayOfIndicadores has no twin
// because its operation is offered by SOAP alone.
constexpr ArrayDef arrays[] = {
    {"ArrayOfEntrega", "Entrega"},
    {"ArrayOfTable1", "Table1"},
    {"ArrayOfDestinatarioProgramacao", "DestinatarioProgramacao"},
    {"ArrayOfAnomalia2", "Anomalia"},
    {"ArrayOfAnomalia", "Anomalia"},
    {"ArrayOfItemAnomalia", "ItemAnomalia"},
    {"ArrayOfCoordenadaRoteiro", "CoordenadaRoteiro"},
    {"ArrayOfEntregaPlanejada", "EntregaPlanejada"},
    {"ArrayOfNotaEntregue2", "NotaEntregue"},
    {"ArrayOfNotaEntregue", "NotaEntregue"},
    {"ArrayOfIndicadores", "Indicadores"},
    {"ArrayOfNotaFiscal", "NotaFiscal"},
    {"ArrayOfItem", "Item"},
    {"ArrayOfItemDevolucao", "ItemDevolucao"},
    {"ArrayOfRetornoDevolucao2", "RetornoDevolucao"},
    {"ArrayOfRetornoDevolucao", "RetornoDevolucao"},
};

// The sgr operations open with the same four parameters: login, password, unit CNPJ and unit id.
// The unit is thus sent in two forms, as a text and as an int32.
constexpr ParamDef soap_sgrImportarProgramacao[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJUnidade", "text"}, {"IdUnidade", "int32"},
    {"programacao", "programacao"},
};
// Same parameters as the import above and the same result class, so the two calls differ only in
// the operation name.
constexpr ParamDef soap_sgrAdicionarProgramacao[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJUnidade", "text"}, {"IdUnidade", "int32"},
    {"programacao", "programacao"},
};
// Passes the programme by its code, cdProgramacao, rather than as a structure. That leaves only
// plain values, which is why the operation can also be offered over HTTP GET and POST.
constexpr ParamDef soap_sgrCancelaProgramacao[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJUnidade", "text"}, {"IdUnidade", "int32"}, {"cdProgramacao", "text"},
    {"cdMotivoCancelaProg", "text"}, {"dsDetalhamentoCancela", "text"}, {"dsEmail", "text"},
};
// Takes a whole programacao and no separate key, so the record to change has to be identified from
// inside the structure, where nrProgramacao is an Opt text.
constexpr ParamDef soap_sgrEditarProgramacao[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJUnidade", "text"}, {"IdUnidade", "int32"},
    {"programacao", "programacao"},
};
// The period is given as two date-times here and as two texts in the HTTP form, so code moving
// between the bindings has to format the dates itself.
constexpr ParamDef soap_sgrRetornaReservasCliente[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJUnidade", "text"}, {"IdUnidade", "int32"}, {"dtInicial", "date-time"},
    {"dtFinal", "date-time"},
};
// Login and Senha lead each parameter list in this unit, here and in the later calls.
// Authentication returns the common reply, whose members include no session token, so the later
// calls carry the credentials again.
constexpr ParamDef soap_Autenticar[] = {{"Login", "text"}, {"Senha", "text"}};
// The parameter Viagem has the name of its class. The first string is the parameter name and the
// second the type, so renaming the class means changing only the second.
constexpr ParamDef soap_ImportarViagem[] = {{"Login", "text"}, {"Senha", "text"}, {"Viagem", "Viagem"}};
// The parameter is called Vendedor but typed Pessoa. The three imports below repeat the pattern
// with their own parameter names, so a call can't be moved to another role by changing the
// operation name alone.
constexpr ParamDef soap_ImportarVendedor[] = {{"Login", "text"}, {"Senha", "text"}, {"Vendedor", "Pessoa"}};
constexpr ParamDef soap_ImportarGerente[] = {{"Login", "text"}, {"Senha", "text"}, {"Gerente", "Pessoa"}};
constexpr ParamDef soap_ImportarSupervisor[] = {{"Login", "text"}, {"Senha", "text"}, {"Supervisor", "Pessoa"}};
constexpr ParamDef soap_ImportarPromotor[] = {{"Login", "text"}, {"Senha", "text"}, {"Promotor", "Pessoa"}};
constexpr ParamDef soap_ImportarMotorista[] = {{"Login", "text"}, {"Senha", "text"}, {"Motorista", "Motorista"}};
// Sends two texts and is declared without a result in both bindings, so a caller gets no reply
// structure from which to learn that the log entry was kept.
constexpr ParamDef soap_GravarLog[] = {{"Login", "text"}, {"Senha", "text"}, {"Texto", "text"}, {"Arquivo", "text"}};
constexpr ParamDef soap_ImportarCliente[] = {{"Login", "text"}, {"Senha", "text"}, {"Cliente", "Cliente"}};
// A carrier is imported as a record of its own. Trips refer to it by IdTransportadora, an int32,
// but the class sent here has no such id member, only the CNPJ and other texts.
constexpr ParamDef soap_ImportarTransportadora[] = {
    {"Login", "text"}, {"Senha", "text"}, {"Transportadora", "Transportadora"},
};
constexpr ParamDef soap_ImportarProduto[] = {{"Login", "text"}, {"Senha", "text"}, {"Produto", "Produto"}};
// Filters by issuer, by two Booleans for closed and cancelled trips and by a number of hours. It
// matches the list of RetornarAnomalias entry for entry; only the result types differ.
constexpr ParamDef soap_RetornarViagemDevolucao[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJEmissor", "text"}, {"viagemFechadas", "Boolean"},
    {"viagensCanceladas", "Boolean"}, {"periodoHoras", "int32"},
};
// Offers both the numeric IdViagem and the text Identificador for the trip. The last parameter is
// named Anomalia but is a text, not the Anomalia class.
constexpr ParamDef soap_CancelarViagem[] = {
    {"Login", "text"}, {"Senha", "text"}, {"IdViagem", "int32"}, {"Identificador", "text"}, {"Cnpj", "text"},
    {"Anomalia", "text"},
};
// Of the operations left out of the HTTP lists, this is the only one with no class among its
// parameters.
constexpr ParamDef soap_ConsultaIndicadores[] = {
    {"Login", "text"}, {"Senha", "text"}, {"IdUnidade", "int32"}, {"TipoRetorno", "text"},
    {"CNPJTransportadora", "text"}, {"InicioPeriodo", "date-time"}, {"FimPeriodo", "date-time"},
};
constexpr ParamDef soap_ImportarRoteiroViagem[] = {{"Login", "text"}, {"Senha", "text"}, {"Roteiro", "RoteiroViagem"}};
constexpr ParamDef soap_RetornarAnomalias[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJEmissor", "text"}, {"viagemFechadas", "Boolean"},
    {"viagensCanceladas", "Boolean"}, {"periodoHoras", "int32"},
};
// Like the anomaly query but without viagensCanceladas, so a shared helper for these queries can't
// pass one fixed list of five filters to them all.
constexpr ParamDef soap_RetornarNFsEntregues[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJEmissor", "text"}, {"viagemFechadas", "Boolean"},
    {"periodoHoras", "int32"},
};
constexpr ParamDef soap_RetornarStatusVeiculo[] = {{"Login", "text"}, {"Senha", "text"}, {"Placa", "text"}};
// Same input and result shape as RetornarStatusVeiculo. Only the operation name tells the service
// which question about the plate is being asked.
constexpr ParamDef soap_ConsultarPlacaDisponivel[] = {{"Login", "text"}, {"Senha", "text"}, {"Placa", "text"}};
// Uses the same Viagem structure as ImportarViagem, so whether a trip is billed is expressed by
// the choice of operation and not by a member.
constexpr ParamDef soap_ImportarViagemFaturada[] = {{"Login", "text"}, {"Senha", "text"}, {"Viagem", "Viagem"}};
constexpr ParamDef soap_ImportarViagemPlanejada[] = {
    {"Login", "text"}, {"Senha", "text"}, {"ViagemPlanejada", "ViagemPlanejada"},
};
// Has no Cnpj, unlike CancelarViagem. As parameters are listed in order, code shared by the two
// cancellations must not put a value in the fifth place without checking which call it makes.
constexpr ParamDef soap_CancelarViagemPlanejada[] = {
    {"Login", "text"}, {"Senha", "text"}, {"IdViagem", "int32"}, {"Identificador", "text"}, {"Anomalia", "text"},
};

// Joins the SOAP operations to parameter lists and result types. Where a result has two names,
// SOAP uses the one ending in 2: Autenticar gives Retorno2 here and Retorno over HTTP. GravarLog
// stops after its parameters and so names no result. The fifteen operations that take a class
// appear only in this list.
constexpr OperationDef soapOperations[] = {
    {"sgrImportarProgramacao", soap_sgrImportarProgramacao, "sgrAdicionarProgramacaoResult"},
    {"sgrAdicionarProgramacao", soap_sgrAdicionarProgramacao, "sgrAdicionarProgramacaoResult"},
    {"sgrCancelaProgramacao", soap_sgrCancelaProgramacao, "sgrCancelaProgramacaoResult2"},
    {"sgrEditarProgramacao", soap_sgrEditarProgramacao, "sgrEditarProgramacaoResult"},
    {"sgrRetornaReservasCliente", soap_sgrRetornaReservasCliente, "sgrRetornaReservasClienteResult2"},
    {"Autenticar", soap_Autenticar, "Retorno2"},
    {"ImportarViagem", soap_ImportarViagem, "Retorno2"},
    {"ImportarVendedor", soap_ImportarVendedor, "Retorno2"},
    {"ImportarGerente", soap_ImportarGerente, "Retorno2"},
    {"ImportarSupervisor", soap_ImportarSupervisor, "Retorno2"},
    {"ImportarPromotor", soap_ImportarPromotor, "Retorno2"},
    {"ImportarMotorista", soap_ImportarMotorista, "Retorno2"},
    {"GravarLog", soap_GravarLog},
    {"ImportarCliente", soap_ImportarCliente, "Retorno2"},
    {"ImportarTransportadora", soap_ImportarTransportadora, "Retorno2"},
    {"ImportarProduto", soap_ImportarProduto, "Retorno2"},
    {"RetornarViagemDevolucao", soap_RetornarViagemDevolucao, "ArrayOfRetornoDevolucao2"},
    {"CancelarViagem", soap_CancelarViagem, "Retorno2"},
    {"ConsultaIndicadores", soap_ConsultaIndicadores, "ArrayOfIndicadores"},
    {"ImportarRoteiroViagem", soap_ImportarRoteiroViagem, "Retorno2"},
    {"RetornarAnomalias", soap_RetornarAnomalias, "ArrayOfAnomalia2"},
    {"RetornarNFsEntregues", soap_RetornarNFsEntregues, "ArrayOfNotaEntregue2"},
    {"RetornarStatusVeiculo", soap_RetornarStatusVeiculo, "StatusVeiculo2"},
    {"ConsultarPlacaDisponivel", soap_ConsultarPlacaDisponivel, "StatusVeiculo2"},
    {"ImportarViagemFaturada", soap_ImportarViagemFaturada, "Retorno2"},
    {"ImportarViagemPlanejada", soap_ImportarViagemPlanejada, "Retorno2"},
    {"CancelarViagemPlanejada", soap_CancelarViagemPlanejada, "Retorno2"},
};

// The HTTP GET and POST bindings: the same eleven operations, every parameter a text.
constexpr ParamDef http_sgrCancelaProgramacao[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJUnidade", "text"}, {"IdUnidade", "text"}, {"cdProgramacao", "text"},
    {"cdMotivoCancelaProg", "text"}, {"dsDetalhamentoCancela", "text"}, {"dsEmail", "text"},
};
// The unit id and both dates become texts. The date format is not fixed by this table, so the
// caller must produce one the service accepts.
constexpr ParamDef http_sgrRetornaReservasCliente[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJUnidade", "text"}, {"IdUnidade", "text"}, {"dtInicial", "text"},
    {"dtFinal", "text"},
};
constexpr ParamDef http_Autenticar[] = {{"Login", "text"}, {"Senha", "text"}};
constexpr ParamDef http_GravarLog[] = {{"Login", "text"}, {"Senha", "text"}, {"Texto", "text"}, {"Arquivo", "text"}};
// The Booleans and the hour count are texts here, so 24 hours goes out as the characters 24 and
// the caller chooses how true and false are spelled. Order and names stay as in the SOAP list.
constexpr ParamDef http_RetornarViagemDevolucao[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJEmissor", "text"}, {"viagemFechadas", "text"},
    {"viagensCanceladas", "text"}, {"periodoHoras", "text"},
};
// IdViagem is an int32 in the SOAP form and a text here; the conversion belongs to the caller, and
// a non-numeric text is not stopped by the type.
constexpr ParamDef http_CancelarViagem[] = {
    {"Login", "text"}, {"Senha", "text"}, {"IdViagem", "text"}, {"Identificador", "text"}, {"Cnpj", "text"},
    {"Anomalia", "text"},
};
constexpr ParamDef http_RetornarAnomalias[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJEmissor", "text"}, {"viagemFechadas", "text"},
    {"viagensCanceladas", "text"}, {"periodoHoras", "text"},
};
constexpr ParamDef http_RetornarNFsEntregues[] = {
    {"Login", "text"}, {"Senha", "text"}, {"CNPJEmissor", "text"}, {"viagemFechadas", "text"}, {"periodoHoras", "text"},
};
constexpr ParamDef http_RetornarStatusVeiculo[] = {{"Login", "text"}, {"Senha", "text"}, {"Placa", "text"}};
constexpr ParamDef http_ConsultarPlacaDisponivel[] = {{"Login", "text"}, {"Senha", "text"}, {"Placa", "text"}};
constexpr ParamDef http_CancelarViagemPlanejada[] = {
    {"Login", "text"}, {"Senha", "text"}, {"IdViagem", "text"}, {"Identificador", "text"}, {"Anomalia", "text"},
};

// Shared by the GET and the POST interface, so an operation added here appears in both. The
// results take the names without the 2, which are empty children of the SOAP classes or second
// arrays over the same element class. Code that expects Retorno2 can thus take a Retorno as its
// parent type, but two array names have no such parent link in these tables.
constexpr OperationDef httpOperations[] = {
    {"sgrCancelaProgramacao", http_sgrCancelaProgramacao, "sgrCancelaProgramacaoResult"},
    {"sgrRetornaReservasCliente", http_sgrRetornaReservasCliente, "sgrRetornaReservasClienteResult"},
    {"Autenticar", http_Autenticar, "Retorno"},
    {"GravarLog", http_GravarLog},
    {"RetornarViagemDevolucao", http_RetornarViagemDevolucao, "ArrayOfRetornoDevolucao"},
    {"CancelarViagem", http_CancelarViagem, "Retorno"},
    {"RetornarAnomalias", http_RetornarAnomalias, "ArrayOfAnomalia"},
    {"RetornarNFsEntregues", http_RetornarNFsEntregues, "ArrayOfNotaEntregue"},
    {"RetornarStatusVeiculo", http_RetornarStatusVeiculo, "StatusVeiculo"},
    {"ConsultarPlacaDisponivel", http_ConsultarPlacaDisponivel, "StatusVeiculo"},
    {"CancelarViagemPlanejada", http_CancelarViagemPlanejada, "Retorno"},
};

// Each class and array of the tables above has a row here, so a new type needs both. The third
// argument of a cls or info row gives the name without the final 2: Retorno2 and Retorno both
// stand for Retorno, which lets two local types share one outer name. An item row names the
// element class of an array member, as Table1 for Table, and directly follows the row of the class
// that owns the member.
constexpr TypeRegDef registrations[] = {
    cls("sgrRetornaReservasClienteResult2", routeMonitoring, "sgrRetornaReservasClienteResult"),
    cls("ReturnDataset", routeMonitoring),
    cls("ReturnDataset2", routeMonitoring, "ReturnDataset"),
    info("ArrayOfEntrega", routeMonitoring),
    info("ArrayOfTable1", routeMonitoring),
    cls("sgrRetornaReservasCliente", routeMonitoring),
    item("sgrRetornaReservasCliente", "Table", "Table1"),
    cls("sgrRetornaReservasClienteResult", routeMonitoring),
    info("ArrayOfDestinatarioProgramacao", routeMonitoring),
    cls("sgrAdicionarProgramacaoResult", routeMonitoring),
    cls("Retorno2", routeMonitoring, "Retorno"),
    cls("Retorno", routeMonitoring),
    cls("Table1", routeMonitoring),
    cls("sgrCancelaProgramacaoResult2", routeMonitoring, "sgrCancelaProgramacaoResult"),
    cls("sgrCancelaProgramacaoResult", routeMonitoring),
    cls("sgrEditarProgramacaoResult", routeMonitoring),
    cls("programacao", routeMonitoring),
    item("programacao", "destinatarios", "DestinatarioProgramacao"),
    cls("DestinatarioProgramacao", routeMonitoring),
    cls("Viagem", routeMonitoring),
    info("ArrayOfAnomalia2", routeMonitoring, "ArrayOfAnomalia"),
    info("ArrayOfAnomalia", routeMonitoring),
    info("ArrayOfItemAnomalia", routeMonitoring),
    cls("Anomalia", routeMonitoring),
    item("Anomalia", "ItensDevolvidos", "ItemAnomalia"),
    cls("CoordenadaRoteiro", routeMonitoring),
    cls("Indicadores", routeMonitoring),
    info("ArrayOfCoordenadaRoteiro", routeMonitoring),
    cls("RoteiroViagem", routeMonitoring),
    item("RoteiroViagem", "Coordenadas", "CoordenadaRoteiro"),
    info("ArrayOfEntregaPlanejada", routeMonitoring),
    cls("ViagemPlanejada", routeMonitoring),
    item("ViagemPlanejada", "Entregas", "EntregaPlanejada"),
    cls("EntregaPlanejada", routeMonitoring),
    cls("StatusVeiculo2", routeMonitoring, "StatusVeiculo"),
    cls("StatusVeiculo", routeMonitoring),
    cls("ItemAnomalia", routeMonitoring),
    info("ArrayOfNotaEntregue2", routeMonitoring, "ArrayOfNotaEntregue"),
    info("ArrayOfNotaEntregue", routeMonitoring),
    cls("NotaEntregue", routeMonitoring),
    info("ArrayOfIndicadores", routeMonitoring),
    cls("Pessoa", routeMonitoring),
    cls("Motorista", routeMonitoring),
    cls("Item", routeMonitoring),
    info("ArrayOfNotaFiscal", routeMonitoring),
    cls("Entrega", routeMonitoring),
    info("ArrayOfItem", routeMonitoring),
    cls("NotaFiscal", routeMonitoring),
    info("ArrayOfItemDevolucao", routeMonitoring),
    cls("RetornoDevolucao", routeMonitoring),
    item("RetornoDevolucao", "ItensDevolvidos", "ItemDevolucao"),
    cls("ItemDevolucao", routeMonitoring),
    info("ArrayOfRetornoDevolucao2", routeMonitoring, "ArrayOfRetornoDevolucao"),
    info("ArrayOfRetornoDevolucao", routeMonitoring),
    cls("Cliente", routeMonitoring),
    cls("Transportadora", routeMonitoring),
    cls("Produto", routeMonitoring),
};

// A value-initialised action, passed by the GET and POST interfaces, which have no action template
// of their own. One named constant keeps their two rows alike.
constexpr ActionDef noAction{};

// The SOAP row carries a template with the %operationName% placeholder, so one string serves all
// 27 operations; for Autenticar it yields /Autenticar. The two HTTP rows differ from each other
// only in name and identifier. Each identifier must stay unique and unchanged if code elsewhere
// looks an interface up by it.
constexpr InterfaceDef interfaces[] = {
    {"SiviraFullWebServiceSoap", "{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}", routeMonitoring, "utf-8",
     {true, "/%operationName%"}, true, soapOperations},
    {"SiviraFullWebServiceHttpGet", "{B967EE7D-5068-8102-A688-E873E4CF59D9}", routeMonitoring, "utf-8", noAction, false,
     httpOperations},
    {"SiviraFullWebServiceHttpPost", "{6C49A10C-1583-6431-6EDC-3E776CC236E0}", routeMonitoring, "utf-8", noAction, false,
     httpOperations},
};

}  // namespace

// The one name outside the unnamed namespace, and so the way to reach these tables from other
// source files. A const at namespace scope is local to its file unless an extern declaration comes
// first, so such a declaration must be in view here. The tables have static storage and last as
// long as the program. Designated initialisers must keep the order in which UnitDef declares its
// fields.
const UnitDef WSIntegracaoRavex{
    .name = "WSIntegracaoRavex",
    .interfaces = interfaces,
    .classes = classes,
    .arrays = arrays,
    .registrations = registrations,
};

}  // namespace kardo::service_definitions
