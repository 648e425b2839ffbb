#include "ConferenciaCampos.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <gtest/gtest.h>

namespace kardo::test {

namespace {

// Where a rule of the official table is waived: the register's fields of a layout range, on
// the lines whose condition field holds one of the values, each with its reason.
struct Isencao {
    const char* de;
    const char* ate;
    const char* registro;
    const char* campos;    // separated by blanks
    const char* regras;    // the rules waived, separated by commas
    const char* condicao;  // the field that selects the lines
    const char* valores;   // separated by blanks
    const char* motivo;
};

const Isencao Isencoes[] = {
    {"002", "017", "C100",
     "COD_PART DT_DOC DT_E_S VL_DOC IND_PGTO VL_DESC VL_ABAT_NT VL_MERC IND_FRT VL_FRT VL_SEG VL_OUT_DA VL_BC_ICMS "
     "VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST VL_IPI VL_PIS VL_COFINS VL_PIS_ST VL_COFINS_ST",
     "required", "COD_SIT", "02 03 04 05",
     "Guia, C100 exception 1: a cancelled, denied or voided document keeps only REG, IND_OPER, IND_EMIT, COD_MOD, "
     "COD_SIT, SER, NUM_DOC and CHV_NFE"},
    {"002", "017", "C100", "CHV_NFE", "required", "COD_SIT", "05",
     "Guia, C100 exception 1: a voided number range (COD_SIT 05) has no access key"},
    {"011", "017", "C100", "COD_PART", "required", "COD_MOD", "65",
     "Guia, C100 exception 9: \"No registro C100, não devem ser informados os campos COD_PART, VL_BC_ICMS_ST, "
     "VL_ICMS_ST, VL_IPI, VL_PIS, VL_COFINS, VL_PIS_ST e VL_COFINS_ST\" (an NFC-e, model 65)"},
    {"011", "017", "C113", "COD_PART", "required", "COD_MOD", "65",
     "Guia, C113 field 04 (COD_PART): \"Quando se tratar de NFC-e (modelo 65), o campo não deve ser preenchido.\""},
    {"014", "017", "C500", "IND_DEST COD_MUN_DEST", "required", "IND_OPER", "0",
     "Guia, C500: the recipient's code and city are given for exits only (the entry column says N)"},
    {"010", "017", "C800", "DT_DOC VL_CFE VL_PIS VL_COFINS CNPJ_CPF VL_DESC VL_MERC VL_OUT_DA VL_ICMS VL_PIS_ST VL_COFINS_ST",
     "required", "COD_SIT", "02",
     "Guia, C800: \"Para cupom fiscal eletrônico cancelado, informar somente os campos REG, COD_MOD, COD_SIT, "
     "NUM_CFE, NR_SAT e CHV_CFE.\""},
    {"011", "017", "D500", "COD_PART VL_DOC VL_SERV", "required", "COD_SIT", "02 03",
     "Guia, D500: a cancelled bill keeps only its identification, its participant and values left empty"},
    {"011", "011", "1100", "NRO_DE", "type N,size", "NRO_DE", "26BR0014728365",
     "data of a later period: the demo's export has a DU-E number (14 characters, from 2018 on), which the 011 "
     "field N 11 (the export declaration) cannot hold; the file of 10/2026 is written in layout 011 only to test it"},
};

bool contem(const char* lista, const QByteArray& item, char separador)
{
    return QByteArray(lista).split(separador).contains(item);
}

// The official table of a layout: per register its field descriptions in order, REG included.
using Tabela = QHash<QByteArray, QJsonArray>;

const Tabela& tabelaOficial(const QString& versao)
{
    static QMutex mutex;
    static QHash<QString, Tabela> tabelas;
    QMutexLocker trava(&mutex);
    auto it = tabelas.find(versao);
    if (it != tabelas.end()) return *it;
    Tabela t;
    QFile f(QStringLiteral(KARDO_LEIAUTES "/%1.json").arg(versao));
    if (f.open(QIODevice::ReadOnly)) {
        const QJsonObject registros = QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String("registers")).toObject();
        for (auto r = registros.begin(); r != registros.end(); ++r)
            t.insert(r.key().toLatin1(), r.value().toObject().value(QLatin1String("fields")).toArray());
    }
    return *tabelas.insert(versao, t);
}

bool isento(const QString& versao, const QByteArray& registro, const QJsonArray& descricao, const QList<QByteArray>& valores,
            const QByteArray& campo, const char* regra)
{
    for (const Isencao& i : Isencoes) {
        if (versao < QLatin1String(i.de) || versao > QLatin1String(i.ate) || registro != i.registro) continue;
        if (!contem(i.campos, campo, ' ') || !contem(i.regras, regra, ',')) continue;
        for (qsizetype k = 0; k < descricao.size() && k < valores.size(); ++k)
            if (descricao[k].toObject().value(QLatin1String("name")).toString().toLatin1() == i.condicao &&
                contem(i.valores, valores[k], ' '))
                return true;
    }
    return false;
}

bool numero(const QByteArray& v)
{
    const qsizetype virgula = v.indexOf(',');
    if (v.count(',') > 1 || virgula == 0 || virgula == v.size() - 1) return false;
    for (char c : v)
        if (c != ',' && (c < '0' || c > '9')) return false;
    return true;
}

bool dataValida(const QByteArray& v, const QString& formato)
{
    if (formato == QLatin1String("ddmmyyyy"))
        return v.size() == 8 && numero(v) && !v.contains(',') && QDate::fromString(QString::fromLatin1(v), QStringLiteral("ddMMyyyy")).isValid();
    if (formato == QLatin1String("mmyyyy"))
        return v.size() == 6 && numero(v) && !v.contains(',') && QDate::fromString(QString::fromLatin1("01" + v), QStringLiteral("ddMMyyyy")).isValid();
    return true;
}

// The rules of one field the value breaks, in the order the table gives them.
QList<std::pair<const char*, QString>> regrasQuebradas(const QJsonObject& d, const QByteArray& v)
{
    QList<std::pair<const char*, QString>> r;
    if (v.isEmpty()) {
        if (d.value(QLatin1String("required")).toBool()) r.append({"required", QString()});
        return r;
    }
    const bool n = d.value(QLatin1String("type")).toString() == QLatin1String("N");
    if (n && !numero(v)) r.append({"type N", QStringLiteral("digits and one decimal comma")});
    // Text without a size has the general limit of 255 characters.
    const QJsonValue tamanho = d.value(QLatin1String("size"));
    const int limite = tamanho.isNull() || tamanho.isUndefined() ? (n ? -1 : 255) : tamanho.toInt();
    if (d.value(QLatin1String("exact")).toBool() && limite >= 0 && v.size() != limite)
        r.append({"exact size", QStringLiteral("%1 characters, not %2").arg(limite).arg(v.size())});
    else if (limite >= 0 && v.size() > limite)
        r.append({"size", QStringLiteral("at most %1 characters, not %2").arg(limite).arg(v.size())});
    if (n && numero(v)) {
        const QJsonValue dec = d.value(QLatin1String("dec"));
        const int maximo = dec.isNull() || dec.isUndefined() ? 0 : dec.toInt();
        const qsizetype virgula = v.indexOf(',');
        const qsizetype decimais = virgula < 0 ? 0 : v.size() - virgula - 1;
        if (decimais > maximo) r.append({"decimals", QStringLiteral("at most %1, not %2").arg(maximo).arg(decimais)});
    }
    const QString formato = d.value(QLatin1String("format")).toString();
    if (!formato.isEmpty() && !dataValida(v, formato)) r.append({"date", formato});
    return r;
}

}  // namespace

QString FalhaCampo::texto() const
{
    QString t = QStringLiteral("%1 line %2 %3").arg(arquivo).arg(linha).arg(registro);
    if (ordem > 0) t += QStringLiteral(" field %1 %2").arg(ordem).arg(campo);
    t += QStringLiteral(": ") + regra;
    if (!detalhe.isEmpty()) t += QStringLiteral(", ") + detalhe;
    return t + QStringLiteral(" (\"%1\")").arg(QString::fromLatin1(valor));
}

QList<FalhaCampo> FalhasDeCampos(const QString& versao, const QList<QByteArray>& linhas, const QString& arquivo, int primeira)
{
    QList<FalhaCampo> r;
    const Tabela& tabela = tabelaOficial(versao);
    if (tabela.isEmpty()) {
        r.append({arquivo, 0, QString(), 0, QString(), QStringLiteral("official table"), QStringLiteral("none of %1").arg(versao), {}});
        return r;
    }
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QByteArray& linha = linhas[i];
        const int numeroLinha = primeira + int(i);
        if (linha.size() < 2 || !linha.startsWith('|') || !linha.endsWith('|')) {
            r.append({arquivo, numeroLinha, QString(), 0, QString(), QStringLiteral("line form"), QStringLiteral("|...|"), linha});
            continue;
        }
        const QList<QByteArray> valores = linha.mid(1, linha.size() - 2).split('|');
        const QByteArray registro = valores.first();
        const auto t = tabela.constFind(registro);
        if (t == tabela.cend()) {
            r.append({arquivo, numeroLinha, QString::fromLatin1(registro), 0, QString(), QStringLiteral("register"),
                      QStringLiteral("not in the table"), linha});
            continue;
        }
        const QJsonArray& descricao = *t;
        if (valores.size() != descricao.size()) {
            r.append({arquivo, numeroLinha, QString::fromLatin1(registro), 0, QString(), QStringLiteral("field count"),
                      QStringLiteral("%1, not %2").arg(descricao.size()).arg(valores.size()), linha});
            continue;
        }
        for (qsizetype k = 0; k < valores.size(); ++k) {
            const QJsonObject d = descricao[k].toObject();
            const QByteArray campo = d.value(QLatin1String("name")).toString().toLatin1();
            for (const auto& [regra, detalhe] : regrasQuebradas(d, valores[k])) {
                if (isento(versao, registro, descricao, valores, campo, regra)) continue;
                r.append({arquivo, numeroLinha, QString::fromLatin1(registro), int(k) + 1, QString::fromLatin1(campo),
                          QLatin1String(regra), detalhe, valores[k]});
            }
        }
    }
    return r;
}

QList<FalhaCampo> FalhasDeCampos(const QString& versao, const QByteArray& conteudo, const QString& arquivo)
{
    QList<QByteArray> linhas = conteudo.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    for (QByteArray& l : linhas)
        if (l.endsWith('\r')) l.chop(1);
    return FalhasDeCampos(versao, linhas, arquivo);
}

void ConfereCampos(const QString& versao, const QByteArray& conteudo, const QString& arquivo)
{
    for (const FalhaCampo& f : FalhasDeCampos(versao, conteudo, arquivo)) ADD_FAILURE() << f.texto().toStdString();
}

}  // namespace kardo::test
