-- The cancelled consumer sales notes of a C300 summary: its series and day.
SELECT 'C310' AS REG, CAST(D.DOCUMENTO AS text) AS NUM_DOC_CANC,
       to_char(D.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(D.SERIE, '') AS CHAVE_C300
  FROM (SELECT N.ID_NOTA_FISCAL, max(N.SERIE) AS SERIE, max(N.DOCUMENTO) AS DOCUMENTO, max(N.DATA_EMISSAO) AS DATA_EMISSAO
          FROM (/*@inclui vendas_consumidor*/
) N
         WHERE N.C300 AND N.C310 AND N.CANCELADA
         GROUP BY N.ID_NOTA_FISCAL
        HAVING bool_or(N.VENDA)) D
 ORDER BY to_char(D.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(D.SERIE, '') COLLATE "C", D.DOCUMENTO
