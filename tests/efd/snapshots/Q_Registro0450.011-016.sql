SELECT '0450' AS REG, lpad(right(CAST(D.ID_NOTA_FISCAL AS text), 6), 6, '0') AS COD_INF, substr(btrim(translate(D.OBSERVACOES, E'\r\n', '  ')), 1, 247) AS TXT, D.ID_NOTA_FISCAL
  FROM (SELECT V.ID_NOTA_FISCAL, V.OBSERVACOES AS OBSERVACOES
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND V.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND (nullif(btrim(V.OBSERVACOES), '') IS NOT NULL)
UNION
SELECT V.ID_NOTA_FISCAL, V.OBSERVACOES FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.MODELO <> '65' AND nullif(btrim(V.OBSERVACOES), '') IS NOT NULL
) D
 WHERE lpad(right(CAST(D.ID_NOTA_FISCAL AS text), 6), 6, '0') NOT IN (SELECT lpad(right(CAST(R.ID_NOTA_FISCAL AS text), 6), 6, '0') FROM (SELECT V.ID_NOTA_FISCAL, V.OBSERVACOES AS OBSERVACOES
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND V.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND (nullif(btrim(V.OBSERVACOES), '') IS NOT NULL)
UNION
SELECT V.ID_NOTA_FISCAL, V.OBSERVACOES FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.MODELO <> '65' AND nullif(btrim(V.OBSERVACOES), '') IS NOT NULL
) R GROUP BY 1 HAVING count(DISTINCT R.ID_NOTA_FISCAL) > 1)
 ORDER BY COD_INF
