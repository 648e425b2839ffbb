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
  FROM kardo_fis.pgvat_documentos(CAST(:codigo_empresa AS integer), CAST(:data_inicial AS timestamp),
                                  CAST(:data_final AS timestamp), true) D
  JOIN KARDO_FIS.V_NOTA_SAIDA_ICMS V ON V.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL
 WHERE V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
 ORDER BY D.DATA_ORDEM, D.DOCUMENTO, D.ID_NOTA_FISCAL, V.NUMERO_ITEM, V.ID_ITEM_NOTA
