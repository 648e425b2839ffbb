-- The items of the C100 document, in the order of the C170 lines (document, item number, item id).
-- 011 writes IND_MOV 1 for every item; from 012 it is the item's own. Up to 011 no account; from 012
-- the item's.
-- 002 and 003 write a product as "P" and its code. 002 to 004 give the PIS and COFINS rates in
-- percent with two decimals, a quantity base of 0 and the rate again as the four-place rate in reais.
-- The rows are the invoice views' (server/500_v_nota_icms.sql), read from their tables: the notes of
-- the period first, then their items with the columns the lines write. An item's own description
-- is cleaned once per distinct text (the lateral subquery, memoized by the planner); the
-- article's, for an item without one, per row.
SELECT 'C170' AS REG,
       CAST(row_number() OVER (PARTITION BY I.ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA) AS text) AS NUM_ITEM,
       /*@in 002-003*/CASE WHEN I.PRODUTO LIKE 'M%' THEN '' ELSE 'P' END || /*@end*/I.PRODUTO AS COD_ITEM,
       coalesce(I.DESCRICAO, substr(kardo.tira_acento(translate(I.DESCRICAO_CADASTRO, E'\r\n\t', '')), 1, 255), ' ') AS DESCR_COMPL,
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
  FROM (SELECT 1 AS TIPO_OPERACAO, N.ID_NOTA_FISCAL, IT.ID_ITEM_NOTA, IT.NUMERO_ITEM, CAST(IT.CODIGO_PRODUTO AS text) AS PRODUTO,
       D.TEXTO AS DESCRICAO, CASE WHEN IT.DESCRICAO IS NULL THEN PR.DESCRICAO END AS DESCRICAO_CADASTRO, IT.QUANTIDADE,
       IT.CODIGO_UNIDADE_MEDIDA AS UNIDADE, IT.VALOR_TOTAL AS TOTAL_ITEM, IT.VALOR_FRETE, IT.VALOR_DESCONTO, IT.IND_MOV, IT.CST_ICMS, IT.CFOP,
       IT.BASE_CALCULO_ICMS, IT.ALIQUOTA_ICMS, IT.VALOR_ICMS, IT.BASE_CALCULO_ICMS_ST AS BASE_CALCULO_ST, IT.ALIQUOTA_ICMS_ST AS ALIQUOTA_ST,
       IT.VALOR_ICMS_ST, IT.CST_IPI, IT.BASE_CALCULO_IPI, IT.ALIQUOTA_IPI, IT.VALOR_IPI AS VLR_IPI_ITEM, IT.CST_PIS,
       IT.BASE_CALCULO_PIS, IT.ALIQUOTA_PIS, IT.VALOR_PIS, IT.CST_COFINS, IT.BASE_CALCULO_COFINS,
       IT.ALIQUOTA_COFINS, IT.VALOR_COFINS, N.MODELO, CTA.CLASSIFICACAO AS COD_CTA_ITEM
  FROM (/*@inclui notas_saida_c100*/) N
  JOIN KARDO_VEN.ITEM_SAIDA_PRODUTO IT ON IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA
  LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = IT.CODIGO_PRODUTO
  LEFT JOIN KARDO_FIS.CONTA_CONTABIL CTA ON CTA.CODIGO_CONTA_CONTABIL = IT.CODIGO_CONTA_CONTABIL
 CROSS JOIN LATERAL (SELECT substr(kardo.tira_acento(translate(IT.DESCRICAO, E'\r\n\t', '')), 1, 255) AS TEXTO OFFSET 0) D
 WHERE coalesce(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND (N.ELETRONICO = 1) IS NOT TRUE
/*@in 002-004*/   AND /*@inclui categoria_liga nota=N registro=C170*/
/*@end*/UNION ALL
SELECT 1, N.ID_NOTA_FISCAL, IT.ID_ITEM_NOTA, IT.NUMERO_ITEM, 'M' || IT.CODIGO_MATERIAL, D.TEXTO, CASE WHEN IT.DESCRICAO IS NULL THEN MT.NOME END, IT.QUANTIDADE,
       IT.CODIGO_UNIDADE_MEDIDA, IT.VALOR_TOTAL, CAST(0 AS numeric(15,2)), IT.VALOR_DESCONTO, CAST(1 AS smallint), IT.CST_ICMS, IT.CFOP,
       IT.BASE_CALCULO_ICMS, IT.ALIQUOTA_ICMS, IT.VALOR_ICMS, IT.BASE_CALCULO_ICMS_ST, IT.ALIQUOTA_ICMS_ST,
       IT.VALOR_ICMS_ST, CAST(NULL AS varchar(2)), CAST(0 AS numeric(15,2)), CAST(0 AS numeric(7,4)), CAST(0 AS numeric(15,2)), IT.CST_PIS,
       IT.BASE_CALCULO_PIS, IT.ALIQUOTA_PIS, IT.VALOR_PIS, IT.CST_COFINS, IT.BASE_CALCULO_COFINS,
       IT.ALIQUOTA_COFINS, IT.VALOR_COFINS, N.MODELO, CTA.CLASSIFICACAO
  FROM (/*@inclui notas_saida_c100*/) N
  JOIN KARDO_MAT.ITEM_NOTA_SERVICO IT ON IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA
  LEFT JOIN KARDO_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = IT.CODIGO_MATERIAL
  LEFT JOIN KARDO_FIS.CONTA_CONTABIL CTA ON CTA.CODIGO_CONTA_CONTABIL = IT.CODIGO_CONTA_CONTABIL
 CROSS JOIN LATERAL (SELECT substr(kardo.tira_acento(translate(IT.DESCRICAO, E'\r\n\t', '')), 1, 255) AS TEXTO OFFSET 0) D
 WHERE coalesce(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND (N.ELETRONICO = 1) IS NOT TRUE
/*@in 002-004*/   AND /*@inclui categoria_liga nota=N registro=C170*/
/*@end*/UNION ALL
SELECT 0, N.ID_NOTA_FISCAL, IT.ID_ITEM_NOTA, IT.NUMERO_ITEM, coalesce(CAST(IT.CODIGO_PRODUTO AS text), 'M' || IT.CODIGO_MATERIAL), D.TEXTO, CASE WHEN IT.DESCRICAO IS NULL THEN coalesce(PR.DESCRICAO, MT.NOME) END, IT.QUANTIDADE,
       IT.CODIGO_UNIDADE_MEDIDA, IT.VALOR_TOTAL, IT.VALOR_FRETE, IT.VALOR_DESCONTO, IT.IND_MOV, IT.CST_ICMS, IT.CFOP,
       IT.BASE_CALCULO_ICMS, IT.ALIQUOTA_ICMS, IT.VALOR_ICMS, CASE WHEN CAST(IT.CFOP AS text) = '1403' THEN 0 ELSE IT.BASE_CALCULO_ICMS_ST END, IT.ALIQUOTA_ICMS_ST,
       CASE WHEN CAST(IT.CFOP AS text) = '1403' THEN 0 ELSE IT.VALOR_ICMS_ST END, IT.CST_IPI, IT.BASE_CALCULO_IPI, IT.ALIQUOTA_IPI, IT.VALOR_IPI, IT.CST_PIS,
       IT.BASE_CALCULO_PIS, IT.ALIQUOTA_PIS, IT.VALOR_PIS, IT.CST_COFINS, IT.BASE_CALCULO_COFINS,
       IT.ALIQUOTA_COFINS, IT.VALOR_COFINS, N.MODELO, CTA.CLASSIFICACAO
  FROM (/*@inclui notas_entrada_c100*/) N
  JOIN KARDO_MAT.ITEM_ENTRADA IT ON IT.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA
  LEFT JOIN KARDO_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = IT.CODIGO_MATERIAL
  LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = IT.CODIGO_PRODUTO
  LEFT JOIN KARDO_FIS.CONTA_CONTABIL CTA ON CTA.CODIGO_CONTA_CONTABIL = IT.CODIGO_CONTA_CONTABIL
 CROSS JOIN LATERAL (SELECT substr(kardo.tira_acento(translate(IT.DESCRICAO, E'\r\n\t', '')), 1, 255) AS TEXTO OFFSET 0) D
 WHERE coalesce(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND (N.ELETRONICO = 1 AND N.EMITENTE = 0) IS NOT TRUE
/*@in 002-004*/   AND /*@inclui categoria_liga nota=N registro=C170*/
/*@end*/) I
 WHERE I.QUANTIDADE > 0
 ORDER BY I.ID_NOTA_FISCAL, I.NUMERO_ITEM, I.ID_ITEM_NOTA
