SELECT '0450' AS REG, D.COD_INF, substr(btrim(translate(D.OBSERVACOES, E'\r\n', '  ')), 1, 247) AS TXT, D.ID_NOTA_FISCAL
  FROM (SELECT T.ID_NOTA_FISCAL, T.OBSERVACOES, lpad(right(CAST(T.ID_NOTA_FISCAL AS text), 6), 6, '0') AS COD_INF,
               min(T.ID_NOTA_FISCAL) OVER C = max(T.ID_NOTA_FISCAL) OVER C AS SO_UM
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
) T
        WINDOW C AS (PARTITION BY lpad(right(CAST(T.ID_NOTA_FISCAL AS text), 6), 6, '0'))) D
 WHERE D.SO_UM
 ORDER BY COD_INF
