#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <utility>

// The state registration register 0150 writes for a participant of the EFD and PGVAT files. A
// legal person's registration is checked when the installation asks for it
// (validar_inscricao_estadual 1): an invalid one gives way to the entity's current registration,
// and in Pernambuco a valid one to the entity's when they differ; the entity whose registration
// fails in turn is reported.
namespace kardo::inscricoes {

class EscolhaInscricao {
public:
    // The entity's current registration ("ISENTO" as a blank) and state.
    using Entidade = std::function<std::pair<QString, QString>(qint64 entidade)>;
    // An entity whose registration failed the check.
    using Invalida = std::function<void(qint64 entidade)>;

    EscolhaInscricao(bool validar, Entidade entidade, Invalida invalida);

    // Whether the configuration asks for the check.
    static bool ValidarInscricoes();

    // The registration of a participant of type tipo ("J", "F", "E"), origin and state, that the
    // documents give as ie.
    QString escolhe(const QString& tipo, const QString& origem, const QString& ie, const QString& uf, qint64 entidade);

private:
    QString daEntidade(qint64 entidade);

    bool validar_;
    Entidade entidade_;
    Invalida invalida_;
};

// The participants of register 0150 into the session's work table
// (KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150), all of them in one statement.
class Participantes0150 {
public:
    // One row, by the work table's columns (INSCRICAO_ESTADUAL_DEST, ID_ENTIDADE_DEST, TIPO_DEST,
    // NOME_DEST, CODIGO_PAIS_DEST, CNPJ_DEST, CPF_DEST, CODIGO_MUNICIPIO_DEST, SUFRAMA_DEST,
    // LOGRADOURO_DEST, NUMERO_DEST, BAIRRO_DEST, CODIGO_CLIENTE); a missing value or an empty text
    // is Null, as a bound parameter is.
    void inclui(const QVariantMap& colunas);
    // The rows gathered; nothing when there is none.
    void grava(const QString& alias) const;

private:
    QJsonArray linhas_;
};

}  // namespace kardo::inscricoes
