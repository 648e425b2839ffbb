-- Mato Grosso do Sul, cattle bought from rural producers: the items of the entries settled with
-- the producer's note (kardo_pec.acerto), the producer by its property's registration.
SELECT DISTINCT '88' AS TIPO, 'ST' AS SUBTIPO,
       kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO,
       V.DATA_SAIDA_ENTRADA AS DATA_ENTRADA,
       lpad(left(coalesce(nullif(btrim(P.NUMERO_NOTA_FISCAL_PRODUTOR), ''), CAST(V.DOCUMENTO AS text)), 7), 7, '0') AS NOTA_PRODUTOR,
       CASE WHEN V.UF = 'EX' THEN '000000000'
            ELSE left(coalesce(nullif(btrim(R.INSCRICAO_PRODUTOR), ''), kardo.so_numero(V.CPF_CNPJ)), 9) END AS PRODUTOR,
       CASE WHEN nullif(btrim(V.PRODUTO), '') IS NULL THEN '0000 '
            ELSE lpad(btrim(V.PRODUTO), 5, '0') END AS CODIGO_PRODUTO,
       coalesce(nullif(V.DESCRICAO, ''), ' ') AS DESCRICAO,
       trunc(coalesce(V.QUANTIDADE, 0)) AS QUANTIDADE,
       coalesce(V.VALOR_CONTABIL, 0) AS VALOR_TOTAL,
       coalesce(left(nullif(btrim(V.UNIDADE_MEDIDA), ''), 2), 'CB') AS UNIDADE,
       round(coalesce(V.QUANTIDADE, 0) * 1000) AS PESO,
       0 AS DIFERENCA_PESO,
       0 AS BASE_DIFERENCA,
       coalesce(V.VALOR_ICMS, 0) AS VALOR_ICMS,
       coalesce(V.VALOR_ICMS, 0) AS ICMS,
       V.DOCUMENTO, V.ID_ITEM_NOTA
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
  JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.CATEGORIA
  JOIN KARDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA
  JOIN KARDO_PEC.ACERTO A ON A.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
  JOIN KARDO_PEC.NOTA_FISCAL_PRODUTOR P ON P.ID_ACERTO = A.ID_ACERTO
  LEFT JOIN KARDO_PEC.PROPRIEDADE_RURAL R ON R.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
   AND C.REGISTRO_88ST = 1
   AND CAST(:entrada AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
 ORDER BY DATA_ENTRADA, NOTA_PRODUTOR, DESCRICAO, PRODUTOR, QUANTIDADE, V.ID_ITEM_NOTA
