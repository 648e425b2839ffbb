SELECT 'C890' AS REG, coalesce(V.CST_ICMS, ' ') AS CST_ICMS, V.CFOP, replace(to_char(trunc(coalesce(V.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS ALIQ_ICMS,
       replace(to_char(trunc(coalesce(sum(V.VALOR_CONTABIL), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OPR, replace(to_char(trunc(coalesce(sum(V.BASE_CALCULO_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS, replace(to_char(trunc(coalesce(sum(V.VALOR_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS, ' ' AS COD_OBS
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
  LEFT JOIN KARDO_FIN.PDV P ON P.SEQUENCIAL_PDV = V.SEQUENCIAL_PDV
 WHERE V.REGISTRO_EFD = 'C800'
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO = CAST(:DATA_EMISSAO AS timestamp)
   AND substr(P.NUMERO_SERIE_EQUIPAMENTO, 1, 9) = CAST(:SAT_NUMERO_SERIE_EQUIPAMENTO AS text)
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
 GROUP BY V.CST_ICMS, V.CFOP, V.ALIQUOTA_ICMS
 ORDER BY V.CST_ICMS, V.CFOP, V.ALIQUOTA_ICMS
