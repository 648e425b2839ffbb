#include "efd/EfdCatalogo.h"

#include "efd/EfdChaves.h"
#include "efd/EfdLeiaute.h"

#include "platform/core/errors.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace kardo::efd {

namespace {

using Catalogo = QHash<QString, QString>;

// The period as whole days: a document of the afternoon of the last day counts.
QString periodo(const QString& coluna)
{
    return coluna + QStringLiteral(" >= CAST(:data_inicial AS date) AND ") + coluna
        + QStringLiteral(" < CAST(:data_final AS date) + 1");
}

const QString PastaSql = QStringLiteral(":/efd/sql");

QString chaveVariante(const QString& id, const QString& variante)
{
    return variante.isEmpty() ? id : id + QLatin1Char('#') + variante;
}

// The SQL of a resource of the build: its lines without the comment lines ("-- ..."), which
// explain the source to its reader and stay out of the statement.
QString leRecurso(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("Consulta do EFD não encontrada: ") + caminho);
    QStringList linhas;
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!linha.trimmed().startsWith(QLatin1String("--"))) linhas << linha;
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas.join(QLatin1Char('\n'));
}

// The sources kept as SQL files: "<source>.sql", a variant as "<source>.<variant>.sql".
void fontesDeRecurso(Catalogo& c)
{
    for (QDirIterator it(PastaSql, {QStringLiteral("*.sql")}, QDir::Files); it.hasNext();) {
        const QFileInfo arquivo(it.next());
        const QStringList nome = arquivo.completeBaseName().split(QLatin1Char('.'));
        const QString chave = chaveVariante(nome.first(), nome.value(1));
        if (c.contains(chave)) throw Error(QStringLiteral("Consulta do EFD cadastrada duas vezes: ") + chave);
        c.insert(chave, leRecurso(arquivo.filePath()));
    }
}

// The named fragments the sources include (/*@inclui name*/), from "fragmentos/<name>.sql"; an
// include may give the fragment's arguments (/*@inclui name conjunta=1*/), which stand in it as
// /*@arg conjunta*/ (one left without a value is an unknown marker of the source). A fragment may
// include fragments that include none (the document items of 0200 in both item lists).
QString incluiTrechos(const QString& modelo, bool dentroDeTrecho = false)
{
    static const QRegularExpression inclui(QStringLiteral(R"(/\*@inclui (\w+)((?: \w+=\w+)*)\*/)"));
    QString texto;
    qsizetype desde = 0;
    for (auto it = inclui.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString caminho = PastaSql + QStringLiteral("/fragmentos/") + m.captured(1) + QStringLiteral(".sql");
        if (!QFile::exists(caminho)) throw Error(QStringLiteral("Trecho de SQL do EFD não cadastrado: ") + m.captured(1));
        QString trecho = leRecurso(caminho);
        if (trecho.contains(QLatin1String("/*@inclui "))) {
            if (dentroDeTrecho) throw Error(QStringLiteral("Trecho de SQL do EFD incluído dentro de outro: ") + m.captured(1));
            trecho = incluiTrechos(trecho, true);
        }
        for (const QString& argumento : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype igual = argumento.indexOf(QLatin1Char('='));
            trecho.replace(QStringLiteral("/*@arg ") + argumento.left(igual) + QStringLiteral("*/"), argumento.mid(igual + 1));
        }
        texto += modelo.mid(desde, m.capturedStart() - desde) + trecho;
        desde = m.capturedEnd();
    }
    return texto + modelo.mid(desde);
}

Catalogo montaCatalogo()
{
    Catalogo c;
    fontesDeRecurso(c);
    return c;
}

const QHash<QString, QString>& catalogo()
{
    static const Catalogo c = montaCatalogo();
    return c;
}

QHash<QString, QString>& definidas()
{
    static QHash<QString, QString> d;
    return d;
}

// The names of the scratch keys in the templates.
const struct {
    Chave chave;
    const char* nome;
} NomesChaves[] = {
    {Chave::Empresas, "empresas"},
    {Chave::Contagens, "contagens"},
    {Chave::NotasObservacao, "notas_0460"},
    {Chave::Materiais, "materiais"},
    {Chave::InscricoesInvalidas, "inscricoes_invalidas"},
    {Chave::Produtos, "produtos"},
    {Chave::Unidades, "unidades"},
    {Chave::NotasEcfSemEquipamento, "notas_ecf_sem_equipamento"},
    {Chave::Participantes, "participantes"},
    {Chave::NotasDifalSemAjuste, "notas_difal_sem_ajuste"},
    {Chave::C197SemC195, "c197_sem_c195"},
    {Chave::Codigos0450Repetidos, "codigos_0450_repetidos"},
    {Chave::Codigos0460Repetidos, "codigos_0460_repetidos"},
    {Chave::Contas, "contas"},
    {Chave::ItensK291, "itens_k291"},
    {Chave::SemNcm, "sem_ncm"},
    {Chave::SemNcmDescricao, "sem_ncm_descricao"},
};

}  // namespace

int NumeroChave(const QString& nome)
{
    for (const auto& n : NomesChaves)
        if (nome == QLatin1String(n.nome)) return int(n.chave);
    return -1;
}

void DefineFonte(const QString& id, const QString& modelo)
{
    if (catalogo().contains(id)) throw Error(QStringLiteral("Consulta do EFD já cadastrada: ") + id);
    if (modelo.isEmpty())
        definidas().remove(id);
    else
        definidas().insert(id, modelo);
}

QStringList FontesEFD()
{
    QStringList ids;
    for (auto it = catalogo().cbegin(); it != catalogo().cend(); ++it)
        if (!it.key().contains(QLatin1Char('#'))) ids << it.key();
    ids.sort();
    return ids;
}

QString ModeloFonte(const QString& id, const QString& variante)
{
    if (const auto d = definidas().constFind(id); d != definidas().constEnd()) return *d;
    const auto it = catalogo().constFind(chaveVariante(id, variante));
    if (it == catalogo().constEnd())
        throw Error(QStringLiteral("Consulta do EFD não cadastrada: ") + id
                    + (variante.isEmpty() ? QString() : QStringLiteral(" (") + variante + QLatin1Char(')')));
    return *it;
}

bool TemModelo(const QString& id, const QString& variante)
{
    return catalogo().contains(chaveVariante(id, variante));
}

QString ExpandeModelo(const QString& modelo, const Perfil& perfil)
{
    // /*@in 005-010*/ or a list of ranges, /*@in 005-010,014-014*/
    static const QRegularExpression guarda(
        QStringLiteral(R"(/\*@in (\d{3}-\d{3}(?:,\d{3}-\d{3})*)\*/(.*?)/\*@end\*/)"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto naFaixa = [](const QString& faixas, const QString& versao) {
        for (const QString& faixa : faixas.split(QLatin1Char(',')))
            if (versao >= faixa.left(3) && versao <= faixa.right(3)) return true;
        return false;
    };
    const QString& versao = perfil.versao;
    const QString completo = incluiTrechos(modelo);
    QString texto;
    qsizetype desde = 0;
    for (auto it = guarda.globalMatch(completo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        texto += completo.mid(desde, m.capturedStart() - desde);
        if (m.captured(2).contains(QLatin1String("/*@in ")))
            throw Error(QStringLiteral("Guarda de leiaute aninhada na consulta do EFD: ") + m.captured(0).left(60));
        if (naFaixa(m.captured(1), versao)) texto += m.captured(2);
        desde = m.capturedEnd();
    }
    texto += completo.mid(desde);
    for (const char* resto : {"/*@in", "/*@end*/"})
        if (texto.contains(QLatin1String(resto)))
            throw Error(QStringLiteral("Guarda de leiaute mal formada na consulta do EFD: ") + QLatin1String(resto));
    // The layout's named conditions: :ate_015 holds up to 015, :desde_016 from 016 on.
    static const QRegularExpression condicao(QStringLiteral(R"(:(ate|desde)_(\w*))"));
    static const QRegularExpression leiaute(QStringLiteral(R"(^\d{3}$)"));
    for (QRegularExpressionMatch m = condicao.match(texto); m.hasMatch(); m = condicao.match(texto, m.capturedStart())) {
        const QString limite = m.captured(2);
        if (!leiaute.match(limite).hasMatch())
            throw Error(QStringLiteral("Condição de leiaute mal formada na consulta do EFD: ") + m.captured(0));
        const bool vale = m.captured(1) == QLatin1String("ate") ? versao <= limite : versao >= limite;
        texto.replace(m.capturedStart(), m.capturedLength(), vale ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
    static const QRegularExpression chave(QStringLiteral(R"(/\*@chave (\w+)\*/)"));
    for (auto it = chave.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int numero = NumeroChave(m.captured(1));
        if (numero < 0) throw Error(QStringLiteral("Chave de trabalho do EFD não cadastrada: ") + m.captured(1));
        texto.replace(m.captured(0), QString::number(numero));
    }
    texto.replace(QStringLiteral("/*@versao*/"), QLatin1Char('\'') + versao + QLatin1Char('\''));
    texto.replace(QStringLiteral("/*@empresas*/"),
                  perfil.listaEmpresas
                      ? QStringLiteral("SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = %1").arg(int(Chave::Empresas))
                      : QStringLiteral("SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas("
                                       "CAST(:codigo_empresa AS numeric), %1) G")
                            .arg(perfil.grupoCnpj ? 1 : 0));
    static const QRegularExpression marcaPeriodo(QStringLiteral(R"(/\*@periodo ([^*]+)\*/)"));
    for (QRegularExpressionMatch m = marcaPeriodo.match(texto); m.hasMatch();
         m = marcaPeriodo.match(texto, m.capturedStart()))
        texto.replace(m.capturedStart(), m.capturedLength(), periodo(m.captured(1)));
    if (const qsizetype resto = texto.indexOf(QLatin1String("/*@")); resto >= 0)
        throw Error(QStringLiteral("Marcador desconhecido na consulta do EFD: ") + texto.mid(resto, 40));
    return texto;
}

QString ExpandeFonte(const QString& id, const Perfil& perfil)
{
    // The row's variant of the source, else the profile's where the source has one.
    QString variante = perfil.variantes.value(id);
    if (variante.isEmpty() && !perfil.variante.isEmpty() && TemModelo(id, perfil.variante)) variante = perfil.variante;
    // A block the profile keeps to the export company reads it alone.
    static const QString registro = QStringLiteral("Q_Registro");
    if (perfil.grupoCnpj && id.size() > registro.size() && id.startsWith(registro)
        && perfil.blocosDaEmpresa.contains(id.at(registro.size()))) {
        Perfil daEmpresa = perfil;
        daEmpresa.grupoCnpj = false;
        return ExpandeModelo(ModeloFonte(id, variante), daEmpresa);
    }
    return ExpandeModelo(ModeloFonte(id, variante), perfil);
}

}  // namespace kardo::efd
