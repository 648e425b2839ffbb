-- K235 of an order of the block K package from the deboning weighings of its production tables (the
-- work table under the order number and product) in the period, per input product and day: the
-- inputs are raw material of the produced item's group, on lines other than manual ones, and only an
-- item with a technical sheet has them. A leftover lot weighed back is no input: the order's
-- quantity is already net of it.
WITH X AS (
SELECT CAST(P.DATA_PESAGEM AS date) AS DATA, CAST(P.CODIGO_PRODUTO AS text) AS COD_ITEM, 0 AS ITEM_MATERIAL,
       sum(P.PESO) AS QTD
  FROM KARDO_FIS.BLOCO_K230 W
  JOIN KARDO_PEC.PESAGEM_DESOSSA P ON P.ID_TABELA_PCP = W.ID_TABELA_PCP
  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = P.ID_LINHA_PRODUCAO
  JOIN KARDO_VEN.PRODUTO I ON I.CODIGO_PRODUTO = P.CODIGO_PRODUTO
  JOIN KARDO_VEN.PRODUTO F ON F.CODIGO_PRODUTO = W.CODIGO_PRODUTO
  JOIN KARDO_PCP.GRUPO_MATERIA_PRIMA GM ON GM.CODIGO_GRUPO = F.CODIGO_GRUPO
                                       AND GM.CODIGO_GRUPO_MATERIA_PRIMA = I.CODIGO_GRUPO
 WHERE W.NUMERO_OP = CAST(:numero_op AS text)
   AND W.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)
   AND EXISTS (SELECT 1 FROM KARDO_PCP.FICHA_TECNICA FT WHERE FT.CODIGO_PRODUTO = W.CODIGO_PRODUTO)
   AND /*@periodo P.DATA_PESAGEM*/
   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)
   AND coalesce(LP.TIPO_PROCESSO, ' ') <> 'M'
   AND NOT EXISTS (SELECT 1 FROM KARDO_PCP.LOTE_ENTRADA LS
                 JOIN KARDO_PCP.PARAMETRO_LOTE PS ON PS.ID_PARAMETRO_LOTE = LS.ID_PARAMETRO_LOTE
                WHERE LS.ID_LOTE_ENTRADA = P.ID_LOTE_ENTRADA AND PS.SOBRA_PRODUCAO = 1)
 GROUP BY CAST(P.DATA_PESAGEM AS date), P.CODIGO_PRODUTO
)
/*@inclui linha_k235*/
 ORDER BY X.DATA, X.COD_ITEM COLLATE "C"
