-- K235 of a produced item from the materials requisitioned for its orders, served from the company's
-- storage locations (009 and 010: an item with a technical sheet). K235's line over a consumption
-- source: the latest movement date, moved to the period start when earlier (not in 015), and the
-- technical sheet's substitute before 017.
WITH X AS (
SELECT max(CAST(RQ.DATA_REQUISICAO AS date)) AS DATA, 'M' || IR.CODIGO_MATERIAL AS COD_ITEM,
       IR.CODIGO_MATERIAL AS ITEM_MATERIAL, sum(IR.QUANTIDADE) AS QTD
  FROM KARDO_MAT.REQUISICAO RQ
  JOIN KARDO_MAT.ITEM_REQUISICAO IR ON IR.ID_REQUISICAO = RQ.ID_REQUISICAO
  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = RQ.ID_TABELA_PCP
  JOIN KARDO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = RQ.CODIGO_ALMOXARIFADO
 WHERE /*@in 011-013,015-017*/coalesce(O.PRODUCAO_CONJUNTA, 0) = 0
   AND /*@end*/A.CODIGO_EMPRESA IN (/*@empresas*/)
   AND O.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)/*@in 009-010*/
   AND EXISTS (SELECT 1 FROM KARDO_PCP.FICHA_TECNICA FT WHERE FT.CODIGO_PRODUTO = CAST(:codigo_produto AS integer))/*@end*/
   AND RQ.DATA_REQUISICAO >= CAST(:data_inicio AS date) AND RQ.DATA_REQUISICAO < CAST(:data_fim AS date) + 1
 GROUP BY IR.CODIGO_MATERIAL
HAVING sum(IR.QUANTIDADE) > 0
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
 ORDER BY DT_SAIDA, X.COD_ITEM COLLATE "C"
