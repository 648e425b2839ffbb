-- K235 of a produced item from the carcass quarters of its lots, per species product. K235's line over
-- a consumption source: the latest movement date, moved to the period start when earlier (not in 015),
-- and the technical sheet's substitute before 017.
WITH Q AS (
SELECT DISTINCT E.CODIGO_PRODUTO, L.ID_LOTE_ENTRADA, L.PESO, CAST(L.DATA_PRODUCAO AS date) AS DATA
  FROM KARDO_PCP.QUARTEIO QU
  JOIN KARDO_PEC.CARCACA_PESAGEM CP ON CP.ID_CARCACA_PESAGEM = QU.ID_CARCACA_PESAGEM
  JOIN KARDO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = CP.ID_LOTE_ABATE
  JOIN KARDO_PEC.ESPECIE E ON E.CODIGO_ESPECIE = LA.CODIGO_ESPECIE
  JOIN KARDO_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = QU.ID_LOTE_ENTRADA
  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = L.ID_TABELA_PCP
  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO
 WHERE L.DATA_PRODUCAO >= CAST(:data_inicio AS date) AND L.DATA_PRODUCAO < CAST(:data_fim AS date) + 1/*@in 011-013,015-017*/
   AND coalesce(O.PRODUCAO_CONJUNTA, 0) = 0/*@end*/
   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)
   AND L.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)
),
X AS (
SELECT max(Q.DATA) AS DATA, CAST(Q.CODIGO_PRODUTO AS text) AS COD_ITEM, 0 AS ITEM_MATERIAL, sum(Q.PESO) AS QTD
  FROM Q
 GROUP BY Q.CODIGO_PRODUTO
)
SELECT 'K235' AS REG,
       to_char(/*@in 016-017*/greatest(X.DATA, CAST(:data_inicial AS date))/*@end*//*@in 010-010*/X.DATA/*@end*//*@in 011-015*/X.DATA/*@end*/, 'DDMMYYYY') AS DT_SAIDA,
       substr(X.COD_ITEM, 1, 60) AS COD_ITEM,
       replace(to_char(coalesce(X.QTD, 0), 'FM99999999999999990.000'), '.', ',') AS QTD,
       /*@in 017-017*/' '/*@end*//*@in 010-010*/coalesce((SELECT S.CODIGO_ITEM_SUBSTITUTO FROM KARDO_PCP.FICHA_TECNICA_ITEM_SUB S
                  WHERE S.CODIGO_PRODUTO = CAST(:codigo_produto AS integer) AND S.COD_ITEM = X.COD_ITEM), ' ')/*@end*//*@in 011-016*/coalesce((SELECT S.CODIGO_ITEM_SUBSTITUTO FROM KARDO_PCP.FICHA_TECNICA_ITEM_SUB S
                  WHERE S.CODIGO_PRODUTO = CAST(:codigo_produto AS integer) AND S.COD_ITEM = X.COD_ITEM), ' ')/*@end*/ AS COD_INS_SUBST,
       X.ITEM_MATERIAL
  FROM X
 ORDER BY X.COD_ITEM COLLATE "C"
