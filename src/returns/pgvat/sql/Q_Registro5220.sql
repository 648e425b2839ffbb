-- The items of the period's entry documents (5200) with a quantity, in the documents' order; the
-- service CFOPs and 1604 without quantity.
SELECT '5220' AS REG, V.CFOP,
       CASE WHEN btrim(V.CFOP) = '1604' THEN '' ELSE kardo_fis.pgvat_codigo(V.PRODUTO, V.CODIGO_MATERIAL) END AS COD_ITEM,
       CASE WHEN kardo_fis.pgvat_cfop_servico(V.CFOP) OR btrim(V.CFOP) = '1604' THEN ''
            ELSE kardo_fis.pgvat_quantidade(V.QUANTIDADE) END AS QTD,
       kardo_fis.pgvat_valor(V.TOTAL_ITEM) AS VL_ITEM,
       kardo_fis.pgvat_valor(V.BASE_CALCULO_ICMS) AS VL_BC_ICMS,
       CASE WHEN btrim(V.CFOP) = '1604' THEN kardo_fis.pgvat_valor(0) ELSE kardo_fis.pgvat_valor(V.ALIQUOTA_ICMS) END AS ALIQ_ICMS,
       V.ID_NOTA_FISCAL
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(CAST(:codigo_empresa AS integer)))
   AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND V.REGISTRO_EFD IN ('C100', 'D100', 'C500', 'D500')
   AND coalesce(V.QUANTIDADE, 0) > 0
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
 ORDER BY V.DATA_SAIDA_ENTRADA, V.DOCUMENTO, V.ID_NOTA_FISCAL, V.NUMERO_ITEM, V.ID_ITEM_NOTA
