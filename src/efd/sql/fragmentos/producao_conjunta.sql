-- The joint production's rows grouped by TIPO_DOC_BLOCO_K on their start with their end (G) and
-- net of the leftover per programming day (N), after producao_lotes.
 CROSS JOIN LATERAL (SELECT P.PROGRAMACAO AS INICIO,
                            CASE WHEN P.FECHAMENTO IS NULL OR P.FECHAMENTO >= CAST(:data_final AS date) + 1 THEN NULL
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
