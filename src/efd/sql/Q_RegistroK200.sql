-- The stock balance at the period end per item, indicator and participant; a product without the
-- principal flag counts as principal (layout 015: every product of the material). The quantity is
-- the balance in the material's stock unit, its weight for an item kept by weight.
SELECT 'K200' AS REG, to_char(CAST(:data_final AS date), 'DDMMYYYY') AS DT_EST, X.COD_ITEM,
       replace(to_char(coalesce(sum(X.QTD), 0), 'FM99999999999999990.000'), '.', ',') AS QTD,
       X.IND_EST, X.COD_PART,
       X.CODIGO_MATERIAL, X.UNIDADE, X.TIPO_MATERIAL,
       CASE WHEN left(X.COD_ITEM, 1) = 'M' THEN X.CODIGO_MATERIAL ELSE 0 END AS ITEM_MATERIAL
  FROM (
SELECT substr(CASE WHEN M.TIPO_MATERIAL = 'P' AND PR.CODIGO_PRODUTO IS NOT NULL THEN CAST(PR.CODIGO_PRODUTO AS text)
                   ELSE 'M' || M.CODIGO_MATERIAL END, 1, 60) AS COD_ITEM,
       CAST(coalesce(A.TERCEIROS, 0) AS text) AS IND_EST,
       CASE WHEN coalesce(A.TERCEIROS, 0) = 0 THEN ' ' ELSE coalesce(CAST(A.ID_ENTIDADE_RELACIONADA AS text), ' ') END AS COD_PART,
       M.CODIGO_MATERIAL, M.CODIGO_UNIDADE_MEDIDA AS UNIDADE, M.TIPO_MATERIAL,
       KARDO_MAT.SALDO_ESTOQUE_ATUAL(A.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO, M.CODIGO_MATERIAL,
                                     CAST(:data_final AS timestamp)) AS QTD
  FROM KARDO_MAT.ESTOQUE E
  JOIN KARDO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL
  JOIN KARDO_FIS.TIPO_ITEM_EFD T ON T.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD
  LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND M.TIPO_MATERIAL = 'P'
/*@in 016-017*/                              AND coalesce(PR.PRINCIPAL, 1) = 1
/*@end*/ WHERE A.CODIGO_EMPRESA IN (/*@empresas*/)
   AND T.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '06', '10')
) X
 GROUP BY X.COD_ITEM, X.IND_EST, X.COD_PART, X.CODIGO_MATERIAL, X.UNIDADE, X.TIPO_MATERIAL
HAVING sum(X.QTD) >/*@in 009-009*/=/*@end*/ 0
 ORDER BY X.COD_ITEM COLLATE "C", X.IND_EST, X.COD_PART COLLATE "C"
