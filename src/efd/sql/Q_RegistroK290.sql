-- Joint production: the order documents, their products (K291) and what they consumed (K292).
WITH /*@inclui producao_lotes conjunta=1*/
/*@inclui producao_conjunta*/
SELECT 'K290' AS REG, to_char(min(N.INICIO), 'DDMMYYYY') AS DT_INI_OP,
       coalesce(to_char(max(N.FIM), 'DDMMYYYY'), ' ') AS DT_FIN_OP,
       N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO AS COD_DOC_OP,
       min(N.INICIO) AS DT_INICIO, coalesce(max(N.FIM), CAST(:data_final AS date)) AS DT_FINAL
  FROM N
 GROUP BY N.ORDEM_CUSTO, N.AGRUPAMENTO, N.INICIO_GRUPO, N.FIM_GRUPO
 ORDER BY (N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO) COLLATE "C", min(N.INICIO)
