/*
 * Rewrites the SQL of a query so that it filters or sorts by what the user chose. The tag-based
 * functions split the text into lines, find the TagWhere and TagOrderBy lines through LocalizaTags
 * and replace the block that a tag opens, which lets a search be repeated without piling up
 * clauses. OrdenaPorColunaTexto works on plain SQL text instead. Values travel as parameters,
 * column names pass through ColunaSql and operators come from fixed lists. AplicaCriterios tries
 * its SQL on a separate query before it changes the caller's.
 */
#include "frame/U_ClausulasPesquisa.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/query.h"
#include "platform/ui/message_box.h"

namespace kardo {

namespace {

const QString parametroPesquisa = QStringLiteral("KARDO_PESQUISA");
const QString parametroAtivo = QStringLiteral("KARDO_ATIVO");

void exigeColuna(const QStringList& colunas, const QString& coluna)
{
    if (!colunas.contains(coluna)) throw Error(QStringLiteral("Coluna \"%1\" não pertence à consulta.").arg(coluna));
}

bool ehTexto(db::FieldType t) { return t == db::FieldType::String || t == db::FieldType::Memo; }

db::FieldType tipoDaColuna(db::Query& query, const QString& coluna)
{
    const auto field = query.findField(coluna);
    return field ? field->dataType() : db::FieldType::String;
}

// Generated LIKE patterns have no escape character: a backslash the user types is an ordinary one.
const QString semEscape = QStringLiteral(" ESCAPE ''");

struct SqlCriterio {
    QString operador;
    bool like = false;
};

// Names are matched exactly, in upper case; like marks the operators for which AplicaCriterios
// compares the column's text with a % pattern. An unlisted name throws, since the result goes into
// the SQL as it stands.
SqlCriterio operadorSql(const QString& operador)
{
    static const QHash<QString, SqlCriterio> tabela = {
        {QStringLiteral("IGUAL"), {QStringLiteral("="), false}},
        {QStringLiteral("DIFERENTE"), {QStringLiteral("<>"), false}},
        {QStringLiteral("MAIOR"), {QStringLiteral(">"), false}},
        {QStringLiteral("MAIOR IGUAL"), {QStringLiteral(">="), false}},
        {QStringLiteral("MENOR"), {QStringLiteral("<"), false}},
        {QStringLiteral("MENOR IGUAL"), {QStringLiteral("<="), false}},
        {QStringLiteral("ENTRE"), {QStringLiteral("BETWEEN"), false}},
        {QStringLiteral("INICIADO"), {QStringLiteral("LIKE"), true}},
        {QStringLiteral("FINALIZADO"), {QStringLiteral("LIKE"), true}},
        {QStringLiteral("CONTENDO"), {QStringLiteral("LIKE"), true}},
        {QStringLiteral("NULO"), {QStringLiteral("IS NULL"), false}},
        {QStringLiteral("DENTRO"), {QStringLiteral("IN"), false}},
    };
    const auto it = tabela.find(operador);
    if (it == tabela.end()) throw Error(QStringLiteral("Operador \"%1\" inválido.").arg(operador));
    return *it;
}

// A type of its own, so that AplicaCriterios can catch a bad date apart from Error, which it lets
// through to its caller.
class DataInvalida {};

// A criterion's value in the type of the main query's column; a date that is not "dd/mm/yyyy"
// raises DataInvalida.
QVariant valorDoTipo(db::FieldType tipo, const QString& texto)
{
    // ValorNoTipo hands back the text itself when a date cannot be read, so anything but a QDate
    // here means a bad date: "31/02/2024" and an empty text both raise DataInvalida.
    const QVariant v = ValorNoTipo(tipo, texto);
    if ((tipo == db::FieldType::Date || tipo == db::FieldType::DateTime) && v.typeId() != QMetaType::QDate)
        throw DataInvalida();
    return v;
}

}  // namespace

QVariant ValorNoTipo(db::FieldType tipo, const QString& texto)
{
    switch (tipo) {
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        return data.isValid() ? QVariant(data) : QVariant(texto);
    }
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::Float: {
        // A text that is no finite number goes as it is and fails on the server.
        const TypedNumber n = parseTypedNumber(texto);
        return n.ok() ? QVariant(n.value) : QVariant(texto);
    }
    default:
        return texto;
    }
}

LinhasTag LocalizaTags(const QStringList& linhas)
{
    // The loop does not stop at a hit, so the last line that contains a tag counts; callers read a
    // negative index as absent.
    LinhasTag tags;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].contains(QLatin1String(TagWhere))) tags.where = i;
        if (linhas[i].contains(QLatin1String(TagOrderBy))) tags.orderBy = i;
    }
    return tags;
}

QString ColunaSql(const QString& nome)
{
    QString interno = nome;
    // A quote inside the name is doubled so that it cannot end the identifier: a"b becomes "a""b".
    interno.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + interno + QLatin1Char('"');
}

// Gives the text form that a typed value is compared with: a numeric 12.50 becomes "12,5" and a
// date-time shows its date only. Text columns need no cast.
QString ColunaComoTexto(const QString& nome, db::FieldType tipo)
{
    const QString coluna = ColunaSql(nome);
    switch (tipo) {
    case db::FieldType::String:
    case db::FieldType::Memo: return coluna;
    case db::FieldType::Date:
    case db::FieldType::DateTime: return QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(coluna);
    case db::FieldType::Float:
        return QStringLiteral("replace(CAST(trim_scale(CAST(%1 AS numeric)) AS text), '.', ',')").arg(coluna);
    default: return QStringLiteral("CAST(%1 AS text)").arg(coluna);
    }
}

void AplicaPesquisaPalavra(db::Query& query, const QStringList& colunas, const QString& coluna,
                           const QString& operador, CaixaPesquisa caixa, const QString& texto)
{
    MontaPesquisaPalavra(query, colunas, coluna, operador, caixa, texto);
    query.open();
}

void MontaPesquisaPalavra(db::Query& query, const QStringList& colunas, const QString& coluna,
                          const QString& operador, CaixaPesquisa caixa, const QString& texto)
{
    exigeColuna(colunas, coluna);
    const db::FieldType tipo = tipoDaColuna(query, coluna);
    QStringList linhas = query.sql().lines();
    const LinhasTag tags = LocalizaTags(linhas);
    int posicao = int(linhas.size());
    if (tags.where >= 0) {
        posicao = tags.where;
        const int fim = tags.orderBy > tags.where ? tags.orderBy : int(linhas.size());
        linhas.erase(linhas.begin() + tags.where, linhas.begin() + fim);
    }

    // The column as text in the module's forms, as the original server compared it.
    const QString comoTexto = ColunaComoTexto(coluna, tipo);
    QString expressao = ColunaSql(coluna);
    QString valor = texto.trimmed();
    QVariant valorTipado;
    if (caixa == CaixaPesquisa::Maiusculas) {
        expressao = QStringLiteral("UPPER(%1)").arg(comoTexto);
        valor = valor.toUpper();
    } else if (caixa == CaixaPesquisa::Minusculas) {
        expressao = QStringLiteral("LOWER(%1)").arg(comoTexto);
        valor = valor.toLower();
    }
    QString condicao;
    if (operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") || operador == QLatin1String("Finalizado")) {
        if (caixa == CaixaPesquisa::Identico) expressao = comoTexto;
        // For "abc" the pattern is "abc%" with Iniciado, "%abc" with Finalizado and "%abc%" with
        // Contendo.
        if (operador != QLatin1String("Iniciado")) valor.prepend(QLatin1Char('%'));
        if (operador != QLatin1String("Finalizado")) valor.append(QLatin1Char('%'));
        condicao = QStringLiteral("LIKE :") + parametroPesquisa + semEscape;
    } else {
        static const QStringList comparacoes{"=", "<", "<=", ">", ">=", "<>"};
        // The operator is written into the SQL, not bound, so only these six may pass.
        if (!comparacoes.contains(operador)) throw Error(QStringLiteral("Operador \"%1\" inválido.").arg(operador));
        condicao = operador + QStringLiteral(" :") + parametroPesquisa;
        // The column itself is compared in its own type, with the text read in the module's forms.
        if (caixa == CaixaPesquisa::Identico && !ehTexto(tipo)) valorTipado = ValorNoTipo(tipo, valor);
    }
    linhas.insert(posicao, QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + condicao);
    // Inserted second at the same index, so the tag ends up above its WHERE line, where the next
    // search finds it.
    linhas.insert(posicao, QLatin1String(TagWhere));
    query.sql().setLines(linhas);
    query.paramByName(parametroPesquisa).setValue(valorTipado.isValid() ? valorTipado : QVariant(valor));
}

// Needs SQL whose last line belongs to a WHERE condition, as MontaPesquisaPalavra leaves it when
// there is no order block; it neither adds a WHERE nor opens the query.
void AcrescentaFiltroAtivo(db::Query& query, const QStringList& colunas, const QString& coluna, int valor)
{
    exigeColuna(colunas, coluna);
    query.sql().add(QStringLiteral("AND %1 = :%2").arg(ColunaSql(coluna), parametroAtivo));
    // Untyped, so a text column compares as well as a numeric one.
    query.paramByName(parametroAtivo).setAsString(QString::number(valor));
}

void OrdenaPorColunaTag(db::Query& query, const QStringList& colunas, const QString& coluna)
{
    exigeColuna(colunas, coluna);
    QStringList linhas = query.sql().lines();
    const LinhasTag tags = LocalizaTags(linhas);
    // Everything from the tag on is dropped, so the order block must be the last part of the SQL;
    // repeated calls then keep just one.
    if (tags.orderBy >= 0) linhas.erase(linhas.begin() + tags.orderBy, linhas.end());
    linhas << QLatin1String(TagOrderBy) << QStringLiteral("ORDER BY ") + ColunaSql(coluna);
    query.sql().setLines(linhas);
    query.open();
}

// Sorting by the same column again flips the direction: the ASC with its marker comment, once
// found in the text, turns into DESC, and on the next call back into ASC; another column starts at
// ASC.
QString OrdenaPorColunaTexto(const QString& sql, const QStringList& colunas, const QString& coluna)
{
    exigeColuna(colunas, coluna);
    QString texto = sql;
    if (texto.endsWith(QLatin1String("\r\n")))
        texto.chop(2);
    else if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);

    // A plain text search: the first "where" and the first "order by", in any letter case, count
    // as the main query's, and a "where" after the "order by" is ignored.
    const int posWhere = int(texto.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive));
    const int posOrder = int(texto.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive));
    const bool temWhere = posWhere >= 0 && (posOrder < 0 || posWhere < posOrder);
    QString cabeca = texto;
    QString partWhere;
    QString partOrder;
    if (temWhere) {
        cabeca = texto.left(posWhere);
        const int fim = posOrder >= 0 ? posOrder : int(texto.size());
        partWhere = texto.mid(posWhere + 5, fim - posWhere - 5);
    } else if (posOrder >= 0) {
        cabeca = texto.left(posOrder);
    }
    if (posOrder >= 0) partOrder = texto.mid(posOrder + 8);

    QString novo = cabeca;
    if (temWhere) novo += QStringLiteral(" where ") + partWhere.trimmed();
    const QString nome = ColunaSql(coluna);
    if (partOrder.trimmed() != nome) {
        const QString ascendente = QStringLiteral(" ASC /* ORDER ASC */");
        const bool jaAscendente = texto.contains(QStringLiteral(" order by ") + nome + ascendente, Qt::CaseInsensitive);
        novo += QStringLiteral(" order by ") + nome + (jaAscendente ? QStringLiteral(" DESC /* ORDER DESC */") : ascendente);
    }
    return novo;
}

// These names must also be keys of the table in operadorSql: one offered here but missing there
// would throw in AplicaCriterios.
QStringList OperadoresCriterio()
{
    return {"CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL", "INICIADO", "MAIOR", "MAIOR IGUAL",
            "MENOR", "MENOR IGUAL", "NULO"};
}

// Builds a WHERE from the criteria, tests it, then opens MTable with it. A false result comes
// after a message and before MTable's SQL is changed; an unknown operator throws Error, also
// before any change. An empty list just removes the tagged where block.
bool AplicaCriterios(db::Query& MTable, const QList<TCriterio>& criterios)
{
    // The caller's parameter values, by position.
    std::vector<QVariant> parametrosSalvos;
    for (const db::Param& p : MTable.params()) parametrosSalvos.push_back(p.value());

    QStringList linhas = MTable.sql().lines();
    LinhasTag tags = LocalizaTags(linhas);
    // A tag in the first line counts as absent.
    QStringList cauda;
    if (tags.orderBy > 0) {
        cauda = linhas.mid(tags.orderBy);
        linhas = linhas.mid(0, tags.orderBy);
    }
    if (tags.where > 0 && tags.where < linhas.size()) linhas = linhas.mid(0, tags.where);

    std::vector<std::pair<QString, QVariant>> valores;
    auto novoParametro = [&](const QVariant& v) {
        const QString nome = QStringLiteral("KARDO_CRITERIO_%1").arg(valores.size() + 1);
        valores.emplace_back(nome, v);
        return QLatin1Char(':') + nome;
    };
    try {
        for (int i = 0; i < criterios.size(); ++i) {
            const TCriterio& c = criterios[i];
            if (i == 0) linhas << QLatin1String(TagWhere) << QStringLiteral("WHERE ");
            const SqlCriterio op = operadorSql(c.OPERADOR);
            const QString campo = c.CAMPO.trimmed();
            const db::FieldType tipo = tipoDaColuna(MTable, campo);
            const QString coluna = op.like ? ColunaComoTexto(campo, tipo) : ColunaSql(campo);

            QString valor;
            const QString v1 = c.VALOR1.trimmed();
            // NULO binds nothing: valor stays empty and the line ends at IS NULL.
            if (c.OPERADOR == QLatin1String("NULO")) {
            } else if (c.OPERADOR == QLatin1String("DENTRO")) {
                QStringList itens;
                // As the first criterion, "1, 2" becomes (:KARDO_CRITERIO_1, :KARDO_CRITERIO_2);
                // each item is trimmed and gets a parameter of its own.
                for (const QString& item : c.VALOR1.split(QLatin1Char(',')))
                    itens << novoParametro(valorDoTipo(tipo, item.trimmed()));
                valor = QLatin1Char('(') + itens.join(QStringLiteral(", ")) + QLatin1Char(')');
            } else if (op.like) {
                QString padrao = v1;
                if (c.OPERADOR != QLatin1String("INICIADO")) padrao.prepend(QLatin1Char('%'));
                if (c.OPERADOR != QLatin1String("FINALIZADO")) padrao.append(QLatin1Char('%'));
                valor = novoParametro(padrao) + semEscape;
            } else {
                valor = novoParametro(valorDoTipo(tipo, v1));
                if (c.OPERADOR == QLatin1String("ENTRE"))
                    valor += QStringLiteral(" AND ") + novoParametro(valorDoTipo(tipo, c.VALOR2.trimmed()));
            }
            // Any connector but "OU" counts as AND; no brackets are added, so an AND binds tighter
            // than a neighbouring OR. The first criterion needs no connector because it follows
            // the WHERE line.
            QString linha = i == 0 ? QString() : (c.CONECTOR == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND"));
            linha += QStringLiteral("  ") + coluna + QLatin1Char(' ') + op.operador;
            if (!valor.isEmpty()) linha += QLatin1Char(' ') + valor;
            linhas << linha;
        }
    } catch (const DataInvalida&) {
        ui::MessageDlg(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"), ui::MsgType::Error, ui::Ok);
        return false;
    }
    if (int(parametrosSalvos.size() + valores.size()) > db::MaxParametros) {
        ui::MessageDlg(QStringLiteral("O critério tem valores demais: o banco de dados aceita no máximo %1 valores "
                                      "por consulta.")
                           .arg(db::MaxParametros - int(parametrosSalvos.size())),
                       ui::MsgType::Error, ui::Ok);
        return false;
    }

    // Saved values go in by position first, then the criteria by name. On a repeated search the
    // saved list still holds the old criteria's values, and the second loop overwrites them; the
    // count check covers lines that were cut together with their parameters.
    auto vincula = [&](db::Query& q) {
        for (std::size_t i = 0; i < parametrosSalvos.size() && int(i) < q.paramCount(); ++i)
            q.param(int(i)).setValue(parametrosSalvos[i]);
        for (const auto& [nome, valor] : valores) q.paramByName(nome).setValue(valor);
    };

    bool passou = false;
    {
        db::Query teste(MTable.database());
        QStringList linhasTeste = linhas;
        linhasTeste << (criterios.isEmpty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0"));
        teste.sql().setLines(linhasTeste);
        db::Savepoint savepoint(MTable.database());
        try {
            vincula(teste);
            teste.open();
            passou = true;
            teste.close();
            savepoint.release();
        } catch (const std::exception&) {
            // Any error fails the test; the savepoint keeps an open transaction usable.
        }
    }
    if (!passou) {
        ui::MessageDlg(QStringLiteral("Erro no Critério de Seleção!"), ui::MsgType::Error, ui::Ok);
        return false;
    }
    // Reached only after the test query has opened; the order block set aside earlier goes back
    // behind the criteria.
    MTable.sql().setLines(linhas + cauda);
    vincula(MTable);
    MTable.open();
    return true;
}

}  // namespace kardo
