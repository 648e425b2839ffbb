-- The assessment of the layouts 002 to 004, which are given no id: the own-operations assessment
-- (not a partial one) of the run's companies for the period, the export company's first.
SELECT X.ID_APURACAO_ICMS
  FROM KARDO_FIS.APURACAO_ICMS X
 WHERE X.TIPO = 'P'
   AND X.CODIGO_EMPRESA IN (/*@empresas*/)
   AND CAST(X.DATA_INICIAL AS date) = CAST(:data_inicial AS date)
   AND CAST(X.DATA_FINAL AS date) = CAST(:data_final AS date)
   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R
                    WHERE R.ID_APURACAO_ICMS_PARCIAL = X.ID_APURACAO_ICMS)
 ORDER BY X.CODIGO_EMPRESA <> CAST(:codigo_empresa AS integer), X.CODIGO_EMPRESA, X.ID_APURACAO_ICMS
 LIMIT 1
