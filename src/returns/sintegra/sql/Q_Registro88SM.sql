-- Mato Grosso do Sul, no movement: the informant (the master record's company), and whether the
-- period has entries and exits anywhere in the records' company group, whatever flow the run writes.
SELECT '88' AS TIPO,
       left(translate(btrim(E.CGC), './-', ''), 14) AS CNPJ,
       CAST(CAST(nullif(left(kardo.so_numero(E.INSCRICAO_ESTADUAL), 12), '') AS numeric) AS text) AS INSCRICAO,
       EXISTS (SELECT 1 FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
                WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
                  AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)) AS TEM_ENTRADAS,
       EXISTS (SELECT 1 FROM KARDO_MAT.NOTA_SAIDA S
                WHERE S.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
                  AND S.DATA_EMISSAO >= CAST(:data_inicial AS date)
                  AND S.DATA_EMISSAO < CAST(:data_final AS date) + 1) AS TEM_SAIDAS
  FROM KARDO_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = kardo_fis.empresa_principal_grupo(:codigo_empresa)
