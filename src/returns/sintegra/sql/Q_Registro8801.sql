-- Mato Grosso do Sul, entry items: one line per item of the entry categories with record 88.
SELECT '88' AS TIPO, '01' AS DETALHE,
       to_char(V.DATA_SAIDA_ENTRADA, 'YYYYMM') AS PERIODO,
       'E' AS DIRECAO,
       coalesce(nullif(V.DESCRICAO, ''), ' ') AS DESCRICAO,
       CAST(coalesce(V.CFOP, '0') AS integer) AS CFOP,
       V.UF,
       V.UNIDADE_MEDIDA AS UNIDADE,
       round(coalesce(V.QUANTIDADE, 0) * 1000) AS QUANTIDADE,
       coalesce(V.VALOR_CONTABIL, 0) AS VALOR_TOTAL,
       coalesce(V.BASE_CALCULO_ICMS, 0) AS BASE_ICMS,
       coalesce(V.VALOR_ICMS, 0) AS VALOR_ICMS,
       round(coalesce(V.ALIQUOTA_ICMS, 0) * 100) AS ALIQUOTA,
       V.DOCUMENTO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
  JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.CATEGORIA
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
   AND C.REGISTRO_88 = 1
   AND C.TIPO_REGISTRO_88 IN ('I', 'L', 'E', 'A')
   AND CAST(:entrada AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
 ORDER BY DIRECAO, DESCRICAO, UNIDADE, CFOP, QUANTIDADE, V.ID_ITEM_NOTA
