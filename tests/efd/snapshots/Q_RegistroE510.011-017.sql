SELECT 'E510' AS REG, X.CFOP, X.CST_IPI, replace(to_char(coalesce(sum(X.VALOR_CONTABIL), 0), 'FM99999999999999990.00'), '.', ',') AS VL_CONT_IPI, replace(to_char(coalesce(sum(X.BASE_CALCULO_IPI), 0), 'FM99999999999999990.00'), '.', ',') AS VL_BC_IPI, replace(to_char(coalesce(sum(X.VLR_IPI_ITEM), 0), 'FM99999999999999990.00'), '.', ',') AS VL_IPI
  FROM (
SELECT CAST(V.CFOP AS text) AS CFOP, lpad(coalesce(btrim(CAST(V.CST_IPI AS text)), ''), 2, '0') AS CST_IPI,
       V.VALOR_CONTABIL, V.BASE_CALCULO_IPI, V.VLR_IPI_ITEM
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.VLR_IPI_ITEM > 0
   AND V.ALIQUOTA_IPI > 0
   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND V.REGISTRO_EFD = 'C100'
   AND greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) >= CAST(:data_inicial AS date) AND greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < CAST(:data_final AS date) + 1
UNION ALL
SELECT CAST(V.CFOP AS text) AS CFOP, lpad(coalesce(btrim(CAST(V.CST_IPI AS text)), ''), 2, '0') AS CST_IPI,
       V.VALOR_CONTABIL, V.BASE_CALCULO_IPI, V.VLR_IPI_ITEM
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.VLR_IPI_ITEM > 0
   AND V.ALIQUOTA_IPI > 0
   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND V.REGISTRO_EFD = 'C100'
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
) X
 GROUP BY X.CFOP, X.CST_IPI
 ORDER BY X.CFOP, X.CST_IPI
