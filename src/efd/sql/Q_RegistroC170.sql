-- The items of the C100 document, in the order of the C170 lines (document, item number, item id).
-- 011 writes IND_MOV 1 for every item; from 012 it is the item's own. Up to 011 no account; from 012
-- the item's.
-- 002 and 003 write a product as "P" and its code. 002 to 004 give the PIS and COFINS rates in
-- percent with two decimals, a quantity base of 0 and the rate again as the four-place rate in reais.
SELECT 'C170' AS REG,
       CAST(row_number() OVER (PARTITION BY I.ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA) AS text) AS NUM_ITEM,
       /*@in 002-003*/CASE WHEN I.PRODUTO LIKE 'M%' THEN '' ELSE 'P' END || /*@end*/I.PRODUTO AS COD_ITEM,
       coalesce(substr(kardo.tira_acento(translate(I.DESCRICAO, E'\r\n\t', '')), 1, 255), ' ') AS DESCR_COMPL,
       kardo_fis.efd_valor(trunc(I.QUANTIDADE, 3), 5) AS QTD,
       I.UNIDADE AS UNID,
       /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.TOTAL_ITEM + CASE WHEN I.TIPO_OPERACAO = 1 THEN I.VALOR_FRETE ELSE 0 END, 2) AS VL_ITEM,
       /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.VALOR_DESCONTO, 2) AS VL_DESC,
       CAST(coalesce(/*@in 011-011*/1, /*@end*/I.IND_MOV, 1) AS text) AS IND_MOV,
       coalesce(I.CST_ICMS, ' ') AS CST_ICMS,
       I.CFOP,
       I.CFOP AS COD_NAT,
       /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.BASE_CALCULO_ICMS, 2) AS VL_BC_ICMS, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.ALIQUOTA_ICMS, 2) AS ALIQ_ICMS, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.VALOR_ICMS, 2) AS VL_ICMS,
       /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.BASE_CALCULO_ST, 2) AS VL_BC_ICMS_ST, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.ALIQUOTA_ST, 2) AS ALIQ_ST, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(CASE WHEN I.BASE_CALCULO_ST = 0 THEN 0 ELSE I.VALOR_ICMS_ST END, 2) AS VL_ICMS_ST,
       '0' AS IND_APUR,
       coalesce(I.CST_IPI, ' ') AS CST_IPI, ' ' AS COD_ENQ,
       /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.BASE_CALCULO_IPI, 2) AS VL_BC_IPI, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.ALIQUOTA_IPI, 2) AS ALIQ_IPI, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.VLR_IPI_ITEM, 2) AS VL_IPI,
       coalesce(I.CST_PIS, ' ') AS CST_PIS, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.BASE_CALCULO_PIS, 2) AS VL_BC_PIS, /*@in 002-004*/kardo_fis.efd_valor(I.ALIQUOTA_PIS, 2)/*@end*//*@in 005-015*/kardo_fis.efd_valor(I.ALIQUOTA_PIS, 4)/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado(I.ALIQUOTA_PIS, 4)/*@end*/ AS ALIQ_PIS,
       /*@in 002-004*/'0'/*@end*//*@in 005-017*/' '/*@end*/ AS QUANT_BC_PIS, /*@in 002-004*/kardo_fis.efd_valor(I.ALIQUOTA_PIS, 4)/*@end*//*@in 005-017*/' '/*@end*/ AS ALIQ_PIS_QUANT, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.VALOR_PIS, 2) AS VL_PIS,
       coalesce(I.CST_COFINS, ' ') AS CST_COFINS, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.BASE_CALCULO_COFINS, 2) AS VL_BC_COFINS, /*@in 002-004*/kardo_fis.efd_valor(I.ALIQUOTA_COFINS, 2)/*@end*//*@in 005-015*/kardo_fis.efd_valor(I.ALIQUOTA_COFINS, 4)/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado(I.ALIQUOTA_COFINS, 4)/*@end*/ AS ALIQ_COFINS,
       /*@in 002-004*/'0'/*@end*//*@in 005-017*/' '/*@end*/ AS QUANT_BC_COFINS, /*@in 002-004*/kardo_fis.efd_valor(I.ALIQUOTA_COFINS, 4)/*@end*//*@in 005-017*/' '/*@end*/ AS ALIQ_COFINS_QUANT, /*@in 002-015*/kardo_fis.efd_valor/*@end*//*@in 016-017*/kardo_fis.efd_valor_arredondado/*@end*/(I.VALOR_COFINS, 2) AS VL_COFINS,
       /*@in 002-011*/' '/*@end*//*@in 012-017*/coalesce(I.COD_CTA_ITEM, ' ')/*@end*/ AS COD_CTA, '0,00' AS VL_ABAT_NT,
       I.ID_NOTA_FISCAL, I.ID_ITEM_NOTA, I.MODELO, lpad(CAST(I.ID_NOTA_FISCAL AS text), 12, '0') || '|' || lpad(CAST(I.NUMERO_ITEM AS text), 5, '0') || '|' || lpad(CAST(I.ID_ITEM_NOTA AS text), 12, '0') AS CHAVE_C170
  FROM (SELECT 1 AS TIPO_OPERACAO, V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.NUMERO_ITEM, V.PRODUTO, V.DESCRICAO, V.QUANTIDADE,
       V.UNIDADE, V.TOTAL_ITEM, V.VALOR_FRETE, V.VALOR_DESCONTO, V.IND_MOV, V.CST_ICMS, V.CFOP,
       V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.VALOR_ICMS, V.BASE_CALCULO_ST, V.ALIQUOTA_ST,
       V.VALOR_ICMS_ST, V.CST_IPI, V.BASE_CALCULO_IPI, V.ALIQUOTA_IPI, V.VLR_IPI_ITEM, V.CST_PIS,
       V.BASE_CALCULO_PIS, V.ALIQUOTA_PIS, V.VALOR_PIS, V.CST_COFINS, V.BASE_CALCULO_COFINS,
       V.ALIQUOTA_COFINS, V.VALOR_COFINS, V.MODELO, V.COD_CTA_ITEM
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C170*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.GERAREGISTROITEM = 1
UNION ALL
SELECT 0, V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.NUMERO_ITEM, V.PRODUTO, V.DESCRICAO, V.QUANTIDADE,
       V.UNIDADE, V.TOTAL_ITEM, V.VALOR_FRETE, V.VALOR_DESCONTO, V.IND_MOV, V.CST_ICMS, V.CFOP,
       V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.VALOR_ICMS, CASE WHEN CAST(V.CFOP AS text) = '1403' THEN 0 ELSE V.BASE_CALCULO_ST END, V.ALIQUOTA_ST,
       CASE WHEN CAST(V.CFOP AS text) = '1403' THEN 0 ELSE V.VALOR_ICMS_ST END, V.CST_IPI, V.BASE_CALCULO_IPI, V.ALIQUOTA_IPI, V.VLR_IPI_ITEM, V.CST_PIS,
       V.BASE_CALCULO_PIS, V.ALIQUOTA_PIS, V.VALOR_PIS, V.CST_COFINS, V.BASE_CALCULO_COFINS,
       V.ALIQUOTA_COFINS, V.VALOR_COFINS, V.MODELO, V.COD_CTA_ITEM
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C170*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.GERAREGISTROITEM = 1
) I
 WHERE I.QUANTIDADE > 0
 ORDER BY I.ID_NOTA_FISCAL, I.NUMERO_ITEM, I.ID_ITEM_NOTA
