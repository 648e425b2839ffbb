#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace kardo::db {
class Database;
class Query;
}
namespace kardo::ui {
class GridExportSource;
}

namespace kardo {

// Set by the browse-list base when a list window is created and by the EFD exports before
// they log; the audit log writes nothing before that.
extern bool LogAtivo;

void GravaLogAuditoria(QString& observacao, const QString& action, const QString& form);
QString NomeEmpresa(double codigoEmpresa);
QImage LogotipoEmpresa();  // a null image when there is none
QString UsuarioAtual();
QVariant EmpresaAtual();
QDateTime DataHoraServidor();
QVariant ValorConfiguracao(const QString& coluna);
QVariant BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                    const QVariant& valorChave, const QString& condicao = {});
double ProximoSequencial(const QString& sequencia);

void ExcluiClausulaIn(int chave);
void InsereClausulaIn(int chave, const QVariant& valor);

int ValidaInscricaoEstadual(const QString& inscricao, const QString& uf);

void AjustaMarcadoresSQL(db::Query& query, const QStringList& nomes, bool ligar);
// The same switch over a text, for code that holds SQL outside a query.
QString AjustaMarcadoresTexto(const QString& sql, const QStringList& nomes, bool ligar);

// Line edits and data-bound edits turn read-only; other edits, buttons, check boxes, date edits,
// radio groups, lookup combos and data grids are enabled or disabled; the rest keeps its state.
void HabilitaControles(QWidget* container, bool habilitar);

// Runs the work in a transaction of its own, or in a savepoint of the caller's transaction, whose
// commit or rollback stays with its owner. On any error everything the work wrote is rolled
// back, aoFalhar runs (its own errors are ignored) and the first error is raised again.
void ExecutaNaTransacao(db::Database& banco, const std::function<void()>& trabalho,
                        const std::function<void()>& aoFalhar = {});
bool RegistroAlterado(db::Query* query);

void ExportaGridExcel(ui::GridExportSource& grid);
QString EscolheArquivoExportacao();
// An existing file is replaced only when the user says so ("Arquivo já existe. Deseja
// substituí-lo?"); true when there is none.
bool ConfirmaSubstituicao(const QString& caminho);

QString SubstituiTexto(const QString& texto, const QString& procurado, const QString& substituto);
QString JuntaLinhas(const QString& texto);
QVariant IIf(const QVariant& condicao, const QVariant& primeiro, const QVariant& segundo);

}  // namespace kardo
