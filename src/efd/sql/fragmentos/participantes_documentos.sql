-- The participants of the file's documents, inbound and outbound (model 65 has none), with the
-- registration, state and tax number (as written: one row per item, the source reduces the chosen
-- one to digits) the document names; 002 to 004 those of the categories that switch 0150 on (a
-- transport document's also D100).
SELECT 1 AS ARM, V.ID_ENTIDADE, V.ORIGEM, V.RG_INSCRICAO AS IE, V.UF,
       coalesce(V.CNPJ_CPF_DEST, V.CPF_CNPJ) AS DOC, V.ID_NOTA_FISCAL AS ORDEM
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
/*@in 002-004*/   AND EXISTS (SELECT 1 FROM kardo_fis.registros_das_categorias() R WHERE R.TIPO_DOCUMENTO = V.TIPO_DOCUMENTO AND R.CATEGORIA = V.CATEGORIA AND R.REGISTROS @> ARRAY['0150', CASE WHEN V.REGISTRO_EFD = 'D100' THEN 'D100' ELSE '0150' END])
/*@end*/UNION ALL
SELECT 2 AS ARM, V.ID_ENTIDADE, V.ORIGEM, V.RG_INSCRICAO AS IE, V.UF,
       coalesce(V.CNPJ_CPF_DEST, V.CPF_CNPJ) AS DOC, V.ID_NOTA_FISCAL AS ORDEM
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
/*@in 002-004*/   AND EXISTS (SELECT 1 FROM kardo_fis.registros_das_categorias() R WHERE R.TIPO_DOCUMENTO = V.TIPO_DOCUMENTO AND R.CATEGORIA = V.CATEGORIA AND R.REGISTROS @> ARRAY['0150', CASE WHEN V.REGISTRO_EFD = 'D100' THEN 'D100' ELSE '0150' END])
/*@end*/   AND V.MODELO <> '65'
