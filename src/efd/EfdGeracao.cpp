#include "efd/EfdGeracao.h"

#include "efd/EfdBlocos.h"
#include "efd/EfdCatalogo.h"
#include "frame/U_ArquivoTexto.h"
#include "frame/U_KARDO.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

using kardo::db::Param;
using kardo::db::Query;

namespace kardo::efd {

namespace {

const QString Alias = QStringLiteral("Data_Base");

// Whether a text is a whole number as the server writes one: an optional sign, then digits.
bool ehInteiro(QStringView t)
{
    const qsizetype inicio = !t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
    if (t.size() == inicio) return false;
    for (qsizetype i = inicio; i < t.size(); ++i)
        if (!t[i].isDigit()) return false;
    return true;
}

// Keys of a batched child and of its parent are equal as whole numbers when both are, else as
// text: a whole number's key is its digits, whatever its column's type.
QString textoChave(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::trunc(d) == d && std::abs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    default: {
        const QString t = v.toString();
        bool inteiro = false;
        const qint64 n = ehInteiro(t) ? t.toLongLong(&inteiro) : 0;
        return inteiro ? QString::number(n) : t;
    }
    }
}

// The run's values into the statement's parameters of the same name.
void vinculaValores(Query& q, const QVariantMap& valores)
{
    for (Param& p : q.params())
        if (valores.contains(p.name().toLower())) p.setValue(valores.value(p.name().toLower()));
}

// Each row's number in the column into the key, in one statement (Null as 0, a fraction
// rounded, as a row read by the client gives them).
void preencheLista(const QString& fonte, const Perfil& perfil, const QVariantMap& valores, Chave chave,
                   const QString& coluna)
{
    Query q(Alias);
    q.setSql(QStringLiteral("INSERT INTO KARDO.CLAUSULA_IN (CHAVE, NUMERO)\n"
                            "SELECT %1, coalesce(round(CAST(X.%2 AS numeric)), 0) FROM (\n%3\n) X")
                 .arg(int(chave))
                 .arg(coluna, ExpandeFonte(fonte, perfil)));
    vinculaValores(q, valores);
    q.execSql();
}

// The code a number key collects from a column: 0 for Null, a blank or a text that is no whole
// number, so such a row adds nothing.
qint64 codigoNumerico(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double) return std::llround(v.toDouble());
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Whether a child reads its parent's value as a text (CAST(:parametro AS text)): its batch takes
// the parents' own texts as keys; any other child takes them as whole numbers.
bool chavesDeTexto(const QString& sql, const QString& parametro)
{
    const QRegularExpression uso(QStringLiteral("CAST\\s*\\(\\s*:%1\\s+AS\\s+text\\s*\\)").arg(QRegularExpression::escape(parametro)),
                                 QRegularExpression::CaseInsensitiveOption);
    return uso.match(sql).hasMatch();
}

// The source of a child bound to its parent by the parameter, for every key at once: the
// parameter reads each key of the list, the key follows the source's columns. A source that
// reads the list itself (:chaves_do_lote, its key the last column) is taken as it is: a lateral
// join runs the source's whole plan once per key.
QString fontePorChaves(const QString& sql, const QString& parametro, bool texto)
{
    if (sql.contains(QLatin1String(":chaves_do_lote"), Qt::CaseInsensitive)) return sql;
    return QStringLiteral("SELECT X.*, LOTE.CHAVE_DO_LOTE FROM unnest(CAST(:chaves_do_lote AS %1[])) AS LOTE(CHAVE_DO_LOTE)\n"
                          "CROSS JOIN LATERAL (\n%2\n) X")
        .arg(texto ? QStringLiteral("text") : QStringLiteral("bigint"), db::replaceMarker(sql, parametro, QStringLiteral("LOTE.CHAVE_DO_LOTE")));
}

// The column's index in the query: the one found last time while it still names the column.
int indiceColuna(Query& q, const QString& nome, int& guardado)
{
    if (guardado < 0 || guardado >= q.fieldCount() || q.field(guardado).fieldName().compare(nome, Qt::CaseInsensitive) != 0)
        guardado = q.fieldByName(nome).index();
    return guardado;
}

// The ids of the parent's rows in the column, as an array literal of the server; Null ids have
// no children, nor have the rows the filter refuses. As texts, each the parent's own (an empty
// one binds as Null: no children either).
QString listaDeChaves(Query& pai, int coluna, const QString& registro, bool texto, const std::function<bool(int)>& filtro)
{
    QSet<QString> vistas;
    QStringList chaves;
    for (int i = 0; i < pai.recordCount(); ++i) {
        const QVariant v = pai.valueAt(i, coluna);
        if (!v.isValid() || v.isNull() || !filtro(i)) continue;
        QString chave = v.toString();
        if (texto) {
            if (chave.isEmpty()) continue;
        } else {
            bool inteiro = false;
            const qint64 n = chave.toLongLong(&inteiro);
            if (!inteiro)
                throw Error(QStringLiteral("Chave %1 do registro %2 não é um número: %3").arg(pai.fieldNames().at(coluna), registro, v.toString()));
            chave = QString::number(n);
        }
        if (vistas.contains(chave)) continue;
        vistas.insert(chave);
        chaves << chave;
    }
    return db::arrayLiteral(chaves);
}

// A batch's key of a row: a text key as it is, another as textoChave gives it.
QString chaveDaLinha(const QVariant& v, bool texto) { return texto ? v.toString() : textoChave(v); }

}  // namespace

void PreencheTabelasDeTrabalho(const Perfil& perfil, const QVariantMap& valores)
{
    // A fill keeps the few distinct rows of the month's many item lines: a hash of them in
    // memory. The planner, taking the views' filters for a few hundred rows, would sort every
    // line on disk instead.
    const db::SessionSetting semOrdenacao(Alias, QStringLiteral("enable_sort"), QStringLiteral("off"));
    for (const QString& fonte : perfil.preenchimentos) {
        Query q(Alias);
        q.setSql(ExpandeFonte(fonte, perfil));
        vinculaValores(q, valores);
        q.execSql();
    }
}

SemExercicio::SemExercicio()
    : Error(QStringLiteral("Não existe Configuração do Exercício cadastrada para o Ano relativo ao período selecionado! "))
{
}

GeracaoEFD::GeracaoEFD(const Perfil& perfil, ParametrosEFD parametros)
    : perfil_(perfil), parametros_(std::move(parametros))
{
    valores_.insert(QStringLiteral("codigo_empresa"), parametros_.codigoEmpresa);
    valores_.insert(QStringLiteral("id_apuracao_icms"), parametros_.idApuracao);
    valores_.insert(QStringLiteral("data_inicial"), parametros_.dataInicial);
    valores_.insert(QStringLiteral("data_final"), parametros_.dataFinal);
    valores_.insert(QStringLiteral("codigo_finalidade"), parametros_.finalidade);
    ganchos.insert(QStringLiteral("coleta_codigos"), [](GeracaoEFD& g, const No&, Query*) { g.coletaCodigos(); });
    GanchosBloco0(*this);
    GanchosBlocoC(*this);
    GanchosBlocoD(*this);
    GanchosBlocoE(*this);
    GanchosBlocoG(*this);
    GanchosBlocoH(*this);
    GanchosBlocoK(*this);
    GanchosBloco1(*this);
}

// A run that did not reach its end leaves no file behind: the return file removes its own.
GeracaoEFD::~GeracaoEFD() = default;

void GeracaoEFD::Executa()
{
    // Each source reads the month once or a batch of parents at once: compiling a plan (JIT)
    // costs more than it saves, most of a second a statement once a month's estimate passes the
    // server's thresholds.
    const db::SessionSetting semJit(Alias, QStringLiteral("jit"), QStringLiteral("off"));
    // 2.
    contadores_.clear();
    linhasBloco_ = 0;
    linhasArquivo_ = 0;
    totalBlocoH = 0;
    fontes_.clear();
    existe_.clear();
    lotes_.clear();
    colunasColeta_.clear();
    guardadas_.clear();
    listados_.clear();
    insereClausula_.reset();
    // 3.
    arquivo_.reset();
    arquivo_ = std::make_unique<ReturnFile>(parametros_.caminhoArquivo);
    // 4.
    for (Chave chave : perfil_.chavesLimpas) ExcluiClausulaIn(int(chave));
    // 5. and 6.
    verificaDocumentos();
    verificaExercicio();
    PreencheTabelasDeTrabalho(perfil_, valores_);
    // 7.
    if (preBlocoH) preBlocoH(*this);
    // 8.
    for (const Bloco& b : perfil_.blocos) escreveBloco(b);
    escreveBloco9();
    // 9. The whole file, then its name.
    arquivo_->commit();
}

// Documents the file cannot carry as they stand feed the report; they never stop the run.
void GeracaoEFD::verificaDocumentos()
{
    for (const Verificacao& v : perfil_.verificacoes) preencheLista(v.fonte, perfil_, valores_, v.chave, v.coluna);
    for (const auto& v : verificacoes) v(*this);
}

void GeracaoEFD::listaNaChave(const QString& fonte, Chave chave, const QString& coluna)
{
    preencheLista(fonte, perfil_, valores_, chave, coluna);
}

void GeracaoEFD::verificaExercicio()
{
    Query& q = fonte(QStringLiteral("Q_Registro0100"));
    vincula(q, nullptr, nullptr);
    q.open();
    if (q.isEmpty()) throw SemExercicio();
}

Query& GeracaoEFD::fonte(const QString& id)
{
    auto& q = fontes_[id];
    if (!q) {
        q = std::make_unique<Query>(Alias);
        q->setObjectName(id);
        q->setSql(ExpandeFonte(id, perfil_));
        q->prepare();
    }
    return *q;
}

Query& GeracaoEFD::abre(const No& no, Query* pai)
{
    Query& q = fonte(no.fonte);
    vincula(q, &no, pai);
    q.open();
    return q;
}

Query& GeracaoEFD::registro0000() { return fonte(QStringLiteral("Q_Registro0000")); }

void GeracaoEFD::vincula(Query& q, const No* no, Query* pai)
{
    // A source opened again no longer holds the rows the collection left for the block.
    if (const auto f = fontes_.find(q.objectName()); f != fontes_.end() && f->second.get() == &q)
        guardadas_.erase(q.objectName());
    q.close();
    for (Param& p : q.params()) {
        const QString nome = p.name().toLower();
        const Vinculo* v = nullptr;
        if (no)
            for (const Vinculo& c : no->vinculos)
                if (c.parametro.compare(nome, Qt::CaseInsensitive) == 0) v = &c;
        if (v && v->origem == Vinculo::Origem::Pai && pai)
            p.setValue(pai->fieldByName(v->coluna).value());
        else if (v && v->origem == Vinculo::Origem::Registro0000)
            p.setValue(registro0000().fieldByName(v->coluna).value());
        else if (valores_.contains(nome))
            p.setValue(valores_.value(nome));
    }
}

void GeracaoEFD::escreveLinha(const QString& registro, Query& q, int campos)
{
    GravaLinhaRegistro(q, campos, QStringLiteral("|"), 1, arquivo_->text());
    ++linhasBloco_;
    ++linhasArquivo_;
    contadores_[registro] += 1;
}

void GeracaoEFD::escreveLinhaCodigo(const QString& registro, qint64 valor)
{
    arquivo_->text().writeLine(QStringLiteral("|%1|%2|").arg(registro).arg(valor));
    ++linhasArquivo_;
}

void GeracaoEFD::escreveLinha(const QString& registro, const QStringList& valores)
{
    GravaLinhaRegistro(valores, QStringLiteral("|"), 1, arquivo_->text());
    ++linhasBloco_;
    ++linhasArquivo_;
    contadores_[registro] += 1;
}

qint64 GeracaoEFD::contador(const QString& registro) const
{
    const auto it = contadores_.find(registro);
    return it == contadores_.end() ? 0 : it->second;
}

// One prepared statement for the run's rows of the scratch table.
void GeracaoEFD::IncluirClausulaIN(Chave chave, const QString& caracter, qint64 numero)
{
    if (!insereClausula_) {
        insereClausula_ = std::make_unique<Query>(Alias);
        insereClausula_->setSql(QStringLiteral("INSERT INTO KARDO.CLAUSULA_IN (CHAVE, CARACTER, NUMERO) VALUES (:chave, :caracter, :numero)"));
        insereClausula_->prepare();
    }
    Query& q = *insereClausula_;
    q.paramByName(QStringLiteral("chave")).setAsInteger(int(chave));
    q.paramByName(QStringLiteral("caracter")).setAsString(caracter);
    q.paramByName(QStringLiteral("numero")).setAsInteger(numero);
    q.execSql();
}

void GeracaoEFD::registraContagem(const QString& registro)
{
    IncluirClausulaIN(Chave::Contagens, registro, contador(registro));
}

// Once per register, also when several sources write it (K235 from four).
void GeracaoEFD::registraContagens(const No& no, QSet<QString>& feitos)
{
    if (!no.registro.isEmpty() && !feitos.contains(no.registro)) {
        feitos.insert(no.registro);
        registraContagem(no.registro);
    }
    for (const No& f : no.filhos) registraContagens(f, feitos);
}

// -- The walker

bool GeracaoEFD::cumpre(const QString& condicao)
{
    if (condicao.isEmpty()) return true;
    const auto c = condicoes.constFind(condicao);
    return c != condicoes.constEnd() && (*c)(*this);
}

void GeracaoEFD::escreveBloco(const Bloco& bloco)
{
    if (!cumpre(bloco.condicao)) return;
    if (bloco.letra != QLatin1Char('0')) linhasBloco_ = 0;
    const int n = int(bloco.registros.size());
    const int antes = std::min(bloco.antesDaAbertura, n);
    for (int i = 0; i < antes; ++i) escreveNo(bloco.registros[i], nullptr);

    const QString abertura = bloco.letra + QStringLiteral("001");
    if (bloco.registros.isEmpty()) {
        // A block the layout gives no register has no data.
        escreveLinha(abertura, {abertura, QStringLiteral("1")});
    } else {
        Query& x001 = fonte(bloco.abertura());
        vincula(x001, nullptr, nullptr);
        if (Param* p = x001.findParam(QStringLiteral("tem_movimento"))) {
            const auto m = movimentos.constFind(bloco.movimento);
            p->setAsInteger(m != movimentos.constEnd() ? (*m)(*this) : 0);
        }
        x001.open();
        escreveLinha(abertura, x001, 2);
    }
    for (int i = antes; i < n; ++i) escreveNo(bloco.registros[i], nullptr);

    // The closing line counts the block's lines with itself.
    const QString fechamento = bloco.fechamento();
    if (bloco.fechamentoPorConsulta) {
        Query& x990 = fonte(QStringLiteral("Q_Registro") + fechamento);
        vincula(x990, nullptr, nullptr);
        x990.paramByName(QStringLiteral("quantidade")).setAsInteger(linhasBloco_ + 1);
        x990.open();
        escreveLinha(fechamento, x990, 2);
    } else {
        escreveLinhaCodigo(fechamento, linhasBloco_ + 1);
        contadores_[fechamento] = 1;
    }
    registraContagem(abertura);
    QSet<QString> feitos;
    for (const No& no : bloco.registros) registraContagens(no, feitos);
    registraContagem(fechamento);
}

void GeracaoEFD::escreveNo(const No& no, Query* pai)
{
    if (!cumpre(no.condicao) || !cumpre(no.condicaoDaColeta)) return;
    if (!no.gancho.isEmpty()) {
        const auto g = ganchos.constFind(no.gancho);
        if (g == ganchos.constEnd()) throw Error(QStringLiteral("Etapa do EFD não implementada: ") + no.gancho);
        (*g)(*this, no, pai);
        return;
    }
    escreveRegistros(no, pai);
}

void GeracaoEFD::escreveRegistros(const No& no, Query* pai)
{
    if (!no.chaveLote.isEmpty() && pai) {
        escreveLote(no, *pai);
        return;
    }
    Query& q = fonte(no.fonte);
    // The block's lines take the rows the collection read of the same source.
    if (pai || no.soColeta || !guardadas_.erase(no.fonte)) {
        vincula(q, &no, pai);
        q.open();
        if (!pai && no.soColeta && no.linhasDoBloco) guardadas_.insert(no.fonte);
    }
    bool primeira = true;
    for (q.first(); !q.eof(); q.next()) {
        if (no.soColeta)
            executaColetas(no, q);
        else
            escreveLinha(no.registro, q, no.campos);
        escreveFilhos(no, q, primeira);
        primeira = false;
        if (no.soPrimeiraLinha) break;
    }
}

void GeracaoEFD::escreveFilhos(const No& no, Query& linha, bool primeira)
{
    for (const No& f : no.filhos)
        if (primeira || !f.soAposPrimeiraDoPai) escreveNo(f, &linha);
}

void GeracaoEFD::executaColetas(const No& no, Query& linha)
{
    for (const Coleta& c : no.coletas) {
        int& guardado = colunasColeta_.try_emplace(&c, -1).first->second;
        const QVariant v = linha.valueAt(linha.recNo(), indiceColuna(linha, c.coluna, guardado));
        if (c.texto) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) continue;
            if (c.colunaNumero.isEmpty()) {
                // A code is listed once under its key.
                const QString listado = QString::number(int(c.chave)) + QLatin1Char('|') + t;
                if (!listados_.contains(listado)) {
                    listados_.insert(listado);
                    IncluirClausulaIN(c.chave, t, 0);
                }
                continue;
            }
            // A source of a layout whose register declares no materials has no number column.
            const std::optional<db::Field> numero = linha.findField(c.colunaNumero);
            if (numero) IncluirClausulaIN(c.chave, t, numero->asInteger());
        } else if (const qint64 codigo = codigoNumerico(v); codigo > 0) {
            InsereClausulaIn(int(c.chave), codigo);
        }
    }
}

void GeracaoEFD::coletaCodigos()
{
    for (const No& no : perfil_.coleta) escreveNo(no, nullptr);
}

// The server stops at the source's first row; the answer holds for the run.
bool GeracaoEFD::temLinhas(const No& no)
{
    if (const auto r = existe_.find(no.fonte); r != existe_.end()) return r->second;
    bool tem = false;
    if (guardadas_.count(no.fonte)) {
        tem = !fonte(no.fonte).isEmpty();
    } else {
        Query q(Alias);
        q.setSql(db::firstRowStatement(ExpandeFonte(no.fonte, perfil_)));
        vincula(q, &no, nullptr);
        q.open();
        tem = !q.isEmpty();
    }
    existe_.emplace(no.fonte, tem);
    return tem;
}

// One query for the whole period, its rows looked up by the parent row's key: the lines of a
// query per parent row, whatever the parents' order. A child bound to its parent by one
// parameter is read in one statement for the keys of the parent's rows that can have it: those
// where its condition holds.
void GeracaoEFD::escreveLote(const No& no, Query& pai)
{
    const Vinculo* doPai = nullptr;
    for (const Vinculo& v : no.vinculos)
        if (v.origem == Vinculo::Origem::Pai) {
            if (doPai) throw Error(QStringLiteral("Registro em lote com mais de um valor do pai: ") + no.registro);
            doPai = &v;
        }
    const QString colunaPai = doPai ? doPai->coluna : no.chaveLote;
    // One batch per source and condition (a register can be written by several); the code
    // collection reads its own copy, unless the block's lines take its rows.
    Lote& lote = lotes_[(no.soColeta && !no.linhasDoBloco ? QStringLiteral("#") : QString()) + no.fonte
                        + QLatin1Char('?') + no.condicao];
    indiceColuna(pai, colunaPai, lote.colunaPai);
    if (!lote.consulta) {
        lote.consulta = std::make_unique<Query>(Alias);
        Query& q = *lote.consulta;
        q.setObjectName(no.fonte);
        const QString sql = ExpandeFonte(no.fonte, perfil_);
        lote.texto = doPai && chavesDeTexto(sql, doPai->parametro);
        q.setSql(doPai ? fontePorChaves(sql, doPai->parametro, lote.texto) : sql);
        vincula(q, &no, nullptr);
        if (doPai) {
            const int atual = pai.recNo();
            const auto podeTer = [&](int linha) {
                if (no.condicao.isEmpty()) return true;
                pai.moveTo(linha);
                return cumpre(no.condicao);
            };
            q.paramByName(QStringLiteral("chaves_do_lote")).setAsString(listaDeChaves(pai, lote.colunaPai, no.registro, lote.texto, podeTer));
            if (!no.condicao.isEmpty()) pai.moveTo(atual);
        }
        q.open();
        const int coluna = doPai ? q.fieldCount() - 1 : q.fieldByName(no.chaveLote).index();
        for (int i = 0; i < q.recordCount(); ++i) lote.linhas[chaveDaLinha(q.valueAt(i, coluna), lote.texto)] << i;
    }
    const auto linhas = lote.linhas.constFind(chaveDaLinha(pai.valueAt(pai.recNo(), lote.colunaPai), lote.texto));
    if (linhas == lote.linhas.constEnd()) return;
    Query& q = *lote.consulta;
    bool primeira = true;
    for (int i : *linhas) {
        q.moveTo(i);
        if (no.soColeta)
            executaColetas(no, q);
        else
            escreveLinha(no.registro, q, no.campos);
        escreveFilhos(no, q, primeira);
        primeira = false;
        if (no.soPrimeiraLinha) break;
    }
}

void GeracaoEFD::escreveBloco9()
{
    // 1.
    linhasBloco_ = 0;
    Query& x001 = fonte(QStringLiteral("Q_Registro9001"));
    vincula(x001, nullptr, nullptr);
    x001.paramByName(QStringLiteral("tem_movimento")).setAsInteger(1);
    x001.open();
    escreveLinha(QStringLiteral("9001"), x001, 2);
    registraContagem(QStringLiteral("9001"));
    // 2. The counts of the run, by code as text (bytewise: digits first).
    const QString r9900 = QStringLiteral("9900");
    const std::map<QString, qint64> contagens = contadores_;
    for (const auto& [registro, quantidade] : contagens)
        if (quantidade > 0) escreveLinha(r9900, {r9900, registro, QString::number(quantidade)});
    // 3.
    const qint64 linhas9900 = contador(r9900) + 3;
    escreveLinha(r9900, {r9900, r9900, QString::number(linhas9900)});
    escreveLinha(r9900, {r9900, QStringLiteral("9990"), QStringLiteral("1")});
    escreveLinha(r9900, {r9900, QStringLiteral("9999"), QStringLiteral("1")});
    // 4. and 5.
    escreveLinhaCodigo(QStringLiteral("9990"), linhasBloco_ + 2);
    escreveLinhaCodigo(QStringLiteral("9999"), linhasArquivo_ + 1);
}

}  // namespace kardo::efd
