WITH /*@inclui producao_lotes conjunta=1*/
/*@inclui producao_conjunta*/
SELECT 'K291' AS REG,
       substr(CAST(N.CODIGO_PRODUTO AS text), 1, 60) AS COD_ITEM,
       replace(CAST(trim_scale(round(coalesce(sum(N.QTD), 0), 6)) AS text), '.', ',') AS QTD,
       N.CODIGO_PRODUTO, sum(N.LIQUIDO) AS QTDE_ENC,
       CAST(:data_inicio AS date) AS DT_INICIO, CAST(:data_fim AS date) AS DT_FINAL
  FROM N
 WHERE N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO = CAST(:cod_doc_op AS text)
 GROUP BY N.CODIGO_PRODUTO
 ORDER BY CAST(N.CODIGO_PRODUTO AS text) COLLATE "C"
