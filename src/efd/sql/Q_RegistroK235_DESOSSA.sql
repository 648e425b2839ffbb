-- K235 of a produced item from the deboning weighings of its raw-material group, the produced quantity
-- shared out by their weights (009 and 010: a produced item with a technical sheet). K235's line over
-- a consumption source: the latest movement date, moved to the period start when earlier (not in
-- 015), and the technical sheet's substitute before 017.
WITH D AS (
SELECT P.CODIGO_PRODUTO, max(CAST(P.DATA_PESAGEM AS date)) AS DATA, sum(P.PESO) AS PESO
  FROM KARDO_PEC.PESAGEM_DESOSSA P
  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = P.ID_LINHA_PRODUCAO
  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = P.ID_TABELA_PCP
  JOIN KARDO_VEN.PRODUTO I ON I.CODIGO_PRODUTO = P.CODIGO_PRODUTO
  JOIN KARDO_VEN.PRODUTO F ON F.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)
  JOIN KARDO_PCP.GRUPO_MATERIA_PRIMA GM ON GM.CODIGO_GRUPO = F.CODIGO_GRUPO
                                       AND GM.CODIGO_GRUPO_MATERIA_PRIMA = I.CODIGO_GRUPO
 WHERE P.DATA_PESAGEM >= CAST(:data_inicio AS date) AND P.DATA_PESAGEM < CAST(:data_fim AS date) + 1
   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)/*@in 011-013,015-017*/
   AND coalesce(O.PRODUCAO_CONJUNTA, 0) = 0/*@end*/
   AND NOT EXISTS (SELECT 1 FROM KARDO_PCP.LOTE_ENTRADA LS
                 JOIN KARDO_PCP.PARAMETRO_LOTE PS ON PS.ID_PARAMETRO_LOTE = LS.ID_PARAMETRO_LOTE
                WHERE LS.ID_LOTE_ENTRADA = P.ID_LOTE_ENTRADA AND PS.ORIGEM = 'P' AND PS.RENDIMENTO = 1
                  AND PS.SOBRA_PRODUCAO = 1)
   AND P.CODIGO_PRODUTO <> CAST(:codigo_produto AS integer)/*@in 009-010,014-014*/
   AND EXISTS (SELECT 1 FROM KARDO_PCP.FICHA_TECNICA FT WHERE FT.CODIGO_PRODUTO = CAST(:codigo_produto AS integer))/*@end*/
 GROUP BY P.CODIGO_PRODUTO
),
X AS (
SELECT D.DATA, CAST(D.CODIGO_PRODUTO AS text) AS COD_ITEM,
       0 AS ITEM_MATERIAL,
       round(CAST(:peso_produzido AS numeric) * D.PESO / nullif(sum(D.PESO) OVER (), 0), 6) AS QTD
  FROM D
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
