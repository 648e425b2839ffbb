-- The document's remark: one per document, not for model 65 nor cancelled documents; from 017 an
-- inbound supplies note without one has its fixed text. 002 to 004 write it for the documents of
-- other issuers alone, so their own outbound notes have none, and only for a category that also
-- switches on 0450, which declares the remark. Each kind of document keeps its notes with a remark
-- before their items are read (a condition with a subquery above the union stays above it).
SELECT DISTINCT 'C110' AS REG, lpad(right(CAST(V.ID_NOTA_FISCAL AS text), 6), 6, '0') AS COD_INF, substr(btrim(translate(coalesce(nullif(btrim(V.OBSERVACOES), ''), 'NOTA SUPRIMENTOS REFERENCIADA'), E'\r\n', '  ')), 1, 247) AS TXT_COMPL, V.ID_NOTA_FISCAL
  FROM (SELECT 1 AS TIPO_OPERACAO, V.ID_NOTA_FISCAL, V.OBSERVACOES, V.MODELO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND EXISTS (SELECT 1 FROM kardo_fis.registros_das_categorias() R WHERE R.TIPO_DOCUMENTO = V.TIPO_DOCUMENTO AND R.CATEGORIA = V.CATEGORIA AND R.REGISTROS @> ARRAY['C110', '0450'])
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
/*@in 002-004*/   AND FALSE
/*@end*/   AND nullif(btrim(V.OBSERVACOES), '') IS NOT NULL
UNION ALL
SELECT 0, V.ID_NOTA_FISCAL, V.OBSERVACOES, V.MODELO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND EXISTS (SELECT 1 FROM kardo_fis.registros_das_categorias() R WHERE R.TIPO_DOCUMENTO = V.TIPO_DOCUMENTO AND R.CATEGORIA = V.CATEGORIA AND R.REGISTROS @> ARRAY['C110', '0450'])
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
/*@in 002-004*/   AND V.EMITENTE = 1
/*@end*/   AND (nullif(btrim(V.OBSERVACOES), '') IS NOT NULL/*@in 017-017*/ OR EXISTS (SELECT 1 FROM KARDO_MAT.NOTA_ENTRADA_DOCUMENTOS ND
               JOIN KARDO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ND.SEQUENCIAL_NOTA_ENTRADA
              WHERE NE.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL)/*@end*/)
) V
 WHERE NOT (V.TIPO_OPERACAO = 1 AND V.MODELO = '65')
   AND lpad(right(CAST(V.ID_NOTA_FISCAL AS text), 6), 6, '0') NOT IN (SELECT lpad(right(CAST(R.ID_NOTA_FISCAL AS text), 6), 6, '0') FROM (/*@inclui textos_0450*/
) R GROUP BY 1 HAVING count(DISTINCT R.ID_NOTA_FISCAL) > 1)
 ORDER BY V.ID_NOTA_FISCAL
