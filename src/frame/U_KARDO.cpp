/*
 * Shared helpers of the module: short reads and writes on its database connection, the check of
 * state registrations through an external library, switching of marked SQL fragments, locking of
 * form controls, grid export and small text functions. The single-value lookups go through
 * primeiroValor, which runs one statement on the Data_Base alias. ExecutaNaTransacao wraps a
 * caller's work so that it takes effect whole or is undone, also inside a transaction already
 * open.
 */
#include "frame/U_KARDO.h"

#include "frame/U_ConfiguracaoModulo.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/textfile/text_file.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/grid_export.h"
#include "platform/ui/message_box.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>
#include <dlfcn.h>
#include <optional>

namespace kardo {

bool LogAtivo = false;

namespace {

// One statement on the module's connection, read and freed.
QVariant primeiroValor(const QString& sql, const std::function<void(db::Query&)>& bind = {})
{
    // The result is an invalid QVariant when no row comes back, which toString or toInt turn into
    // an empty text or 0. The binding runs between setSql and open, since the parameters come from
    // the statement.
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(sql);
    if (bind) bind(q);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

}  // namespace

void GravaLogAuditoria(QString& observacao, const QString& action, const QString& form)
{
    // Goes on only when the setting reads 0; a missing row, Null or another number ends the call.
    const QVariant ativa = ValorConfiguracao(QStringLiteral("ativa_log_auditoria"));
    if (!ativa.isValid() || ativa.isNull() || ativa.toDouble() != 0) return;
    if (UsuarioAtual() == QLatin1String("KARDO")) return;
    if (!LogAtivo) return;
    // The server function swallows its own insert errors and never commits; the savepoint keeps
    // even a failed call from aborting a transaction the caller has open.
    db::Database& database = db::Database::byAlias(QStringLiteral("Data_Base"));
    try {
        db::Savepoint savepoint(database);
        db::Query q(database);
        q.setSql(QStringLiteral("SELECT kardo.grava_log_kardo(:form, :action, :log)"));
        q.paramByName(QStringLiteral("form")).setAsString(form);
        q.paramByName(QStringLiteral("action")).setAsString(action);
        q.paramByName(QStringLiteral("log")).setAsString(observacao);
        q.execSql();
        savepoint.release();
    } catch (const std::exception&) {
        // The audit log never stops the work it records.
    }
}

QString NomeEmpresa(double codigoEmpresa)
{
    // Zero or less stands for all companies and needs no query; an unknown code gives an empty
    // text.
    if (codigoEmpresa <= 0) return QStringLiteral("<Todas>");
    const QVariant nome = primeiroValor(QStringLiteral("SELECT RAZAO_SOCIAL FROM KARDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa"),
                                        [&](db::Query& q) { q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa); });
    return nome.toString().toUpper();
}

// A missing logo, bytes that are no image and a failed query all end in a null image, so callers
// need just isNull.
QImage LogotipoEmpresa()
{
    try {
        const QVariant logo = primeiroValor(QStringLiteral("SELECT LOGOTIPO FROM KARDO_FIS.EMPRESA "
                                                           "WHERE CODIGO_EMPRESA = pkg_kardo.get_empresa()"));
        if (!logo.isValid() || logo.isNull()) return {};
        QImage image;
        image.loadFromData(logo.toByteArray());
        return image;
    } catch (const std::exception&) {
        return {};
    }
}

QString UsuarioAtual() { return primeiroValor(QStringLiteral("SELECT upper(session_user) AS usuario")).toString(); }

QVariant EmpresaAtual()
{
    // Null and no row both become an invalid QVariant, so isValid alone tells whether a company is
    // set.
    const QVariant v = primeiroValor(QStringLiteral("SELECT pkg_kardo.get_empresa() AS empresa"));
    if (!v.isValid() || v.isNull()) return {};
    return QVariant(v.toInt());
}

QDateTime DataHoraServidor() { return primeiroValor(QStringLiteral("SELECT kardo.sysdate() AS data_hora")).toDateTime(); }

QVariant ValorConfiguracao(const QString& coluna)
{
    // A column name cannot be a bound parameter, so it is put into the text and has to come from
    // the code itself. Without a configuration row the result is an invalid QVariant.
    return primeiroValor(QStringLiteral("SELECT %1 FROM KARDO.CONFIG_KARDO LIMIT 1").arg(coluna));
}

QVariant BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                    const QVariant& valorChave, const QString& condicao)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(coluna, tabela, colunaChave);
    // The parentheses keep an OR inside the condition: with "A = 1 OR B = 2" the key still
    // restricts both sides.
    if (!condicao.isEmpty()) sql += QStringLiteral("\nAND (%1)").arg(condicao);
    // The key in its own type: its text in the module's format ("12,5") is no number to the server.
    return primeiroValor(sql, [&](db::Query& q) { q.param(0).setValue(valorChave); });
}

double ProximoSequencial(const QString& sequencia)
{
    const QString nome = sequencia.trimmed();
    try {
        // Each successful call uses up a number: PostgreSQL does not take a nextval back on
        // rollback, so gaps are normal.
        return primeiroValor(QStringLiteral("SELECT nextval(:sequencia) AS SEQUENCIAL"),
                             [&](db::Query& q) { q.paramByName(QStringLiteral("sequencia")).setAsString(nome); })
            .toDouble();
    } catch (const std::exception&) {
        throw Error(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

// Removes the whole list stored under chave. InsereClausulaIn adds one row a call and replaces
// none, so a key used again has to be emptied here first.
void ExcluiClausulaIn(int chave)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("DELETE FROM KARDO.CLAUSULA_IN WHERE CHAVE = :chave"));
    q.paramByName(QStringLiteral("chave")).setAsInteger(chave);
    q.execSql();
}

void InsereClausulaIn(int chave, const QVariant& valor)
{
    QString coluna;
    // The variant's type picks the column: an Int 7 goes to NUMERO, a QString to CARACTER. A type
    // not listed, such as Bool or an invalid variant, leaves coluna empty and throws before any
    // statement runs.
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:  // what the query layer reads count(*) and bigint as
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        coluna = QStringLiteral("NUMERO");
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        coluna = QStringLiteral("DATA");
        break;
    case QMetaType::QString:
    case QMetaType::QChar:
        coluna = QStringLiteral("CARACTER");
        break;
    default:
        break;
    }
    if (coluna.isEmpty()) throw Error(QStringLiteral("Tipo de dado inválido!"));
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("INSERT INTO KARDO.CLAUSULA_IN ( CHAVE , %1 ) VALUES ( :CHAVE , :DADOS )").arg(coluna));
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // The value travels in its own type; the server puts it in the column's.
    q.paramByName(QStringLiteral("DADOS")).setValue(valor);
    q.execSql();
}

// Asks the library's ConsisteInscricaoEstadual about a registration; EscolhaInscricao reads a
// result of 1 as invalid. "ISENTO" returns 0 without loading the library, and only dots are
// stripped: "12.345-6" is passed as "12345-6". The library is opened and closed on each call that
// gets that far.
int ValidaInscricaoEstadual(const QString& inscricao, const QString& uf)
{
    if (inscricao == QLatin1String("ISENTO")) return 0;
    QString numero = inscricao;
    numero.remove(QLatin1Char('.'));

    // Only an absolute path: a bare name would go through the loader's search path.
    const QString caminho = CaminhoBibliotecaInscricao();
    // RTLD_NOW makes a library with unresolved symbols fail here, where it becomes an Error, and
    // not in the middle of the call.
    void* biblioteca = QDir::isAbsolutePath(caminho) ? dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL)
                                                      : nullptr;
    if (!biblioteca) throw Error(QStringLiteral("DllInscE32.Dll Checagem Inscrição Estadual não carregada"));
    using Consiste = int (*)(const char*, const char*);
    auto consiste = reinterpret_cast<Consiste>(dlsym(biblioteca, "ConsisteInscricaoEstadual"));
    if (!consiste) {
        dlclose(biblioteca);
        throw Error(QStringLiteral("Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual"));
    }
    // Held in variables so that the buffers behind constData live until the call returns.
    const QByteArray numeroAnsi = TextFile::toWindows1252(numero);
    const QByteArray ufAnsi = TextFile::toWindows1252(uf);
    const int resultado = consiste(numeroAnsi.constData(), ufAnsi.constData());
    dlclose(biblioteca);
    return resultado;
}

// Switches the marked fragments of each name on or off. Off, the opening tag loses its comment end
// and the closing tag its comment start, so everything between them becomes one SQL comment, and
// (I) and (F) both turn into (R). On reverses this.
QString AjustaMarcadoresTexto(const QString& sql, const QStringList& nomes, bool ligar)
{
    QString texto = sql;
    for (const QString& nome : nomes) {
        const QString ativoI = QStringLiteral("/*") + nome + QStringLiteral("(I)*/");
        const QString ativoF = QStringLiteral("/*") + nome + QStringLiteral("(F)*/");
        const QString inativoI = QStringLiteral("/*") + nome + QStringLiteral("(R)");
        const QString inativoF = nome + QStringLiteral("(R)*/");
        const QString& abre = ligar ? inativoI : ativoI;
        const QString& fecha = ligar ? inativoF : ativoF;
        const QString& novoAbre = ligar ? ativoI : inativoI;
        const QString& novoFecha = ligar ? ativoF : inativoF;
        // Each pass switches the first fragment; a switched one no longer carries the tags
        // looked for, so the loop ends. A closing tag before its opening tag ends it as well.
        for (;;) {
            const auto inicio = texto.indexOf(abre);
            const auto fimTag = texto.indexOf(fecha);
            if (inicio < 0 || fimTag < 0 || fimTag < inicio) break;
            const auto fim = fimTag + fecha.size();
            QString trecho = texto.mid(inicio, fim - inicio);
            trecho.replace(abre, novoAbre);
            trecho.replace(fecha, novoFecha);
            // Off doubles a colon, so :A becomes ::A and a cast :: becomes ::::; on halves each
            // pair again, which restores both.
            if (ligar) trecho.replace(QLatin1String("::"), QLatin1String(":"));
            else trecho.replace(QLatin1String(":"), QLatin1String("::"));
            texto = texto.left(inicio) + trecho + texto.mid(fim);
        }
    }
    return texto;
}

void AjustaMarcadoresSQL(db::Query& query, const QStringList& nomes, bool ligar)
{
    query.sql().setText(AjustaMarcadoresTexto(query.sql().text(), nomes, ligar));
}

namespace {

// A group box of radio buttons: the data-bound group, or a plain box whose buttons are all radios.
bool grupoDeRadios(const QWidget* w)
{
    if (w->property("kardoRadioGroup").toBool()) return true;
    if (!qobject_cast<const QGroupBox*>(w)) return false;
    const auto botoes = w->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    // The test for an empty list is needed because all_of is true for one, and a box without
    // buttons is no radio group.
    return !botoes.isEmpty()
           && std::all_of(botoes.begin(), botoes.end(), [](QAbstractButton* b) { return qobject_cast<QRadioButton*>(b); });
}

// How a control is locked: made read-only, so its text can still be selected and copied, disabled,
// or left as it is.
enum class Chave { SomenteLeitura, Habilita, Mantem };

// The order of the tests decides. QLineEdit is matched by its exact class, so subclasses other
// than ui::DBEdit fall through to Habilita; the lookup combo and the grid come before the general
// combo and item view tests, and QRadioButton before QAbstractButton, from which it derives.
Chave chaveDoControle(const QWidget* w)
{
    if (w->metaObject() == &QLineEdit::staticMetaObject || qobject_cast<const ui::DBEdit*>(w)) return Chave::SomenteLeitura;
    // Plain and data-bound combo boxes, single radio buttons and other item views keep their state.
    if (qobject_cast<const ui::DBLookupComboBox*>(w) || qobject_cast<const ui::DataGrid*>(w) || grupoDeRadios(w))
        return Chave::Habilita;
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QRadioButton*>(w) || qobject_cast<const QAbstractItemView*>(w))
        return Chave::Mantem;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w))
        return Chave::Habilita;
    return Chave::Mantem;
}

// Controls whose inner parts (an edit in a combo or date edit, the views of a grid) are theirs.
bool composto(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const ui::DataGrid*>(w);
}

}  // namespace

void HabilitaControles(QWidget* container, bool habilitar)
{
    for (QObject* object : container->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w) continue;
        // Inner widgets of a composite are not visited; otherwise the edit within a combo box
        // would get a state of its own.
        if (!composto(w)) HabilitaControles(w, habilitar);
        switch (chaveDoControle(w)) {
        // The cast relies on chaveDoControle giving SomenteLeitura just to QLineEdit and
        // ui::DBEdit, so the latter has to stay a QLineEdit.
        case Chave::SomenteLeitura: static_cast<QLineEdit*>(w)->setReadOnly(!habilitar); break;
        case Chave::Habilita: w->setEnabled(habilitar); break;
        case Chave::Mantem: break;
        }
    }
}

// Tells whether the current record has unsaved changes. In Edit the old and new values are
// compared as formatted text, so a difference the format does not show is no change; in Insert one
// filled field is enough, a default value included; a modified blob counts in any state.
bool RegistroAlterado(db::Query* query)
{
    if (!query || !query->active()) return false;
    if (query->isEmpty() && query->state() != db::Query::State::Insert) return false;
    const auto state = query->state();
    for (int i = 0; i < query->fieldCount(); ++i) {
        const db::Field f = query->field(i);
        if (f.blobModified()) return true;
        if (state == db::Query::State::Edit && formatValue(f.value()) != formatValue(f.oldValue())) return true;
        if (state == db::Query::State::Insert && !f.isNull()) return true;
    }
    return false;
}

QString EscolheArquivoExportacao()
{
    ui::SaveDialogRequest pedido{QStringLiteral("Exportar dados do grid"),
                                 {QStringLiteral("Excel XLSX (*.xlsx *.XLSX)"), QStringLiteral("Excel XLS (*.xls *.XLS)")},
                                 QStringLiteral("Null")};
    pedido.askBeforeReplacing = false;  // asked below, in the system's words
    const QString nome = ui::SaveDialog(pedido);
    if (nome.isEmpty() || !ConfirmaSubstituicao(nome)) return {};
    return nome;
}

bool ConfirmaSubstituicao(const QString& caminho)
{
    return !QFileInfo::exists(caminho.trimmed())
           || ui::MessageDlg(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), ui::MsgType::Confirmation,
                             ui::Yes | ui::No)
                  == ui::Yes;
}

void ExportaGridExcel(ui::GridExportSource& grid)
{
    const QString nome = EscolheArquivoExportacao();
    if (nome.isEmpty()) return;
    // The suffix is the text after the last dot: "a.b.xlsx" gives ".XLSX", while a name without
    // one gives "." and so the error.
    const QString extensao = QLatin1Char('.') + QFileInfo(nome).suffix().toUpper();
    if (extensao == QLatin1String(".XLS")) grid.exportToXls(nome);
    else if (extensao == QLatin1String(".XLSX")) grid.exportToXlsx(nome);
    else throw Error(QStringLiteral("Extensão de arquivo não suportada!"));
    ui::MessageDlg(QStringLiteral("Exportação do grid concluída."), ui::MsgType::Information, ui::Ok);
}

QString SubstituiTexto(const QString& texto, const QString& procurado, const QString& substituto)
{
    // With an empty search text QString::replace would insert the substitute between the
    // characters.
    if (procurado.isEmpty()) return texto;
    QString resultado = texto;
    resultado.replace(procurado, substituto, Qt::CaseSensitive);
    return resultado;
}

// Takes "A", a line end, "  B" and a line end to "A B": line ends are unified, the empty piece
// after the last one is dropped, and the lines are trimmed and joined by a blank. An empty line in
// the middle leaves two blanks.
QString JuntaLinhas(const QString& texto)
{
    QString normalizado = texto;
    normalizado.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList linhas = normalizado.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty() && normalizado.endsWith(QLatin1Char('\n'))) linhas.removeLast();
    QString resultado;
    for (const QString& linha : linhas) resultado += linha.trimmed() + QLatin1Char(' ');
    return resultado.trimmed();
}

// An ordinary function, so both values are worked out before the call, whichever is returned; a
// Null condition counts as false.
QVariant IIf(const QVariant& condicao, const QVariant& primeiro, const QVariant& segundo)
{
    return condicao.toBool() ? primeiro : segundo;
}

// Runs trabalho so that it takes effect whole or not at all. Without an open transaction it starts
// and commits its own; within one it uses a savepoint, so a failure undoes just this work and the
// outer transaction remains the caller's to end.
void ExecutaNaTransacao(db::Database& banco, const std::function<void()>& trabalho, const std::function<void()>& aoFalhar)
{
    const bool propria = !banco.inTransaction();
    std::optional<db::Savepoint> ponto;
    if (propria) banco.startTransaction();
    else ponto.emplace(banco);
    try {
        trabalho();
        // Also a transaction lost with the connection is ended by its owner: its commit reports
        // the loss, its rollback gives the queries their rows back.
        if (!propria) ponto->release();
        else banco.commit();
    } catch (...) {
        try {
            if (!propria) ponto->rollback();
            else banco.rollback();
        } catch (...) {
            // The first error is the one to report.
        }
        // Called after the rollback attempt, so it does not run amid the failed work; an error of
        // its own is dropped, and the first one goes on to the caller.
        if (aoFalhar) {
            try {
                aoFalhar();
            } catch (...) {
            }
        }
        throw;
    }
}

}  // namespace kardo
