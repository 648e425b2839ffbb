-- K235's line over a consumption source X (DATA, COD_ITEM, QTD, ITEM_MATERIAL): the day as it is and
-- the substitute of the input in the produced item's technical sheet.
SELECT 'K235' AS REG, to_char(X.DATA, 'DDMMYYYY') AS DT_SAIDA, substr(X.COD_ITEM, 1, 60) AS COD_ITEM,
       replace(to_char(coalesce(X.QTD, 0), 'FM99999999999999990.000'), '.', ',') AS QTD,
       coalesce((SELECT S.CODIGO_ITEM_SUBSTITUTO FROM KARDO_PCP.FICHA_TECNICA_ITEM_SUB S
                  WHERE S.CODIGO_PRODUTO = CAST(:codigo_produto AS integer) AND S.COD_ITEM = X.COD_ITEM), ' ') AS COD_INS_SUBST,
       X.ITEM_MATERIAL
  FROM X
