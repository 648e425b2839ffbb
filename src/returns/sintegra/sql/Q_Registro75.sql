-- Product codes of the period's item lines and, with the inventory, of the stocked products:
-- one line per code, the largest of its descriptions and rates, its substitution bases summed.
SELECT '75' AS TIPO, CAST(:data_inicial AS date) AS VALIDADE_INICIAL, CAST(:data_final AS date) AS VALIDADE_FINAL,
       P.CODIGO_PRODUTO,
       max(P.NCM) AS NCM,
       max(P.DESCRICAO) AS DESCRICAO,
       max(P.UNIDADE) AS UNIDADE,
       round(max(P.ALIQUOTA_IPI) * 100) AS ALIQUOTA_IPI,
       round(max(P.ALIQUOTA_ICMS) * 100) AS ALIQUOTA_ICMS,
       round(max(P.REDUCAO) * 100) AS REDUCAO,
       sum(P.BASE_ST) AS BASE_ST
  FROM (SELECT DISTINCT V.PRODUTO AS CODIGO_PRODUTO,
               kardo.so_numero(V.NCM) AS NCM,
               CASE WHEN coalesce(M.TIPO_MATERIAL, 'P') = 'M' THEN M.NOME
                    ELSE coalesce(PR.DESCRICAO_FATURAMENTO, V.DESCRICAO) END AS DESCRICAO,
               V.UNIDADE,
               coalesce(V.ALIQUOTA_IPI, 0) AS ALIQUOTA_IPI, coalesce(V.ALIQUOTA_ICMS, 0) AS ALIQUOTA_ICMS,
               coalesce(V.REDUCAO_ICMS, 0) AS REDUCAO, 0 AS BASE_ST
          -- the items' distinct columns first, the products and the formatting on those only
          FROM (SELECT DISTINCT V.PRODUTO, V.CODIGO_PRODUTO, V.NCM, V.DESCRICAO, V.UNIDADE,
                       V.ALIQUOTA_IPI, V.ALIQUOTA_ICMS, V.REDUCAO_ICMS
                  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                 WHERE V.CODIGO_EMPRESA = ANY (ARRAY(SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa)))
                   AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
                   AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
                   AND coalesce(V.SITUACAO_NFE, ' ') NOT IN ('C', 'G')
                   AND V.CATEGORIA IN (SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO
                                         FROM KARDO_VEN.CATEGORIA_PEDIDO C
                                        WHERE C.REGISTRO_75 = 1 AND C.TIPO_REGISTRO_75 = 'I')
                   AND CAST(:saida AS text) = 'S') V
          LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = V.CODIGO_PRODUTO
          LEFT JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL
        UNION
        SELECT V.PRODUTO, kardo.so_numero(V.NCM), V.DESCRICAO, V.UNIDADE,
               coalesce(V.ALIQUOTA_IPI, 0), coalesce(V.ALIQUOTA_ICMS, 0), coalesce(V.REDUCAO_ICMS, 0),
               sum(coalesce(V.BASE_CALCULO_ST, 0))
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
          LEFT JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA = ANY (ARRAY(SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa)))
           AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND coalesce(V.SITUACAO_NFE, ' ') NOT IN ('C', 'G')
           AND C.REGISTRO_75 = 1
           AND C.TIPO_REGISTRO_75 IN ('I', 'L', 'E', 'A')
           AND CAST(:entrada AS text) = 'S'
           AND (V.REGISTRO_88_GRF = 1 OR CAST(:registro_88_grf AS integer) = 0)
         GROUP BY V.PRODUTO, V.NCM, V.DESCRICAO, V.UNIDADE, V.ALIQUOTA_IPI, V.ALIQUOTA_ICMS, V.REDUCAO_ICMS
        UNION
        SELECT DISTINCT CAST(P.CODIGO_PRODUTO AS text), kardo.so_numero(M.CODIGO_NCM), P.DESCRICAO,
               P.CODIGO_UNIDADE_MEDIDA, 0, 0, 0, 0
          FROM (SELECT DISTINCT ON (X.CODIGO_MATERIAL) X.*
                  FROM KARDO_VEN.PRODUTO X
                 ORDER BY X.CODIGO_MATERIAL, X.PRINCIPAL DESC, X.CODIGO_PRODUTO) P
          JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
          JOIN KARDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
         WHERE CAST(:registro_74 AS text) = 'S'
           AND kardo_mat.estoque_atual(M.CODIGO_MATERIAL, CAST(:data_base AS timestamp), PA.CODIGO_EMPRESA) > 0) P
 GROUP BY P.CODIGO_PRODUTO
 ORDER BY CAST(nullif(kardo.so_numero(P.CODIGO_PRODUTO), '') AS numeric) NULLS FIRST, P.CODIGO_PRODUTO
