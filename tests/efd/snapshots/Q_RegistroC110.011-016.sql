SELECT DISTINCT 'C110' AS REG, lpad(right(CAST(V.ID_NOTA_FISCAL AS text), 6), 6, '0') AS COD_INF, substr(btrim(translate(coalesce(nullif(btrim(V.OBSERVACOES), ''), 'NOTA SUPRIMENTOS REFERENCIADA'), E'\r\n', '  ')), 1, 247) AS TXT_COMPL, V.ID_NOTA_FISCAL
  FROM (SELECT 1 AS TIPO_OPERACAO, V.ID_NOTA_FISCAL, V.OBSERVACOES, V.MODELO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND nullif(btrim(V.OBSERVACOES), '') IS NOT NULL
UNION ALL
SELECT 0, V.ID_NOTA_FISCAL, V.OBSERVACOES, V.MODELO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND V.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND (nullif(btrim(V.OBSERVACOES), '') IS NOT NULL)
) V
 WHERE NOT (V.TIPO_OPERACAO = 1 AND V.MODELO = '65')
   AND lpad(right(CAST(V.ID_NOTA_FISCAL AS text), 6), 6, '0') NOT IN (SELECT lpad(right(CAST(R.ID_NOTA_FISCAL AS text), 6), 6, '0') FROM (SELECT V.ID_NOTA_FISCAL, V.OBSERVACOES AS OBSERVACOES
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
 ORDER BY V.ID_NOTA_FISCAL
