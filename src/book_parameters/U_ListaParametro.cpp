/*
 * Implements a list whose row changes wait in cached updates, along with the refusals and small
 * query helpers of the parameter windows. The constructor derives the insert, update and delete
 * statements from the definition and routes the query's events to validaLinha and aposAbrir. The
 * caller sets the query's parameters and calls Abre; rows then come in through NovaLinha or an
 * editor and go out through RemoveAtual. Aplica sends the changes to the database, Confirma clears
 * them after the commit and Desfaz throws them away.
 */
#include "book_parameters/U_ListaParametro.h"

#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/data_source.h"
#include "platform/ui/message_box.h"

#include <QWidget>

namespace kardo {

namespace {

// Puts the prefix before each column: A and B with ":" give ":A, :B".
QString marcadores(const QStringList& colunas, const QString& prefixo)
{
    QStringList m;
    for (const QString& c : colunas) m << prefixo + c;
    return m.join(QStringLiteral(", "));
}

[[noreturn]] void recusa(const QString& texto, ui::MsgType tipo, QWidget* foco)
{
    ui::MessageDlg(texto, tipo, ui::Ok);
    // A control on a hidden tab is not visible and gets no focus, so a caller that wants the focus
    // there shows the page first.
    if (foco && foco->isVisible() && foco->isEnabled() && foco->focusPolicy() != Qt::NoFocus) foco->setFocus();
    abortSilently();
}

}  // namespace

void ParametroRecusado(const QString& texto, QWidget* foco) { recusa(texto, ui::MsgType::Error, foco); }
void ParametroAdvertido(const QString& texto, QWidget* foco) { recusa(texto, ui::MsgType::Warning, foco); }

// The text starts with AND, so the caller's statement needs a WHERE already. For the expression X,
// the values "7", " 12 " and "abc" give " AND X NOT IN (7, 12)".
QString ExcluiValores(const QString& expressao, const QStringList& valores)
{
    QStringList numeros;
    for (const QString& v : valores) {
        bool ok = false;
        const qlonglong n = v.trimmed().toLongLong(&ok);
        // Only integers of the list's own rows are written into the text.
        if (ok) numeros << QString::number(n);
    }
    if (numeros.isEmpty()) return {};
    return QStringLiteral(" AND ") + expressao + QStringLiteral(" NOT IN (") + numeros.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

bool EmEdicao(const db::Query* query)
{
    return query && (query->state() == db::Query::State::Edit || query->state() == db::Query::State::Insert);
}

QStringList ValoresDaColuna(db::Query& query, const QString& coluna)
{
    QStringList valores;
    if (!query.active()) return valores;
    const QStringList nomes = query.fieldNames();
    int c = -1;
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes[i].compare(coluna, Qt::CaseInsensitive) == 0) c = i;
    if (c < 0) return valores;
    for (int r = 0; r < query.recordCount(); ++r) valores << query.valueAt(r, c).toString();
    // A row still being inserted is added as well, after the rows held by the query.
    if (query.state() == db::Query::State::Insert) valores << query.fieldByName(coluna).asString();
    return valores;
}

TListaParametro::TListaParametro(const QString& nome, TDefinicaoLista definicao, QObject* parent)
    : QObject(parent), definicao_(std::move(definicao))
{
    setObjectName(nome);
    Query = new db::Query(QStringLiteral("Data_Base"), this);
    Query->setObjectName(nome);
    Query->setCachedUpdates(true);
    Update = new db::UpdateSql(QStringLiteral("Data_Base"));
    Query->setUpdateObject(Update);
    DataSource = new ui::DataSource(Query, this);
    DataSource->setObjectName(QStringLiteral("DS_") + nome);
    Query->sql().setLines(definicao_.consulta);

    const QStringList insercao = QStringList{definicao_.chave} + definicao_.colunasInsercao;
    Update->insertSql().setLines({QStringLiteral("INSERT INTO ") + definicao_.tabela + QStringLiteral(" (") +
                                      insercao.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                  QStringLiteral("VALUES (") + marcadores(insercao, QStringLiteral(":")) +
                                      QStringLiteral(")")});
    // With no columns to change there is no update statement, as for the 1400 lists, whose posted
    // rows refuse editing.
    if (!definicao_.colunasAlteracao.isEmpty()) {
        QStringList sets;
        for (const QString& c : definicao_.colunasAlteracao) sets << c + QStringLiteral(" = :") + c;
        Update->modifySql().setLines({QStringLiteral("UPDATE ") + definicao_.tabela,
                                      QStringLiteral("   SET ") + sets.join(QStringLiteral(", ")),
                                      QStringLiteral(" WHERE ") + definicao_.chave + QStringLiteral(" = :OLD_") +
                                          definicao_.chave});
    }
    Update->deleteSql().setLines({QStringLiteral("DELETE FROM ") + definicao_.tabela,
                                  QStringLiteral(" WHERE ") + definicao_.chave + QStringLiteral(" = :OLD_") +
                                      definicao_.chave});

    // The handlers are looked up at each event, so validaLinha and aposAbrir can be assigned after
    // construction.
    Query->beforePost = [this](db::Query& q) {
        if (validaLinha) validaLinha(q);
    };
    Query->afterOpen = [this](db::Query&) {
        if (aposAbrir) aposAbrir();
    };
}

TListaParametro::~TListaParametro()
{
    // The query is a child object and is deleted only by the QObject destructor, when the
    // std::function members are already gone; clearing its handlers and its update object first
    // keeps it from reaching them.
    Query->beforePost = nullptr;
    Query->afterOpen = nullptr;
    Query->setUpdateObject(nullptr);
    delete Update;
}

bool TListaParametro::Pendente() const
{
    return Query->active() && (Query->updatesPending() || Query->state() != db::Query::State::Browse);
}

void TListaParametro::Abre()
{
    // Closing would lose the waiting rows, so the list is left open; aposAbrir still runs, so that
    // buttons depending on the rows are refreshed.
    if (Pendente()) {
        if (aposAbrir) aposAbrir();
        return;
    }
    Query->close();
    Query->open();
}

void TListaParametro::NovaLinha(const QVariantMap& valores)
{
    db::Query& q = *Query;
    // A row left in edit is posted first and can be refused by validaLinha, in which case no new
    // row is started.
    if (q.state() != db::Query::State::Browse) q.post();
    q.append();
    try {
        q.fieldByName(definicao_.chave).setValue(ProximoSequencial(definicao_.sequencia));
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) q.fieldByName(it.key()).setValue(it.value());
        completaExibicao();
        q.post();
    } catch (...) {
        // If a step fails before the row is posted, the half-filled row is cancelled and the
        // caller gets the exception.
        if (q.state() == db::Query::State::Insert) q.cancel();
        throw;
    }
}

void TListaParametro::completaExibicao()
{
    if (definicao_.exibicao.isEmpty()) return;
    db::Query& linha = *Query;
    db::Query busca(QStringLiteral("Data_Base"));
    busca.sql().setLines(definicao_.exibicao);
    // Each marker of the display query is named after a field of the row and takes its value from
    // there.
    for (db::Param& p : busca.params()) p.setValue(linha.fieldByName(p.name()).value());
    busca.open();
    if (busca.isEmpty()) return;
    // Result columns are matched by name; one the list does not have is skipped.
    for (int i = 0; i < busca.fieldCount(); ++i)
        if (auto campo = linha.findField(busca.field(i).fieldName())) campo->setValue(busca.field(i).value());
}

void TListaParametro::RemoveAtual()
{
    if (Query->active() && !Query->isEmpty()) Query->remove();
}

bool TListaParametro::Contem(const QString& coluna, const QVariant& valor, const QVariant& excetoChave) const
{
    const db::Query& q = *Query;
    if (!q.active()) return false;
    const QStringList nomes = q.fieldNames();
    auto indice = [&](const QString& nome) {
        for (int i = 0; i < nomes.size(); ++i)
            if (nomes[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const int c = indice(coluna);
    const int k = indice(definicao_.chave);
    if (c < 0 || k < 0) return false;
    // Values are compared as trimmed text, so 5 and " 5 " count as equal.
    const QString procurado = valor.toString().trimmed();
    const QString excluida = excetoChave.toString();
    for (int r = 0; r < q.recordCount(); ++r) {
        if (!excluida.isEmpty() && q.valueAt(r, k).toString() == excluida) continue;
        if (q.valueAt(r, c).toString().trimmed() == procurado) return true;
    }
    return false;
}

void TListaParametro::Aplica()
{
    if (Query->active()) Query->applyUpdates();
}

void TListaParametro::Confirma()
{
    if (Query->active()) Query->commitUpdates();
}

void TListaParametro::Desfaz()
{
    if (Query->active()) Query->cancelUpdates();
}

}  // namespace kardo
