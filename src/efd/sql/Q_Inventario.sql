-- The inventory of the window's grid and of its saving: one row per item, storage location with a
-- related entity, ownership and participant.
SELECT X.COD_ITEM, substr(X.DESCRICAO, 1, 200) AS DESCRICAO, X.UNID,
       trunc(sum(X.QTD), 3) AS QTD, trunc(max(X.VL_UNIT), 6) AS VL_UNIT,
       coalesce(sum(X.VL_ITEM), round(sum(X.QTD) * trunc(max(X.VL_UNIT), 6), 2)) AS VL_ITEM,
       X.IND_PROP, X.ID_ENTIDADE AS COD_PART, X.CODIGO_ALMOXARIFADO, X.CODIGO_PRODUTO, X.CODIGO_MATERIAL
  FROM (
/*@inclui linhas_inventario*/
) X
 GROUP BY X.COD_ITEM, X.DESCRICAO, X.UNID, X.CODIGO_ALMOXARIFADO, X.IND_PROP, X.ID_ENTIDADE, X.CODIGO_PRODUTO,
          X.CODIGO_MATERIAL
HAVING sum(X.QTD) > 0
 ORDER BY X.COD_ITEM COLLATE "C", X.IND_PROP, X.ID_ENTIDADE
