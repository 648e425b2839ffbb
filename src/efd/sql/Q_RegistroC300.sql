-- The daily summaries of the consumer sales notes: one line per series and day with a note
-- that stands, its range of numbers taking in the cancelled notes (C310 lists them under it)
-- and its values those of the others. The key binds C310 and C320 to their own series and day.
SELECT 'C300' AS REG, '02' AS COD_MOD, coalesce(D.SERIE, ' ') AS SER, ' ' AS SUB,
       CAST(min(D.DOCUMENTO) AS text) AS NUM_DOC_INI, CAST(max(D.DOCUMENTO) AS text) AS NUM_DOC_FIN,
       to_char(D.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC,
       replace(to_char(trunc(coalesce(sum(CASE WHEN NOT D.CANCELADA THEN D.VALOR_TOTAL END), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DOC,
       replace(to_char(trunc(coalesce(sum(CASE WHEN NOT D.CANCELADA THEN D.VALOR_PIS END), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_PIS,
       replace(to_char(trunc(coalesce(sum(CASE WHEN NOT D.CANCELADA THEN D.VALOR_COFINS END), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_COFINS,
       ' ' AS COD_CTA,
       to_char(D.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(D.SERIE, '') AS CHAVE_C300
  FROM (SELECT N.ID_NOTA_FISCAL, max(N.SERIE) AS SERIE, max(N.DOCUMENTO) AS DOCUMENTO, max(N.DATA_EMISSAO) AS DATA_EMISSAO,
               max(N.VALOR_TOTAL) AS VALOR_TOTAL, sum(N.VALOR_PIS) AS VALOR_PIS, sum(N.VALOR_COFINS) AS VALOR_COFINS,
               bool_or(N.CANCELADA) AS CANCELADA
          FROM (/*@inclui vendas_consumidor*/
) N
         WHERE N.C300
         GROUP BY N.ID_NOTA_FISCAL
        HAVING bool_or(N.VENDA)) D
 GROUP BY D.SERIE, D.DATA_EMISSAO
HAVING bool_or(NOT D.CANCELADA)
 ORDER BY to_char(D.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(D.SERIE, '') COLLATE "C"
