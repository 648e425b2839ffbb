-- Own production grouped into order documents by TIPO_DOC_BLOCO_K: 0 per month of the start date, 1
-- per start day, 2 per order. The start date moves into the period (not in 010 and 015); DT_FINAL,
-- which the consumption binds, is the period end when the end is empty. 010 knows no joint
-- production, reprocessing or reclassification and counts outsourced lines too.
WITH /*@inclui producao_lotes conjunta=0*/
 CROSS JOIN LATERAL (SELECT /*@in 016-017*/greatest(least(P.PROGRAMACAO, CAST(:data_final AS date)), CAST(:data_inicial AS date))/*@end*//*@in 010-010*/P.PROGRAMACAO/*@end*//*@in 011-015*/P.PROGRAMACAO/*@end*/ AS INICIO,
                            CASE WHEN P.FECHAMENTO IS NULL OR P.FECHAMENTO >= CAST(:data_final AS date) + 1 THEN NULL
            WHEN P.FECHAMENTO < CAST(:data_inicial AS date) THEN CAST(:data_inicial AS date)
            ELSE CAST(P.FECHAMENTO AS date) END AS FIM) X
),
N AS (
SELECT G.CODIGO_PRODUTO, G.ORDEM_CUSTO, G.AGRUPAMENTO, CAST(0 AS integer) AS ID_TABELA_PCP,
       CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN G.INICIO END AS INICIO_GRUPO,
       CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN G.FIM END AS FIM_GRUPO,
       min(G.INICIO) AS INICIO, max(G.FIM) AS FIM, sum(G.QTD) AS QTD,
       sum(G.QTD) - coalesce(max(S.SOBRA), 0) AS LIQUIDO
  FROM G
  LEFT JOIN S ON S.CODIGO_PRODUTO = G.CODIGO_PRODUTO AND S.PROGRAMACAO = G.PROGRAMACAO
 GROUP BY G.CODIGO_PRODUTO, G.ORDEM_CUSTO, G.AGRUPAMENTO, CAST(0 AS integer),
          CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN G.INICIO END,
          CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN G.FIM END, G.PROGRAMACAO
)
SELECT 'K230' AS REG, to_char(min(N.INICIO), 'DDMMYYYY') AS DT_INI_OP,
       coalesce(to_char(max(N.FIM), 'DDMMYYYY'), ' ') AS DT_FIN_OP,
       N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO AS COD_DOC_OP, substr(CAST(N.CODIGO_PRODUTO AS text), 1, 60) AS COD_ITEM,
       /*@in 016-017*/replace(to_char(coalesce(sum(N.LIQUIDO), 0), 'FM99999999999999990.000'), '.', ',')/*@end*//*@in 010-010*/sum(N.LIQUIDO)/*@end*//*@in 011-015*/sum(N.LIQUIDO)/*@end*/ AS QTD_ENC,
       min(N.INICIO) AS DT_INICIO, coalesce(max(N.FIM), CAST(:data_final AS date)) AS DT_FINAL,
       sum(N.LIQUIDO) AS QTDE_ENC, N.CODIGO_PRODUTO
  FROM N
 GROUP BY N.CODIGO_PRODUTO, N.ORDEM_CUSTO, N.AGRUPAMENTO, N.INICIO_GRUPO, N.FIM_GRUPO
 ORDER BY (N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO) COLLATE "C", min(N.INICIO),
          CAST(N.CODIGO_PRODUTO AS text) COLLATE "C"
