SELECT '0460' AS REG, O.COD_OBS,
       substr(translate(O.DESCRICAO, E'\r\n', '  '), 1, 247) AS TXT,
       O.ID_OBSERVACAO_LIVRO
  FROM (SELECT T.ID_OBSERVACAO_LIVRO, T.DESCRICAO, lpad(right(CAST(T.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') AS COD_OBS,
               min(T.ID_OBSERVACAO_LIVRO) OVER C = max(T.ID_OBSERVACAO_LIVRO) OVER C AS SO_UM
          FROM (SELECT O.ID_OBSERVACAO_LIVRO, O.DESCRICAO FROM KARDO_FIS.OBSERVACAO_LIVRO O
 WHERE nullif(btrim(O.DESCRICAO), '') IS NOT NULL
   AND O.ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
                             WHERE V.REGISTRO_EFD IN ('C100', 'D100')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND V.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
                            UNION
                            SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                             WHERE V.REGISTRO_EFD IN ('C100', 'D100')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.MODELO <> '65')
) T
        WINDOW C AS (PARTITION BY lpad(right(CAST(T.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0'))) O
 WHERE O.SO_UM
 ORDER BY COD_OBS
