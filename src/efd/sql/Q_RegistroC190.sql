-- Items of the C100 documents grouped per CST, CFOP and rate; the key of the group orders the
-- groups and binds C191 to its own group. 003 points to the observation of the document's book
-- entry (0460): an inbound one's, and an outbound one's of a consumer sales category with a sale
-- (the note's category, observation and items come with its rows: nothing is looked up per group).
SELECT 'C190' AS REG, coalesce(I.CST_ICMS, ' ') AS CST_ICMS, I.CFOP, kardo_fis.efd_valor(I.ALIQUOTA_ICMS, 2) AS ALIQ_ICMS,
       kardo_fis.efd_valor(sum(I.VALOR_CONTABIL), 2) AS VL_OPR, kardo_fis.efd_valor(sum(I.BASE_CALCULO_ICMS), 2) AS VL_BC_ICMS, kardo_fis.efd_valor(sum(I.VALOR_ICMS), 2) AS VL_ICMS, kardo_fis.efd_valor(sum(I.BASE_CALCULO_ST), 2) AS VL_BC_ICMS_ST, kardo_fis.efd_valor(sum(CASE WHEN I.BASE_CALCULO_ST = 0 THEN 0 ELSE I.VALOR_ICMS_ST END), 2) AS VL_ICMS_ST,
       kardo_fis.efd_valor(sum(I.VALOR_REDUCAO_BASE_CALCULO + I.REDUCAO_ISENCAO), 2) AS VL_RED_BC, kardo_fis.efd_valor(sum(CASE WHEN I.ALIQUOTA_IPI = 0 THEN 0 ELSE I.VLR_IPI_ITEM END), 2) AS VL_IPI, /*@in 002-002,004-017*/' '/*@end*//*@in 003-003*/CASE WHEN (max(I.TIPO_OPERACAO), max(I.CATEGORIA)) IN (SELECT R.TIPO_DOCUMENTO, R.CATEGORIA FROM kardo_fis.registros_das_categorias() R WHERE R.REGISTROS @> ARRAY['0460']) IS NOT TRUE
              OR kardo_fis.texto_observacao(max(I.OBSERVACOES)) IS NULL THEN ' '
            WHEN max(I.TIPO_OPERACAO) = 0
              OR (max(I.TIPO_OPERACAO), max(I.CATEGORIA)) IN (SELECT R.TIPO_DOCUMENTO, R.CATEGORIA FROM kardo_fis.registros_das_categorias() R
                                                              WHERE R.REGISTROS @> ARRAY['C320'] OR R.REGISTROS @> ARRAY['C350', 'C390'])
                 AND bool_or(bool_or(CAST(I.CFOP AS text) LIKE '5%' AND I.TOTAL_ITEM > 0)) OVER (PARTITION BY I.ID_NOTA_FISCAL)
            THEN lpad(right(CAST(I.ID_NOTA_FISCAL AS text), 6), 6, '0') ELSE ' ' END/*@end*/ AS COD_OBS,
       I.ID_NOTA_FISCAL, lpad(CAST(I.ID_NOTA_FISCAL AS text), 12, '0') || '|' || coalesce(I.CST_ICMS, '') || '|' || I.CFOP || '|' || to_char(I.ALIQUOTA_ICMS, 'FM000.0000') AS CHAVE_C190
  FROM (SELECT 1 AS TIPO_OPERACAO, V.ID_NOTA_FISCAL, V.CST_ICMS, V.CFOP, V.ALIQUOTA_ICMS, V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS,
       V.VALOR_ICMS, V.BASE_CALCULO_ST, V.VALOR_ICMS_ST, V.VALOR_REDUCAO_BASE_CALCULO,
       V.VLR_IPI_ITEM, V.ALIQUOTA_IPI, V.VALOR_FCP,/*@in 003-003*/ V.TOTAL_ITEM, V.CATEGORIA, V.OBSERVACOES,/*@end*/
       0 AS REDUCAO_ISENCAO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C190*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
UNION ALL
SELECT 0, V.ID_NOTA_FISCAL, V.CST_ICMS, V.CFOP, V.ALIQUOTA_ICMS, V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS,
       V.VALOR_ICMS, CASE WHEN CAST(V.CFOP AS text) = '1403' THEN 0 ELSE V.BASE_CALCULO_ST END, CASE WHEN CAST(V.CFOP AS text) = '1403' THEN 0 ELSE V.VALOR_ICMS_ST END, V.VALOR_REDUCAO_BASE_CALCULO,
       V.VLR_IPI_ITEM, V.ALIQUOTA_IPI, V.VALOR_FCP,/*@in 003-003*/ V.TOTAL_ITEM, V.CATEGORIA, V.OBSERVACOES,/*@end*/
       /*@in 017-017*/V.BASE_ISENCAO_ICMS * V.ALIQUOTA_ISENCAO_ICMS / 100/*@end*//*@in 002-016*/0/*@end*/ AS REDUCAO_ISENCAO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C190*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
) I
 GROUP BY I.ID_NOTA_FISCAL, I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS
 ORDER BY lpad(CAST(I.ID_NOTA_FISCAL AS text), 12, '0') || '|' || coalesce(I.CST_ICMS, '') || '|' || I.CFOP || '|' || to_char(I.ALIQUOTA_ICMS, 'FM000.0000') COLLATE "C"
