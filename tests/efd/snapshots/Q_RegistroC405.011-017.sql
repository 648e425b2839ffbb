SELECT 'C405' AS REG, to_char(Z.DATA_MOVIMENTO, 'DDMMYYYY') AS DT_DOC, lpad(CAST(Z.CRO AS text), 3, '0') AS CRO,
       lpad(CAST(Z.CRZ AS text), 6, '0') AS CRZ, lpad(CAST(Z.NUMERO_COO_FINAL AS text), 6, '0') AS NUM_COO_FIN,
       replace(to_char(trunc(coalesce(Z.GRANDE_TOTAL_FINAL, 0), 2), 'FM9999999999999990.00'), '.', ',') AS GT_FIN, replace(to_char(trunc(coalesce(Z.VALOR_VENDA_BRUTA, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BRT, Z.ID_REDUCAO_Z
  FROM KARDO_FIS.REDUCAO_Z Z
  JOIN KARDO_FIN.PDV P ON P.SEQUENCIAL_PDV = Z.SEQUENCIAL_PDV
 WHERE Z.SEQUENCIAL_PDV = CAST(:sequencial_pdv AS integer)
   AND P.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND Z.DATA_MOVIMENTO >= CAST(:data_inicial AS date) AND Z.DATA_MOVIMENTO < CAST(:data_final AS date) + 1
 ORDER BY Z.DATA_MOVIMENTO, Z.NUMERO_COO_FINAL
