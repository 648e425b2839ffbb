-- K292 of a joint group's offal: what the group's items consumed by head.
/*@inclui consumo_miudos conjunta=1*/
SELECT 'K292' AS REG,
       substr(X.COD_ITEM, 1, 60) AS COD_ITEM,
       replace(to_char(coalesce(X.QTD, 0), 'FM99999999999999990.000'), '.', ',') AS QTD,
       X.ITEM_MATERIAL
  FROM X
 ORDER BY X.COD_ITEM COLLATE "C"
