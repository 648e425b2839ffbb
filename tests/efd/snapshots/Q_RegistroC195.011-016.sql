SELECT 'C195' AS REG, lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') AS COD_OBS, substr(btrim(translate(O.DESCRICAO, E'\r\n', '  ')), 1, 247) AS TXT_COMPL, '#FIM#' AS delimitador_fim,
       O.ID_NOTA_FISCAL
  FROM KARDO_FIS.OBSERVACAO_LIVRO O
 WHERE nullif(btrim(O.DESCRICAO), '') IS NOT NULL
   AND O.ID_NOTA_FISCAL IN (SELECT I.ID_NOTA_FISCAL FROM (SELECT 1 AS TIPO_OPERACAO, V.ID_NOTA_FISCAL, V.MODELO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
UNION ALL
SELECT 0, V.ID_NOTA_FISCAL, V.MODELO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND V.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
) I WHERE I.MODELO <> '65' OR I.TIPO_OPERACAO = 0)
   AND lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') NOT IN (SELECT lpad(right(CAST(R.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') FROM (SELECT O.ID_OBSERVACAO_LIVRO, O.DESCRICAO FROM KARDO_FIS.OBSERVACAO_LIVRO O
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
) R GROUP BY 1 HAVING count(DISTINCT R.ID_OBSERVACAO_LIVRO) > 1)
 ORDER BY O.ID_NOTA_FISCAL,
          CASE WHEN O.DESCRICAO = 'Recolhimento da contribuição destinada ao FUNDERSUL' THEN 'MS70000002'
               WHEN O.DESCRICAO LIKE '%Dif. Aliquota no vr de%' THEN 'MS70000001'
               ELSE 'OUTROS' END,
          O.ID_OBSERVACAO_LIVRO
