-- The consumer sales notes that stand, one line each.
SELECT 'C350' AS REG, coalesce(substr(D.SERIE, 1, 3), ' ') AS SER, ' ' AS SUB_SER, CAST(D.DOCUMENTO AS text) AS NUM_DOC,
       to_char(D.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC, coalesce(translate(D.CNPJ_CPF_DEST, '.-/', ''), ' ') AS CNPJ_CPF,
       replace(to_char(trunc(coalesce(D.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_MERC,
       replace(to_char(trunc(coalesce(D.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DOC,
       replace(to_char(trunc(coalesce(D.VALOR_DESCONTO, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DESC,
       replace(to_char(trunc(coalesce(D.VALOR_PIS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_PIS,
       replace(to_char(trunc(coalesce(D.VALOR_COFINS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_COFINS,
       ' ' AS COD_CTA, D.ID_NOTA_FISCAL
  FROM (SELECT N.ID_NOTA_FISCAL, max(N.SERIE) AS SERIE, max(N.DOCUMENTO) AS DOCUMENTO, max(N.DATA_EMISSAO) AS DATA_EMISSAO,
               max(N.CNPJ_CPF_DEST) AS CNPJ_CPF_DEST, max(N.VALOR_TOTAL) AS VALOR_TOTAL, sum(N.VALOR_DESCONTO) AS VALOR_DESCONTO,
               sum(N.VALOR_PIS) AS VALOR_PIS, sum(N.VALOR_COFINS) AS VALOR_COFINS
          FROM (/*@inclui vendas_consumidor*/
) N
         WHERE N.C350 AND NOT N.CANCELADA
         GROUP BY N.ID_NOTA_FISCAL
        HAVING bool_or(N.VENDA)) D
 ORDER BY D.ID_NOTA_FISCAL
