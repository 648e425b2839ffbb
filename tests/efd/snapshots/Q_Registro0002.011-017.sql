SELECT '0002' AS REG, lpad(coalesce(nullif(btrim(A.EFD_CLAS_ESTAB_IND), ''), '00'), 2, '0') AS CLAS_ESTAB_IND
  FROM KARDO_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
   AND coalesce(A.ATIVIDADE_PREPONDERANTE, 0) = 0
