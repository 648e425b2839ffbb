-- GRF, items: one line per item of the period's GRF entries of the São Paulo companies of the
-- group; the substitution values only for entries from other states.
SELECT '88' AS TIPO, 'C' AS SUBTIPO,
       kardo.so_numero(V.CPF_CNPJ) AS CNPJ_CPF,
       CAST(coalesce(nullif(kardo.so_numero(V.MODELO), ''), '0') AS integer) AS MODELO,
       kardo_fis.sintegra_serie(V.SERIE) AS SERIE,
       kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO,
       CAST(coalesce(V.CFOP, '0') AS integer) AS CFOP,
       row_number() OVER (PARTITION BY V.ID_NOTA_FISCAL ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA) AS NUMERO_ITEM,
       V.PRODUTO AS CODIGO_PRODUTO,
       round(coalesce(V.QUANTIDADE, 0) * 1000) AS QUANTIDADE,
       CASE WHEN V.CFOP LIKE '1%' THEN 0 ELSE round(coalesce(V.BASE_CALCULO_ST, 0) * 100) END AS BC_ST_ORIGEM,
       CASE WHEN V.CFOP LIKE '1%' THEN 0 ELSE round(coalesce(V.VALOR_ICMS_ST, 0) * 100) END AS ICMS_ST,
       0 AS ICMS_ST_COMPLEMENTAR, 0 AS BC_RETENCAO, 0 AS PARCELA_IMPOSTO_RETIDO,
       V.DOCUMENTO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND V.REGISTRO_88_GRF = 1
   AND V.UF_EMPRESA = 'SP'
   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 ORDER BY CNPJ_CPF, SERIE, NUMERO, CFOP, NUMERO_ITEM
