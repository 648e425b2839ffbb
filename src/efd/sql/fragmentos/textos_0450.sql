-- The documents of the file with a remark (0450): inbound ones (from 017 also the supplies notes
-- without one), outbound ones but model 65. 002 to 004: the remarks of other issuers' invoices and
-- those of the bills and communication bills (their transport documents carry none), of the
-- categories that switch on 0450 and the register that points to the remark (C110, C500, D500).
SELECT V.ID_NOTA_FISCAL, /*@in 002-016*/V.OBSERVACOES/*@end*//*@in 017-017*/coalesce(nullif(btrim(V.OBSERVACOES), ''), 'NOTA SUPRIMENTOS REFERENCIADA')/*@end*/ AS OBSERVACOES
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
/*@in 002-004*/   AND V.REGISTRO_EFD IN ('C100', 'C500', 'D500') AND (V.REGISTRO_EFD <> 'C100' OR V.EMITENTE = 1)
/*@end*//*@in 002-004*/   AND EXISTS (SELECT 1 FROM kardo_fis.registros_das_categorias() R WHERE R.TIPO_DOCUMENTO = V.TIPO_DOCUMENTO AND R.CATEGORIA = V.CATEGORIA AND R.REGISTROS @> ARRAY['0450', V.REGISTRO_EFD, CASE V.REGISTRO_EFD WHEN 'C100' THEN 'C110' ELSE V.REGISTRO_EFD END])
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND (nullif(btrim(V.OBSERVACOES), '') IS NOT NULL/*@in 017-017*/ OR EXISTS (SELECT 1 FROM KARDO_MAT.NOTA_ENTRADA_DOCUMENTOS ND
               JOIN KARDO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ND.SEQUENCIAL_NOTA_ENTRADA
              WHERE NE.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL)/*@end*/)
UNION
SELECT V.ID_NOTA_FISCAL, V.OBSERVACOES FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
/*@in 002-004*/   AND V.REGISTRO_EFD IN ('C500', 'D500')
/*@end*//*@in 002-004*/   AND EXISTS (SELECT 1 FROM kardo_fis.registros_das_categorias() R WHERE R.TIPO_DOCUMENTO = V.TIPO_DOCUMENTO AND R.CATEGORIA = V.CATEGORIA AND R.REGISTROS @> ARRAY['0450', V.REGISTRO_EFD])
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.MODELO <> '65' AND nullif(btrim(V.OBSERVACOES), '') IS NOT NULL
