-- The import declarations of the inbound items of model 01 documents with PIS or COFINS.
SELECT 'C120' AS REG, coalesce(CAST(V.TIPO_DECLARACAO_IMPORTACAO AS text), '0') AS COD_DOC_IMP,
       coalesce(V.NUMERO_DECLARACAO_IMPORTACAO, ' ') AS NUM_DOC_IMP,
       replace(to_char(trunc(coalesce(sum(V.VALOR_PIS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS PIS_IMP, replace(to_char(trunc(coalesce(sum(V.VALOR_COFINS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS COFINS_IMP, coalesce(max(V.NUMERO_ATO_DRAWBACK), ' ') AS NUM_ACDRAW,
       V.ID_NOTA_FISCAL
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C120*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.MODELO = '01' AND V.IMPORTACAO = 1 AND V.VALOR_PIS + V.VALOR_COFINS > 0
 GROUP BY V.ID_NOTA_FISCAL, V.TIPO_DECLARACAO_IMPORTACAO, V.NUMERO_DECLARACAO_IMPORTACAO
 ORDER BY V.ID_NOTA_FISCAL, NUM_DOC_IMP
