-- The items of an entry document with a quantity; the service CFOPs and 1604 without quantity.
SELECT '5220' AS REG, V.CFOP,
       CASE WHEN btrim(V.CFOP) = '1604' THEN '' ELSE kardo_fis.pgvat_codigo(V.PRODUTO, V.CODIGO_MATERIAL) END AS COD_ITEM,
       CASE WHEN kardo_fis.pgvat_cfop_servico(V.CFOP) OR btrim(V.CFOP) = '1604' THEN ''
            ELSE kardo_fis.pgvat_quantidade(V.QUANTIDADE) END AS QTD,
       kardo_fis.pgvat_valor(V.TOTAL_ITEM) AS VL_ITEM,
       kardo_fis.pgvat_valor(V.BASE_CALCULO_ICMS) AS VL_BC_ICMS,
       CASE WHEN btrim(V.CFOP) = '1604' THEN kardo_fis.pgvat_valor(0) ELSE kardo_fis.pgvat_valor(V.ALIQUOTA_ICMS) END AS ALIQ_ICMS
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
   AND coalesce(V.QUANTIDADE, 0) > 0
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
 ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA
