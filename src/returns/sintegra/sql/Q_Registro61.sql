-- Daily summaries of the documents of cash registers: per day, series and rate, with the first
-- and the last number of the day.
SELECT '61' AS TIPO, V.DATA_EMISSAO AS DATA, 2 AS MODELO,
       translate(V.SERIE, '-', ' ') AS SERIE,
       kardo_fis.sintegra_numero(CAST(min(CAST(nullif(kardo.so_numero(CAST(V.DOCUMENTO AS text)), '') AS numeric)) AS text)) AS NUMERO_INICIAL,
       kardo_fis.sintegra_numero(CAST(max(CAST(nullif(kardo.so_numero(CAST(V.DOCUMENTO AS text)), '') AS numeric)) AS text)) AS NUMERO_FINAL,
       sum(coalesce(V.VALOR_CONTABIL, 0)) AS VALOR_TOTAL,
       sum(coalesce(V.BASE_CALCULO_ICMS, 0)) AS BASE_ICMS,
       sum(coalesce(V.VALOR_ICMS, 0)) AS VALOR_ICMS,
       sum(coalesce(V.VALOR_ICMS_ISENTAS, 0)) AS ISENTAS,
       sum(coalesce(V.VALOR_ICMS_OUTRAS, 0)) AS OUTRAS,
       round(coalesce(V.ALIQUOTA_ICMS, 0) * 100) AS ALIQUOTA,
       min(V.DOCUMENTO) AS DOCUMENTO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
  LEFT JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
   AND C.OPERACAO IN ('B', 'V')
   AND C.REGISTRO_61 = 1
   AND CAST(:saida AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
 GROUP BY V.DATA_EMISSAO, V.SERIE, coalesce(V.ALIQUOTA_ICMS, 0)
 ORDER BY V.DATA_EMISSAO, V.SERIE, coalesce(V.ALIQUOTA_ICMS, 0)
