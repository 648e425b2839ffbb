SELECT '0400' AS REG, lpad(N.CFOP, 4, '0') AS COD_NAT, substr(N.NOME, 1, 255) AS DESCR_NAT
  FROM KARDO_MAT.NATUREZA_OPERACAO N
 WHERE N.CFOP IN (SELECT X.CFOP FROM (SELECT DISTINCT V.CFOP FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
                   WHERE V.REGISTRO_EFD IN ('C100')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND V.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.GERAREGISTROITEM = 1 AND V.QUANTIDADE > 0
                  UNION
                  SELECT DISTINCT V.CFOP FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                   WHERE V.REGISTRO_EFD IN ('C100')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.GERAREGISTROITEM = 1 AND V.QUANTIDADE > 0
) X
)
 ORDER BY COD_NAT
