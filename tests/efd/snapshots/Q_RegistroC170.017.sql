SELECT 'C170' AS REG,
       CAST(row_number() OVER (PARTITION BY I.ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA) AS text) AS NUM_ITEM,
       I.PRODUTO AS COD_ITEM,
       coalesce(substr(kardo.tira_acento(translate(I.DESCRICAO, E'\r\n\t', '')), 1, 255), ' ') AS DESCR_COMPL,
       kardo_fis.efd_valor(trunc(I.QUANTIDADE, 3), 5) AS QTD,
       I.UNIDADE AS UNID,
       kardo_fis.efd_valor_arredondado(I.TOTAL_ITEM + CASE WHEN I.TIPO_OPERACAO = 1 THEN I.VALOR_FRETE ELSE 0 END, 2) AS VL_ITEM,
       kardo_fis.efd_valor_arredondado(I.VALOR_DESCONTO, 2) AS VL_DESC,
       CAST(coalesce(I.IND_MOV, 1) AS text) AS IND_MOV,
       coalesce(I.CST_ICMS, ' ') AS CST_ICMS,
       I.CFOP,
       I.CFOP AS COD_NAT,
       kardo_fis.efd_valor_arredondado(I.BASE_CALCULO_ICMS, 2) AS VL_BC_ICMS, kardo_fis.efd_valor_arredondado(I.ALIQUOTA_ICMS, 2) AS ALIQ_ICMS, kardo_fis.efd_valor_arredondado(I.VALOR_ICMS, 2) AS VL_ICMS,
       kardo_fis.efd_valor_arredondado(I.BASE_CALCULO_ST, 2) AS VL_BC_ICMS_ST, kardo_fis.efd_valor_arredondado(I.ALIQUOTA_ST, 2) AS ALIQ_ST, kardo_fis.efd_valor_arredondado(CASE WHEN I.BASE_CALCULO_ST = 0 THEN 0 ELSE I.VALOR_ICMS_ST END, 2) AS VL_ICMS_ST,
       '0' AS IND_APUR,
       coalesce(I.CST_IPI, ' ') AS CST_IPI, ' ' AS COD_ENQ,
       kardo_fis.efd_valor_arredondado(I.BASE_CALCULO_IPI, 2) AS VL_BC_IPI, kardo_fis.efd_valor_arredondado(I.ALIQUOTA_IPI, 2) AS ALIQ_IPI, kardo_fis.efd_valor_arredondado(I.VLR_IPI_ITEM, 2) AS VL_IPI,
       coalesce(I.CST_PIS, ' ') AS CST_PIS, kardo_fis.efd_valor_arredondado(I.BASE_CALCULO_PIS, 2) AS VL_BC_PIS, kardo_fis.efd_valor_arredondado(I.ALIQUOTA_PIS, 4) AS ALIQ_PIS,
       ' ' AS QUANT_BC_PIS, ' ' AS ALIQ_PIS_QUANT, kardo_fis.efd_valor_arredondado(I.VALOR_PIS, 2) AS VL_PIS,
       coalesce(I.CST_COFINS, ' ') AS CST_COFINS, kardo_fis.efd_valor_arredondado(I.BASE_CALCULO_COFINS, 2) AS VL_BC_COFINS, kardo_fis.efd_valor_arredondado(I.ALIQUOTA_COFINS, 4) AS ALIQ_COFINS,
       ' ' AS QUANT_BC_COFINS, ' ' AS ALIQ_COFINS_QUANT, kardo_fis.efd_valor_arredondado(I.VALOR_COFINS, 2) AS VL_COFINS,
       coalesce(I.COD_CTA_ITEM, ' ') AS COD_CTA, '0,00' AS VL_ABAT_NT,
       I.ID_NOTA_FISCAL, I.ID_ITEM_NOTA, I.MODELO, lpad(CAST(I.ID_NOTA_FISCAL AS text), 12, '0') || '|' || lpad(CAST(I.NUMERO_ITEM AS text), 5, '0') || '|' || lpad(CAST(I.ID_ITEM_NOTA AS text), 12, '0') AS CHAVE_C170
  FROM (SELECT 1 AS TIPO_OPERACAO, V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.NUMERO_ITEM, V.PRODUTO, V.DESCRICAO, V.QUANTIDADE,
       V.UNIDADE, V.TOTAL_ITEM, V.VALOR_FRETE, V.VALOR_DESCONTO, V.IND_MOV, V.CST_ICMS, V.CFOP,
       V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.VALOR_ICMS, V.BASE_CALCULO_ST, V.ALIQUOTA_ST,
       V.VALOR_ICMS_ST, V.CST_IPI, V.BASE_CALCULO_IPI, V.ALIQUOTA_IPI, V.VLR_IPI_ITEM, V.CST_PIS,
       V.BASE_CALCULO_PIS, V.ALIQUOTA_PIS, V.VALOR_PIS, V.CST_COFINS, V.BASE_CALCULO_COFINS,
       V.ALIQUOTA_COFINS, V.VALOR_COFINS, V.MODELO, V.COD_CTA_ITEM
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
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
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND V.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.GERAREGISTROITEM = 1
) I
 WHERE I.QUANTIDADE > 0
 ORDER BY I.ID_NOTA_FISCAL, I.NUMERO_ITEM, I.ID_ITEM_NOTA
