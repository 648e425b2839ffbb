/*
 * Prints the assessment registers for ICMS, IPI, ICMS ST and DIFAL, numbered as consecutive sheets
 * of a tax book. The constructor builds the screen, then the queries, then the reports, because
 * each step keeps pointers to what the one before created. Nothing is read until a print or
 * preview click: Imprimir_Relatorio checks the input, opens the queries and runs the ticked
 * registers in a fixed order. The registers share one numbering state, so each goes on from the
 * sheet and book where the last one stopped. Field names built from a prefix and a suffix tie the
 * SQL to the layouts.
 */
#include "assessment/U_Apuracao_icms_ipi.h"

#include "assessment/U_ApuracaoResumo.h"
#include "frame/U_KARDO.h"
#include "frame/U_NumEdit.h"
#include "frame/U_Preview.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/core/display_format.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

using kardo::agoraLocal;
using kardo::formatFloat;
using kardo::ValorConfiguracao;
using kardo::db::Query;
namespace rpt = kardo::report;
namespace ui = kardo::ui;

namespace kardo::apuracao {

// Gives the sheet and book for a page of the report. With a limit of 500, first sheet 2 and a
// start of 499, pages 1 and 2 are sheets 499 and 500. Page 3 would be 501, so the book goes up by
// one, the sheet becomes 2 and the start becomes 2 - 500 - 1 + 499 = 0; page 4 is then sheet 3.
void NumeracaoLivro::numera(int pagina)
{
    ++folhasNumeradas;
    // Zero means that the pass has not numbered a sheet yet, so the book is taken from the
    // register's starting book. Later pages must not reload it, or a book change made halfway
    // through would be lost.
    if (livro == 0) livro = livroRel;
    folha = (pagina - 1) + folhaInicioRel;
    // A limit of zero turns the change of book off, and the sheets then run on without end.
    const bool passou = numeroPaginas != 0 && folha > numeroPaginas;
    if (passou && paginaInicial == 2) ++livro;
    if (passou && (paginaInicial == 2 || (folha < paginaInicial && paginaInicial > 2))) {
        // The sheet is set for this page and the start is shifted for the next ones. Both are
        // needed: with the shifted start, numbering the same page again gives the same sheet and
        // does not advance the book a second time.
        folha = paginaInicial;
        // The following pages go on from the new book's first sheet.
        folhaInicioRel = paginaInicial - numeroPaginas - 1 + folhaInicioRel;
    }
}

// The three zeros of the mask ask for at least three digits, so sheet 7 is written as 007.
QString NumeracaoLivro::formata(int numero) { return formatFloat(numero, QStringLiteral("###,000")); }

}  // namespace kardo::apuracao

namespace {

using kardo::apuracao::NumeracaoLivro;

const QString Alias = QStringLiteral("Data_Base");
const QString FormatoValor = QStringLiteral(",0.00;-,0.00");

// Creates a query with its text but does not open it; parameters are bound later, just before each
// opening. The SQL arrives as a list of lines, which lets callers append or replace single lines
// before they are joined.
Query* consulta(QObject* dono, const char* nome, const QStringList& sql)
{
    auto* q = new Query(Alias, dono);
    q->setObjectName(QLatin1String(nome));
    q->setSql(sql.join(QLatin1Char('\n')));
    return q;
}

// A history class of the entry lists: its type, its reversal flag and what else the screen
// totals ask of an own-operation entry of the class.
struct Classe {
    // The type and the reversal flag together identify a class: D with 0 is other debits, while D
    // with 1 is reversed debits, which the registers show on the credit side.
    const char* tipo;
    int estorno;
    const char* condicaoIcms;
};
// An entry without origin counts as 'M' here, so it stays in. Without the coalesce the comparison
// with NULL would not be true and the entry would drop out of the list.
const Classe OutrosDebitos{"D", 0, "coalesce(I.ORIGEM, 'M') <> 'F' AND coalesce(H.EXTRA_APURACAO, 0) = 0"};
const Classe OutrosCreditos{"C", 0, nullptr};
const Classe EstornosCredito{"C", 1, nullptr};
const Classe EstornosDebito{"D", 1, nullptr};
// Unlike other debits, a deduction without origin is left out; the explicit NOT NULL states that.
const Classe Deducoes{"E", 0, "I.ORIGEM IS NOT NULL AND I.ORIGEM <> 'U'"};

// The entries of one class grouped by history code: description, legal basis and amount. The
// own-operation lists take the entries of the assessment and its partials that the totals take.
QStringList sqlLancamentos(const QString& tabelaItem, const QString& historico, const QString& filtro,
                           const Classe& classe, const char* condicao)
{
    // The type and flag are written into the text because they come from the constants above,
    // while the assessment id stays a parameter inside the filter. The sub-item code is joined to
    // its space before the coalesce, so a history without a code gives just its description, with
    // no leading blank. The inner join drops entries whose history does not exist.
    QStringList s{
        QStringLiteral("SELECT H.ID_%1,").arg(historico),
        QStringLiteral("       upper(coalesce(CAST(H.CODIGO_SUBITEM AS varchar) || ' ', '') || coalesce(H.DESCRICAO, '')) AS DESCRICAO,"),
        QStringLiteral("       H.DESCRICAO_FUNDAMENTACAO_LEGAL,"),
        QStringLiteral("       coalesce(sum(I.VALOR), 0) AS VALOR"),
        QStringLiteral("  FROM KARDO_FIS.%1 I").arg(tabelaItem),
        QStringLiteral("  JOIN KARDO_FIS.%1 H ON H.ID_%1 = I.ID_%1").arg(historico),
        QStringLiteral(" WHERE %1").arg(filtro),
        QStringLiteral("   AND H.TIPO = '%1' AND coalesce(H.ESTORNO, 0) = %2").arg(QLatin1String(classe.tipo)).arg(classe.estorno),
    };
    if (condicao) s << QStringLiteral("   AND %1").arg(QLatin1String(condicao));
    // The selected columns outside the sum have to appear in the grouping; a new column in the
    // SELECT must be added here too.
    s << QStringLiteral(" GROUP BY H.ID_%1, H.CODIGO_SUBITEM, H.DESCRICAO, H.DESCRICAO_FUNDAMENTACAO_LEGAL").arg(historico)
      << QStringLiteral(" ORDER BY H.ID_%1").arg(historico);
    return s;
}

// The set is the assessment itself plus the partials related to it. If 10 is the principal of 11
// and 12, the entries of 10, 11 and 12 are taken; an assessment without partials gives only its
// own. Entries that refer to a partial's entry are left out by the last condition.
const QString ConjuntoIcms = QStringLiteral(
    "I.ID_APURACAO_ICMS IN (SELECT CAST(:ID_APURACAO_ICMS AS integer) UNION SELECT R.ID_APURACAO_ICMS_PARCIAL"
    " FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PRINCIPAL = CAST(:ID_APURACAO_ICMS AS integer))"
    " AND I.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL");
// The IPI entries are matched against the same parameter name as the ICMS ones, although the
// column differs. CarregaParamentros depends on that to bind both groups of lists in one loop.
const QString ConjuntoIpi = QStringLiteral(
    "I.ID_APURACAO_IPI IN (SELECT CAST(:ID_APURACAO_ICMS AS integer) UNION SELECT R.ID_APURACAO_ICMS_PARCIAL"
    " FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PRINCIPAL = CAST(:ID_APURACAO_ICMS AS integer))");

// The assessment's own-operation totals as the screen shows them, with the company's identity,
// the assessment id and the database user.
QStringList sqlRelatorio(bool parcial)
{
    // The inner query brings the totals and this outer one adds what the title block and footer
    // print. The translate call deletes the punctuation of the state registration, and mascarado
    // puts the print mask on the digits later. The id and company are cast so that the parameters
    // have a definite type.
    QStringList s{QStringLiteral("SELECT R.*, E.RAZAO_SOCIAL, E.CGC,"),
                  QStringLiteral("       translate(E.INSCRICAO_ESTADUAL, '.-/\\;', '') AS INSCRICAO_ESTADUAL,"),
                  QStringLiteral("       CAST(:ID_APURACAO AS integer) AS ID_APURACAO_ICMS, session_user AS USUARIO"),
                  QStringLiteral("  FROM (")};
    // The partial variant also needs the parameter ID_APURACAO_PRINCIPAL, which Imprimir_Relatorio
    // sets only when it has chosen this text.
    s << (parcial ? kardo::apuracao::SqlResumoApuracaoParcial() : kardo::apuracao::SqlResumoApuracao());
    s << QStringLiteral("       ) R JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)");
    return s;
}

// One row per DIFAL or FCP state of the assessment; the amount to pay is the stored one.
QStringList sqlRelatorioDifal()
{
    // The inner select X turns nulls into zeros, so that one missing amount does not make a whole
    // sum null. The outer sums are spelled out again for the subtotal and the total because a
    // column alias can't be used by its neighbours in the same SELECT. The stored amount is split
    // by its sign: 80 gives 80 to pay and no credit to carry, while -50 gives 0 to pay and 50 to
    // carry.
    QStringList s{
        QStringLiteral("SELECT X.*,"),
        QStringLiteral("       X.VALOR_DIFAL_DEBITO + X.ESTORNOS_CREDITO_DIFAL + X.OUTROS_DEBITOS_DIFAL AS TOTAL_DEBITO_IMPOSTO_DIFAL,"),
        QStringLiteral("       X.VALOR_DIFAL_CREDITO + X.ESTORNOS_DEBITO_DIFAL + X.OUTROS_CREDITO_DIFAL AS SUBTOTAL_DIFAL,"),
        QStringLiteral("       X.VALOR_DIFAL_CREDITO + X.ESTORNOS_DEBITO_DIFAL + X.OUTROS_CREDITO_DIFAL + X.SALDO_CREDOR_DIFAL"),
        QStringLiteral("         AS TOTAL_CREDITO_IMPOSTO_DIFAL,"),
        QStringLiteral("       greatest(X.IMPOSTO_RECOLHER, 0) AS IMPOSTO_RECOLHER_DIFAL,"),
        QStringLiteral("       greatest(X.IMPOSTO_RECOLHER, 0) AS SALDO_DEVEDOR_DIFAL,"),
        QStringLiteral("       CASE WHEN X.IMPOSTO_RECOLHER <= 0 THEN abs(X.IMPOSTO_RECOLHER) ELSE 0 END AS SALDOCR_TRANS_SEGUINTE_DIFAL"),
        QStringLiteral("  FROM (SELECT D.UF, D.ORIGEM, D.ID_APURACAO_DIFAL, D.ID_APURACAO_ICMS,"),
        QStringLiteral("               coalesce(D.VALOR_SAIDA_DIFAL, 0) + coalesce(D.VALOR_SAIDA_FCP, 0) AS VALOR_DIFAL_DEBITO,"),
        QStringLiteral("               coalesce(D.VALOR_ENTRADA_DIFAL, 0) AS VALOR_DIFAL_CREDITO,"),
        QStringLiteral("               coalesce(D.SALDO_CREDOR_PERIODO_ANTERIOR, 0) AS SALDO_CREDOR_DIFAL,"),
        QStringLiteral("               coalesce(D.IMPOSTO_RECOLHER, 0) AS IMPOSTO_RECOLHER,"),
        QStringLiteral("               ITENS.OUTROS_DEBITOS AS OUTROS_DEBITOS_DIFAL,"),
        QStringLiteral("               ITENS.ESTORNOS_CREDITO AS ESTORNOS_CREDITO_DIFAL,"),
        QStringLiteral("               ITENS.OUTROS_CREDITO AS OUTROS_CREDITO_DIFAL,"),
        QStringLiteral("               ITENS.ESTORNOS_DEBITO AS ESTORNOS_DEBITO_DIFAL,"),
        QStringLiteral("               ITENS.DEDUCAO AS DEDUCAO_DIFAL"),
        QStringLiteral("          FROM KARDO_FIS.APURACAO_DIFAL D"),
    };
    // This piece goes straight after the FROM table and has to supply the alias ITENS with the
    // sums per class that the select list above already uses. The column names given here tie the
    // entries to the current row of D.
    s << kardo::apuracao::SomasPorClasse(QStringLiteral("APURACAO_DIFAL_ITEM"), QStringLiteral("ID_APURACAO_DIFAL"),
                                         QStringLiteral("D.ID_APURACAO_DIFAL"));
    s << QStringLiteral("         WHERE D.ID_APURACAO_ICMS = CAST(:p_id_apuracao_icms AS integer)) X")
      << QStringLiteral(" ORDER BY X.ORIGEM, X.UF");
    return s;
}

// The CFOP summary of the period's entries or exits of the CNPJ group, per CFOP with the
// subtotals of the state, other states, abroad and all.
QStringList sqlResumoCFOP(bool saidas, bool ipi)
{
    // Exits are dated by issue and entries by the date of entry, each from its own view. The first
    // digit of the CFOP then tells the region: 1, 2, 3 for entries and 5, 6, 7 for exits, in the
    // order state, other states, abroad.
    const QString view = saidas ? QStringLiteral("V_NOTA_SAIDA_ICMS") : QStringLiteral("V_NOTA_ENTRADA_ICMS");
    const QString data = saidas ? QStringLiteral("DATA_EMISSAO") : QStringLiteral("DATA_SAIDA_ENTRADA");
    const QStringList digitos = saidas ? QStringList{"5", "6", "7"} : QStringList{"1", "2", "3"};
    // Each item is either a plain column or "expression AS name". The names become the field names
    // that Livro::resumoCFOP reads, so a change here must be made there as well.
    const QStringList colunas = ipi
        ? QStringList{"VALOR_CONTABIL", "BASE_CALCULO_IPI AS BASE_CALCULO", "VLR_IPI_ITEM AS VALOR",
                      "VALOR_IPI_ISENTAS AS VALOR_ISENTAS", "VALOR_IPI_OUTRAS AS VALOR_OUTRAS"}
        : QStringList{"VALOR_CONTABIL", "BASE_CALCULO_ICMS AS BASE_CALCULO", "VALOR_ICMS AS VALOR",
                      "VALOR_ICMS_ISENTAS", "VALOR_ICMS_OUTRAS", "VALOR_ICMS_ST AS VALOR_ST", "VLR_IPI_ITEM AS VALOR_IPI",
                      "coalesce(VALOR_ICMS_INTER_UF_DESTINO, 0) + coalesce(VALOR_ICMS_INTER_UF_REM, 0) AS VALOR_DIFAL"};
    QStringList somas, nomes;
    for (const QString& c : colunas) {
        // The text is cut at " AS ", so "VLR_IPI_ITEM AS VALOR" becomes
        // coalesce(sum(VLR_IPI_ITEM), 0) AS VALOR. An expression that holds its own " AS ", such
        // as a CAST, would be cut in the wrong place.
        const QString nome = c.contains(QLatin1String(" AS ")) ? c.section(QStringLiteral(" AS "), 1) : c;
        const QString expr = c.contains(QLatin1String(" AS ")) ? c.section(QStringLiteral(" AS "), 0, 0) : c;
        somas << QStringLiteral("coalesce(sum(%1), 0) AS %2").arg(expr, nome);
        nomes << nome;
    }
    // The subtotals are window sums, repeated on each row, so the subtotal band can read them from
    // whichever row is current. With CFOP 1102 at 100 and 2102 at 40, both rows carry
    // VALOR_CONTABIL_DENTRO 100, _FORA 40, _EXTERIOR 0 and _TOTAL 140. The total adds all the
    // rows, whatever their first digit.
    QStringList subtotais;
    const QStringList sufixos{"_DENTRO", "_FORA", "_EXTERIOR"};
    for (const QString& n : nomes) {
        for (int i = 0; i < 3; ++i)
            subtotais << QStringLiteral("sum(CASE WHEN left(C.CFOP, 1) = '%1' THEN C.%2 ELSE 0 END) OVER () AS %2%3")
                             .arg(digitos[i], n, sufixos[i]);
        subtotais << QStringLiteral("sum(C.%1) OVER () AS %1_TOTAL").arg(n);
    }
    // GRUPO holds the company and the others with the same CGC. A blank CGC becomes NULL, which
    // equals nothing, so a company without one is summed alone and not together with all the
    // others that lack it. The period runs up to, but not including, the midnight after the last
    // day, which keeps notes with a time of day on that last day.
    QStringList s{
        QStringLiteral("WITH GRUPO AS ("),
        QStringLiteral("  SELECT E.CODIGO_EMPRESA FROM KARDO_FIS.EMPRESA E"),
        QStringLiteral("   WHERE E.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)"),
        QStringLiteral("      OR nullif(trim(E.CGC), '') = (SELECT nullif(trim(X.CGC), '') FROM KARDO_FIS.EMPRESA X"),
        QStringLiteral("                                     WHERE X.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer))"),
        QStringLiteral("), C AS ("),
        QStringLiteral("  SELECT CAST(V.CFOP AS varchar) AS CFOP, %1").arg(somas.join(QStringLiteral(", "))),
        QStringLiteral("    FROM KARDO_FIS.%1 V").arg(view),
        QStringLiteral("   WHERE V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM GRUPO G)"),
        QStringLiteral("     AND V.%1 >= date_trunc('day', CAST(:DATA_INICIAL AS timestamp))").arg(data),
        QStringLiteral("     AND V.%1 < date_trunc('day', CAST(:DATA_FINAL AS timestamp)) + interval '1 day'").arg(data),
    };
    // The coalesce keeps notes without a status: NULL NOT IN (...) is not true, and those rows
    // would otherwise vanish from the summary.
    if (saidas) s << QStringLiteral("     AND coalesce(V.SITUACAO_NFE, ' ') NOT IN ('C', 'G')");
    s << QStringLiteral("   GROUP BY V.CFOP)")
      << QStringLiteral("SELECT C.*, %1").arg(subtotais.join(QStringLiteral(",\n       ")))
      << QStringLiteral("  FROM C ORDER BY C.CFOP");
    return s;
}

// Opens a CFOP summary for a period and company. Both dates are passed as midnight; the SQL itself
// extends the final date to the end of its day, so no time should be added here.
void abreComPeriodo(Query* q, const QDate& inicial, const QDate& final, int empresa)
{
    q->close();
    q->paramByName(QStringLiteral("DATA_INICIAL")).setValue(QDateTime(inicial, QTime(0, 0)));
    q->paramByName(QStringLiteral("DATA_FINAL")).setValue(QDateTime(final, QTime(0, 0)));
    q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    q->open();
}

// Runs a query again for another key. The query is closed before the parameter changes, so the
// rows read afterwards belong to the new value.
void reabre(Query* q, const QString& parametro, const QVariant& valor)
{
    q->close();
    q->paramByName(parametro).setValue(valor);
    q->open();
}

// The digits of the text into the mask's 9s ("99.999.999/9999-99"); as it is when they don't fit.
QString mascarado(const QString& texto, const QString& mascara)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit()) digitos += c;
    // The digits have to fill the mask exactly. 12345678000199 has the 14 digits of the CNPJ mask
    // and gives 12.345.678/0001-99; a nine-digit state registration does not fill its twelve-digit
    // mask and is returned as it came, punctuation included.
    if (digitos.size() != mascara.count(QLatin1Char('9'))) return texto;
    QString r;
    int i = 0;
    for (const QChar c : mascara) r += c == QLatin1Char('9') ? digitos[i++] : c;
    return r;
}

// Gives a null value when the query is closed or has no rows. Callers then print an empty text or
// 0.00 and do not have to test for it themselves.
QVariant valorAtual(Query* q, const QString& campo)
{
    return q->active() && !q->isEmpty() ? q->fieldByName(campo).value() : QVariant();
}

// -- Building the registers

constexpr qreal Largura = 718;
// Height of one text line. Band heights and vertical positions below are multiples of it, and a
// field is usually one unit lower than its line.
constexpr qreal Linha = 14;

// A list inside the band over the query, requeried by the handler before it prints.
rpt::SubReport& lista(rpt::Band& banda, Query* q, std::function<void(const rpt::PrintContext&)> antes = {})
{
    // The handler may reopen the query, so it must run before the test for rows. Testing first
    // would judge the list by the rows of the previous state. Returning false leaves the list out.
    rpt::SubReport& sub = banda.addSubReport();
    sub.setDataSet(q);
    sub.beforePrint = [q, antes = std::move(antes)](rpt::SubReport&, const rpt::PrintContext& c) {
        if (antes) antes(c);
        return q->active() && !q->isEmpty();
    };
    return sub;
}

// A band of its own inside the enclosing band, printed once.
rpt::Band& secao(rpt::Band& banda, qreal altura)
{
    // Sub-reports print one after the other below their band, which is how the registers stack
    // their blocks. The returned reference is to a band held by the new sub-report, so callers set
    // it up in place.
    rpt::Band& b = banda.addSubReport().detail;
    b.height = altura;
    return b;
}

// A value read from the main query's current row, not the list's.
rpt::ExpressionText* valorDe(rpt::Band& b, const QRectF& r, Query* q, const QString& campo)
{
    // The amount is looked up when the band prints, as the reports are built before the queries
    // have any rows. The query and field name are therefore captured by value.
    auto* e = b.addExpression(r, [q, campo](const rpt::PrintContext&) {
        return formatFloat(valorAtual(q, campo).toDouble(), FormatoValor);
    });
    e->alignment = Qt::AlignRight;
    return e;
}

// The adjustment lines of one entry list: description and amount.
void linhasAjuste(rpt::Band& banda, Query* q, std::function<void(const rpt::PrintContext&)> antes = {})
{
    // The callback is handed on to lista, which runs it before looking at the rows. The amounts
    // are placed in the same column as those of secaoValores, so they line up under the value they
    // explain.
    rpt::Band& d = lista(banda, q, std::move(antes)).detail;
    d.height = Linha;
    d.addField({40, 0, 520, Linha - 1}, QStringLiteral("DESCRICAO"));
    d.addField({580, 0, 130, Linha - 1}, QStringLiteral("VALOR"), FormatoValor)->alignment = Qt::AlignRight;
}

// One printed line of a section: its caption, the field of the main query that holds the amount
// and, where given, the list that breaks the amount down.
struct LinhaValor {
    QString rotulo;
    QString campo;
    Query* ajustes = nullptr;  // its adjustment lines follow
};

// A section of labelled amounts of the main query's current row, with adjustment lines.
void secaoValores(rpt::Band& banda, Query* principal, const QString& titulo, const std::vector<LinhaValor>& linhas,
                  const std::function<void(const rpt::PrintContext&)>& antes = {})
{
    rpt::Band& cab = secao(banda, Linha * 2);
    cab.frameTop = true;
    rpt::Label* t = cab.addLabel({0, 2, 500, Linha}, titulo);
    t->font.setBold(true);
    rpt::Label* v = cab.addLabel({580, 2, 130, Linha}, QStringLiteral("VALORES"));
    v->font.setBold(true);
    v->alignment = Qt::AlignRight;
    for (const LinhaValor& l : linhas) {
        // Each line gets a band of its own so that its adjustment lines can follow directly below
        // it and before the next caption. The callback runs once for each line that has a list.
        rpt::Band& b = secao(banda, Linha);
        b.addLabel({10, 0, 560, Linha - 1}, l.rotulo);
        valorDe(b, {580, 0, 130, Linha - 1}, principal, l.campo);
        if (l.ajustes) linhasAjuste(b, l.ajustes, antes);
    }
}

}  // namespace

// The three build steps must stay in this order. The reports capture the query pointers and the
// print date field, so both have to exist before montaRelatorios runs.
TF_Apuracao_icms_ipi::TF_Apuracao_icms_ipi(QWidget* parent) : TF_Print_Form5(parent), printer_(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("F_Apuracao_icms_ipi"));
    setWindowTitle(QStringLiteral("Apuração ICMS/IPI"));
    montaTela();
    montaConsultas();
    montaRelatorios();
    // FormCreate
    Q_Relatorio->close();
    NumFolha->clear();
    NumLivro->clear();
    dtedtImpressao->setText(agoraLocal().date().toString(QStringLiteral("dd/MM/yyyy")));
}

// Defined here and not in the header because the unique_ptr to QPrinter needs the complete type to
// delete it.
TF_Apuracao_icms_ipi::~TF_Apuracao_icms_ipi() = default;

void TF_Apuracao_icms_ipi::montaTela()
{
    auto* conteudo = new QWidget(this);
    auto* v = new QVBoxLayout(conteudo);
    auto* form = new QFormLayout;
    auto numero = [conteudo](const char* nome) {
        auto* n = new TNumEdit(conteudo);
        n->setObjectName(QLatin1String(nome));
        n->setDecimals(0);
        n->setAlignment(Qt::AlignRight);
        n->setShowSeparator(true);
        return n;
    };
    NumLivro = numero("NumLivro");
    NumFolha = numero("NumFolha");
    dtedtImpressao = new QLineEdit(conteudo);
    dtedtImpressao->setObjectName(QStringLiteral("dtedtImpressao"));
    // The mask asks for digits in all eight places and shows the empty ones as underscores. The
    // text of an empty field still contains the two slashes, which the checks of the date have to
    // allow for.
    dtedtImpressao->setInputMask(QStringLiteral("99/99/9999;_"));
    form->addRow(QStringLiteral("Livro"), NumLivro);
    form->addRow(QStringLiteral("Folha Inicial"), NumFolha);
    form->addRow(QStringLiteral("Data Impressão"), dtedtImpressao);
    v->addLayout(form);
    GroupBox1 = new QGroupBox(QStringLiteral("Imprimir"), conteudo);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QHBoxLayout(GroupBox1);
    auto marca = [this, g](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, GroupBox1);
        c->setObjectName(QLatin1String(nome));
        g->addWidget(c);
        return c;
    };
    chkICMS = marca("chkICMS", QStringLiteral("ICMS"));
    chkIPI = marca("chkIPI", QStringLiteral("IPI"));
    chkST = marca("chkST", QStringLiteral("ICMS ST"));
    chkDifal = marca("chkDifal", QStringLiteral("DIFAL"));
    v->addWidget(GroupBox1);
    // The form inherits a layout from its base and places its own content at index 1. The cast is
    // not checked at run time, so the base layout has to remain a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, conteudo);
    // The handler ends with kardo::Abort when the date is invalid. Qt does not support exceptions
    // that leave a slot, so the call goes through ui::guarded.
    connect(dtedtImpressao, &QLineEdit::editingFinished, this, ui::guarded([this] { dtedtImpressaoExit(); }));
}

void TF_Apuracao_icms_ipi::montaConsultas()
{
    // This first text is the one for an assessment that is not a partial; Imprimir_Relatorio sets
    // the text again before each run.
    Q_Relatorio = consulta(this, "Q_Relatorio", sqlRelatorio(false));
    // The five entry lists of a register, in the order of the classes.
    using Lista = std::pair<Query**, const char*>;
    auto listas = [this](std::array<Lista, 5> destinos, const QString& tabela, const QString& historico,
                         const QString& filtro, bool propria) {
        // The position in the array picks the class, so each call below has to name its targets in
        // this order: other debits, other credits, reversed credits, reversed debits, deductions.
        // Swapped targets would still run, but would print entries under the wrong caption.
        const Classe* classes[] = {&OutrosDebitos, &OutrosCreditos, &EstornosCredito, &EstornosDebito, &Deducoes};
        for (std::size_t i = 0; i < destinos.size(); ++i)
            *destinos[i].first = consulta(this, destinos[i].second,
                                          sqlLancamentos(tabela, historico, filtro, *classes[i],
                                                         propria ? classes[i]->condicaoIcms : nullptr));
    };
    listas({Lista{&Q_OutrosDebitosICMS, "Q_OutrosDebitosICMS"}, Lista{&Q_OutrosCreditosICMS, "Q_OutrosCreditosICMS"},
            Lista{&Q_EstornosCreditoICMS, "Q_EstornosCreditoICMS"}, Lista{&Q_EstornosDebitosICMS, "Q_EstornosDebitosICMS"},
            Lista{&Q_DeducoesICMS, "Q_DeducoesICMS"}},
           QStringLiteral("APURACAO_ICMS_ITEM"), QStringLiteral("HISTORICO_ICMS"), ConjuntoIcms, true);
    // The IPI lists take no class condition; their set is limited by the assessment ids and the
    // type and flag alone.
    listas({Lista{&Q_OutrosDebitosIPI, "Q_OutrosDebitosIPI"}, Lista{&Q_OutrosCreditosIPI, "Q_OutrosCreditosIPI"},
            Lista{&Q_EstornosCreditoIPI, "Q_EstornosCreditoIPI"}, Lista{&Q_EstornosDebitosIPI, "Q_EstornosDebitosIPI"},
            Lista{&Q_DeducoesIPI, "Q_DeducoesIPI"}},
           QStringLiteral("APURACAO_IPI_ITEM"), QStringLiteral("HISTORICO_IPI"), ConjuntoIpi, false);
    QStringList st = kardo::apuracao::SqlResumoIcmsST();
    st.replace(0, QStringLiteral("SELECT X.*, X.DEVOLUCAO_ICMS AS VALOR_DEVOLUCAO_ICMS,"));
    Q_RelatorioIcmsST = consulta(this, "Q_RelatorioIcmsST", st);
    listas({Lista{&Q_OutrosDebitosST, "Q_OutrosDebitosST"}, Lista{&Q_OutrosCreditosST, "Q_OutrosCreditosST"},
            Lista{&Q_EstornosCreditoST, "Q_EstornosCreditoST"}, Lista{&Q_EstornosDebitosST, "Q_EstornosDebitosST"},
            Lista{&Q_DeducoesST, "Q_DeducoesST"}},
           QStringLiteral("APURACAO_ICMS_ST_ITEM"), QStringLiteral("HISTORICO_ICMS"),
           QStringLiteral("I.ID_APURACAO_ICMS_ST = CAST(:ID_APURACAO_ICMS_ST AS integer)"), false);
    Q_RelatorioDifal = consulta(this, "Q_RelatorioDifal", sqlRelatorioDifal());
    // Q_OutrosCreditos holds the DIFAL credits, although its name lacks the suffix of the other
    // four. These lists are filtered by the id of one state's row, not by the assessment, so they
    // have to be reopened for each state.
    listas({Lista{&Q_OutrosDebitosDifal, "Q_OutrosDebitosDifal"}, Lista{&Q_OutrosCreditos, "Q_OutrosCreditos"},
            Lista{&Q_EstornosCreditoDifal, "Q_EstornosCreditoDifal"}, Lista{&Q_EstornosDebitosDifal, "Q_EstornosDebitosDifal"},
            Lista{&Q_DeducoesDifal, "Q_DeducoesDifal"}},
           QStringLiteral("APURACAO_DIFAL_ITEM"), QStringLiteral("HISTORICO_ICMS"),
           QStringLiteral("I.ID_APURACAO_DIFAL = CAST(:ID_APURACAO_DIFAL AS integer)"), false);
    Q_ResumoCFOP = consulta(this, "Q_ResumoCFOP", sqlResumoCFOP(false, false));
    Q_ResumoCFOPSaidas = consulta(this, "Q_ResumoCFOPSaidas", sqlResumoCFOP(true, false));
    Q_ResumoCFOPIPI = consulta(this, "Q_ResumoCFOPIPI", sqlResumoCFOP(false, true));
    Q_ResumoCFOPIPISaida = consulta(this, "Q_ResumoCFOPIPISaida", sqlResumoCFOP(true, true));
}

namespace {

// What every register shares: its title block, its footer and its sections.
class Livro {
public:
    // The references are to members of the window. Livro itself lives just as long as
    // montaRelatorios, so the handlers it installs must not capture this.
    Livro(TF_Apuracao_icms_ipi& janela, NumeracaoLivro& numeracao, const QString& periodo)
        : j_(janela), n_(numeracao), periodo_(periodo)
    {
    }

    // The title block; numbering the sheet of the page it prints on.
    void titulo(rpt::Band& b, std::function<QString(const rpt::PrintContext&)> texto)
    {
        b.height = Linha * 5 + 6;
        b.frameBottom = true;
        // Pointers to the window's own numbering and period are captured here, since the band
        // handlers run long after this Livro object is gone. The period text is also set only at
        // print time, so it must be read through the pointer and not copied.
        NumeracaoLivro* n = &n_;
        const QString* periodo = &periodo_;
        // Numbering happens before the band prints, so the book and sheet expressions below
        // already see this page's values. Where the title is a section of the body, it runs once
        // per section and the page number accounts for the pages between: a state starting on page
        // 3 gets the starting sheet plus 2.
        b.beforePrint = [n](rpt::Band&, const rpt::PrintContext& c) {
            n->numera(c.page);
            return true;
        };
        auto* t = b.addExpression({0, 0, Largura, Linha + 4}, std::move(texto));
        t->font.setBold(true);
        t->font.setPointSize(11);
        t->alignment = Qt::AlignHCenter;
        // The company's identity comes from Q_Relatorio in all the registers, including ST and
        // DIFAL, whose own data set is a different query. It must therefore be open for those too.
        Query* r = j_.Q_Relatorio;
        auto campo = [r](const QString& nome, const QString& mascara = {}) {
            return [r, nome, mascara](const rpt::PrintContext&) {
                const QString v = valorAtual(r, nome).toString().trimmed();
                return mascara.isEmpty() ? v : mascarado(v, mascara);
            };
        };
        const qreal y = Linha + 8;
        b.addLabel({0, y, 110, Linha}, QStringLiteral("Empresa:"));
        b.addExpression({110, y, 460, Linha}, campo(QStringLiteral("RAZAO_SOCIAL")));
        b.addLabel({0, y + Linha, 110, Linha}, QStringLiteral("CNPJ:"));
        b.addExpression({110, y + Linha, 200, Linha}, campo(QStringLiteral("CGC"), QStringLiteral("99.999.999/9999-99")));
        b.addLabel({330, y + Linha, 120, Linha}, QStringLiteral("Inscrição Estadual:"));
        b.addExpression({450, y + Linha, 150, Linha},
                        campo(QStringLiteral("INSCRICAO_ESTADUAL"), QStringLiteral("999.999.999.999")));
        b.addLabel({0, y + 2 * Linha, 110, Linha}, QStringLiteral("Período:"));
        b.addExpression({110, y + 2 * Linha, 200, Linha}, [periodo](const rpt::PrintContext&) { return *periodo; });
        b.addLabel({580, y, 50, Linha}, QStringLiteral("Livro:"));
        b.addExpression({630, y, 80, Linha}, [n](const rpt::PrintContext&) { return NumeracaoLivro::formata(n->livro); })
            ->alignment = Qt::AlignRight;
        b.addLabel({580, y + Linha, 50, Linha}, QStringLiteral("Folha:"));
        b.addExpression({630, y + Linha, 80, Linha}, [n](const rpt::PrintContext&) { return NumeracaoLivro::formata(n->folha); })
            ->alignment = Qt::AlignRight;
    }

    // The user comes from the database session through Q_Relatorio. The page number counts within
    // this report, while the sheet in the title goes on across registers and books.
    void rodape(rpt::Report& r)
    {
        rpt::Band& b = r.pageFooter();
        b.height = Linha + 4;
        b.frameTop = true;
        Query* q = j_.Q_Relatorio;
        b.addExpression({0, 3, 250, Linha}, [q](const rpt::PrintContext&) {
            return QStringLiteral("Usuário: ") + valorAtual(q, QStringLiteral("USUARIO")).toString();
        });
        b.addExpression({260, 3, 250, Linha}, [](const rpt::PrintContext& c) {
            return QStringLiteral("Emissão: ") + c.printedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        });
        b.addSystemData({560, 3, 150, Linha}, rpt::SystemData::Kind::PageNumber, QStringLiteral("Página "))->alignment =
            Qt::AlignRight;
    }

    // The CFOP summary of the entries or exits, on a page of its own after the first.
    void resumoCFOP(rpt::Band& corpo, Query* q, bool saidas, bool ipi, bool novaPagina)
    {
        rpt::Band& cab = secao(corpo, Linha * 3.4);
        cab.newPageBefore = novaPagina;
        cab.addLabel({0, 0, Largura, Linha}, saidas ? QStringLiteral("SAÍDAS") : QStringLiteral("ENTRADAS"))->font.setBold(true);
        // There is one more title than there are fields, because the first title heads the CFOP
        // column: title i belongs to field i - 1. Both branches below have to keep the two lists
        // in step.
        QStringList titulos{QStringLiteral("CODIFICAÇÃO"), QStringLiteral("VALOR CONTÁBIL"), QStringLiteral("BASE DE CÁLCULO"),
                            saidas ? QStringLiteral("IMPOSTO DEBITADO") : QStringLiteral("IMPOSTO CREDITADO"),
                            QStringLiteral("ISENTAS"), QStringLiteral("OUTRAS")};
        QStringList campos{QStringLiteral("VALOR_CONTABIL"), QStringLiteral("BASE_CALCULO"), QStringLiteral("VALOR")};
        if (ipi) {
            campos << QStringLiteral("VALOR_ISENTAS") << QStringLiteral("VALOR_OUTRAS");
            if (saidas) titulos[1] = QStringLiteral("VALOR CONTABIL"), titulos[2] = QStringLiteral("BASE DE CALCULO");
        } else {
            titulos << QStringLiteral("IPI") << QStringLiteral("Substituição") << QStringLiteral("Difal");
            campos << QStringLiteral("VALOR_ICMS_ISENTAS") << QStringLiteral("VALOR_ICMS_OUTRAS") << QStringLiteral("VALOR_IPI")
                   << QStringLiteral("VALOR_ST") << QStringLiteral("VALOR_DIFAL");
        }
        constexpr qreal primeira = 130;  // the CFOP, and the subtotal captions below
        // The width left after the CFOP column is shared equally: (718 - 130) / 5 = 117.6 for the
        // five IPI columns and 588 / 8 = 73.5 for the eight ICMS ones.
        const qreal w = (Largura - primeira) / campos.size();
        for (int i = 0; i < titulos.size(); ++i) {
            auto* l = cab.addLabel({i == 0 ? 0 : primeira + (i - 1) * w, Linha * 1.2, i == 0 ? primeira : w, Linha * 2},
                                   titulos[i]);
            l->font.setBold(true);
            l->wordWrap = true;
            if (i > 0) l->alignment = Qt::AlignRight;
        }
        // The list hangs from the heading band, so the rows follow the column titles, and a query
        // without rows prints the titles alone.
        rpt::Band& linha = lista(cab, q).detail;
        linha.height = Linha;
        linha.addField({0, 0, primeira, Linha - 1}, QStringLiteral("CFOP"));
        for (int i = 0; i < campos.size(); ++i)
            linha.addField({primeira + i * w, 0, w, Linha - 1}, campos[i], FormatoValor)->alignment = Qt::AlignRight;
        const QStringList rotulos = saidas ? QStringList{QStringLiteral("5.00 DO ESTADO"), QStringLiteral("6.00  DE OUTROS ESTADOS"),
                                                         QStringLiteral("7.00  DO EXTERIOR"), QStringLiteral("TOTAIS")}
                                           : QStringList{QStringLiteral("1.00 DO ESTADO"), QStringLiteral("2.00  DE OUTROS ESTADOS"),
                                                         QStringLiteral("3.00  DO EXTERIOR"), QStringLiteral("TOTAIS")};
        // These suffixes match the window sums of sqlResumoCFOP, in the same order as the captions
        // above. The field is put together from both parts, as in VALOR_CONTABIL plus _FORA.
        const QStringList sufixos{"_DENTRO", "_FORA", "_EXTERIOR", "_TOTAL"};
        // Six lines of height hold the heading and the four subtotal rows, which start one line
        // down. This band hangs from the body and not from the list, so it prints once; without
        // rows its amounts come out as zero.
        rpt::Band& sub = secao(corpo, Linha * 6);
        sub.frameTop = true;
        sub.addLabel({0, 2, 200, Linha}, QStringLiteral("SUBTOTAIS"))->font.setBold(true);
        for (int k = 0; k < 4; ++k) {
            const qreal y = 2 + Linha * (k + 1);
            sub.addLabel({0, y, primeira, Linha}, rotulos[k]);
            for (int i = 0; i < campos.size(); ++i)
                valorDe(sub, {primeira + i * w, y, w, Linha - 1}, q, campos[i] + sufixos[k]);
        }
    }

    // Debit, credit, balances and the payment-guide block over the row of `principal`.
    void apuracao(rpt::Band& corpo, Query* principal, const QString& sufixo, const QString& debito,
                  const QString& credito, std::array<Query*, 5> listas, bool devolucao, const QString& devolucaoCampo,
                  const std::function<void(const rpt::PrintContext&)>& antes = {})
    {
        // The lists arrive in the order of the classes: 0 other debits, 1 other credits, 2
        // reversed credits, 3 reversed debits, 4 deductions. A reversed credit raises the debit
        // and a reversed debit raises the credit, hence indexes 2 and 3 appear on opposite sides.
        // The suffix completes the field names, so the main query must supply each of them, for
        // instance TOTAL_DEBITO_IMPOSTO_DIFAL.
        secaoValores(corpo, principal, QStringLiteral("DÉBITO DO IMPOSTO"),
                     {{QStringLiteral("Por Saídas com Débito do Imposto"), debito},
                      {QStringLiteral("Outros Débitos"), QStringLiteral("OUTROS_DEBITOS_") + sufixo, listas[0]},
                      {QStringLiteral("Estorno de Créditos"), QStringLiteral("ESTORNOS_CREDITO_") + sufixo, listas[2]},
                      {QStringLiteral("TOTAL"), QStringLiteral("TOTAL_DEBITO_IMPOSTO_") + sufixo}},
                     antes);
        std::vector<LinhaValor> creditos{{QStringLiteral("Por entradas com Crédito do Imposto"), credito}};
        // The line for returned notes is added only for the registers by state; ICMS and IPI pass
        // false, and their empty field name is never read.
        if (devolucao) creditos.push_back({QStringLiteral("Devolução de Notas de Saída"), devolucaoCampo});
        creditos.push_back({QStringLiteral("Outros Créditos"), QStringLiteral("OUTROS_CREDITO_") + sufixo, listas[1]});
        creditos.push_back({QStringLiteral("Estorno de Débitos"), QStringLiteral("ESTORNOS_DEBITO_") + sufixo, listas[3]});
        creditos.push_back({QStringLiteral("Subtotal"), QStringLiteral("SUBTOTAL_") + sufixo});
        creditos.push_back({QStringLiteral("Saldo Credor do Período Anterior"), QStringLiteral("SALDO_CREDOR_") + sufixo});
        creditos.push_back({QStringLiteral("TOTAL"), QStringLiteral("TOTAL_CREDITO_IMPOSTO_") + sufixo});
        secaoValores(corpo, principal, QStringLiteral("CRÉDITO DO IMPOSTO"), creditos, antes);
        // The balances print as totals without adjustment lines, so no callback is needed here.
        secaoValores(corpo, principal, QStringLiteral("APURAÇÃO DE SALDOS"),
                     {{QStringLiteral("Saldo Devedor"), QStringLiteral("SALDO_DEVEDOR_") + sufixo},
                      {QStringLiteral("Deduções"), QStringLiteral("DEDUCAO_") + sufixo},
                      {QStringLiteral("Imposto a Recolher"), QStringLiteral("IMPOSTO_RECOLHER_") + sufixo},
                      {QStringLiteral("Saldo Credor a Transportar para o Período Seguinte"),
                       QStringLiteral("SALDOCR_TRANS_SEGUINTE_") + sufixo}});
        informacoes(corpo, principal, QStringLiteral("IMPOSTO_RECOLHER_") + sufixo);
    }

    // "INFORMAÇÕES COMPLEMENTARES": the payment guide carries the amount to pay.
    void informacoes(rpt::Band& corpo, Query* principal, const QString& valor)
    {
        rpt::Band& b = secao(corpo, Linha * 6);
        b.frameTop = true;
        b.addLabel({0, 2, 400, Linha}, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"))->font.setBold(true);
        b.addLabel({0, 2 + Linha, 250, Linha}, QStringLiteral("Guia de Recolhimento (GA)"));
        b.addLabel({360, 2 + Linha, 250, Linha}, QStringLiteral("Guia de Informação (DMA)"));
        const qreal y = 2 + Linha * 2;
        b.addLabel({10, y, 60, Linha}, QStringLiteral("Número"));
        // The guide number is the id of the assessment, so each main query has to provide the
        // column ID_APURACAO_ICMS.
        b.addExpression({70, y, 120, Linha}, [principal](const rpt::PrintContext&) {
            return valorAtual(principal, QStringLiteral("ID_APURACAO_ICMS")).toString();
        });
        b.addLabel({10, y + Linha, 60, Linha}, QStringLiteral("Data"));
        // The widget is captured and its text read while printing, so the guide shows the date
        // that is on the screen at that moment.
        b.addExpression({70, y + Linha, 120, Linha}, [data = j_.dtedtImpressao](const rpt::PrintContext&) { return data->text(); });
        b.addLabel({10, y + 2 * Linha, 60, Linha}, QStringLiteral("Valor"));
        valorDe(b, {70, y + 2 * Linha, 120, Linha - 1}, principal, valor)->alignment = Qt::AlignLeft;
        b.addLabel({370, y, 200, Linha}, QStringLiteral("Orgão Arrecadador"));
        b.addLabel({370, y + Linha, 200, Linha}, QStringLiteral("Data Entrega"));
        b.addLabel({370, y + 2 * Linha, 200, Linha}, QStringLiteral("Local Entrega"));
    }

    // "OBSERVAÇÕES" on a new page, from the register's own entry lists and totals in `r`: per
    // class with a total, the history's description, legal basis and amount, then the total;
    // only the classes whose total is not zero, and no page when all are zero.
    void observacoes(rpt::Band& corpo, Query* r, const QString& sufixo, std::array<Query*, 4> listas)
    {
        // The fields, the captions and the lists share one index: debits, credits, reversed
        // credits, reversed debits. Deductions have no part in these notes.
        const QString campos[4] = {QStringLiteral("OUTROS_DEBITOS_") + sufixo, QStringLiteral("OUTROS_CREDITO_") + sufixo,
                                   QStringLiteral("ESTORNOS_CREDITO_") + sufixo, QStringLiteral("ESTORNOS_DEBITO_") + sufixo};
        const QString titulos[4] = {QStringLiteral("Outros Débitos"), QStringLiteral("Outros Créditos"),
                                    QStringLiteral("Estorno de Créditos"), QStringLiteral("Estorno de Débitos")};
        // The test works in cents on the total of the main query, not on the number of entries.
        // Entries that cancel each other out, such as 100 and -100, leave their class out.
        auto naoZero = [r](const QString& campo) { return kardo::toCents(valorAtual(r, campo)) != 0; };
        rpt::SubReport& pagina = corpo.addSubReport();
        // The handler copies the array of names and the test, since the locals of this function
        // are gone by the time the report prints. As the new page belongs to the detail band,
        // refusing the sub-report also avoids an empty page.
        pagina.beforePrint = [=](rpt::SubReport&, const rpt::PrintContext&) {
            return std::any_of(std::begin(campos), std::end(campos), naoZero);
        };
        rpt::Band& cab = pagina.detail;
        cab.height = Linha * 2;
        cab.newPageBefore = true;
        cab.addLabel({0, 0, Largura, Linha}, QStringLiteral("OBSERVAÇÕES"))->font.setBold(true);
        for (int i = 0; i < 4; ++i) {
            rpt::SubReport& parte = cab.addSubReport();
            const QString campo = campos[i];
            parte.beforePrint = [=](rpt::SubReport&, const rpt::PrintContext&) { return naoZero(campo); };
            rpt::Band& t = parte.detail;
            t.height = Linha + 2;
            t.addLabel({0, 0, 400, Linha}, titulos[i])->font.setBold(true);
            // The list is not reopened here. In the registers by state it still holds the rows
            // that apuracao's callback loaded for the current state, so observacoes has to be
            // placed after apuracao.
            rpt::Band& d = lista(t, listas[std::size_t(i)]).detail;
            d.height = Linha;
            d.addField({10, 0, 250, Linha - 1}, QStringLiteral("DESCRICAO"))->wordWrap = true;
            auto* base = d.addField({270, 0, 300, Linha - 1}, QStringLiteral("DESCRICAO_FUNDAMENTACAO_LEGAL"));
            base->wordWrap = true;
            // The legal basis can be long; it wraps and stretches downwards instead of being cut
            // at one line.
            base->stretch = true;
            d.addField({580, 0, 130, Linha - 1}, QStringLiteral("VALOR"), FormatoValor)->alignment = Qt::AlignRight;
            rpt::Band& total = secao(t, Linha + 4);
            total.addLabel({400, 2, 170, Linha}, QStringLiteral("Total"))->alignment = Qt::AlignRight;
            valorDe(total, {580, 2, 130, Linha - 1}, r, campo);
        }
    }

private:
    TF_Apuracao_icms_ipi& j_;
    NumeracaoLivro& n_;
    const QString& periodo_;
};

}  // namespace

void TF_Apuracao_icms_ipi::montaRelatorios()
{
    // A helper for building only. The reports and their handlers outlive it and keep hold of just
    // the window's members.
    Livro livro(*this, numeracao_, periodo_);
    auto novo = [this](const char* nome, const QString& titulo, Query* dados) {
        auto* r = new rpt::Report(this);
        r->setObjectName(QLatin1String(nome));
        r->title = titulo;
        r->font.setPointSize(7);
        r->allowPrintToFile = true;
        r->setDataSet(dados);
        // Each pass numbers from the register's first sheet.
        r->beforePrint = [this](rpt::Report&) {
            // A preview may run the report more than once, and numera changes this state when a
            // book ends. Starting again from the saved first sheet gives the same numbers in each
            // pass. Zero for the book makes numera load the starting book again.
            numeracao_.folha = 0;
            numeracao_.livro = 0;
            numeracao_.folhasNumeradas = 0;
            numeracao_.folhaInicioRel = folhaInicioPasse_;
            // The limits are read anew for each pass. A setting that does not convert to a number
            // gives 0, which switches the change of book off.
            numeracao_.numeroPaginas = ValorConfiguracao(QStringLiteral("numero_pagina_livro_entrada")).toInt();
            numeracao_.paginaInicial = ValorConfiguracao(QStringLiteral("pagina_inicial_livro_entrada")).toInt();
        };
        return r;
    };
    Livro* l = &livro;
    // Builds the ICMS or the IPI register, which differ in their queries and field names but not
    // in their layout. The title is the page header here, so the sheet is numbered with the header
    // of each page and not once per section.
    auto proprio = [&](rpt::Report* r, bool ipi) {
        const QString titulo = ipi ? QStringLiteral("Registro de Apuração do IPI") : QStringLiteral("Registro de Apuração do ICMS");
        l->titulo(r->pageHeader(), [titulo](const rpt::PrintContext&) { return titulo; });
        l->rodape(*r);
        rpt::Band& corpo = r->detail();
        l->resumoCFOP(corpo, ipi ? Q_ResumoCFOPIPI : Q_ResumoCFOP, false, ipi, false);
        // The exits begin a new page, whereas the entries follow the title on the first one.
        l->resumoCFOP(corpo, ipi ? Q_ResumoCFOPIPISaida : Q_ResumoCFOPSaidas, true, ipi, true);
        const QString s = ipi ? QStringLiteral("IPI") : QStringLiteral("ICMS");
        // The debit section starts a page of its own.
        secao(corpo, 1).newPageBefore = true;
        if (ipi)
            l->apuracao(corpo, Q_Relatorio, s, QStringLiteral("VALOR_IMPOSTO_IPI_DEBITO"), QStringLiteral("VALOR_IMPOSTO_IPI_CREDITO"),
                        {Q_OutrosDebitosIPI, Q_OutrosCreditosIPI, Q_EstornosCreditoIPI, Q_EstornosDebitosIPI, Q_DeducoesIPI}, false, {});
        else
            l->apuracao(corpo, Q_Relatorio, s, QStringLiteral("VALOR_IMPOSTO_ICMS_DEBITO"), QStringLiteral("VALOR_IMPOSTO_ICMS_CREDITO"),
                        {Q_OutrosDebitosICMS, Q_OutrosCreditosICMS, Q_EstornosCreditoICMS, Q_EstornosDebitosICMS, Q_DeducoesICMS},
                        false, {});
        if (ipi)
            l->observacoes(corpo, Q_Relatorio, s, {Q_OutrosDebitosIPI, Q_OutrosCreditosIPI, Q_EstornosCreditoIPI, Q_EstornosDebitosIPI});
        else
            l->observacoes(corpo, Q_Relatorio, s,
                           {Q_OutrosDebitosICMS, Q_OutrosCreditosICMS, Q_EstornosCreditoICMS, Q_EstornosDebitosICMS});
    };
    ppReportIcms = novo("ppReportIcms", QStringLiteral("Registro de Apuração do ICMS"), Q_Relatorio);
    proprio(ppReportIcms, false);
    ppReportIPI = novo("ppReportIPI", QStringLiteral("Registro de Apuração do IPI"), Q_Relatorio);
    proprio(ppReportIPI, true);

    // One section per state, each on a page of its own.
    auto estados = [&](rpt::Report* r, Query* dados, const QString& prefixo, const QString& sufixo, const QString& debito,
                       const QString& credito, std::array<Query*, 5> listas, const QString& chave, const QString& devolucao) {
        // The title is a section of the body and not a page header, because it names the state of
        // the current row. The main query drives the detail band, which repeats all the blocks
        // below for each state.
        l->rodape(*r);
        rpt::Band& corpo = r->detail();
        rpt::Band& titulo = secao(corpo, 1);
        titulo.newPageBefore = true;
        l->titulo(titulo, [dados, prefixo](const rpt::PrintContext&) {
            return prefixo + valorAtual(dados, QStringLiteral("UF")).toString() + QStringLiteral(")");
        });
        // The entry lists follow the state being printed.
        auto requery = [listas, dados, chave](const rpt::PrintContext&) {
            // The key name serves twice, as the field of the main query's row and as the parameter
            // of the lists. All five lists are moved together, so none is left on the previous
            // state.
            for (Query* q : listas) reabre(q, chave, valorAtual(dados, chave));
        };
        l->apuracao(corpo, dados, sufixo, debito, credito, listas, true, devolucao, requery);
        // The state's own entries and totals: a register never lists another's entries.
        l->observacoes(corpo, dados, sufixo, {listas[0], listas[1], listas[2], listas[3]});
    };
    ppReportST = novo("ppReportST", QStringLiteral("Registro de Apuração do ICMS ST"), Q_RelatorioIcmsST);
    // The prefix ends with an open bracket that the title closes after the state, giving for
    // example "Registro de Apuração do ICMS ST (SP)". The sums of ST use the suffix ICMS, as in
    // its summary query.
    estados(ppReportST, Q_RelatorioIcmsST, QStringLiteral("Registro de Apuração do ICMS ST ("), QStringLiteral("ICMS"),
            QStringLiteral("VALOR_IMPOSTO_ICMS_DEBITO"), QStringLiteral("VALOR_IMPOSTO_ICMS_CREDITO"),
            {Q_OutrosDebitosST, Q_OutrosCreditosST, Q_EstornosCreditoST, Q_EstornosDebitosST, Q_DeducoesST},
            QStringLiteral("ID_APURACAO_ICMS_ST"), QStringLiteral("VALOR_DEVOLUCAO_ICMS"));
    ppReportDifal = novo("ppReportDifal", QStringLiteral("Registro de Apuração do DIFAL"), Q_RelatorioDifal);
    estados(ppReportDifal, Q_RelatorioDifal, QStringLiteral("Registro de Apuração do DIFAL ("), QStringLiteral("DIFAL"),
            QStringLiteral("VALOR_DIFAL_DEBITO"), QStringLiteral("VALOR_DIFAL_CREDITO"),
            {Q_OutrosDebitosDifal, Q_OutrosCreditos, Q_EstornosCreditoDifal, Q_EstornosDebitosDifal, Q_DeducoesDifal},
            QStringLiteral("ID_APURACAO_DIFAL"), QStringLiteral("VALOR_DIFAL_CREDITO"));
}

void TF_Apuracao_icms_ipi::FormShow()
{
    TF_Print_Form5::FormShow();
    NumLivro->setFocus();
}

// The button is passed on as the sender, and imprime compares it to decide between preview and
// printer. The base class handler runs first.
void TF_Apuracao_icms_ipi::B_VisualizaClick()
{
    TF_Print_Form5::B_VisualizaClick();
    Imprimir_Relatorio(B_Visualiza);
}

void TF_Apuracao_icms_ipi::B_ImprimeClick()
{
    TF_Print_Form5::B_ImprimeClick();
    Imprimir_Relatorio(B_Imprime);
}

void TF_Apuracao_icms_ipi::dtedtImpressaoExit()
{
    QString texto = dtedtImpressao->text();
    // An empty date is accepted on leaving the field, so the user can move away from it;
    // Imprimir_Relatorio refuses it later. The slashes of the mask are removed first, as they are
    // there even when nothing was typed.
    if (texto.remove(QLatin1Char('/')).trimmed().isEmpty()) return;
    if (QDate::fromString(dtedtImpressao->text(), QStringLiteral("dd/MM/yyyy")).isValid()) return;
    ui::MessageDlg(QStringLiteral("Data inválida."), ui::MsgType::Error, ui::Ok);
    dtedtImpressao->setFocus();
    // The abort stops whatever was to follow, after the message has been shown and the focus
    // returned to the field.
    throw kardo::Abort();
}

// Needs Q_Relatorio open, since the id is taken from its row. Only the ICMS and IPI lists are
// loaded here; those of ST and DIFAL depend on the state and are opened while their register
// prints.
void TF_Apuracao_icms_ipi::CarregaParamentros()
{
    for (Query* q : {Q_OutrosDebitosICMS, Q_OutrosCreditosICMS, Q_EstornosCreditoICMS, Q_EstornosDebitosICMS, Q_DeducoesICMS,
                     Q_OutrosDebitosIPI, Q_OutrosCreditosIPI, Q_EstornosCreditoIPI, Q_EstornosDebitosIPI, Q_DeducoesIPI})
        reabre(q, QStringLiteral("ID_APURACAO_ICMS"), Q_Relatorio->fieldByName(QStringLiteral("ID_APURACAO_ICMS")).value());
}

void TF_Apuracao_icms_ipi::Imprimir_Relatorio(QObject* Sender)
{
    // Shows the message, puts the focus on the field at fault and throws, so the checks below can
    // rely on the earlier ones having passed. No query is touched until all of them are through.
    auto recusa = [](const QString& texto, QWidget* foco) {
        ui::MessageDlg(texto, ui::MsgType::Warning, ui::Ok);
        foco->setFocus();
        throw kardo::Abort();
    };
    if (NumLivro->text().trimmed().isEmpty()) recusa(QStringLiteral("Número do Livro deve ser informado."), NumLivro);
    if (NumLivro->Value() <= 0) recusa(QStringLiteral("Número do Livro deve ser maior que 0 (zero)."), NumLivro);
    if (NumFolha->text().trimmed().isEmpty()) recusa(QStringLiteral("Número da Folha deve ser informada."), NumFolha);
    // Sheet 1 is refused; the first sheet that can be printed is 2.
    if (NumFolha->Value() <= 1) recusa(QStringLiteral("Número da Folha deve ser maior que 1 (um)."), NumFolha);
    const QDate impressao = QDate::fromString(dtedtImpressao->text(), QStringLiteral("dd/MM/yyyy"));
    if (!impressao.isValid()) recusa(QStringLiteral("Data da Impressão deve ser informada."), dtedtImpressao);
    if (!chkICMS->isChecked() && !chkIPI->isChecked() && !chkST->isChecked() && !chkDifal->isChecked()) {
        ui::MessageDlg(QStringLiteral("Informe um relatório para imprimir."), ui::MsgType::Information, ui::Ok);
        chkICMS->setFocus();
        throw kardo::Abort();
    }

    Q_Relatorio->close();
    // A partial assessment's book reads its totals as its window shows them.
    const QVariant principal = kardo::BuscaValor(QStringLiteral("KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS"),
                                                 QStringLiteral("ID_APURACAO_ICMS_PRINCIPAL"),
                                                 QStringLiteral("ID_APURACAO_ICMS_PARCIAL"), CodigoApuracao);
    // A relation row with a principal means that this assessment is a partial of another one,
    // which selects the partial form of the totals.
    const bool parcial = principal.isValid() && !principal.isNull();
    // The text is set on each run, since the same window may have printed with the other form
    // before. The parameters come after it because they belong to the new text, and
    // ID_APURACAO_PRINCIPAL exists in the partial form alone.
    Q_Relatorio->sql().setLines(sqlRelatorio(parcial));
    if (parcial) Q_Relatorio->paramByName(QStringLiteral("ID_APURACAO_PRINCIPAL")).setValue(principal);
    Q_Relatorio->paramByName(QStringLiteral("DATA_INICIAL")).setValue(QDateTime(DataInicial, QTime(0, 0)));
    Q_Relatorio->paramByName(QStringLiteral("DATA_FINAL")).setValue(QDateTime(DataFinal, QTime(0, 0)));
    Q_Relatorio->paramByName(QStringLiteral("ID_APURACAO")).setValue(CodigoApuracao);
    Q_Relatorio->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(CodigoEmpresa);
    Q_Relatorio->open();
    // Has to follow the opening of Q_Relatorio, from which the lists take their id.
    CarregaParamentros();
    periodo_ = DataInicial.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
               DataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    reabre(Q_RelatorioIcmsST, QStringLiteral("p_id_apuracao_icms"), CodigoApuracao);
    reabre(Q_RelatorioDifal, QStringLiteral("p_id_apuracao_icms"), CodigoApuracao);

    if ((chkICMS->isChecked() || chkIPI->isChecked()) && Q_Relatorio->isEmpty() && chkST->isChecked() &&
        Q_RelatorioIcmsST->isEmpty() && chkDifal->isChecked() && Q_RelatorioDifal->isEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum registro para o período."), ui::MsgType::Information, ui::Ok);
        NumLivro->setFocus();
        throw kardo::Abort();
    }

    // The screen's values seed the numbering for the first register; after that the loop carries
    // them forward.
    numeracao_.folhaInicioRel = int(NumFolha->Value());
    numeracao_.livroRel = int(NumLivro->Value());
    // This order is also the order of the sheets in the book, so moving a row changes the numbers
    // that the registers receive.
    const std::pair<QCheckBox*, rpt::Report*> registros[] = {
        {chkICMS, ppReportIcms}, {chkIPI, ppReportIPI}, {chkST, ppReportST}, {chkDifal, ppReportDifal}};
    for (const auto& [marca, relatorio] : registros) {
        if (!marca->isChecked()) continue;
        if (relatorio == ppReportIcms) {
            // The CFOP summaries are opened only for a register that is ticked, as the other ones
            // do not use them.
            abreComPeriodo(Q_ResumoCFOP, DataInicial, DataFinal, CodigoEmpresa);
            abreComPeriodo(Q_ResumoCFOPSaidas, DataInicial, DataFinal, CodigoEmpresa);
        } else if (relatorio == ppReportIPI) {
            abreComPeriodo(Q_ResumoCFOPIPI, DataInicial, DataFinal, CodigoEmpresa);
            abreComPeriodo(Q_ResumoCFOPIPISaida, DataInicial, DataFinal, CodigoEmpresa);
        }
        const int folhaInicio = numeracao_.folhaInicioRel;
        imprime(Sender, relatorio);
        // A register that numbered no sheet leaves the book and sheet where they were.
        if (numeracao_.folhasNumeradas == 0) {
            numeracao_.folhaInicioRel = folhaInicio;
            continue;
        }
        // The next register starts on the sheet after the last one numbered, in the book then
        // reached: if ICMS ended on sheet 7 of book 3, IPI starts on sheet 8 of book 3. When the
        // last sheet was the limit, the next one is past it, and numera opens the new book on the
        // following register's first page.
        numeracao_.folhaInicioRel = numeracao_.folha + 1;
        numeracao_.livroRel = numeracao_.livro;
    }
}

void TF_Apuracao_icms_ipi::imprime(QObject* Sender, rpt::Report* relatorio)
{
    // The start is saved before anything prints, because numera may shift folhaInicioRel during a
    // pass. The reports' beforePrint handler restores it from here each time the register runs.
    folhaInicioPasse_ = numeracao_.folhaInicioRel;
    if (Sender == B_Visualiza) {
        Preview(Sender, relatorio);
        return;
    }
    relatorio->print(*printer_, this);
}
