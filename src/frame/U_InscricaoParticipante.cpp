/*
 * Chooses the state registration to write for a participant and stores participants in a work
 * table. EscolhaInscricao decides for one participant at a time, reading entity data and reporting
 * through the two callbacks it was given; Participantes0150 gathers rows as JSON with inclui, and
 * grava sends them together in one statement.
 */
#include "frame/U_InscricaoParticipante.h"

#include "frame/U_KARDO.h"
#include "platform/db/query.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace kardo::inscricoes {

EscolhaInscricao::EscolhaInscricao(bool validar, Entidade entidade, Invalida invalida)
    : validar_(validar), entidade_(std::move(entidade)), invalida_(std::move(invalida))
{
}

bool EscolhaInscricao::ValidarInscricoes()
{
    // With no configuration row or a Null value toInt gives 0, so the check stays off.
    return ValorConfiguracao(QStringLiteral("validar_inscricao_estadual")).toInt() == 1;
}

QString EscolhaInscricao::escolhe(const QString& tipo, const QString& origem, const QString& ie, const QString& uf,
                                  qint64 entidade)
{
    // These tests come first because ValidaInscricaoEstadual loads a library and throws when it
    // cannot; participants that need no check do not depend on it.
    if (tipo != QLatin1String("J") || origem == QLatin1String("FE")) return ie;
    if (!validar_) return ie;
    if (ValidaInscricaoEstadual(ie, uf) == 1) return daEntidade(entidade);
    if (uf != QLatin1String("PE")) return ie;
    // Equal registrations end here, so the entity is neither checked again nor reported.
    if (entidade_(entidade).first == ie) return ie;
    return daEntidade(entidade);
}

// The entity's own registration, reported when invalid too.
QString EscolhaInscricao::daEntidade(qint64 entidade)
{
    const auto [ie, uf] = entidade_(entidade);
    // Reporting changes nothing in the result: an invalid registration of the entity is still
    // returned.
    if (ValidaInscricaoEstadual(ie, uf) == 1) invalida_(entidade);
    return ie;
}

namespace {

const char* const Colunas[] = {"INSCRICAO_ESTADUAL_DEST", "ID_ENTIDADE_DEST", "TIPO_DEST",    "NOME_DEST",
                               "CODIGO_PAIS_DEST",        "CNPJ_DEST",        "CPF_DEST",     "CODIGO_MUNICIPIO_DEST",
                               "SUFRAMA_DEST",            "LOGRADOURO_DEST",  "NUMERO_DEST",  "BAIRRO_DEST",
                               "CODIGO_CLIENTE"};

// A value as the text a bound parameter sends; Null for none or an empty text.
QJsonValue comoTexto(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QJsonValue::Null;
    // Written with a point and the fewest digits that read back as the same number: 12.5 becomes
    // "12.5" whatever the locale.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    const QString t = v.toString();
    return t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t);
}

}  // namespace

void Participantes0150::inclui(const QVariantMap& colunas)
{
    // Each row carries the full set of keys; a column missing from colunas becomes Null, and the
    // lookup expects upper-case names.
    QJsonObject linha;
    // The server matches the keys to the columns' names as it folds them.
    for (const char* c : Colunas) linha.insert(QString::fromLatin1(c).toLower(), comoTexto(colunas.value(QLatin1String(c))));
    linhas_.append(linha);
}

void Participantes0150::grava(const QString& alias) const
{
    if (linhas_.isEmpty()) return;
    db::Query q(alias);
    // The columns arrive as text and the server casts the two codes; one text that is no whole
    // number fails the insert for all rows. The rows stay in linhas_, so a second call sends them
    // again.
    q.setSql(QStringLiteral(
        "INSERT INTO KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150\n"
        "  (INSCRICAO_ESTADUAL_DEST, ID_ENTIDADE_DEST, TIPO_DEST, NOME_DEST, CODIGO_PAIS_DEST, CNPJ_DEST, CPF_DEST,\n"
        "   CODIGO_MUNICIPIO_DEST, SUFRAMA_DEST, LOGRADOURO_DEST, NUMERO_DEST, BAIRRO_DEST, CODIGO_CLIENTE)\n"
        "SELECT P.INSCRICAO_ESTADUAL_DEST, CAST(P.ID_ENTIDADE_DEST AS bigint), P.TIPO_DEST, P.NOME_DEST, P.CODIGO_PAIS_DEST,\n"
        "       P.CNPJ_DEST, P.CPF_DEST, P.CODIGO_MUNICIPIO_DEST, P.SUFRAMA_DEST, P.LOGRADOURO_DEST, P.NUMERO_DEST,\n"
        "       P.BAIRRO_DEST, CAST(P.CODIGO_CLIENTE AS integer)\n"
        "  FROM json_to_recordset(CAST(:participantes AS json)) AS P(\n"
        "       INSCRICAO_ESTADUAL_DEST text, ID_ENTIDADE_DEST text, TIPO_DEST text, NOME_DEST text,\n"
        "       CODIGO_PAIS_DEST text, CNPJ_DEST text, CPF_DEST text, CODIGO_MUNICIPIO_DEST text, SUFRAMA_DEST text,\n"
        "       LOGRADOURO_DEST text, NUMERO_DEST text, BAIRRO_DEST text, CODIGO_CLIENTE text)"));
    q.paramByName(QStringLiteral("participantes"))
        .setAsString(QString::fromUtf8(QJsonDocument(linhas_).toJson(QJsonDocument::Compact)));
    q.execSql();
}

}  // namespace kardo::inscricoes
