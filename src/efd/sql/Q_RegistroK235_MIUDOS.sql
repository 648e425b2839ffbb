-- K235 of a produced item from offal by head: the heads slaughtered on the lines of its group times
-- its share in the weight the group produced; a group that produced no weight consumes nothing. K235's
-- line over a consumption source: the latest movement date, moved to the period start when earlier
-- (not in 015), and the technical sheet's substitute before 017.
/*@inclui consumo_miudos conjunta=0*/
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
