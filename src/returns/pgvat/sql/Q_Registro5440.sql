-- The items of the period's exit documents (5400) in the documents' order, every one of them, so
-- that they sum to the document; the value with the item's freight.
SELECT '5440' AS REG, V.CFOP,
       coalesce(kardo_fis.pgvat_codigo(V.PRODUTO, V.CODIGO_MATERIAL), '') AS COD_ITEM,
       kardo_fis.pgvat_quantidade(V.QUANTIDADE) AS QTD,
       kardo_fis.pgvat_valor(coalesce(V.TOTAL_ITEM, 0) + coalesce(V.VALOR_FRETE, 0)) AS VL_ITEM,
       kardo_fis.pgvat_valor(V.BASE_CALCULO_ICMS) AS VL_BC_ICMS,
       kardo_fis.pgvat_valor(V.ALIQUOTA_ICMS) AS ALIQ_ICMS,
       kardo_fis.pgvat_valor(V.VALOR_ICMS) AS VL_ICMS,
       V.ID_NOTA_FISCAL
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(CAST(:codigo_empresa AS integer)))
   AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND V.REGISTRO_EFD IN ('C100', 'D100', 'C500', 'D500')
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
 ORDER BY V.DATA_EMISSAO, V.DOCUMENTO, V.ID_NOTA_FISCAL, V.NUMERO_ITEM, V.ID_ITEM_NOTA
