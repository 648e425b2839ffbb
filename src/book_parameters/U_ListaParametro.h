#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace kardo::db {
class Query;
class UpdateSql;
}
namespace kardo::ui {
class DataSource;
}

class QWidget;

namespace kardo {

// The refusal of the parameter windows: the message in an error box, the focus on the control
// when it can take it, and a silent stop.
[[noreturn]] void ParametroRecusado(const QString& texto, QWidget* foco = nullptr);
// The same as a warning.
[[noreturn]] void ParametroAdvertido(const QString& texto, QWidget* foco = nullptr);
// Numbers of the rows of a list, for a picker that must not offer them again: "NOT IN (...)"
// of the column's integer values, or "" when the list holds none.
QString ExcluiValores(const QString& expressao, const QStringList& valores);
QStringList ValoresDaColuna(db::Query& query, const QString& coluna);
// The row is being inserted or changed.
bool EmEdicao(const db::Query* query);

// What one list of a parameter set is: its table, key and sequence, the columns an insert and an
// update write, and the query that lists it (its parameters are bound by the caller).
struct TDefinicaoLista {
    QString tabela;
    QString chave;
    QString sequencia;
    QStringList colunasInsercao;  // besides the key
    QStringList colunasAlteracao;  // empty: the list is only inserted into and deleted from
    QStringList consulta;
    // The columns shown for a row that only the workstation holds yet, by the row's values
    // (":NAME" markers); empty when the list shows nothing but its own columns.
    QStringList exibicao;
};

// A list that hangs off a parameter set. Its rows wait in the query's cached updates until the
// set is saved: Aplica writes them inside the set's transaction, Confirma forgets them after
// the commit and Desfaz drops them when the set is cancelled. So no row reaches the table
// without its set, and cancelling the set undoes its lists.
class TListaParametro : public QObject {
    Q_OBJECT
public:
    TListaParametro(const QString& nome, TDefinicaoLista definicao, QObject* parent);
    ~TListaParametro() override;

    db::Query* Query;
    db::UpdateSql* Update;
    ui::DataSource* DataSource;
    const TDefinicaoLista& definicao() const { return definicao_; }

    // Opens the list with the parameters set; a list that holds changes not yet written keeps
    // them and is not read again.
    void Abre();
    bool Pendente() const;

    // A new row: key from the sequence, the given values, the shown columns; then posted.
    void NovaLinha(const QVariantMap& valores);
    // Removes the current row (a cached delete).
    void RemoveAtual();
    // A row, other than the one with the given key, whose column holds the value.
    bool Contem(const QString& coluna, const QVariant& valor, const QVariant& excetoChave = {}) const;

    void Aplica();
    void Confirma();
    void Desfaz();

    // Called before each post; throws to refuse it.
    std::function<void(db::Query&)> validaLinha;
    // After each open, e.g. for the buttons that follow the list's rows.
    std::function<void()> aposAbrir;

private:
    void completaExibicao();

    TDefinicaoLista definicao_;
};

}  // namespace kardo
