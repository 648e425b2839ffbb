// The eight smaller outside services: postal codes, addressed invoices, traceability, invoice
// data, route planning, freight payment, cargo insurance and document copies.
#include "service_definitions/service_units.h"

namespace kardo::service_definitions {

namespace {

// The generic data-provider operations that the postal-code and invoice services both publish.
constexpr ParamDef provider_AS_ApplyUpdates[] = {
    {"ProviderName", "text"}, {"Delta", "variant"}, {"MaxErrors", "int32"}, {"OwnerData", "variant", Mode::InOut},
    {"ErrorCount", "int32", Mode::Out},
};
// Params and OwnerData are InOut: the caller's values go out and the service's come back in the
// same parameters. RecsOut travels back only. Entries without a mode take the default of ParamDef.
constexpr ParamDef provider_AS_GetRecords[] = {
    {"ProviderName", "text"}, {"Count", "int32"}, {"Options", "int32"}, {"CommandText", "text"},
    {"Params", "variant", Mode::InOut}, {"OwnerData", "variant", Mode::InOut}, {"RecsOut", "int32", Mode::Out},
};
constexpr ParamDef provider_AS_DataRequest[] = {{"ProviderName", "text"}, {"Data", "variant"}};
constexpr ParamDef provider_AS_GetParams[] = {{"ProviderName", "text"}, {"OwnerData", "variant", Mode::InOut}};
// Row and OwnerData are both variants, but only OwnerData is marked to come back.
constexpr ParamDef provider_AS_RowRequest[] = {
    {"ProviderName", "text"}, {"Row", "variant"}, {"RequestType", "int32"}, {"OwnerData", "variant", Mode::InOut},
};
constexpr ParamDef provider_AS_Execute[] = {
    {"ProviderName", "text"}, {"CommandText", "text"}, {"Params", "variant", Mode::InOut},
    {"OwnerData", "variant", Mode::InOut},
};

// The empty braces of AS_GetProviderNames hold the place of the parameter list, so that "variant"
// is read as the result. AS_Execute names no result: what it returns comes through its InOut
// parameters Params and OwnerData.
constexpr OperationDef providerOperations[] = {
    {"AS_ApplyUpdates", provider_AS_ApplyUpdates, "variant"},
    {"AS_GetRecords", provider_AS_GetRecords, "variant"},
    {"AS_DataRequest", provider_AS_DataRequest, "variant"},
    {"AS_GetProviderNames", {}, "variant"},
    {"AS_GetParams", provider_AS_GetParams, "variant"},
    {"AS_RowRequest", provider_AS_RowRequest, "variant"},
    {"AS_Execute", provider_AS_Execute},
};

// WS_CEP
constexpr ParamDef cep_ConsultaCep[] = {{"pHashAut", "text"}, {"cep", "text"}, {"pInfo", "text"}};
// The search is by separate address parts, all text; limit is the one number.
constexpr ParamDef cep_ConsultaEndereco[] = {
    {"pHashAut", "text"}, {"endereco", "text"}, {"bairro", "text"}, {"nome_munic", "text"}, {"uf", "text"},
    {"limit", "int32"}, {"pInfo", "text"},
};

// Both operations return the array by name. The name leads to cepArrays, from there to CepStruct
// and so to m_CepStruct, so a renamed type has to be changed in each of these tables and in the
// registrations.
constexpr OperationDef cepOwnOperations[] = {
    {"ConsultaCep", cep_ConsultaCep, "CepStructArray"},
    {"ConsultaEndereco", cep_ConsultaEndereco, "CepStructArray"},
};
// The provider operations come first and the service's own after them: 7 + 2 gives 9. A change to
// providerOperations thus reaches both this interface and ISDM.
constexpr auto cepOperations = joined(providerOperations, cepOwnOperations);

constexpr MemberDef m_CepStruct[] = {
    {"cod_munic", "text"}, {"cep", "text"}, {"endereco", "text"}, {"uf", "text"}, {"nome_munic", "text"}, {"bairro", "text"},
};
constexpr ClassDef cepClasses[] = {{"CepStruct", "TRemotable", m_CepStruct}};
constexpr ArrayDef cepArrays[] = {{"CepStructArray", "CepStruct"}};
// The types have a namespace of their own, different from the interface's "urn:U_SDM-ISDMCep"; the
// two must not be merged.
constexpr Ns actionWebService = literal("urn:ActionWebService");
// A structure is registered with cls and an array with info, both under the same namespace.
constexpr TypeRegDef cepRegistrations[] = {cls("CepStruct", actionWebService), info("CepStructArray", actionWebService)};
// %operationName% stands for the name of the called operation, so ConsultaCep has the action
// "urn:U_SDM-ISDMCep#ConsultaCep".
constexpr InterfaceDef cepInterfaces[] = {
    {"ISDMCep", "{FBC15975-7967-BAC4-3087-4AD43087F34B}", literal("urn:U_SDM-ISDMCep"), "utf-8",
     {false, "urn:U_SDM-ISDMCep#%operationName%"}, false, cepOperations},
};

// WS_MDE
constexpr ParamDef sdm_XmlArmazenado[] = {{"grupo", "text"}, {"chave", "text"}};
// The period's two dates are declared as text, so the caller has to format them; only limit is
// numeric.
constexpr ParamDef sdm_ConsultaNotasDestinadas[] = {
    {"grupo", "text"}, {"cnpj", "text"}, {"datainicial", "text"}, {"datafinal", "text"}, {"limit", "int32"},
    {"customwhere", "text"},
};

// XmlArmazenado is declared with a uint8 result, so a caller gets a small number from it and not
// the text of a document.
constexpr OperationDef sdmOwnOperations[] = {
    {"XmlArmazenado", sdm_XmlArmazenado, "uint8"},
    {"ConsultaNotasDestinadas", sdm_ConsultaNotasDestinadas, "NFeStructArray"},
};
constexpr auto sdmOperations = joined(providerOperations, sdmOwnOperations);

// The three dates are text like most members; only nnf, codnf and eventos are int32.
constexpr MemberDef m_NFeStruct[] = {
    {"chave", "text"},           {"situacao", "text"},         {"serie", "text"},
    {"dtautorizacao", "text"},   {"dtemissao", "text"},        {"dtcancelamento", "text"},
    {"docdestinatario", "text"}, {"nomedestinatario", "text"}, {"cnpj", "text"},
    {"nnf", "int32"},            {"codnf", "int32"},           {"xmldestinatario", "text"},
    {"eventos", "int32"},        {"email", "text"},
};
constexpr ClassDef sdmClasses[] = {{"NFeStruct", "TRemotable", m_NFeStruct}};
constexpr ArrayDef sdmArrays[] = {{"NFeStructArray", "NFeStruct"}};
// Shared by the structure and its array, and shorter than the interface's namespace, which adds
// "-ISDM".
constexpr Ns uSdm = literal("urn:U_SDM");
constexpr TypeRegDef sdmRegistrations[] = {cls("NFeStruct", uSdm), info("NFeStructArray", uSdm)};
constexpr InterfaceDef sdmInterfaces[] = {
    {"ISDM", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}", literal("urn:U_SDM-ISDM"), "utf-8",
     {false, "urn:U_SDM-ISDM#%operationName%"}, false, sdmOperations},
};

// WSIntegracaoSafeTrace
constexpr ParamDef LeitorCarnesWS_xml[] = {{"xml", "text"}, {"codigoEmpresa", "text"}, {"senha", "text"}};

// The operation and its first parameter are both called "xml". They sit in different tables, and
// renaming one does not rename the other.
constexpr OperationDef LeitorCarnesWSOperations[] = {
    {"xml", LeitorCarnesWS_xml, "text"},
};
// The namespace comes from a shared constant and not from a literal in this table, and the braces
// for the action are left empty.
constexpr InterfaceDef safeTraceInterfaces[] = {
    {"LeitorCarnesWS", "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}", traceability, "UTF-8", {}, true, LeitorCarnesWSOperations},
};

// InvoiceCareServices1
constexpr ParamDef InvoiceCareServicesSoap_ObterDadosNFe[] = {
    {"userName", "text"}, {"Password", "text"}, {"chaveNFe", "text"},
};
constexpr ParamDef InvoiceCareServicesSoap_ObterListagemNFe[] = {
    {"userName", "text"}, {"Password", "text"}, {"tipoNfe", "int32"}, {"PeriodoMesAno", "text"},
};

// The results are named types although they carry plain text: ObterDadosNFe leads to
// ObterDadosNFeResult, which invoiceCareSimpleTypes maps to "text".
constexpr OperationDef InvoiceCareServicesSoapOperations[] = {
    {"ObterDadosNFe", InvoiceCareServicesSoap_ObterDadosNFe, "ObterDadosNFeResult"},
    {"ObterListagemNFe", InvoiceCareServicesSoap_ObterListagemNFe, "ObterListagemNFeResult"},
};
constexpr SimpleTypeDef invoiceCareSimpleTypes[] = {
    {"ObterDadosNFeResult", "text"}, {"ObterListagemNFeResult", "text"},
};
// The simple types have no class entry, so both are registered with info, as arrays are.
constexpr TypeRegDef invoiceCareRegistrations[] = {info("ObterDadosNFeResult", placeholder), info("ObterListagemNFeResult", placeholder)};
// The action is the operation's name alone, without a namespace before it: ObterDadosNFe gives
// "ObterDadosNFe".
constexpr InterfaceDef invoiceCareInterfaces[] = {
    {"InvoiceCareServicesSoap", "{FD8528D2-28B5-6B58-DB7B-2B480F856475}", placeholder, "utf-8", {true, "%operationName%"},
     true, InvoiceCareServicesSoapOperations},
};

// U_RoterizacaoVisilogWS
constexpr ParamDef VisiLog_Rotas_PRO_WSSoap_getRotas[] = {
    {"SeacAut", "text"}, {"Lote", "text"}, {"status", "text"}, {"codRota", "text"}, {"date", "text"},
};
constexpr ParamDef VisiLog_Rotas_PRO_WSSoap_deletePedidosLote[] = {
    {"SeacAut", "text"}, {"Lote", "text"}, {"Justificativa", "text"},
};
// Has the parameters of getRotas, except that the single date gives way to the two ends of a
// period, dateI and dateF.
constexpr ParamDef VisiLog_Rotas_PRO_WSSoap_getRotasPer[] = {
    {"SeacAut", "text"}, {"Lote", "text"}, {"status", "text"}, {"codRota", "text"}, {"dateI", "text"},
    {"dateF", "text"},
};

// Every result and parameter is text, which is why the unit has no type tables and no
// registrations.
constexpr OperationDef VisiLog_Rotas_PRO_WSSoapOperations[] = {
    {"getRotas", VisiLog_Rotas_PRO_WSSoap_getRotas, "text"},
    {"deletePedidosLote", VisiLog_Rotas_PRO_WSSoap_deletePedidosLote, "text"},
    {"getRotasPer", VisiLog_Rotas_PRO_WSSoap_getRotasPer, "text"},
};
constexpr InterfaceDef visilogInterfaces[] = {
    {"VisiLog_Rotas_PRO_WSSoap", "{9077118E-58D1-808B-0617-66BCB229FBDB}", placeholder, "utf-8", {true, "%operationName%"},
     true, VisiLog_Rotas_PRO_WSSoapOperations},
};

// WS_PamCard
constexpr ParamDef WSTransacional_execute[] = {{"arg0", "requestTO"}};

// The result type responseTO is an array of fieldTO, so an answer is a list of key and value pairs
// and not a structure with fixed members.
constexpr OperationDef WSTransacionalOperations[] = {
    {"execute", WSTransacional_execute, "responseTO"},
};
constexpr InterfaceDef pamCardInterfaces[] = {
    {"WSTransacional", "{A6A849BF-5D18-B19D-674A-39B261FB9539}", freightPayment, "", {}, true, WSTransacionalOperations},
};
// Binds the result of execute to the element name "return", under which pamCardParams describes it
// again; the two spellings have to agree.
constexpr MethodInfoDef pamCardMethods[] = {{"WSTransacional", "execute", "return", OptUnq}};
// The entry for "return" also carries "fields", the name for the array's elements. The argument is
// a structure and has none.
constexpr ParamInfoDef pamCardParams[] = {
    {"WSTransacional", "execute", "arg0", {}, nullptr, Unq},
    {"WSTransacional", "execute", "return", {}, "fields", Unq},
};
// responseTO serves here as the type of a request member too, so requests and answers carry the
// same kind of pairs. As an array it takes OptSeq where the text members take OptUnq.
constexpr MemberDef m_requestTO[] = {{"context", "text", OptUnq}, {"fields", "responseTO", OptSeq}};
constexpr MemberDef m_fieldTO[] = {{"key", "text", OptUnq}, {"value", "text", OptUnq}};
constexpr ClassDef pamCardClasses[] = {{"requestTO", "TRemotable", m_requestTO}, {"fieldTO", "TRemotable", m_fieldTO}};
constexpr ArrayDef pamCardArrays[] = {{"responseTO", "fieldTO"}};
// The item entry names the elements of the member "fields" inside requestTO. It repeats for the
// request what pamCardParams states for the answer, so the same array type is described in both
// places.
constexpr TypeRegDef pamCardRegistrations[] = {
    info("responseTO", freightPayment),
    cls("requestTO", freightPayment),
    item("requestTO", "fields", "fields"),
    cls("fieldTO", freightPayment),
};

// U_AverbacaoSeguroATM
constexpr ParamDef ATMWebSvrPortType_averbaCTe[] = {
    {"usuario", "text"}, {"senha", "text"}, {"codatm", "text"}, {"xmlCTe", "text"},
};
// Has the same four parameters as averbaCTe; the two calls differ only in the operation's name.
constexpr ParamDef ATMWebSvrPortType_averbaCTe20[] = {
    {"usuario", "text"}, {"senha", "text"}, {"codatm", "text"}, {"xmlCTe", "text"},
};
constexpr ParamDef ATMWebSvrPortType_averbaNFe[] = {
    {"usuario", "text"}, {"senha", "text"}, {"codatm", "text"}, {"xmlNFe", "text"},
};
// Repeats the parameters of averbaNFe in the same way.
constexpr ParamDef ATMWebSvrPortType_averbaNFe20[] = {
    {"usuario", "text"}, {"senha", "text"}, {"codatm", "text"}, {"xmlNFe", "text"},
};
// Sends the data field by field where the calls above send one XML text. Amounts, dates and times
// are all declared as text, so the caller formats them before the call. The first three entries
// are the identification that every operation of this service begins with.
constexpr ParamDef ATMWebSvrPortType_averbaATM[] = {
    {"usuario", "text"}, {"senha", "text"}, {"codatm", "text"}, {"Serie", "text"}, {"Numero", "text"},
    {"UFOrigem", "text"}, {"UFDestino", "text"}, {"Urbano", "text"}, {"TipoMercadoria", "text"},
    {"ValorMercadoria", "text"}, {"Placa", "text"}, {"CodigoLiberacao", "text"}, {"CPFMotorista", "text"},
    {"CNPJEmissor", "text"}, {"OCD", "text"}, {"IC", "text"}, {"RI", "text"}, {"TranspProprio", "text"},
    {"DataEmissao", "text"}, {"TipoDocto", "text"}, {"TipoTransporte", "text"}, {"TipoMovimento", "text"},
    {"TaxaRCFDC", "text"}, {"PercursoComplementar", "text"}, {"PercursoComplementarTransporte", "text"},
    {"PercursoComplementarUFOrigem", "text"}, {"PercursoComplementarUFDestino", "text"}, {"RGMotorista", "text"},
    {"Ramo", "text"}, {"Filial", "text"}, {"Rastreado", "text"}, {"Escolta", "text"}, {"Observacoes", "text"},
    {"ValorContainner", "text"}, {"ValorAcessorios", "text"}, {"MeiosProprios", "text"}, {"DataEmbarque", "text"},
    {"ValorFrete", "text"}, {"ValorDespesas", "text"}, {"ValorImpostos", "text"}, {"ValorLucrosEsperados", "text"},
    {"ValorAvarias", "text"}, {"CodigoDaMercadoria", "text"}, {"HoraEmbarque", "text"}, {"CEPOrigem", "text"},
    {"CEPDestino", "text"}, {"CNPJDDR", "text"}, {"MercadoriaNova", "text"}, {"TipoDeViagem", "text"},
};
// Takes the identification alone, with nothing to select or limit the errors listed.
constexpr ParamDef ATMWebSvrPortType_listaErros[] = {{"usuario", "text"}, {"senha", "text"}, {"codatm", "text"}};
constexpr ParamDef ATMWebSvrPortType_AddBackMail[] = {
    {"usuario", "text"}, {"senha", "text"}, {"codatm", "text"}, {"aplicacao", "text"}, {"assunto", "text"},
    {"remetentes", "text"}, {"destinatarios", "text"}, {"corpo", "text"}, {"chave", "text"}, {"chaveresp", "text"},
};

// Each operation answers with a single text, so a caller has to interpret that text itself; no
// result structure is declared.
constexpr OperationDef ATMWebSvrPortTypeOperations[] = {
    {"averbaCTe", ATMWebSvrPortType_averbaCTe, "text"},
    {"averbaCTe20", ATMWebSvrPortType_averbaCTe20, "text"},
    {"averbaNFe", ATMWebSvrPortType_averbaNFe, "text"},
    {"averbaNFe20", ATMWebSvrPortType_averbaNFe20, "text"},
    {"averbaATM", ATMWebSvrPortType_averbaATM, "text"},
    {"listaErros", ATMWebSvrPortType_listaErros, "text"},
    {"AddBackMail", ATMWebSvrPortType_AddBackMail, "text"},
};
// The only interface here declared with ISO-8859-1. Its action carries the namespace as prefix:
// averbaCTe gives "urn:ATMWebSvr#averbaCTe".
constexpr InterfaceDef atmInterfaces[] = {
    {"ATMWebSvrPortType", "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}", literal("urn:ATMWebSvr"), "ISO-8859-1",
     {false, "urn:ATMWebSvr#%operationName%"}, false, ATMWebSvrPortTypeOperations},
};

// U_WSIntegracaoCTF
constexpr ParamDef WsCopiaSoap_RecuperarCopia[] = {{"parametroCopia", "ParametrosCopia"}};

// RecuperarCopia takes one structured parameter, whose type ParametrosCopia is defined in
// ctfClasses; the listing takes none.
constexpr OperationDef WsCopiaSoapOperations[] = {
    {"ListarTemplatesDisponiveis", {}, "text"},
    {"RecuperarCopia", WsCopiaSoap_RecuperarCopia, "text"},
};
constexpr InterfaceDef ctfInterfaces[] = {
    {"WsCopiaSoap", "{E69F53A7-E4D3-927F-A353-7E60B55C7EED}", placeholder, "utf-8", {true, "%operationName%"}, true,
     WsCopiaSoapOperations},
};
// Attaches the login to the interface as a SOAP header, so it travels beside the operations'
// parameters and appears in none of their lists.
constexpr HeaderDef ctfHeaders[] = {{"WsCopiaSoap", "SoapLogin", "SoapLogin", placeholder, false}};
constexpr MemberDef m_SoapLogin2[] = {{"login", "text", Opt}, {"senha", "text", Opt}};
// All three members are numbers, and unlike those of the login none is marked optional.
constexpr MemberDef m_ParametrosCopia[] = {{"Ponteiro", "int32"}, {"CodTemplate", "int32"}, {"QtdRegistro", "int32"}};
// The second column is the base class. SoapLogin adds no members and gets login and senha from
// SoapLogin2; VO is an empty base for ParametrosCopia. Each base stands before the class derived
// from it.
constexpr ClassDef ctfClasses[] = {
    {"SoapLogin2", "TSOAPHeader", m_SoapLogin2},
    {"SoapLogin", "SoapLogin2"},
    {"VO", "TRemotable"},
    {"ParametrosCopia", "VO", m_ParametrosCopia},
};
// The third argument gives SoapLogin2 the name "SoapLogin" in its registration, so the base class
// and the derived one share that name there. The class name stays the key in ctfClasses.
constexpr TypeRegDef ctfRegistrations[] = {
    cls("SoapLogin2", placeholder, "SoapLogin"),
    cls("SoapLogin", placeholder),
    cls("VO", placeholder),
    cls("ParametrosCopia", placeholder),
};

}  // namespace

// Tables that are not named stay at their defaults, and the named ones must follow the order of
// UnitDef's members, as designated initialisers require. The units refer to the tables above by
// name, so a new table has no effect until it is entered here.
const UnitDef WS_CEP{.name = "WS_CEP", .interfaces = cepInterfaces, .classes = cepClasses, .arrays = cepArrays,
                     .registrations = cepRegistrations};
const UnitDef WS_MDE{.name = "WS_MDE", .interfaces = sdmInterfaces, .classes = sdmClasses, .arrays = sdmArrays,
                     .registrations = sdmRegistrations};
// Only an interface: its single operation uses text throughout and needs no type of its own.
const UnitDef WSIntegracaoSafeTrace{.name = "WSIntegracaoSafeTrace", .interfaces = safeTraceInterfaces};
const UnitDef InvoiceCareServices1{.name = "InvoiceCareServices1", .interfaces = invoiceCareInterfaces,
                                   .simpleTypes = invoiceCareSimpleTypes, .registrations = invoiceCareRegistrations};
const UnitDef U_RoterizacaoVisilogWS{.name = "U_RoterizacaoVisilogWS", .interfaces = visilogInterfaces};
// The only unit here with method and parameter entries, which its named result and array elements
// need.
const UnitDef WS_PamCard{.name = "WS_PamCard", .interfaces = pamCardInterfaces, .methods = pamCardMethods,
                         .params = pamCardParams, .classes = pamCardClasses, .arrays = pamCardArrays,
                         .registrations = pamCardRegistrations};
const UnitDef U_AverbacaoSeguroATM{.name = "U_AverbacaoSeguroATM", .interfaces = atmInterfaces};
// The only unit here with a headers table; the header's class must also be among its classes and
// registrations.
const UnitDef U_WSIntegracaoCTF{.name = "U_WSIntegracaoCTF", .interfaces = ctfInterfaces, .headers = ctfHeaders,
                                .classes = ctfClasses, .registrations = ctfRegistrations};

}  // namespace kardo::service_definitions
