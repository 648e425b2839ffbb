SELECT 'C101' AS REG, replace(to_char(trunc(coalesce(sum(I.FCP_DEST), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_FCP_UF_DEST, replace(to_char(trunc(coalesce(sum(I.ICMS_DEST), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_UF_DEST, replace(to_char(trunc(coalesce(sum(I.ICMS_REM), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_UF_REM,
       I.ID_NOTA_FISCAL
  FROM (SELECT V.ID_NOTA_FISCAL, V.VALOR_FCP_UF_DESTINO AS FCP_DEST,
       V.VALOR_ICMS_INTER_UF_DESTINO AS ICMS_DEST, V.VALOR_ICMS_INTER_UF_REM AS ICMS_REM
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND V.ID_NOTA_FISCAL IN (
       SELECT X.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS X
        WHERE X.REGISTRO_EFD = 'C100'
   AND X.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND X.DATA_EMISSAO >= CAST(:data_inicial AS date) AND X.DATA_EMISSAO < CAST(:data_final AS date) + 1
        GROUP BY X.ID_NOTA_FISCAL, X.UF
       HAVING sum(X.VALOR_ICMS_INTER_UF_DESTINO) > 0 AND max(X.ALIQUOTA_INTERNA_UF_DESTINO) > 0
          AND X.UF IS DISTINCT FROM (SELECT E.UF FROM KARDO_FIS.EMPRESA E
                                      WHERE E.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)))
UNION ALL
SELECT V.ID_NOTA_FISCAL, 0, V.VALOR_ICMS_INTER_UF_REM, V.VALOR_ICMS_INTER_UF_DESTINO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND V.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND V.ID_NOTA_FISCAL IN (
       SELECT X.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS X
        WHERE X.REGISTRO_EFD = 'C100'
   AND X.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND X.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND X.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
        GROUP BY X.ID_NOTA_FISCAL, X.UF
       HAVING sum(X.VALOR_ICMS_INTER_UF_REM) > 0
          AND X.UF IS DISTINCT FROM (SELECT E.UF FROM KARDO_FIS.EMPRESA E
                                      WHERE E.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)))
) I
 GROUP BY I.ID_NOTA_FISCAL
 ORDER BY I.ID_NOTA_FISCAL
