-- The items of the C500 bill grouped per CST, CFOP and rate; 002 points to the observation of
-- the bill's book entry (0460).
SELECT 'C590' AS REG, coalesce(I.CST_ICMS, ' ') AS CST_ICMS, I.CFOP, replace(to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS ALIQ_ICMS,
       replace(to_char(trunc(coalesce(sum(round(I.TOTAL_ITEM, 2)), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OPR, replace(to_char(trunc(coalesce(sum(I.BASE_CALCULO_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS, replace(to_char(trunc(coalesce(sum(I.VALOR_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS, replace(to_char(trunc(coalesce(sum(I.BASE_CALCULO_ST), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS_ST, replace(to_char(trunc(coalesce(sum(I.VALOR_ICMS_ST), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_ST,
       replace(to_char(trunc(coalesce(sum(I.VALOR_REDUCAO_BASE_CALCULO), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_RED_BC, /*@in 002-002*/CASE WHEN kardo_fis.observacao_nota(I.ID_NOTA_FISCAL) IS NOT NULL THEN lpad(right(CAST(I.ID_NOTA_FISCAL AS text), 6), 6, '0') ELSE ' ' END/*@end*//*@in 003-017*/' '/*@end*/ AS COD_OBS, I.ID_NOTA_FISCAL
  FROM (SELECT 1 AS TIPO_OPERACAO, V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.NUMERO_ITEM, V.PRODUTO, V.QUANTIDADE, V.UNIDADE, V.TOTAL_ITEM,
       V.VALOR_DESCONTO, V.CST_ICMS, V.CFOP, V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.VALOR_ICMS,
       V.BASE_CALCULO_ST, V.ALIQUOTA_ST, V.VALOR_ICMS_ST, V.VALOR_REDUCAO_BASE_CALCULO, V.ID_ENTIDADE,
       V.VALOR_PIS, V.VALOR_COFINS, V.GERAREGISTROITEM, V.COD_SIT
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C500'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C590*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
   AND V.VALOR_TOTAL > 0
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND (V.MODELO NOT IN ('06', '28', '29') OR V.IND_PERFIL = 'A')
/*@in 002-015*/   AND coalesce(V.IND_PERFIL, 'B') <> 'B'
/*@end*/UNION ALL
SELECT 0, V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.NUMERO_ITEM, V.PRODUTO, V.QUANTIDADE, V.UNIDADE, V.TOTAL_ITEM,
       V.VALOR_DESCONTO, V.CST_ICMS, V.CFOP, V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.VALOR_ICMS,
       V.BASE_CALCULO_ST, V.ALIQUOTA_ST, V.VALOR_ICMS_ST, V.VALOR_REDUCAO_BASE_CALCULO, V.ID_ENTIDADE,
       V.VALOR_PIS, V.VALOR_COFINS, V.GERAREGISTROITEM, V.COD_SIT
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C500'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C590*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)*/
   AND V.VALOR_TOTAL > 0
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/) I
 WHERE coalesce(I.COD_SIT, '00') NOT IN ('02', '03')
 GROUP BY I.ID_NOTA_FISCAL, I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS
 ORDER BY I.ID_NOTA_FISCAL, I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS
