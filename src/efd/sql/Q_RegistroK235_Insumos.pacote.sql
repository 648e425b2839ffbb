-- K235 of an order of the block K package from the materials requisitioned for its item's production
-- tables (the work table under the order number and product), served from the company's storage
-- locations, per requisition day and material; only quantities above 0, and only for an item with a
-- technical sheet.
WITH X AS (
SELECT CAST(RQ.DATA_REQUISICAO AS date) AS DATA, 'M' || IR.CODIGO_MATERIAL AS COD_ITEM,
       IR.CODIGO_MATERIAL AS ITEM_MATERIAL, sum(IR.QUANTIDADE) AS QTD
  FROM KARDO_FIS.BLOCO_K230 W
  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = W.ID_TABELA_PCP AND O.CODIGO_PRODUTO = W.CODIGO_PRODUTO
  JOIN KARDO_MAT.REQUISICAO RQ ON RQ.ID_TABELA_PCP = O.ID_TABELA_PCP
  JOIN KARDO_MAT.ITEM_REQUISICAO IR ON IR.ID_REQUISICAO = RQ.ID_REQUISICAO
  JOIN KARDO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = RQ.CODIGO_ALMOXARIFADO
 WHERE W.NUMERO_OP = CAST(:numero_op AS text)
   AND W.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)
   AND EXISTS (SELECT 1 FROM KARDO_PCP.FICHA_TECNICA FT WHERE FT.CODIGO_PRODUTO = W.CODIGO_PRODUTO)
   AND A.CODIGO_EMPRESA IN (/*@empresas*/)
 GROUP BY CAST(RQ.DATA_REQUISICAO AS date), IR.CODIGO_MATERIAL
HAVING sum(IR.QUANTIDADE) > 0
)
/*@inclui linha_k235*/
 ORDER BY X.DATA, X.COD_ITEM COLLATE "C"
