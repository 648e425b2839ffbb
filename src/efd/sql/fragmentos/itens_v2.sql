-- The items the layouts 2.0.x write: those of the documents' item lines and those
-- collected for the file, materials (key 6) as "M" and their code, products (key 10) of their
-- principal material; with the type and the NCM of each (never made up: an item without NCM has
-- none). 002 and 003 write a product as "P" and its code.
SELECT DISTINCT ON (I.COD_ITEM) I.COD_ITEM, I.CODIGO_PRODUTO, M.CODIGO_MATERIAL, I.DESCRICAO,
       coalesce(TE.CODIGO_TIPO_EFD, CASE WHEN I.CODIGO_PRODUTO IS NULL THEN '07' ELSE '04' END) AS TIPO_ITEM,
       nullif(kardo.so_numero(coalesce(nullif(btrim(I.NCM_PRODUTO), ''), M.CODIGO_NCM)), '') AS NCM
  FROM (SELECT 'M' || MA.CODIGO_MATERIAL AS COD_ITEM, CAST(NULL AS integer) AS CODIGO_PRODUTO,
               MA.CODIGO_MATERIAL, MA.NOME AS DESCRICAO, CAST(NULL AS text) AS NCM_PRODUTO
          FROM KARDO_MAT.MATERIAL MA
         WHERE MA.CODIGO_MATERIAL IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave materiais*/)
        UNION
        SELECT /*@in 002-003*/'P' || /*@end*/CAST(PR.CODIGO_PRODUTO AS text), PR.CODIGO_PRODUTO, PR.CODIGO_MATERIAL, PR.DESCRICAO, PR.CODIGO_NCM
          FROM KARDO_VEN.PRODUTO PR
          JOIN KARDO_MAT.MATERIAL MA ON MA.CODIGO_MATERIAL = PR.CODIGO_MATERIAL AND MA.TIPO_MATERIAL = 'P'
         WHERE PR.PRINCIPAL = 1
           AND /*@in 002-003*/'P' || /*@end*/CAST(PR.CODIGO_PRODUTO AS text) IN (SELECT btrim(K.CARACTER) FROM KARDO.CLAUSULA_IN K
                                                    WHERE K.CHAVE = /*@chave produtos*/)
        UNION
        SELECT D.COD_ITEM, D.CODIGO_PRODUTO, D.CODIGO_MATERIAL, NULL, D.NCM
          FROM (/*@inclui itens_documentos descricoes=TRUE*/
) D
) I
  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
  LEFT JOIN KARDO_FIS.TIPO_ITEM_EFD TE ON TE.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD
 ORDER BY I.COD_ITEM, I.DESCRICAO
