-- The ISSQN of the items of model 01 outbound documents, in the order of their C170 lines.
SELECT 'C172' AS REG, '0' AS VL_BC_ISSQN, '0' AS ALIQ_ISSQN, '0' AS VL_ISSQN, lpad(CAST(I.ID_NOTA_FISCAL AS text), 12, '0') || '|' || lpad(CAST(I.NUMERO_ITEM AS text), 5, '0') || '|' || lpad(CAST(I.ID_ITEM_NOTA AS text), 12, '0') AS CHAVE_C170
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS I
 WHERE I.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=I registro=C172*/
/*@end*/   AND I.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo I.DATA_EMISSAO*/
/*@in 017-017*/   AND coalesce(I.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND I.MODELO = '01' AND I.GERAREGISTROITEM = 1 AND I.QUANTIDADE > 0
   AND coalesce(I.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
 ORDER BY lpad(CAST(I.ID_NOTA_FISCAL AS text), 12, '0') || '|' || lpad(CAST(I.NUMERO_ITEM AS text), 5, '0') || '|' || lpad(CAST(I.ID_ITEM_NOTA AS text), 12, '0') COLLATE "C"
