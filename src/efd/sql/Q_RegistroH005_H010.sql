-- H010 per item, ownership and participant: stock held at third parties keeps its own line.
SELECT 'H010' AS REG, Y.COD_ITEM, Y.UNID,
       replace(to_char(coalesce(Y.QTD, 0), 'FM99999999999999990.000'), '.', ',') AS QTD,
       replace(to_char(coalesce(Y.VL_UNIT, 0), 'FM99999999999999990.000000'), '.', ',') AS VL_UNIT,
       replace(to_char(coalesce(Y.VALOR_ITEM, 0), 'FM99999999999999990.00'), '.', ',') AS VL_ITEM,
       CAST(Y.IND_PROP AS text) AS IND_PROP,
       CASE WHEN Y.IND_PROP = 0 THEN ' ' ELSE coalesce(CAST(Y.ID_ENTIDADE AS text), ' ') END AS COD_PART,
       ' ' AS TXT_COMPL,
       coalesce(nullif(btrim(CAST(:codigo_conta_contabil AS text)), ''),
                (SELECT K.CONTA_INVENTARIO_EFD FROM KARDO.CONFIG_KARDO K)) AS COD_CTA,
       replace(to_char(coalesce(Y.VALOR_ITEM, 0), 'FM99999999999999990.00'), '.', ',') AS VL_ITEM_IR,
       Y.VALOR_ITEM, sum(Y.VALOR_ITEM) OVER () AS VALOR_TOTAL,
       replace(to_char(coalesce(sum(Y.VALOR_ITEM) OVER (), 0), 'FM99999999999999990.00'), '.', ',') AS VL_INV,
       to_char(CAST(:data_base AS date), 'DDMMYYYY') AS DT_INV,
       Y.QTD AS QUANTIDADE, Y.DESCRICAO, Y.TIPO_MATERIAL, Y.CODIGO_MATERIAL,
       CASE WHEN Y.TIPO_MATERIAL = 'M' THEN Y.CODIGO_MATERIAL ELSE 0 END AS ITEM_MATERIAL
  FROM (
SELECT X.COD_ITEM, X.DESCRICAO, btrim(X.UNID) AS UNID, X.TIPO_MATERIAL, X.CODIGO_MATERIAL, X.IND_PROP,
       CASE WHEN X.IND_PROP = 0 THEN NULL ELSE X.ID_ENTIDADE END AS ID_ENTIDADE,
       trunc(sum(X.QTD), 3) AS QTD, trunc(max(X.VL_UNIT), 6) AS VL_UNIT,
       coalesce(sum(X.VL_ITEM), trunc(sum(X.QTD) * trunc(max(X.VL_UNIT), 6), 2)) AS VALOR_ITEM
  FROM (
/*@inclui linhas_inventario*/
) X
 GROUP BY X.COD_ITEM, X.DESCRICAO, btrim(X.UNID), X.TIPO_MATERIAL, X.CODIGO_MATERIAL, X.IND_PROP,
          CASE WHEN X.IND_PROP = 0 THEN NULL ELSE X.ID_ENTIDADE END
HAVING sum(X.QTD) > 0
) Y
 ORDER BY Y.COD_ITEM COLLATE "C", Y.IND_PROP, CAST(Y.ID_ENTIDADE AS text) COLLATE "C"
