#include "efd/EfdCatalogo.h"

#include "efd/EfdBlocos.h"
#include "efd/EfdChaves.h"
#include "efd/EfdLeiaute.h"
#include "efd/EfdSql.h"

#include "platform/core/errors.h"

#include <QHash>
#include <QRegularExpression>

namespace kardo::efd {

namespace {

// The period as whole days: a document of the afternoon of the last day counts.
const char* const Periodo = "CAST(:data_inicial AS date) AND %1 < CAST(:data_final AS date) + 1";

// The opening line of a block whose movement indicator comes from tem_movimento.
QString aberturaComMovimento(const QString& registro)
{
    return QStringLiteral("SELECT '%1' AS REG,\n"
                          "       CASE WHEN CAST(:tem_movimento AS integer) = 1 THEN '0' ELSE '1' END AS IND_MOV")
        .arg(registro);
}

QString periodo(const QString& coluna)
{
    return QStringLiteral("%1 >= ").arg(coluna) + QString::fromLatin1(Periodo).arg(coluna);
}

// Inbound notes of a register with a rate difference and a book observation whose adjustment
// code for the difference is missing (C197 and D197).
QString validaAjusteDifal(const QString& registroEfd, const QString& colunaEmpresa)
{
    return QStringLiteral(
               "SELECT DISTINCT V.SEQUENCIAL_NOTA_ENTRADA\n"
               "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
               "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
               " WHERE V.REGISTRO_EFD = '%1'\n"
               "   AND E.%2 = 1\n"
               "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "   AND %3\n"
               "   AND coalesce(V.COD_SIT, ' ') NOT IN ('02', '03', '04', '05')\n"
               "   AND V.DIFERENCIAL_ALIQUOTA_ICMS > 0\n"
               "   AND EXISTS (SELECT 1 FROM KARDO_FIS.OBSERVACAO_LIVRO O\n"
               "                WHERE O.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL AND O.DESCRICAO IS NOT NULL)\n"
               "   AND /*@in 015-015*/nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), '')/*@end*/"
               "/*@in 016-017*/coalesce(nullif(btrim(V.COD_AJUSTE_DIFAL), ''), nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), ''))"
               "/*@end*/ IS NULL\n"
               " ORDER BY V.SEQUENCIAL_NOTA_ENTRADA")
        .arg(registroEfd, colunaEmpresa, periodo(QStringLiteral("V.DATA_SAIDA_ENTRADA")));
}

Catalogo montaCatalogo()
{
    QHash<QString, QString> c;
    c.insert(QStringLiteral("Q_Registro0000"), QStringLiteral(
        "SELECT '0000' AS REG,\n"
        "       /*@versao*/ AS COD_VER,\n"
        "       CAST(CAST(:codigo_finalidade AS integer) AS text) AS COD_FIN,\n"
        "       to_char(A.DATA_INICIAL, 'DDMMYYYY') AS DT_INI,\n"
        "       to_char(A.DATA_FINAL, 'DDMMYYYY') AS DT_FIN,\n"
        "       substr(E.RAZAO_SOCIAL, 1, 100) AS NOME,\n"
        "       CASE WHEN E.TIPO_PESSOA = 'J' THEN translate(E.CGC, '.-/', '') ELSE ' ' END AS CNPJ,\n"
        "       CASE WHEN E.TIPO_PESSOA = 'F' THEN translate(E.CGC, '.-/', '') ELSE ' ' END AS CPF,\n"
        "       E.UF,\n"
        "       translate(E.INSCRICAO_ESTADUAL, '.-/', '') AS IE,\n"
        "       C.CODIGO_MUNICIPIO_IBGE AS COD_MUN,\n"
        "       E.INSCRICAO_MUNICIPAL AS IM,\n"
        "       ' ' AS SUFRAMA,\n"
        "       coalesce(nullif(btrim(E.PERFIL_EFD), ''), 'B') AS IND_PERFIL,\n"
        "       CASE WHEN coalesce(A.ATIVIDADE_PREPONDERANTE, 0) <> 0 THEN '1' ELSE '0' END AS IND_ATIV,\n"
        "       coalesce(nullif(btrim(A.GERA_BLOCO_1400), ''), '0') AS GERA_BLOCO_1400,\n"
        "       coalesce(A.GERA_BLOCO_K, 0) AS GERA_BLOCO_K,\n"
        "       coalesce(A.TIPO_DOC_BLOCO_K, 0) AS TIPO_DOC_BLOCO_K,\n"
        "       coalesce(A.BLOCO_K_COMPLETO, 0) AS BLOCO_K_COMPLETO\n"
        "/*@in 016-017*/"
        "     , coalesce(A.GERA_REGISTRO_C197, 0) AS GERA_REGISTRO_C197,\n"
        "       coalesce(A.SAIDA_CREDITO_REGISTRO_E110, 0) AS SAIDA_CREDITO_REGISTRO_E110,\n"
        "       coalesce(A.SAIDA_REGISTRO_E111, 0) AS SAIDA_REGISTRO_E111,\n"
        "       coalesce(A.DEVOLUCAO_SAIDA_DEBITO_E110, 0) AS DEVOLUCAO_SAIDA_DEBITO_E110,\n"
        "       coalesce(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) AS DEVOLUCAO_SAIDA_CREDITO_E110,\n"
        "       coalesce(A.DEVOLUCAO_SAIDA_E111, 0) AS DEVOLUCAO_SAIDA_E111\n"
        "/*@end*/"
        "/*@in 017-017*/"
        "     , CASE coalesce(A.BLOCO_K_COMPLETO, 0) WHEN 2 THEN '0' WHEN 0 THEN '1' ELSE '2' END AS IND_TP_LEIAUTE\n"
        "/*@end*/"
        "  FROM KARDO_FIS.APURACAO_ICMS A\n"
        "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
        "  JOIN KARDO_FIN.CEP P ON P.CEP = E.CEP\n"
        "  JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = P.CODIGO_CIDADE\n"
        " WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)"));

    c.insert(QStringLiteral("Q_Registro0001"), QStringLiteral("SELECT '0001' AS REG, '0' AS IND_MOV"));

    // The accountant of the assessment and the accounting office; no row when the company has
    // no city for its postal code (the run's exercise check).
    c.insert(QStringLiteral("Q_Registro0100"), QStringLiteral(
        "SELECT '0100' AS REG,\n"
        "       substr(kardo.retira_espacos(A.NOME_CONTADOR), 1, 100) AS NOME,\n"
        "       lpad(translate(CAST(A.CPF_CONTADOR AS text), '-./ ', ''), 11, '0') AS CPF,\n"
        "       substr(translate(A.CRC_CONTADOR, '-./ ', ''), 1, 15) AS CRC,\n"
        "       CASE WHEN O.TIPO_PESSOA = 'J' THEN O.CPF_CNPJ ELSE ' ' END AS CNPJ,\n"
        "       substr(translate(O.CEP, '.-', ''), 1, 8) AS CEP,\n"
        "       substr(O.ENDERECO, 1, 60) AS END,\n"
        "       substr(O.NUMERO, 1, 10) AS NUM,\n"
        "       substr(O.COMPLEMENTO, 1, 60) AS COMPL,\n"
        "       substr(O.BAIRRO, 1, 60) AS BAIRRO,\n"
        "       substr(translate(O.FONE, '-() ', ''), 1, 11) AS FONE,\n"
        "       substr(translate(O.FAX, '-() ', ''), 1, 11) AS FAX,\n"
        "       substr(coalesce((SELECT X.E_MAIL FROM KARDO_VEN.ENTIDADE X\n"
        "                         WHERE X.CPF_CNPJ = lpad(kardo.so_numero(CAST(A.CPF_CONTADOR AS text)), 11, '0')\n"
        "                           AND X.E_MAIL IS NOT NULL\n"
        "                         ORDER BY X.ID_ENTIDADE LIMIT 1), O.E_MAIL), 1, 100) AS EMAIL,\n"
        "       coalesce(CO.CODIGO_MUNICIPIO_IBGE, C.CODIGO_MUNICIPIO_IBGE) AS COD_MUN\n"
        "  FROM KARDO_FIS.APURACAO_ICMS A\n"
        "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
        "  JOIN KARDO_FIN.CEP P ON P.CEP = E.CEP\n"
        "  JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = P.CODIGO_CIDADE\n"
        "  LEFT JOIN KARDO_VEN.ENTIDADE O ON O.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO\n"
        "  LEFT JOIN KARDO_FIN.CEP PO ON PO.CEP = O.CEP\n"
        "  LEFT JOIN KARDO_FIN.CIDADE CO ON CO.ID_CIDADE = coalesce(PO.CODIGO_CIDADE, O.CODIGO_CIDADE)\n"
        " WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)"));

    c.insert(QStringLiteral("Q_RegistroB001"), QStringLiteral("SELECT 'B001' AS REG, '1' AS IND_DAD"));
    c.insert(QStringLiteral("Q_RegistroE001"), QStringLiteral("SELECT 'E001' AS REG, '0' AS IND_MOV"));
    for (const char* b : {"C", "D", "G", "H", "K", "1", "9"})
        c.insert(QStringLiteral("Q_Registro") + QLatin1String(b) + QStringLiteral("001"),
                 aberturaComMovimento(QLatin1String(b) + QStringLiteral("001")));
    c.insert(QStringLiteral("Q_RegistroK990"),
             QStringLiteral("SELECT 'K990' AS REG, CAST(CAST(:quantidade AS integer) AS text) AS QTD_LIN_K"));

    // Every register recorded with lines, ordered by code as text: digits before letters.
    // -- Checks before the file
    c.insert(QStringLiteral("Q_ValidaRegistroC400"), QStringLiteral(
        "SELECT DISTINCT V.SEQUENCIAL_NOTA_SAIDA\n"
        "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
        "  LEFT JOIN KARDO_FIN.PDV P ON P.SERIE_NOTA = V.SERIE\n"
        " WHERE V.REGISTRO_EFD = 'C400'\n"
        "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "   AND ") + periodo(QStringLiteral("V.DATA_EMISSAO")) + QStringLiteral("\n"
        "   AND P.SEQUENCIAL_PDV IS NULL\n"
        " ORDER BY V.SEQUENCIAL_NOTA_SAIDA"));
    c.insert(QStringLiteral("Q_ValidaRegistroC197"),
             validaAjusteDifal(QStringLiteral("C100"), QStringLiteral("GERAR_REGISTRO_C197")));
    c.insert(QStringLiteral("Q_ValidaRegistroD197"),
             validaAjusteDifal(QStringLiteral("D100"), QStringLiteral("GERAR_REGISTRO_D197")));

    // -- The inconsistency report: one section per kind, identical rows counted once
    c.insert(QStringLiteral("Q_Inscricao"), QStringLiteral(
        "SELECT X.RELATORIO, X.COLUNA_CODIGO, X.COLUNA_NOME, X.COLUNA_DETALHE, X.COLUNA_UF,\n"
        "       X.CODIGO, X.NOME, X.RG_INSCRICAO, X.UF, count(*) AS CONTADOR\n"
        "  FROM (\n"
        "SELECT 'Inconsistências Inscrição Estadual' AS RELATORIO, 'Código' AS COLUNA_CODIGO, 'Nome' AS COLUNA_NOME,\n"
        "       'Inscrição' AS COLUNA_DETALHE, 'UF' AS COLUNA_UF, CAST(E.CODIGO_ENTIDADE AS text) AS CODIGO,\n"
        "       CAST(E.NOME AS text) AS NOME, CAST(E.RG_INSCRICAO AS text) AS RG_INSCRICAO, CAST(E.UF AS text) AS UF\n"
        "  FROM KARDO_VEN.ENTIDADE E\n"
        " WHERE E.ID_ENTIDADE IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave inscricoes_invalidas*/)\n"
        "UNION ALL\n"
        "SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',\n"
        "       'Número Nota Saída', 'Serie Nota ', ' ', ' ', CAST(N.NOTA_SAIDA AS text), CAST(N.SERIE AS text),\n"
        "       NULL, NULL\n"
        "  FROM KARDO_MAT.NOTA_SAIDA N\n"
        " WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave notas_ecf_sem_equipamento*/)\n"
        "UNION ALL\n"
        "SELECT 'Notas de Entrada com Diferencial de Alíquota aonde na Categoria não está Parametrizado o Código de "
        "Ajuste',\n"
        "       'Nota Entrada', 'Serie Nota', 'Categoria Entrada', ' ', CAST(N.NOTA_ENTRADA AS text),\n"
        "       CAST(N.SERIE AS text), CAST(N.SEQUENCIAL_CATEGORIA_ENTRADA AS text), NULL\n"
        "  FROM KARDO_MAT.NOTA_ENTRADA N\n"
        " WHERE N.SEQUENCIAL_NOTA_ENTRADA IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave notas_difal_sem_ajuste*/)\n"
        "UNION ALL\n"
        "SELECT 'Notas com Ajuste do Registro C197 sem Observação do Livro Fiscal (Registro C195)', 'Nota', 'Serie Nota',\n"
        "       ' ', ' ', CAST(N.DOCUMENTO AS text), CAST(N.SERIE AS text), NULL, NULL\n"
        "  FROM (SELECT E.ID_NOTA_FISCAL, E.NOTA_ENTRADA AS DOCUMENTO, E.SERIE FROM KARDO_MAT.NOTA_ENTRADA E\n"
        "        UNION ALL\n"
        "        SELECT S.ID_NOTA_FISCAL, S.NOTA_SAIDA, S.SERIE FROM KARDO_MAT.NOTA_SAIDA S) N\n"
        " WHERE N.ID_NOTA_FISCAL IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave c197_sem_c195*/)\n"
        "UNION ALL\n"
        "SELECT 'Notas com o mesmo Código de Informação Complementar (Registro 0450)', 'Código', 'Nota', 'Serie Nota', ' ',\n"
        "       lpad(right(CAST(N.ID_NOTA_FISCAL AS text), 6), 6, '0'), CAST(N.DOCUMENTO AS text), CAST(N.SERIE AS text), NULL\n"
        "  FROM (SELECT E.ID_NOTA_FISCAL, E.NOTA_ENTRADA AS DOCUMENTO, E.SERIE FROM KARDO_MAT.NOTA_ENTRADA E\n"
        "        UNION ALL\n"
        "        SELECT S.ID_NOTA_FISCAL, S.NOTA_SAIDA, S.SERIE FROM KARDO_MAT.NOTA_SAIDA S) N\n"
        " WHERE N.ID_NOTA_FISCAL IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave codigos_0450_repetidos*/)\n"
        "UNION ALL\n"
        "SELECT 'Observações do Livro Fiscal com o mesmo Código (Registro 0460)', 'Código', 'Observação', ' ', ' ',\n"
        "       lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0'), CAST(O.ID_OBSERVACAO_LIVRO AS text), NULL, NULL\n"
        "  FROM KARDO_FIS.OBSERVACAO_LIVRO O\n"
        " WHERE O.ID_OBSERVACAO_LIVRO IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave codigos_0460_repetidos*/)\n"
        "UNION ALL\n"
        "SELECT DISTINCT 'Participantes do Brasil sem Município ou Endereço (Registro 0150)', 'Código', 'Nome', 'Município', ' ',\n"
        "       CAST(T.ID_ENTIDADE_DEST AS text), CAST(T.NOME_DEST AS text), CAST(T.CODIGO_MUNICIPIO_DEST AS text), NULL\n"
        "  FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150 T\n"
        " WHERE ") + sql::participanteIncompleto() + QStringLiteral("\n"
        "UNION ALL\n"
        "SELECT 'Lançamentos de IPI sem Código de Ajuste (Registro E530)', 'Lançamento', 'Histórico', 'Valor', ' ',\n"
        "       CAST(PI.ID_APURACAO_IPI_ITEM AS text), CAST(HI.DESCRICAO AS text), ") + sql::valor(QStringLiteral("PI.VALOR"))
        + QStringLiteral(", NULL\n") + sql::ajustesIpi() + QStringLiteral(
        "   AND nullif(btrim(HI.CODIGO_AJUSTE), '') IS NULL\n"
        "   AND EXISTS (SELECT 1 FROM KARDO_FIS.APURACAO_ICMS A\n"
        "                WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
        "                  AND coalesce(A.ATIVIDADE_PREPONDERANTE, 0) = 0)\n"
        "/*@in 016-017*/"
        "UNION ALL\n"
        "SELECT DISTINCT 'CNPJ do Intermediador sem Cadastro de Entidade', 'Cupom', 'CNPJ', 'Categoria Saída', ' ',\n"
        "       CAST(CU.ID_CUPOM AS text), CAST(CP.CNPJ_INTERMEDIADOR AS text),\n"
        "       CAST(CP.SEQUENCIAL_CATEGORIA_PEDIDO AS text), NULL\n"
        "  FROM KARDO_PDV.CUPOM CU\n"
        "  JOIN KARDO_PDV.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = CU.SEQUENCIAL_CATEGORIA_PEDIDO\n"
        " WHERE CU.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA\n"
        "                               FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)\n"
        "   AND ") + periodo(QStringLiteral("CU.DATA_EMISSAO")) + QStringLiteral("\n"
        "   AND (CU.SITUACAO = 'A' OR (CU.SITUACAO = 'D' AND CU.TIPO_CONTINGENCIA <> 1))\n"
        "   AND EXISTS (SELECT 1 FROM KARDO_PDV.CUPOM_RECEBIMENTO R\n"
        "                WHERE R.ID_CUPOM = CU.ID_CUPOM AND R.ID_CARTAO_TARIFA IS NOT NULL)\n"
        "   AND nullif(kardo.so_numero(CP.CNPJ_INTERMEDIADOR), '') IS NOT NULL\n"
        "   AND NOT EXISTS (SELECT 1 FROM KARDO_VEN.ENTIDADE EN\n"
        "                    WHERE kardo.so_numero(EN.CPF_CNPJ) = kardo.so_numero(CP.CNPJ_INTERMEDIADOR))\n"
        "/*@end*/"
        "/*@in 017-017*/"
        "UNION ALL\n"
        "SELECT CASE WHEN nullif(btrim(AG.CNPJ), '') IS NOT NULL THEN 'Agência do Intermediador com CNPJ inválido '\n"
        "            ELSE 'Agência do Intermediador sem Cadastro de CNPJ  ' END,\n"
        "       'Código', 'Nome', CASE WHEN nullif(btrim(AG.CNPJ), '') IS NOT NULL THEN 'CNPJ' END, ' ',\n"
        "       CAST(AG.CODIGO_AGENCIA AS text), CAST(AG.NOME AS text), CAST(AG.CNPJ AS text), NULL\n"
        "  FROM (SELECT DISTINCT AG.CODIGO_AGENCIA, AG.NOME, AG.CNPJ\n"
        "          FROM KARDO_FIN.MOVIMENTO_BANCARIO M\n"
        "          JOIN KARDO_FIN.TIPO_MOVIMENTO T ON T.ID_TIPO_MOVIMENTO = M.ID_TIPO_MOVIMENTO\n"
        "          JOIN KARDO_FIN.CONTA_CORRENTE CC ON CC.ID_CONTA_CORRENTE = M.ID_CONTA_CORRENTE\n"
        "          JOIN KARDO_FIN.AGENCIA AG ON AG.ID_AGENCIA = CC.ID_AGENCIA\n"
        "          JOIN KARDO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = M.CODIGO_EMPRESA\n"
        "         WHERE M.ORIGEM = 'R'\n"
        "           AND T.TIPO = 'C'\n"
        "           AND ") + periodo(QStringLiteral("M.DATA_MOVIMENTO")) + QStringLiteral("\n"
        "           AND EM.GERAR_REGISTRO_1601 = 1\n"
        "           AND M.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA\n"
        "                                      FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)\n"
        "           AND M.CODIGO_HISTORICO IN (SELECT H.CODIGO_HISTORICO FROM KARDO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD H\n"
        "                                       WHERE H.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer))) AG\n"
        " WHERE nullif(btrim(AG.CNPJ), '') IS NULL OR KARDO_MAT.CNPJ(AG.CNPJ) = 'N'\n"
        "/*@end*/"
        ") X\n"
        " GROUP BY X.RELATORIO, X.COLUNA_CODIGO, X.COLUNA_NOME, X.COLUNA_DETALHE, X.COLUNA_UF, X.CODIGO, X.NOME,\n"
        "          X.RG_INSCRICAO, X.UF\n"
        " ORDER BY 2, 1, 6"));
    FontesBloco0(c);
    FontesBlocoC(c);
    FontesBlocoD(c);
    FontesBlocoE(c);
    FontesBlocoG(c);
    FontesBlocoH(c);
    FontesBlocoK(c);
    FontesBloco1(c);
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

QString chaveVariante(const QString& id, const QString& variante)
{
    return variante.isEmpty() ? id : id + QLatin1Char('#') + variante;
}

// The names of the scratch keys in the templates.
const struct {
    Chave chave;
    const char* nome;
} NomesChaves[] = {
    {Chave::Contagens, "contagens"},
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
    {Chave::ItensK291, "itens_k291"},
};

}  // namespace

int NumeroChave(const QString& nome)
{
    for (const auto& n : NomesChaves)
        if (nome == QLatin1String(n.nome)) return int(n.chave);
    return -1;
}

void InsereVariante(Catalogo& c, const QString& id, const QString& variante, const QString& modelo)
{
    c.insert(chaveVariante(id, variante), modelo);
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

QString ExpandeModelo(const QString& modelo, const Perfil& perfil)
{
    static const QRegularExpression guarda(QStringLiteral(R"(/\*@in (\d{3})-(\d{3})\*/(.*?)/\*@end\*/)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString& versao = perfil.versao;
    QString texto;
    qsizetype desde = 0;
    for (auto it = guarda.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        texto += modelo.mid(desde, m.capturedStart() - desde);
        if (m.captured(3).contains(QLatin1String("/*@in ")))
            throw Error(QStringLiteral("Guarda de leiaute aninhada na consulta do EFD: ") + m.captured(0).left(60));
        if (versao >= m.captured(1) && versao <= m.captured(2)) texto += m.captured(3);
        desde = m.capturedEnd();
    }
    texto += modelo.mid(desde);
    for (const char* resto : {"/*@in", "/*@end*/"})
        if (texto.contains(QLatin1String(resto)))
            throw Error(QStringLiteral("Guarda de leiaute mal formada na consulta do EFD: ") + QLatin1String(resto));
    static const QRegularExpression chave(QStringLiteral(R"(/\*@chave (\w+)\*/)"));
    for (auto it = chave.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int numero = NumeroChave(m.captured(1));
        if (numero < 0) throw Error(QStringLiteral("Chave de trabalho do EFD não cadastrada: ") + m.captured(1));
        texto.replace(m.captured(0), QString::number(numero));
    }
    texto.replace(QStringLiteral("/*@versao*/"), QLatin1Char('\'') + versao + QLatin1Char('\''));
    texto.replace(QStringLiteral("/*@empresas*/"),
                  QStringLiteral("SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas("
                                 "CAST(:codigo_empresa AS numeric), %1) G")
                      .arg(perfil.grupoCnpj ? 1 : 0));
    return texto;
}

QString ExpandeFonte(const QString& id, const Perfil& perfil)
{
    return ExpandeModelo(ModeloFonte(id, perfil.variantes.value(id)), perfil);
}

}  // namespace kardo::efd
