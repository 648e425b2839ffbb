-- The inventory of the window's grid and of its saving in the layouts 2.0.x: one row per item;
-- totals truncated to cents up to 007, rounded from 008 on.
SELECT X.COD_ITEM, substr(X.DESCRICAO, 1, 200) AS DESCRICAO, btrim(X.UNID) AS UNID,
       trunc(sum(X.QTD), 3) AS QTD, trunc(max(X.VL_UNIT), 6) AS VL_UNIT,
       coalesce(sum(X.VL_ITEM), /*@in 002-007*/trunc/*@end*//*@in 008-010*/round/*@end*/(sum(X.QTD) * trunc(max(X.VL_UNIT), 6), 2)) AS VL_ITEM,
       '0' AS IND_PROP, CAST(NULL AS integer) AS COD_PART, CAST(NULL AS integer) AS CODIGO_ALMOXARIFADO,
       X.CODIGO_PRODUTO, X.CODIGO_MATERIAL
  FROM (
/*@inclui linhas_inventario_v2*/
) X
 GROUP BY X.COD_ITEM, X.DESCRICAO, btrim(X.UNID), X.CODIGO_PRODUTO, X.CODIGO_MATERIAL
HAVING sum(X.QTD) > 0
 ORDER BY X.COD_ITEM COLLATE "C"
