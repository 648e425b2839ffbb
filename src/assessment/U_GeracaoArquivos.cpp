/*
 * Takes an assessment row from a generate button to a recorded export file: checks, the save of a
 * pending edit, the export window, then the stamps. The checks end the launch by aborting, while a
 * Lancamento guard remembers whether the row was being edited and reopens the edit on the way out.
 * The export parameters are read from the row after aplicaPendente has settled it, and cria turns
 * them into a window. The outcome goes to registra, which writes and rereads the row only for
 * Gerado; the DIEF window does its own recording. The steps share the one row query of janela_, so
 * its state and cursor position dictate their order.
 */
#include "assessment/U_GeracaoArquivos.h"

#include "assessment/U_ApuracaoPassos.h"
#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>

using kardo::db::Query;
using kardo::arquivos::JanelaExportacao;
using kardo::arquivos::ParametrosExportacao;
using kardo::arquivos::ResultadoGeracao;
namespace ui = kardo::ui;

namespace {

// How each EFD layout's window is started: the first generation through its entry routine,
// the second with the constructor arguments of its layout.
enum class Partida { Entrada, SemChave, ComBloco1010, ComConta };

struct LeiauteEFD {
    const char* versao;
    const char* classe;
    Partida partida;
};

// Searched by exact code in GerenciarExportacaoEFD, so a code outside "002" to "017" starts no
// window. For example, "003" opens TF_ExportacaoEFD with an owner and no assessment id, "007"
// opens TF_ExportacaoEFD211 with the id and the block 1010 flag, and "010" opens
// TF_ExportacaoEFD218 with the account as well.
const LeiauteEFD LeiautesEFD[] = {
    {"002", "TF_ExportacaoEFD202", Partida::Entrada},      {"003", "TF_ExportacaoEFD", Partida::Entrada},
    {"004", "TF_ExportacaoEFD203", Partida::Entrada},      {"005", "TF_ExportacaoEFD204B", Partida::SemChave},
    {"006", "TF_ExportacaoEFD209B", Partida::SemChave},    {"007", "TF_ExportacaoEFD211", Partida::ComBloco1010},
    {"008", "TF_ExportacaoEFD213", Partida::ComConta},     {"009", "TF_ExportacaoEFD214", Partida::ComConta},
    {"010", "TF_ExportacaoEFD218", Partida::ComConta},     {"011", "TF_ExportacaoEFD219", Partida::ComConta},
    {"012", "TF_ExportacaoEFD221", Partida::ComConta},     {"013", "TF_ExportacaoEFD301", Partida::ComConta},
    {"014", "TF_ExportacaoEFD303", Partida::ComConta},     {"015", "TF_ExportacaoEFD306", Partida::ComConta},
    {"016", "TF_ExportacaoEFD308", Partida::ComConta},     {"017", "TF_ExportacaoEFD312", Partida::ComConta},
};

// The stamps of each kind; the file column of the kinds whose file the row keeps.
struct TipoArquivo {
    const char* tipo;
    const char* coluna;  // null: the file is not stored
};

// A kind listed with a null column still gets its stamps; GravaArquivoGerado just sends no bytes
// for it.
const TipoArquivo TiposArquivo[] = {
    {"EFD", "ARQUIVO_EFD_FISCAL"}, {"GIA", "ARQUIVO_GIA"}, {"SINTEGRA", "ARQUIVO_SINTEGRA"},
    {"PGVAT", "ARQUIVO_PGVAT"},    {"DIEF", "ARQUIVO_DIEF"}, {"DMA", nullptr},
    {"DIME", nullptr},
};

// Ignores case, so "efd" finds the EFD entry. The pointer leads into the constant table and stays
// valid; null means an unknown kind, which the caller treats like one without a column.
const TipoArquivo* tipoArquivo(const QString& tipo)
{
    for (const TipoArquivo& t : TiposArquivo)
        if (tipo.compare(QLatin1String(t.tipo), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Shows the message and ends the launch: callers rely on it not returning and put no return after
// it. The focus moves only after the message is closed, and only to a field that can take it.
[[noreturn]] void recusa(const QString& texto, ui::MsgType tipo, QWidget* foco = nullptr)
{
    ui::MessageDlg(texto, tipo, ui::Ok);
    if (foco && foco->isVisible() && foco->isEnabled()) foco->setFocus();
    kardo::abortSilently();
}

QString naoFazParte(const QString& oque) { return oque + QStringLiteral(" ainda não faz parte desta versão do módulo."); }

const QString MensagemArquivo = QStringLiteral("Por favor especifique o arquivo antes de continuar.");
const QString MensagemCaminho = QStringLiteral("Por favor especifique o caminho do arquivo antes de continuar.");

}  // namespace

// A row the window was editing goes back into editing however the launch ends.
class TGeracaoArquivos::Lancamento {
public:
    // The state is read once, here, so the guard must be built before aplicaPendente, which takes
    // the row out of Edit. Built later, it would see Browse and the user's edit would not be
    // reopened.
    explicit Lancamento(Query& linha) : linha_(linha), editando_(linha.state() == Query::State::Edit) {}
    ~Lancamento()
    {
        // Acts only on a row that has settled in Browse. If the launch failed before the pending
        // edit was posted, the row is still in Edit and is left alone, unsaved values included.
        if (!editando_ || !linha_.active() || linha_.isEmpty() || linha_.state() != Query::State::Browse) return;
        // The destructor can run while another exception unwinds; one escaping from here would
        // terminate the program, so a failed edit() leaves the row in Browse instead.
        try {
            linha_.edit();
        } catch (const std::exception&) {
        }
    }
    Lancamento(const Lancamento&) = delete;
    Lancamento& operator=(const Lancamento&) = delete;

private:
    Query& linha_;
    bool editando_;
};

// Keeps only a reference, so the window must outlive this object.
TGeracaoArquivos::TGeracaoArquivos(TJanelaArquivos& janela) : janela_(janela) {}

namespace {

QVariant valor(Query& q, const char* campo) { return q.fieldByName(QLatin1String(campo)).value(); }
// Trimming lets codes stored with padding match the literals, as "007 " does "007".
QString texto(Query& q, const char* campo) { return q.fieldByName(QLatin1String(campo)).asString().trimmed(); }
int inteiro(Query& q, const char* campo) { return int(q.fieldByName(QLatin1String(campo)).asInteger()); }
// Drops the time of day, so periods are compared and passed on as whole days.
QDate data(Query& q, const char* campo) { return q.fieldByName(QLatin1String(campo)).asDateTime().date(); }

}  // namespace

// -- The generate buttons

void TGeracaoArquivos::GeraEFD()
{
    // Every refusal in this method comes before the Lancamento and the save, so a launch stopped
    // by a check has not yet posted the user's pending edit.
    Query& linha = janela_.linha();
    // 1. and 2.
    if (kardo::apuracao::ExisteInconsistenciaFiscal(linha, QStringLiteral("S")))
        recusa(QStringLiteral("Não é possível gerar o arquivo EFD. O período possui Notas \"Em Digitação\" e \"Em "
                              "Processamento\" ! Favor verificar as notas com problema, apurar e tentar novamente!"),
               ui::MsgType::Information);
    // The question appears only when contingency notes exist, and any answer other than Yes,
    // closing the dialog included, ends the launch. The inconsistency above leaves no such choice.
    if (kardo::apuracao::ExisteInconsistenciaContingencia(linha)
        && ui::MessageDlg(QStringLiteral("Encontramos notas em Contingência no período não autorizadas! Deseja continuar? "),
                          ui::MsgType::Confirmation, ui::Yes | ui::No)
               != ui::Yes)
        kardo::abortSilently();
    // 3. to 5.
    exigeFechada(QStringLiteral("EFD"));
    exigeOrdensProducaoFechadas();
    // Read once from the row as it stands in the window; the same value decides the e-mail check
    // and later the layout.
    const QString versao = texto(linha, "VERSAO_EFD");
    if (versao == QLatin1String("007")) exigeEmailContador();
    // 6. and 7.
    Lancamento lancamento(linha);
    aplicaPendente();
    const int empresa = inteiro(linha, "CODIGO_EMPRESA");
    // Fetched for every layout, though GerenciarExportacaoEFD passes it on only from "007"
    // upwards. toInt turns a null value into 0.
    const int bloco1010 = kardo::BuscaValor(QStringLiteral("KARDO_FIS.EMPRESA"),
                                            QStringLiteral("GERA_BLOCO_1010_EFD_FISCAL"),
                                            QStringLiteral("CODIGO_EMPRESA"), empresa)
                              .toInt();
    // The path has no check of its own here: GerenciarExportacaoEFD tests for a blank one and
    // answers NaoGerado, which registra ignores.
    const QString caminho = janela_.campoCaminho(QStringLiteral("EFD"))->text();
    const ResultadoEFD r = GerenciarExportacaoEFD(inteiro(linha, "ID_APURACAO_ICMS"), empresa, caminho, versao,
                                                  data(linha, "DATA_INICIAL"), data(linha, "DATA_FINAL"), bloco1010);
    // Trimmed just as GerenciarExportacaoEFD trims it for the window, so the file read back for
    // storage is the one the window was told to write.
    registra(r.resultado, QStringLiteral("EFD"), caminho.trimmed(), r.contaContabil);
}

void TGeracaoArquivos::GeraSintegra()
{
    // Both refusals come before the save, so a blank path leaves the pending edit unposted.
    exigeFechada(QStringLiteral("SINTEGRA"));
    exigeCaminho(QStringLiteral("SINTEGRA"), MensagemCaminho);
    Lancamento lancamento(janela_.linha());
    aplicaPendente();
    ParametrosExportacao p = parametros(QStringLiteral("SINTEGRA"), janela_.janela());
    // This window is started by company and period, without an assessment id. The record is not
    // affected, since registra takes the id from the row itself.
    p.idApuracao.reset();
    p.ufEmpresa = texto(janela_.empresa(), "UF");
    const auto j = cria(QStringLiteral("TF_ExportacaoSintegra"), p, QStringLiteral("A geração do arquivo Sintegra"));
    j->Mostra();
    registra(j->resultadoGeracao(), QStringLiteral("SINTEGRA"), p.caminhoArquivo);
}

void TGeracaoArquivos::GeraGIA()
{
    exigeFechada(QStringLiteral("GIA"));
    exigeCaminho(QStringLiteral("GIA"), MensagemCaminho);
    Lancamento lancamento(janela_.linha());
    aplicaPendente();
    Query& empresa = janela_.empresa();
    // The version selects both the class and its key: "0210" opens TF_ExportacaoNovaGIA0210 with
    // the assessment id, any other value opens TF_ExportacaoNovaGIA with the id cleared.
    const bool v0210 = texto(empresa, "VERSAO_PREF") == QLatin1String("0210");
    ParametrosExportacao p = parametros(QStringLiteral("GIA"), janela_.janela());
    if (!v0210) p.idApuracao.reset();
    const auto j = cria(v0210 ? QStringLiteral("TF_ExportacaoNovaGIA0210") : QStringLiteral("TF_ExportacaoNovaGIA"), p,
                        QStringLiteral("A geração do arquivo GIA"));
    const QString uf = texto(empresa, "UF");
    // Only companies in MS or MT see the window; for the others it generates without being shown.
    // The outcome is read the same way in both cases.
    if (uf == QLatin1String("MS") || uf == QLatin1String("MT"))
        j->Mostra();
    else
        j->GeraSemMostrar();
    registra(j->resultadoGeracao(), QStringLiteral("GIA"), p.caminhoArquivo);
}

void TGeracaoArquivos::GeraDMA() { geraDeclaracao(QStringLiteral("DMA"), QStringLiteral("TF_ExportacaoDMA"), false); }

void TGeracaoArquivos::GeraDIME() { geraDeclaracao(QStringLiteral("DIME"), QStringLiteral("TF_ExportacaoDIME"), true); }

// DMA and DIME: the row's file is not kept; the DMA generates without showing its window.
void TGeracaoArquivos::geraDeclaracao(const QString& tipo, const QString& classe, bool mostra)
{
    exigeFechada(tipo);
    Lancamento lancamento(janela_.linha());
    aplicaPendente();
    // Comes after the save, unlike in GeraSintegra and GeraGIA: with a blank path the row has
    // already been posted when the refusal appears, and the guard puts it back into editing.
    exigeCaminho(tipo, MensagemArquivo);
    const ParametrosExportacao p = parametros(tipo, nullptr);
    const auto j = cria(classe, p, QStringLiteral("A geração do arquivo ") + tipo);
    if (mostra)
        j->Mostra();
    else
        j->GeraSemMostrar();
    registra(j->resultadoGeracao(), tipo, p.caminhoArquivo);
}

void TGeracaoArquivos::GeraPGVAT()
{
    // The company, path and version tests are left to GerenciarExportacaoPGVAT, which returns
    // NaoGerado instead of aborting; registra then writes nothing.
    exigeFechada(QStringLiteral("PGVAT"));
    Query& linha = janela_.linha();
    Lancamento lancamento(linha);
    aplicaPendente();
    const QString caminho = janela_.campoCaminho(QStringLiteral("PGVAT"))->text();
    const ResultadoGeracao r = GerenciarExportacaoPGVAT(inteiro(linha, "ID_APURACAO_ICMS"),
                                                       inteiro(linha, "CODIGO_EMPRESA"), caminho,
                                                       texto(linha, "VERSAO_PGVAT"), data(linha, "DATA_INICIAL"),
                                                       data(linha, "DATA_FINAL"));
    registra(r, QStringLiteral("PGVAT"), caminho.trimmed());
}

// The DIEF window is given the assessment of this launch and records its settings, stamps and
// file itself; the row is read again to show them.
void TGeracaoArquivos::GeraDIEF()
{
    exigeFechada(QStringLiteral("DIEF"));
    Lancamento lancamento(janela_.linha());
    aplicaPendente();
    exigeCaminho(QStringLiteral("DIEF"), MensagemArquivo);
    const ParametrosExportacao p = parametros(QStringLiteral("DIEF"), janela_.janela());
    const auto j = cria(QStringLiteral("TF_ExportacaoDIEF"), p, QStringLiteral("A geração do arquivo DIEF"));
    j->Mostra();
    // Calling registra here would stamp the generation a second time. Any other outcome leaves the
    // row unread.
    if (j->resultadoGeracao() == ResultadoGeracao::Gerado) releLinha();
}

void TGeracaoArquivos::EscolheCaminho(const QString& tipo)
{
    // Two digits padded with zero: a period starting in March gives "03", and so "EFD-03.txt".
    const QString mes =
        QStringLiteral("%1").arg(data(janela_.linha(), "DATA_INICIAL").month(), 2, 10, QLatin1Char('0'));
    // Built on the first call and kept. The keys are upper case, hence the toUpper in the lookup;
    // an unknown kind yields an empty proposal.
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("EFD"), QStringLiteral("EFD-%1.txt")},      {QStringLiteral("SINTEGRA"), QStringLiteral("Sintegra-%1.txt")},
        {QStringLiteral("GIA"), QStringLiteral("NOVAGIA-%1.txt")},  {QStringLiteral("DMA"), QStringLiteral("ADMA.txt")},
        {QStringLiteral("DIME"), QStringLiteral("DIME.txt")},       {QStringLiteral("PGVAT"), QStringLiteral("PGVAT-%1.txt")},
        {QStringLiteral("DIEF"), QStringLiteral("DIEF.txt")},
    };
    QString nome = nomes.value(tipo.toUpper());
    // Names without a marker, such as "ADMA.txt", skip arg(), which would log a warning for a
    // missing place marker.
    if (nome.contains(QLatin1String("%1"))) nome = nome.arg(mes);
    ui::SaveDialogRequest pedido;
    pedido.filters = {QStringLiteral("Arquivo Texto (*.txt *.TXT)"), QStringLiteral("Todos (*.*)")};
    pedido.defaultExtension = QStringLiteral("TXT");
    pedido.directory = QDir::homePath();
    pedido.fileName = nome;
    pedido.askBeforeReplacing = false;  // the file's window asks before it replaces the file
    const QString escolhido = ui::SaveDialog(pedido);
    // An empty choice keeps the path already in the field.
    if (!escolhido.isEmpty()) janela_.campoCaminho(tipo)->setText(escolhido);
}

// -- Starting the windows

TGeracaoArquivos::ResultadoEFD TGeracaoArquivos::GerenciarExportacaoEFD(int idApuracao, int codigoEmpresa,
                                                                        const QString& caminhoArquivo,
                                                                        const QString& versaoEFD,
                                                                        const QDate& dataInicial,
                                                                        const QDate& dataFinal, int geraBloco1010)
{
    // These refusals return instead of aborting, so the caller carries on with a default result:
    // NaoGerado and no account, which registra discards.
    if (codigoEmpresa <= 0) {
        ui::MessageDlg(QStringLiteral("É necessário informar a empresa!"), ui::MsgType::Warning, ui::Ok);
        return {};
    }
    if (caminhoArquivo.trimmed().isEmpty()) {
        ui::MessageDlg(MensagemArquivo, ui::MsgType::Information, ui::Ok);
        return {};
    }
    // The codes in the table are unique, so running the loop to its end still finds a single
    // match. Without one the method returns NaoGerado and shows no message.
    const LeiauteEFD* leiaute = nullptr;
    for (const LeiauteEFD& l : LeiautesEFD)
        if (versaoEFD == QLatin1String(l.versao)) leiaute = &l;
    if (!leiaute) return {};

    ParametrosExportacao p;
    p.codigoEmpresa = codigoEmpresa;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    p.caminhoArquivo = caminhoArquivo.trimmed();
    // The Entrada layouts get an owner window but no assessment id; the later ones get the id and
    // no owner. The block 1010 flag and the account are set only where the layout's start takes
    // them, and stay at their defaults otherwise.
    if (leiaute->partida == Partida::Entrada) {
        p.owner = janela_.janela();
    } else {
        p.idApuracao = idApuracao;
        if (leiaute->partida != Partida::SemChave) p.geraBloco1010 = geraBloco1010;
        if (leiaute->partida == Partida::ComConta) {
            const QVariant conta = valor(janela_.linha(), "CODIGO_CONTA_CONTABIL");
            // A blank account is turned into a null value, so the window sees one form of "no
            // account" whether the column holds null or only spaces.
            p.contaContabil = conta.isNull() || conta.toString().trimmed().isEmpty() ? QVariant() : conta;
        }
    }
    const auto j = cria(QLatin1String(leiaute->classe), p,
                        QStringLiteral("A geração do arquivo EFD no leiaute ") + versaoEFD);
    j->Mostra();
    ResultadoEFD r;
    r.resultado = j->resultadoGeracao();
    // Only these two layouts hand an account back. For the others the optional stays empty, which
    // tells GravaArquivoGerado to leave the column alone; an optional holding a null value would
    // still run the update.
    if (versaoEFD == QLatin1String("008") || versaoEFD == QLatin1String("009")) r.contaContabil = j->getContaContabil();
    return r;
}

ResultadoGeracao TGeracaoArquivos::GerenciarExportacaoPGVAT(int idApuracao, int codigoEmpresa,
                                                            const QString& caminhoArquivo, const QString& versaoPGVAT,
                                                            const QDate& dataInicial, const QDate& dataFinal)
{
    if (codigoEmpresa <= 0) {
        ui::MessageDlg(QStringLiteral("É necessário informar a empresa!"), ui::MsgType::Warning, ui::Ok);
        return ResultadoGeracao::NaoGerado;
    }
    if (caminhoArquivo.trimmed().isEmpty()) {
        ui::MessageDlg(MensagemArquivo, ui::MsgType::Information, ui::Ok);
        return ResultadoGeracao::NaoGerado;
    }
    // "01" is the one version with a window; another code ends as NaoGerado without a message, as
    // an unknown EFD layout does.
    if (versaoPGVAT != QLatin1String("01")) return ResultadoGeracao::NaoGerado;
    ParametrosExportacao p;
    p.codigoEmpresa = codigoEmpresa;
    p.idApuracao = idApuracao;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    p.caminhoArquivo = caminhoArquivo.trimmed();
    const auto j = cria(QStringLiteral("TF_ExportacaoPGVAT"), p, QStringLiteral("A geração do arquivo PGVAT"));
    j->Mostra();
    return j->resultadoGeracao();
}

std::unique_ptr<JanelaExportacao> TGeracaoArquivos::cria(const QString& classe, const ParametrosExportacao& p,
                                                         const QString& oque) const
{
    // The factory answers null for a class it cannot create. Turning that into an error here lets
    // the callers use the pointer untested, and the Lancamento guard still restores the edit as
    // the error passes.
    std::unique_ptr<JanelaExportacao> j = kardo::arquivos::CriaJanelaExportacao(classe, p);
    if (!j) throw kardo::Error(naoFazParte(oque));
    return j;
}

// The company, the assessment, the period and the tab's trimmed path, as the returns take them.
ParametrosExportacao TGeracaoArquivos::parametros(const QString& tipo, QWidget* owner) const
{
    // Reads the live row, so it belongs after aplicaPendente: the window then gets the values as
    // saved. Callers whose window takes no assessment id clear it afterwards.
    Query& linha = janela_.linha();
    ParametrosExportacao p;
    p.caminhoArquivo = janela_.campoCaminho(tipo)->text().trimmed();
    p.owner = owner;
    p.codigoEmpresa = inteiro(linha, "CODIGO_EMPRESA");
    p.idApuracao = inteiro(linha, "ID_APURACAO_ICMS");
    p.dataInicial = data(linha, "DATA_INICIAL");
    p.dataFinal = data(linha, "DATA_FINAL");
    return p;
}

// -- Checks

void TGeracaoArquivos::exigeFechada(const QString& tipo)
{
    // A null DATA_FECHAMENTO is what marks the assessment as still open.
    if (janela_.linha().fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull())
        recusa(QStringLiteral("Atenção! Para gerar o Arquivo ") + tipo
                   + QStringLiteral(" é necessário que a Apuração ICMS para este período esteja Fechada! Por favor, "
                                    "verifique! "),
               ui::MsgType::Information);
}

void TGeracaoArquivos::exigeCaminho(const QString& tipo, const QString& mensagem)
{
    // Passes the field to recusa, so the cursor lands on the empty path once the message is
    // closed.
    QLineEdit* campo = janela_.campoCaminho(tipo);
    if (campo->text().trimmed().isEmpty()) recusa(mensagem, ui::MsgType::Information, campo);
}

void TGeracaoArquivos::aplicaPendente()
{
    // Leaves the row in Browse with nothing pending. A changed row goes through the window's own
    // save; an edit without changes is cancelled, which avoids a needless write. The Lancamento
    // must already exist, because both ways end the Edit state it looks for.
    Query& linha = janela_.linha();
    if (linha.state() == Query::State::Browse) return;
    if (kardo::RegistroAlterado(&linha))
        janela_.gravaLinha();
    else
        linha.cancel();
}

void TGeracaoArquivos::exigeOrdensProducaoFechadas()
{
    Query& linha = janela_.linha();
    const QDate hoje = kardo::DataHoraServidor().date();
    // The orders matter only once the period is over and block K is switched on. With DATA_FINAL
    // on 31/03 the check is skipped on 31/03 itself and runs from 01/04. The day comes from the
    // server, so a wrong workstation clock does not shift it.
    if (!(data(linha, "DATA_FINAL") < hoje) || inteiro(linha, "GERA_BLOCO_K") != 1) return;
    const QString ordens = kardo::arquivos::ListaOrdensProducaoAbertas(
        inteiro(linha, "CODIGO_EMPRESA"), data(linha, "DATA_INICIAL"), data(linha, "DATA_FINAL"), hoje);
    if (!ordens.isEmpty())
        recusa(QStringLiteral("Atenção! Para gerar o Arquivo EFD com a opção \"Gera Bloco K\" ativo é necessário que as "
                              "Ordens de Produção do Período da Apuração estejam Fechadas!\r OPs: ")
                   + ordens,
               ui::MsgType::Error);
}

void TGeracaoArquivos::exigeEmailContador()
{
    // Tested before the query, because without an accounting office there is no entity to look up,
    // and the user needs a different hint: fill in the parameter rather than correct the entity.
    const QVariant escritorio = valor(janela_.linha(), "ID_ENTIDADE_ESCRITORIO");
    if (escritorio.isNull())
        recusa(QStringLiteral("Atenção! Na versão 007 do EFD é obrigatório informar o email do contador e por isso tem "
                              "que ser preechido o campo \"Escritório Contabilidade\" na aba \"Parâmetros\"! Por favor, "
                              "reabra a apuração e verifique! "),
               ui::MsgType::Information);
    Query email(QStringLiteral("Data_Base"));
    email.setSql(QStringLiteral("SELECT btrim(E.E_MAIL) AS E_MAIL FROM KARDO_VEN.ENTIDADE E WHERE E.ID_ENTIDADE = :id_entidade"));
    email.paramByName(QStringLiteral("id_entidade")).setValue(escritorio);
    email.open();
    // A missing entity and a blank e-mail get the same refusal; btrim in the query has already
    // reduced an address of spaces to an empty one.
    if (email.isEmpty() || email.fieldByName(QStringLiteral("E_MAIL")).asString().isEmpty())
        recusa(QStringLiteral("Atenção! Na versão 007 do EFD é obrigatório informar o email do contador! Por favor, "
                              "verifique o cadastro de entidade do contador informado nos Parâmetros! "),
               ui::MsgType::Information);
}

// -- Records

void TGeracaoArquivos::registra(ResultadoGeracao resultado, const QString& tipo, const QString& caminhoArquivo,
                                const std::optional<QVariant>& contaContabil)
{
    if (resultado != ResultadoGeracao::Gerado) return;
    // Taken before the transaction and the reread, while the cursor is still on the launched row.
    const int id = inteiro(janela_.linha(), "ID_APURACAO_ICMS");
    // The stamps, the file and the account are written inside one transaction on the row's
    // database. The reread waits until it has ended, so that it shows the stored values.
    kardo::ExecutaNaTransacao(janela_.linha().database(),
                              [&] { GravaArquivoGerado(id, caminhoArquivo, tipo, contaContabil); });
    releLinha();
}

void TGeracaoArquivos::GravaArquivoGerado(int idApuracao, const QString& caminhoArquivo, const QString& tipo,
                                          const std::optional<QVariant>& contaContabil)
{
    const TipoArquivo* t = tipoArquivo(tipo);
    // Stays null when the kind has no column or no file lies at the path; the stamps are then
    // written without new content.
    QVariant bytes;
    QFile arquivo(caminhoArquivo);
    if (t && t->coluna && arquivo.exists()) {
        // A file that exists but cannot be opened stops the record before anything is written, so
        // no stamp claims a generation whose content was not stored.
        if (!arquivo.open(QIODevice::ReadOnly))
            throw kardo::Error(QStringLiteral("Não foi possível ler o arquivo gerado ") + caminhoArquivo
                               + QStringLiteral(": ") + arquivo.errorString());
        bytes = arquivo.readAll();
    }
    kardo::arquivos::GravaGeracao(idApuracao, tipo, bytes);
    // An absent account means "do not touch the column", which differs from a null account: that
    // one clears it.
    if (!contaContabil) return;
    Query conta(QStringLiteral("Data_Base"));
    conta.setSql(QStringLiteral("UPDATE KARDO_FIS.APURACAO_ICMS SET CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL "
                                "WHERE ID_APURACAO_ICMS = :ID_APURACAO_ICMS"));
    conta.paramByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).setValue(*contaContabil);
    conta.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao);
    conta.execSql();
}

// The row as stored, the window's position kept on it.
void TGeracaoArquivos::releLinha()
{
    Query& linha = janela_.linha();
    // Remembered first, because the refresh may leave the cursor on another row.
    const qint64 id = linha.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger();
    // An edit still open is discarded, so the refresh starts from Browse; whatever had to be kept
    // must have been posted earlier.
    if (linha.state() != Query::State::Browse) linha.cancel();
    linha.refresh();
    // Walks from the first row until the id turns up. If the row is no longer in the result, the
    // cursor ends at the end of the set.
    for (linha.first(); !linha.eof(); linha.next())
        if (linha.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger() == id) return;
}

namespace kardo::arquivos {

void GravaGeracao(int idApuracao, const QString& tipo, const QVariant& arquivo)
{
    // The server sets the user and the time of the stamps itself.
    Query grava(QStringLiteral("Data_Base"));
    // The casts give each parameter a fixed type, so a null ARQUIVO still reaches the function as
    // bytea. The function is called through a SELECT whose result is not read.
    grava.setSql(QStringLiteral("/*PRG# 26216*/ SELECT KARDO_FIS.GRAVA_ARQUIVO_GERADO(CAST(:ID_APURACAO_ICMS AS integer), "
                                "CAST(:TIPO AS text), CAST(:ARQUIVO AS bytea))"));
    grava.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao);
    grava.paramByName(QStringLiteral("TIPO")).setAsString(tipo);
    grava.paramByName(QStringLiteral("ARQUIVO")).setValue(arquivo);
    grava.execSql();
}

QString ListaOrdensProducaoAbertas(int codigoEmpresa, const QDate& dataInicial, const QDate& dataFinal,
                                   const QDate& data)
{
    Query Q_ValidaOps(QStringLiteral("Data_Base"));
    // An order counts once its production days have run out: programmed on 10/03 with
    // DIAS_PRODUCAO 5 it is due on 15/03 and listed from 16/03. The upper bound is the day after
    // data_final, exclusive, so an order at 18:00 on the last day is included. coalesce keeps
    // orders with a null SITUACAO, which a bare <> would drop; a null DIAS_PRODUCAO makes the
    // comparison null and leaves the order out. Companies sharing a CGC are searched together.
    Q_ValidaOps.sql().setLines({
        QStringLiteral("SELECT P.ID_TABELA_PCP || '-' || to_char(P.DATA_PROGRAMACAO, 'DD/MM/YYYY') AS OP"),
        QStringLiteral("  FROM KARDO_PCP.TABELA_PCP P"),
        QStringLiteral("  JOIN KARDO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = P.ID_LINHA_PRODUCAO"),
        QStringLiteral("  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = L.CODIGO_EMPRESA"),
        QStringLiteral("  JOIN KARDO_FIS.EMPRESA X ON X.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)"),
        QStringLiteral(" WHERE P.DATA_PROGRAMACAO >= CAST(:data_inicial AS date)"),
        QStringLiteral("   AND P.DATA_PROGRAMACAO < CAST(:data_final AS date) + 1"),
        QStringLiteral("   AND coalesce(P.SITUACAO, ' ') <> 'C'"),
        QStringLiteral("   AND P.DATA_FECHAMENTO IS NULL"),
        QStringLiteral("   AND CAST(P.DATA_PROGRAMACAO AS date) + CAST(L.DIAS_PRODUCAO AS integer) < CAST(:data AS date)"),
        // A company without a tax number is a group of its own.
        QStringLiteral("   AND (E.CODIGO_EMPRESA = X.CODIGO_EMPRESA"),
        QStringLiteral("        OR nullif(btrim(E.CGC), '') = nullif(btrim(X.CGC), ''))"),
        QStringLiteral(" ORDER BY P.DATA_PROGRAMACAO, P.ID_TABELA_PCP"),
        QStringLiteral(" LIMIT 10"),
    });
    Q_ValidaOps.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(codigoEmpresa);
    Q_ValidaOps.paramByName(QStringLiteral("data_inicial")).setAsDate(dataInicial);
    Q_ValidaOps.paramByName(QStringLiteral("data_final")).setAsDate(dataFinal);
    Q_ValidaOps.paramByName(QStringLiteral("data")).setAsDate(data);
    Q_ValidaOps.open();
    QStringList ordens;
    for (Q_ValidaOps.first(); !Q_ValidaOps.eof(); Q_ValidaOps.next())
        ordens << Q_ValidaOps.fieldByName(QStringLiteral("OP")).asString();
    QString lista = ordens.join(QStringLiteral(", "));
    // Ten rows mean the query's LIMIT was reached, so the list may be incomplete; nine orders are
    // shown without the suffix.
    if (ordens.size() == 10) lista += QStringLiteral(" e mais ...");
    return lista;
}

}  // namespace kardo::arquivos
