-- The units of the layouts 2.0.x: those collected for the file (key 11), those of its items, as
-- registered, and those of the documents' item lines.
SELECT '0190' AS REG, U.CODIGO_UNIDADE_MEDIDA AS UNID, U.DESCRICAO AS DESCR
  FROM KARDO_MAT.UNIDADE_MEDIDA U
 WHERE U.CODIGO_UNIDADE_MEDIDA IN (
       SELECT btrim(K.CARACTER) FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave unidades*/
       UNION
       SELECT coalesce(P.CODIGO_UNIDADE_MEDIDA, M.CODIGO_UNIDADE_MEDIDA)
         FROM (/*@inclui itens_v2*/
) I
         JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
         LEFT JOIN KARDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
       UNION
       SELECT D.UNIDADE FROM (/*@inclui itens_documentos descricoes=FALSE*/
) D
)
 ORDER BY U.CODIGO_UNIDADE_MEDIDA COLLATE "C"
