/*
 * Generates the PGVAT file as three blocks, 0, 5 and 9, each closed by a line carrying its line
 * count. Rows come from SQL resources named after the registers, and the lines are appended to the
 * ReturnFile, which also counts them per register. Executa stores those counts in
 * KARDO.CLAUSULA_IN before it opens the 9900 query, so the order of its steps matters.
 * VerificaEmpresa is a separate check for a company without a 0000 row, which Executa itself does
 * not test.
 */
#include "returns/pgvat/GeracaoPGVAT.h"

#include "frame/U_ArquivoTexto.h"
#include "frame/U_InscricaoParticipante.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/textfile/return_file.h"
#include "platform/ui/message_box.h"

#include <QFile>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace kardo::pgvat {

namespace {

// The scratch keys the run clears and fills.
constexpr int ChaveContagens = 2;       // register code (CARACTER) and its lines (NUMERO)
constexpr int ChaveInscricoesInvalidas = 7;  // entities whose registration failed the check

const QString Separador = QStringLiteral("|");

// Loads a statement from the resources built into the program; a name without a resource raises an
// Error that cites it.
QString textoSql(const QString& fonte)
{
    QFile f(QStringLiteral(":/pgvat/sql/%1.sql").arg(fonte));
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("Consulta %1 do PGVAT não cadastrada.").arg(fonte));
    return QString::fromUtf8(f.readAll());
}

// Adds one row without looking for an existing one, so a key has to be cleared before a run fills
// it again.
void incluiClausulaIn(const QString& alias, int chave, const QString& caracter, qint64 numero)
{
    Query q(alias);
    q.setSql(QStringLiteral("INSERT INTO KARDO.CLAUSULA_IN (CHAVE, CARACTER, NUMERO) VALUES (:chave, :caracter, :numero)"));
    q.paramByName(QStringLiteral("chave")).setAsInteger(chave);
    q.paramByName(QStringLiteral("caracter")).setAsString(caracter);
    q.paramByName(QStringLiteral("numero")).setAsInteger(numero);
    q.execSql();
}

void executa(const QString& alias, const QString& sql)
{
    Query q(alias);
    q.setSql(sql);
    q.execSql();
}

// The amounts, rates and quantities of the layout are unsigned: a negative one is refused.
void recusaNegativo(Query& q, const QString& registro, int colunas, const QString& nota)
{
    // Only the columns that go into the line are examined. They are recognised by name, so a new
    // amount column must start with VL_ or ALIQ_, or be called QTD, to be checked.
    for (int i = 0; i < colunas; ++i) {
        const QString nome = q.field(i).fieldName().toUpper();
        if (!nome.startsWith(QLatin1String("VL_")) && !nome.startsWith(QLatin1String("ALIQ_")) && nome != QLatin1String("QTD"))
            continue;
        const QString valor = q.field(i).asString().trimmed();
        // Works on the text: "-1.50" in a VL_ column is refused, and so would be "-0".
        if (!valor.startsWith(QLatin1Char('-'))) continue;
        throw Error(QStringLiteral("Arquivo PGVAT, registro %1: campo %2, valor \"%3\": valor negativo num campo sem sinal.%4")
                        .arg(registro, nome, valor,
                             nota.isEmpty() ? QString() : QStringLiteral(" Nota %1.").arg(nota.trimmed())));
    }
}

}  // namespace

GeracaoPGVAT::GeracaoPGVAT(ParametrosPGVAT parametros, QString alias) : p_(std::move(parametros)), alias_(std::move(alias)) {}

// The queries use different subsets of these parameters; setting each only if present lets one
// routine open them all. The query is left open, for the caller to walk through.
void GeracaoPGVAT::AbreConsulta(Query& q, const QString& fonte) const
{
    q.setSql(textoSql(fonte));
    q.setParamIfPresent(QStringLiteral("codigo_empresa"), p_.codigoEmpresa);
    q.setParamIfPresent(QStringLiteral("id_apuracao"), p_.idApuracao);
    q.setParamIfPresent(QStringLiteral("data_inicial"), p_.dataInicial);
    q.setParamIfPresent(QStringLiteral("data_final"), p_.dataFinal);
    q.setParamIfPresent(QStringLiteral("codigo_finalidade"), p_.finalidade);
    q.open();
}

// Opens the same 0000 query that Executa writes from, so an empty result here means the file would
// lack its first record. It warns the user and aborts before anything is written.
void GeracaoPGVAT::VerificaEmpresa() const
{
    Query q(alias_);
    AbreConsulta(q, QStringLiteral("Q_Registro0000"));
    if (!q.isEmpty()) return;
    ui::MessageDlg(QStringLiteral("A empresa %1 não tem CEP ou cidade cadastrados: o registro 0000 do arquivo PGVAT "
                                  "não pode ser gerado. Por favor, verifique!")
                       .arg(p_.codigoEmpresa),
                   ui::MsgType::Warning, ui::Ok);
    abortSilently();
}

// The current row of the query, its first columns.
void GeracaoPGVAT::escreve(ReturnFile& arquivo, Query& q, const QString& registro, int colunas, const QString& nota)
{
    // Checked before the row is appended, so a refused row leaves no partial line.
    recusaNegativo(q, registro, colunas, nota);
    GravaLinhaRegistro(q, colunas, Separador, 0, arquivo.text());
    // Two counts move with each line: the file's count per register, and linhasBloco_ for the line
    // that closes the block. A line written by another path would put both out of step.
    arquivo.countLine(registro);
    ++linhasBloco_;
}

// For lines whose values are made up here and not read from a query, which is why no check for
// negative values is needed.
void GeracaoPGVAT::escreveLinha(ReturnFile& arquivo, const QString& registro, const QStringList& valores)
{
    GravaLinhaRegistro(valores, Separador, 0, arquivo.text());
    arquivo.countLine(registro);
    ++linhasBloco_;
}

// Every row of the register's query; the lines written.
int GeracaoPGVAT::escreveConsulta(ReturnFile& arquivo, const QString& registro, int colunas)
{
    Query q(alias_);
    // The register code selects both the SQL resource and the counter: "0150" opens
    // Q_Registro0150.
    AbreConsulta(q, QStringLiteral("Q_Registro") + registro);
    for (q.first(); !q.eof(); q.next()) escreve(arquivo, q, registro, colunas);
    // This is the file's total for the register. It equals the lines of this call only because
    // nothing else has written the register before.
    return arquivo.count(registro);
}

// Zero is stored as well, for instance for a 0300 query without rows.
void GeracaoPGVAT::registraContagem(const QString& registro, int contagem)
{
    incluiClausulaIn(alias_, ChaveContagens, registro, contagem);
}

// The participants of the file into the work table, each with the registration 0150 writes.
void GeracaoPGVAT::inscricoes0150()
{
    // Empties the work table so that participants of an earlier run do not mix with this one.
    executa(alias_, QStringLiteral("DELETE FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150"));
    Query entidade(alias_);
    entidade.setSql(textoSql(QStringLiteral("Q_entidade")));
    // The first function looks up one entity and returns its ID_ST and UF_ST; it reuses a single
    // query, closed and reopened for each id. The second records an entity under the invalid
    // registrations key.
    inscricoes::EscolhaInscricao escolha(
        inscricoes::EscolhaInscricao::ValidarInscricoes(),
        [&entidade](qint64 id) {
            entidade.close();
            entidade.paramByName(QStringLiteral("id_entidade")).setAsInteger(id);
            entidade.open();
            return std::pair{entidade.fieldByName(QStringLiteral("ID_ST")).asString().trimmed(),
                             entidade.fieldByName(QStringLiteral("UF_ST")).asString().trimmed()};
        },
        [this](qint64 id) { incluiClausulaIn(alias_, ChaveInscricoesInvalidas, QStringLiteral("I"), id); });

    Query q(alias_);
    AbreConsulta(q, QStringLiteral("Q_Inscricao_0150"));
    const auto campo = [&q](const char* nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
    // Pairs each column of the work table with the query field that fills it, as most names
    // differ.
    const struct {
        const char* coluna;
        const char* campo;
    } colunas[] = {{"TIPO_DEST", "TIPO"},          {"NOME_DEST", "NOME"},          {"CODIGO_PAIS_DEST", "COD_PAIS"},
                   {"CNPJ_DEST", "CNPJ_DEST"},     {"CPF_DEST", "CPF_DEST"},       {"CODIGO_MUNICIPIO_DEST", "COD_MUN"},
                   {"SUFRAMA_DEST", "SUFRAMA_DEST"}, {"LOGRADOURO_DEST", "END"},   {"NUMERO_DEST", "NUM"},
                   {"BAIRRO_DEST", "BAIRRO"}};
    inscricoes::Participantes0150 participantes;
    for (q.first(); !q.eof(); q.next()) {
        // The choice of registration is made with ID_ENTIDADE, while the row below stores COD_PART
        // as ID_ENTIDADE_DEST; the two must not be swapped.
        const QString ie = escolha.escolhe(campo("TIPO").trimmed(), campo("ORIGEM").trimmed(), campo("IE").trimmed(),
                                           campo("UF").trimmed(), q.fieldByName(QStringLiteral("ID_ENTIDADE")).asInteger());
        // An empty registration is stored as one blank, so the column does not receive an empty
        // string.
        QVariantMap linha{{QStringLiteral("INSCRICAO_ESTADUAL_DEST"), ie.isEmpty() ? QStringLiteral(" ") : ie},
                          {QStringLiteral("ID_ENTIDADE_DEST"), q.fieldByName(QStringLiteral("COD_PART")).value()},
                          {QStringLiteral("CODIGO_CLIENTE"), q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value()}};
        for (const auto& c : colunas) linha.insert(QLatin1String(c.coluna), campo(c.campo));
        participantes.inclui(linha);
    }
    // Rows are only collected in the loop and go to the table here, once the query has been read
    // to its end.
    participantes.grava(alias_);
}

void GeracaoPGVAT::Executa(ReturnFile& arquivo)
{
    linhasBloco_ = 0;
    // Clears both scratch keys first; counts left from an earlier run would otherwise stand beside
    // the new ones.
    executa(alias_, QStringLiteral("DELETE FROM KARDO.CLAUSULA_IN WHERE CHAVE IN (%1, %2)")
                        .arg(ChaveContagens)
                        .arg(ChaveInscricoesInvalidas));

    // Block 0: its lines counted by 0990, which does not count itself.
    registraContagem(QStringLiteral("0000"), escreveConsulta(arquivo, QStringLiteral("0000"), 8));
    escreveLinha(arquivo, QStringLiteral("0001"), {QStringLiteral("0001"), QStringLiteral("0")});
    registraContagem(QStringLiteral("0001"), 1);
    // Has to come before the 0150 query, because it fills the work table with the registrations
    // that register writes.
    inscricoes0150();
    registraContagem(QStringLiteral("0150"), escreveConsulta(arquivo, QStringLiteral("0150"), 14));
    registraContagem(QStringLiteral("0300"), escreveConsulta(arquivo, QStringLiteral("0300"), 5));
    // With one 0000, one 0001, three 0150 and two 0300 lines this is 7, and 0990 carries 7.
    const int bloco0 = linhasBloco_;
    escreveLinha(arquivo, QStringLiteral("0990"), {QStringLiteral("0990"), QString::number(bloco0)});
    registraContagem(QStringLiteral("0990"), 1);

    // Block 5: the documents with their items, then the credits; 5990 counts itself.
    Query entradas(alias_), saidas(alias_);
    // Both document queries are opened before 5001 is written, because that line already has to
    // say whether documents follow.
    AbreConsulta(entradas, QStringLiteral("Q_Registro5200"));
    AbreConsulta(saidas, QStringLiteral("Q_Registro5400"));
    linhasBloco_ = 0;
    const bool temDocumentos = !entradas.isEmpty() || !saidas.isEmpty();
    // "0" means there are documents in 5200 or 5400, "1" that both are empty.
    escreveLinha(arquivo, QStringLiteral("5001"), {QStringLiteral("5001"), temDocumentos ? QStringLiteral("0") : QStringLiteral("1")});
    registraContagem(QStringLiteral("5001"), 1);
    // The items of every document in one statement, in the documents' order: each document's
    // items follow it.
    const auto documentos = [&](Query& notas, const QString& registro, int colunas, const QString& itens, int colunasItens) {
        // One cursor over the items moves forward alongside the documents and is never rewound, so
        // both queries must return the notes in the same order. For notes 10 and 12 with items 10,
        // 10, 12 the lines come out as note 10, two items, note 12, one item.
        Query q(alias_);
        AbreConsulta(q, QStringLiteral("Q_Registro") + itens);
        const QString id = QStringLiteral("ID_NOTA_FISCAL");
        q.first();
        for (notas.first(); !notas.eof(); notas.next()) {
            const QString numero = notas.fieldByName(QStringLiteral("NUM_DOC")).asString();
            escreve(arquivo, notas, registro, colunas, numero);
            const qint64 nota = notas.fieldByName(id).asInteger();
            // A note without items leaves the cursor where it is, waiting for a later note. The
            // number is passed along so that an error about a negative value can name the
            // document.
            for (; !q.eof() && q.fieldByName(id).asInteger() == nota; q.next()) escreve(arquivo, q, itens, colunasItens, numero);
        }
        // An item whose note is absent or out of order stops the cursor for good, since no later
        // note matches it. Rows left over here therefore reveal the mismatch, and the run fails
        // instead of dropping items.
        if (!q.eof())
            throw Error(QStringLiteral("O item da nota %1 do registro %2 não segue a sua nota: o arquivo PGVAT não foi gerado.")
                            .arg(q.fieldByName(id).asInteger())
                            .arg(itens));
        registraContagem(registro, arquivo.count(registro));
        registraContagem(itens, arquivo.count(itens));
    };
    // The figures are how many leading columns of the document query and of the item query go into
    // a line.
    documentos(entradas, QStringLiteral("5200"), 12, QStringLiteral("5220"), 7);
    documentos(saidas, QStringLiteral("5400"), 11, QStringLiteral("5440"), 8);
    registraContagem(QStringLiteral("5800"), escreveConsulta(arquivo, QStringLiteral("5800"), 3));
    // The count is read before this line is written, hence the 1 added: 5001, two documents, three
    // items and one credit make 7, so 5990 carries 8.
    escreveLinha(arquivo, QStringLiteral("5990"), {QStringLiteral("5990"), QString::number(linhasBloco_ + 1)});
    registraContagem(QStringLiteral("5990"), 1);

    // Block 9: a 9900 line per register written, those of block 9 itself last; 9990 counts
    // itself and not 9999, 9999 every line of the file.
    linhasBloco_ = 0;
    escreveLinha(arquivo, QStringLiteral("9001"), {QStringLiteral("9001"), QStringLiteral("0")});
    registraContagem(QStringLiteral("9001"), 1);
    // Runs after the counts of the other registers are stored. 9900, 9990 and 9999 are not among
    // them, so their lines are written by hand below.
    const int registros = escreveConsulta(arquivo, QStringLiteral("9900"), 3);
    // The 3 stands for this line and the two after it: 12 lines from the query give 15.
    escreveLinha(arquivo, QStringLiteral("9900"), {QStringLiteral("9900"), QStringLiteral("9900"), QString::number(registros + 3)});
    escreveLinha(arquivo, QStringLiteral("9900"), {QStringLiteral("9900"), QStringLiteral("9990"), QStringLiteral("1")});
    escreveLinha(arquivo, QStringLiteral("9900"), {QStringLiteral("9900"), QStringLiteral("9999"), QStringLiteral("1")});
    // With those 12 lines the block has 9001, 12, and the 3 written by hand, 16 in all, so 9990
    // carries 17.
    escreveLinha(arquivo, QStringLiteral("9990"), {QStringLiteral("9990"), QString::number(linhasBloco_ + 1)});
    // lines() is read before this last line is added, so the 1 counts 9999 itself.
    escreveLinha(arquivo, QStringLiteral("9999"), {QStringLiteral("9999"), QString::number(arquivo.lines() + 1)});
}

}  // namespace kardo::pgvat
