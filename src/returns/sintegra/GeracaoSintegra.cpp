/*
 * Produces the Sintegra file by running the resource query of a record type and writing its rows
 * as fixed-width lines. Executa drives the order, and the order carries data: record 74 tells
 * record 75 whether there is an inventory, record 85 fills the key 3 list that record 86 reads,
 * and record 90 comes last because it counts what was written. Callbacks handed to escreve collect
 * the doubtful lines of records 54 and 71, which GravaInconsistencias saves as side files.
 * VerificaOpcoes is a separate call to make beforehand, as Executa does not repeat its checks.
 */
#include "returns/sintegra/GeracaoSintegra.h"

#include "returns/sintegra/SintegraRegistros.h"

#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/textfile/return_file.h"
#include "platform/textfile/text_file.h"
#include "platform/ui/message_box.h"

#include <QDir>
#include <QFile>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace kardo::sintegra {

namespace {

// Builds the resource name from the record's code, so "88SM" reads Q_Registro88SM.sql; a new
// record needs its file under that name or the run stops here.
QString textoSql(const QString& registro)
{
    QFile f(QStringLiteral(":/sintegra/sql/Q_Registro%1.sql").arg(registro));
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("Consulta do registro %1 do Sintegra não cadastrada.").arg(registro));
    return QString::fromUtf8(f.readAll());
}

void poe(Query& q, const char* nome, const QVariant& valor)
{
    q.setParamIfPresent(QLatin1String(nome), valor);
}

QString flag(bool ligado) { return ligado ? QStringLiteral("S") : QStringLiteral("N"); }

// Keeps the digits in their order and drops the rest: "12.345/6-7" becomes "1234567", and a text
// without digits becomes empty.
QString SoNumeros(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit()) digitos += c;
    return digitos;
}

// A field of a record type by its name.
const RecordField& CampoDoRegistro(const RecordLayout& leiaute, const char* nome)
{
    // The reference points into the layout itself, so it lives as long as the layout does; those
    // from Registro stay for the whole program.
    for (const RecordField& f : leiaute.fields)
        if (f.name == QLatin1String(nome)) return f;
    throw Error(QStringLiteral("Arquivo Sintegra, registro %1: o campo %2 não existe.").arg(leiaute.record, QLatin1String(nome)));
}

// A field of a written line, as the file has it.
QString CampoDaLinha(const RecordLayout& leiaute, const QString& linha, const char* nome)
{
    const RecordField& f = CampoDoRegistro(leiaute, nome);
    // Layout positions count from 1 and QString from 0: NUMERO of record 71, at position 46 with
    // width 6, is mid(45, 6). Padding is kept.
    return linha.mid(f.position - 1, f.width);
}

}  // namespace

QString ArquivoInconsistencia(const QString& registro, const OpcoesSintegra& opcoes)
{
    // The state and flow filters are not part of the name, so two runs that differ only in them
    // share one side file.
    return QStringLiteral("Inconsistência Registro%1 Empresa %2 %3-%4.txt")
        .arg(registro)
        .arg(opcoes.empresa)
        .arg(opcoes.dataInicial.toString(QStringLiteral("yyyyMMdd")), opcoes.dataFinal.toString(QStringLiteral("yyyyMMdd")));
}

GeracaoSintegra::GeracaoSintegra(OpcoesSintegra opcoes, QString alias) : opcoes_(std::move(opcoes)), alias_(std::move(alias)) {}

const std::vector<ConfiguracaoSF>& ConfiguracoesSF()
{
    // Each row gives the settings column, the 88SF field, the wording for the user and whether
    // just the digits are written. VerificaOpcoes and escreveMatoGrossoDoSul both loop over this
    // table, so a row added here becomes mandatory for MS and needs a field of that name in the
    // 88SF layout.
    static const std::vector<ConfiguracaoSF> todas = {
        {"sintegra_sf_nome_empresa", "NOME", "o nome da empresa fornecedora do programa", false},
        {"sintegra_sf_cnpj_empresa", "CNPJ", "o CNPJ da empresa fornecedora", true},
        {"sintegra_sf_cpf_tecnico", "CPF", "o CPF do técnico responsável", true},
        {"sintegra_sf_telefone", "TELEFONE", "o telefone", true},
        {"sintegra_sf_email", "EMAIL", "o e-mail", false},
    };
    return todas;
}

void GeracaoSintegra::VerificaOpcoes() const
{
    // Record 88SF of Mato Grosso do Sul is written from the installation's settings.
    if (opcoes_.ufEmpresa == QLatin1String("MS")) {
        QStringList faltam;
        for (const ConfiguracaoSF& c : ConfiguracoesSF())
            if (ValorConfiguracao(QLatin1String(c.coluna)).toString().trimmed().isEmpty())
                faltam << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(c.descricao), QLatin1String(c.coluna));
        if (!faltam.isEmpty()) {
            ui::MessageDlg(QStringLiteral("O registro 88SF do Sintegra de Mato Grosso do Sul não pode ser gerado: "
                                          "informe nas configurações %1.")
                               .arg(faltam.join(QStringLiteral(", "))),
                           ui::MsgType::Warning, ui::Ok);
            abortSilently();
        }
    }
    // The inventory of records 74 and 75 is dated by the base date.
    if (opcoes_.registro74 && !opcoes_.dataBase.isValid()) {
        ui::MessageDlg(QStringLiteral("Informe a Data Base do inventário (Tipo 74)."), ui::MsgType::Warning, ui::Ok);
        abortSilently();
    }
}

void GeracaoSintegra::AbreConsulta(Query& q, const QString& registro) const
{
    q.setSql(textoSql(registro));
    poe(q, "codigo_empresa", opcoes_.empresa);
    poe(q, "data_inicial", opcoes_.dataInicial);
    poe(q, "data_final", opcoes_.dataFinal);
    poe(q, "uf", opcoes_.uf.trimmed().toUpper());
    // Entrada gives saida N and entrada S, Saida the reverse, and Ambos gives S to both.
    poe(q, "saida", flag(opcoes_.fluxo != Fluxo::Entrada));
    poe(q, "entrada", flag(opcoes_.fluxo != Fluxo::Saida));
    // Form A keeps only the GRF entries in GRF mode; form B writes nothing in it.
    const bool formaA = registro == QLatin1String("50") || registro == QLatin1String("51")
                        || registro == QLatin1String("54") || registro == QLatin1String("75");
    // The result is 1 when both sides agree: in GRF mode records 50, 51, 54 and 75 get 1 and the
    // others 0; outside it those four get 0 and the others 1.
    poe(q, "registro_88_grf", formaA == opcoes_.grf ? 1 : 0);
    poe(q, "ident_natureza", opcoes_.codigoOperacao);
    poe(q, "finalidade", opcoes_.finalidade == 1 ? 1 : 2);
    // An invalid date goes as null, which VerificaOpcoes allows only when record 74 is not asked
    // for.
    poe(q, "data_base", opcoes_.dataBase.isValid() ? QVariant(opcoes_.dataBase) : QVariant());
    // Still false while record 74 itself is opened; escreve sets it from that query's rows, and
    // record 75, opened later, gets the answer.
    poe(q, "registro_74", flag(inventario_));
    q.open();
}

// Whether a note of the group in the period, in a flow the run takes, is of a category that gives
// record 76 or 77: without one the record's query returns nothing, and is not opened (its plan,
// over every item of the month, is compiled before it finds that out).
bool GeracaoSintegra::temCategoria(const QString& registro) const
{
    Query q(alias_);
    // A SELECT without FROM gives exactly one row here, so field 0 can be read without an
    // emptiness test. A flow that is switched off makes its half false whatever the function
    // answers.
    q.setSql(QStringLiteral(
        "SELECT (CAST(:saida AS text) = 'S' AND kardo_fis.sintegra_categoria_no_periodo(:registro, 'S', :codigo_empresa, "
        "CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp)))"
        " OR (CAST(:entrada AS text) = 'S' AND kardo_fis.sintegra_categoria_no_periodo(:registro, 'E', :codigo_empresa, "
        "CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp)))"));
    poe(q, "registro", registro);
    poe(q, "codigo_empresa", opcoes_.empresa);
    poe(q, "data_inicial", opcoes_.dataInicial);
    poe(q, "data_final", opcoes_.dataFinal);
    poe(q, "saida", flag(opcoes_.fluxo != Fluxo::Entrada));
    poe(q, "entrada", flag(opcoes_.fluxo != Fluxo::Saida));
    q.open();
    return q.field(0).asBoolean();
}

// Each row of the record's query as one line; a value the line cannot take names the note.
void GeracaoSintegra::escreve(ReturnFile& arquivo, const QString& registro, const Linha& depois)
{
    const RecordLayout& leiaute = Registro(registro);
    Query q(alias_);
    AbreConsulta(q, registro);
    const auto documento = q.findField(QStringLiteral("DOCUMENTO"));
    QueryRecord valores(q, leiaute);
    if (registro == QLatin1String("75"))
        valores.setRule(QStringLiteral("DESCRICAO"),
                        [](const QVariant& v) { return v.isValid() ? QVariant(JuntaLinhas(v.toString()).trimmed()) : v; });
    for (q.first(); !q.eof(); q.next()) {
        QString linha;
        try {
            linha = valores.compose();
        } catch (const Abort&) {
            // A silent stop must not be reworded into an error about a note.
            throw;
        } catch (const Error& e) {
            if (!documento) throw;
            throw Error(QStringLiteral("%1 Nota %2.").arg(e.message(), documento->asString().trimmed()));
        }
        // The records 88 of every subtype count as type 88.
        arquivo.writeLine(registro.left(2), linha);
        // Runs once the line is written and with q still on its row, so the callback can read
        // columns that the layout leaves out, such as ORIGEM. It must not move q, because the loop
        // goes on from there.
        if (depois) depois(q, linha);
    }
    // Read after the loop, while the query is still open: a record 74 without rows leaves record
    // 75 with registro_74 at N.
    if (registro == QLatin1String("74")) inventario_ = !q.isEmpty();
}

void GeracaoSintegra::Executa(ReturnFile& arquivo)
{
    // The run's queries each read the month once, and record 54 reads it invoice by invoice:
    // compiling their plans (JIT) costs more than it saves, seconds once a month's estimate
    // passes the server's thresholds.
    const db::SessionSetting semJit(alias_, QStringLiteral("jit"), QStringLiteral("off"));
    // These members outlive a run, so a second Executa on the same object would otherwise start
    // with the first one's inventory flag and lists.
    inventario_ = false;
    inconsistencias54_.clear();
    inconsistencias71_.clear();
    // Key 3 holds the notes record 86 may list; a run starts it empty.
    Query limpa(alias_);
    limpa.setSql(QStringLiteral("DELETE FROM KARDO.CLAUSULA_IN WHERE CHAVE = 3"));
    limpa.execSql();

    for (const char* r : {"10", "11", "50", "51", "53"}) escreve(arquivo, QLatin1String(r));
    if (opcoes_.registros54e75)
        escreve(arquivo, QStringLiteral("54"), [this, &cfop = CampoDoRegistro(Registro(QStringLiteral("54")), "CFOP")](
                                                   Query& q, const QString& linha) {
            // CFOP lies at positions 28 to 31 of record 54; a line with 0000 there stays in the
            // file and is also listed for the user.
            if (QStringView(linha).mid(cfop.position - 1, cfop.width) != u"0000") return;
            const auto campo = [&linha](const char* nome) { return CampoDaLinha(Registro(QStringLiteral("54")), linha, nome); };
            inconsistencias54_ << QStringLiteral("REGISTRO: %1 ORIGEM: %2 NOTA: %3 SERIE: %4 NATUREZA OPERAÇÃO: %5 "
                                                 "SITUAÇÃO TRIBUTÁRIA: %6")
                                      .arg(campo("TIPO"), q.fieldByName(QStringLiteral("ORIGEM")).asString(), campo("NUMERO"),
                                           campo("SERIE"), campo("CFOP"), campo("CST"));
        });
    escreve(arquivo, QStringLiteral("61"));
    escreve(arquivo, QStringLiteral("70"));
    escreve(arquivo, QStringLiteral("71"), [this](Query& q, const QString& linha) {
        // A null SEQUENCIAL_NOTA marks a freight document without its invoice; the line is already
        // in the file, and this adds it to the side list.
        if (!q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA")).isNull()) return;
        inconsistencias71_ << QStringLiteral("CTRC SEM NOTA FISCAL(%1) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: %2")
                                  .arg(q.fieldByName(QStringLiteral("TIPO_MOV")).asString(),
                                       CampoDaLinha(Registro(QStringLiteral("71")), linha, "NUMERO"));
    });
    if (opcoes_.registro74) escreve(arquivo, QStringLiteral("74"));
    if (opcoes_.registros54e75) escreve(arquivo, QStringLiteral("75"));
    for (const char* r : {"76", "77"})
        if (temCategoria(QLatin1String(r))) escreve(arquivo, QLatin1String(r));
    // Key 3: the notes record 85 reports with a nature other than 1, which record 86 lists.
    escreve(arquivo, QStringLiteral("85"), [](Query&, const QString& linha) {
        const RecordLayout& r85 = Registro(QStringLiteral("85"));
        // NATUREZA is a single column, position 22, so the comparison covers the whole field. The
        // numbers must be stored before record 86 is opened just below, since its query runs once.
        if (CampoDaLinha(r85, linha, "NATUREZA") != QLatin1String("1"))
            InsereClausulaIn(3, CampoDaLinha(r85, linha, "NUMERO_NOTA"));
    });
    escreve(arquivo, QStringLiteral("86"));
    if (opcoes_.ufEmpresa == QLatin1String("MS")) escreveMatoGrossoDoSul(arquivo);
    if (opcoes_.grf) escreveGrf(arquivo);
    escreveRegistro90(arquivo);
}

// The records 88 of Mato Grosso do Sul: items, cattle, no movement, accountant, program supplier.
void GeracaoSintegra::escreveMatoGrossoDoSul(ReturnFile& arquivo)
{
    for (const char* r : {"8801", "8802", "88ST"}) escreve(arquivo, QLatin1String(r));
    Query q(alias_);
    AbreConsulta(q, QStringLiteral("88SM"));
    if (!q.isEmpty()) {
        const struct {
            const char* coluna;
            const char* subtipo;
            const char* texto;
        } semMovimento[] = {{"TEM_ENTRADAS", "SME", "Sem movimento de entradas"}, {"TEM_SAIDAS", "SMS", "Sem movimento de saidas"}};
        for (const auto& m : semMovimento) {
            // A true flag means there was movement, so nothing is said: with entries but no exits,
            // the SMS line alone is written.
            if (q.fieldByName(QLatin1String(m.coluna)).asBoolean()) continue;
            const QVariantMap valores = {{QStringLiteral("TIPO"), 88},
                                         {QStringLiteral("SUBTIPO"), QLatin1String(m.subtipo)},
                                         {QStringLiteral("CNPJ"), q.fieldByName(QStringLiteral("CNPJ")).value()},
                                         {QStringLiteral("INSCRICAO"), q.fieldByName(QStringLiteral("INSCRICAO")).value()},
                                         {QStringLiteral("TEXTO"), QLatin1String(m.texto)}};
            arquivo.writeLine(QStringLiteral("88"), composeRecord(Registro(QStringLiteral("88SM")), valuesOf(valores)));
        }
    }
    escreve(arquivo, QStringLiteral("88EC"));
    QVariantMap fornecedor = {{QStringLiteral("TIPO"), 88}, {QStringLiteral("SUBTIPO"), QStringLiteral("SF")},
                              {QStringLiteral("INDICADOR"), QStringLiteral("1")}};
    for (const ConfiguracaoSF& c : ConfiguracoesSF()) {
        const QString valor = ValorConfiguracao(QLatin1String(c.coluna)).toString().trimmed();
        fornecedor.insert(QLatin1String(c.campo), c.digitos ? QVariant(SoNumeros(valor)) : QVariant(valor));
    }
    arquivo.writeLine(QStringLiteral("88"), composeRecord(Registro(QStringLiteral("88SF")), valuesOf(fornecedor)));
}

// The GRF records 88 of the São Paulo entries of GRF categories, or the no-movement line.
void GeracaoSintegra::escreveGrf(ReturnFile& arquivo)
{
    // Opened here just to see whether it has rows; escreve opens 88C again for its lines. Without
    // rows the single record 88M stands for all four.
    Query itens(alias_);
    AbreConsulta(itens, QStringLiteral("88C"));
    if (itens.isEmpty()) {
        escreve(arquivo, QStringLiteral("88M"));
        return;
    }
    for (const char* r : {"88C", "88D", "88E", "88T"}) escreve(arquivo, QLatin1String(r));
}

// The two lines of the totals record, from the lines this run wrote.
void GeracaoSintegra::escreveRegistro90(ReturnFile& arquivo)
{
    Query q(alias_);
    AbreConsulta(q, QStringLiteral("90"));
    if (q.isEmpty()) throw Error(QStringLiteral("Arquivo Sintegra: a empresa %1 não está cadastrada.").arg(opcoes_.empresa));
    QVariantMap valores = {{QStringLiteral("TIPO"), 90},
                           {QStringLiteral("CNPJ"), q.fieldByName(QStringLiteral("CNPJ")).value()},
                           {QStringLiteral("INSCRICAO"), q.fieldByName(QStringLiteral("INSCRICAO")).value()},
                           {QStringLiteral("LINHAS_90"), 2}};
    // Every line of the file counts in the total, the two of type 90 included.
    int total = 2 + arquivo.count(QStringLiteral("10")) + arquivo.count(QStringLiteral("11"));
    // One map serves both lines, as each layout has its own field names. Type 99 is the grand
    // total, not a written type, so it is skipped here and filled after the loop. With one line
    // each of 10 and 11, three of 50 and two of 54, the total is 2 + 1 + 1 + 3 + 2 = 9.
    for (int linha = 1; linha <= 2; ++linha)
        for (const QString& t : TiposRegistro90(linha)) {
            valores.insert(QStringLiteral("TIPO_") + t, t);
            if (t == QLatin1String("99")) continue;
            valores.insert(QStringLiteral("TOTAL_") + t, arquivo.count(t));
            total += arquivo.count(t);
        }
    valores.insert(QStringLiteral("TOTAL_99"), total);
    for (int linha = 1; linha <= 2; ++linha) arquivo.writeLine(QStringLiteral("90"), composeRecord(Registro90(linha), valuesOf(valores)));
}

void GeracaoSintegra::GravaInconsistencias(const QString& pasta) const
{
    const auto grava = [&pasta](const QString& nome, const QStringList& linhas) {
        const QString caminho = QDir(pasta).filePath(nome);
        // The old file goes before the emptiness test, so a run without lines leaves no outdated
        // list behind; one that cannot be removed stops the call.
        if (QFile::exists(caminho) && !QFile::remove(caminho))
            throw Error(QStringLiteral("Não foi possível substituir o arquivo \"%1\".").arg(caminho));
        if (linhas.isEmpty()) return;
        TextFile f(caminho);
        for (const QString& l : linhas) f.writeLine(l);
        f.close();
    };
    // Without the option no record 54 was read, so an existing list of that type is left alone.
    if (opcoes_.registros54e75) grava(ArquivoInconsistencia(QStringLiteral("54"), opcoes_), inconsistencias54_);
    grava(ArquivoInconsistencia(QStringLiteral("71"), opcoes_), inconsistencias71_);
}

}  // namespace kardo::sintegra
