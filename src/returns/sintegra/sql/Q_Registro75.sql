-- Product codes of the period's item lines and, with the inventory, of the stocked products:
-- one line per code, the largest of its descriptions and rates, its substitution bases summed.
-- The exits of the group in the period in a category that gives record 75 with its items.
WITH SAIDAS AS (
SELECT NS.SEQUENCIAL_NOTA_SAIDA
  FROM KARDO_MAT.NOTA_SAIDA NS
  LEFT JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
  LEFT JOIN KARDO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = NS.ID_ENTIDADE
 WHERE NS.CODIGO_EMPRESA = ANY (ARRAY(SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa)))
   AND date_trunc('day', NS.DATA_EMISSAO) BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (coalesce(ENT.UF, EMP.UF) = CAST(:uf AS text) OR :uf IS NULL)
   AND coalesce(NF.SITUACAO_NFE, ' ') NOT IN ('C', 'G')
   AND NS.SEQUENCIAL_CATEGORIA_PEDIDO IN (SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO
                                            FROM KARDO_VEN.CATEGORIA_PEDIDO C
                                           WHERE C.REGISTRO_75 = 1 AND C.TIPO_REGISTRO_75 = 'I')
   AND CAST(:saida AS text) = 'S'
)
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
          -- the exits' lines of the invoice view's columns (V_NOTA_SAIDA_ICMS: the product items, their NCM
          -- and description else the product's; the service items by 'M' and the material's code, their
          -- description else the material's, without IPI), the items' own columns made distinct first
          FROM (SELECT CAST(I.CODIGO_PRODUTO AS text) AS PRODUTO, I.CODIGO_PRODUTO,
                       coalesce(I.CODIGO_NCM, PI.CODIGO_NCM) AS NCM, coalesce(I.DESCRICAO, PI.DESCRICAO) AS DESCRICAO,
                       I.CODIGO_UNIDADE_MEDIDA AS UNIDADE, I.ALIQUOTA_IPI, I.ALIQUOTA_ICMS, I.REDUCAO_BASE_ICMS AS REDUCAO_ICMS
                  FROM (SELECT DISTINCT IT.CODIGO_PRODUTO, IT.CODIGO_NCM, IT.DESCRICAO, IT.CODIGO_UNIDADE_MEDIDA,
                               IT.ALIQUOTA_IPI, IT.ALIQUOTA_ICMS, IT.REDUCAO_BASE_ICMS
                          FROM SAIDAS NS
                          JOIN KARDO_VEN.ITEM_SAIDA_PRODUTO IT ON IT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) I
                  LEFT JOIN KARDO_VEN.PRODUTO PI ON PI.CODIGO_PRODUTO = I.CODIGO_PRODUTO
                UNION ALL
                SELECT 'M' || I.CODIGO_MATERIAL, NULL, MI.CODIGO_NCM, coalesce(I.DESCRICAO, MI.NOME),
                       I.CODIGO_UNIDADE_MEDIDA, 0, I.ALIQUOTA_ICMS, I.REDUCAO_BASE_ICMS
                  FROM (SELECT DISTINCT IT.CODIGO_MATERIAL, IT.DESCRICAO, IT.CODIGO_UNIDADE_MEDIDA, IT.ALIQUOTA_ICMS,
                               IT.REDUCAO_BASE_ICMS
                          FROM SAIDAS NS
                          JOIN KARDO_MAT.ITEM_NOTA_SERVICO IT ON IT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) I
                  LEFT JOIN KARDO_MAT.MATERIAL MI ON MI.CODIGO_MATERIAL = I.CODIGO_MATERIAL) V
          LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = V.CODIGO_PRODUTO
          LEFT JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL
        UNION
        -- the entries' lines of the invoice view's columns (V_NOTA_ENTRADA_ICMS: the item's code, else
        -- 'M' and the material's; its NCM and description, else the product's, else the material's),
        -- their substitution bases summed over the items' own columns first
        SELECT coalesce(CAST(I.CODIGO_PRODUTO AS text), 'M' || I.CODIGO_MATERIAL) AS PRODUTO,
               kardo.so_numero(coalesce(I.CODIGO_NCM, PR.CODIGO_NCM, MT.CODIGO_NCM)),
               coalesce(I.DESCRICAO, PR.DESCRICAO, MT.NOME), I.CODIGO_UNIDADE_MEDIDA,
               coalesce(I.ALIQUOTA_IPI, 0), coalesce(I.ALIQUOTA_ICMS, 0), coalesce(I.REDUCAO_BASE_ICMS, 0),
               sum(I.BASE_ST)
          FROM (SELECT IT.CODIGO_PRODUTO, IT.CODIGO_MATERIAL, IT.CODIGO_NCM, IT.DESCRICAO, IT.CODIGO_UNIDADE_MEDIDA,
                       IT.ALIQUOTA_IPI, IT.ALIQUOTA_ICMS, IT.REDUCAO_BASE_ICMS,
                       sum(coalesce(IT.BASE_CALCULO_ICMS_ST, 0)) AS BASE_ST
                  FROM KARDO_MAT.NOTA_ENTRADA NE
                  JOIN KARDO_MAT.ITEM_ENTRADA IT ON IT.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
                  JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA
                  LEFT JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL
                  LEFT JOIN KARDO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = NE.CODIGO_EMPRESA
                  LEFT JOIN KARDO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = NE.ID_ENTIDADE
                 WHERE NE.CODIGO_EMPRESA = ANY (ARRAY(SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa)))
                   AND date_trunc('day', NE.DATA_SAIDA_ENTRADA) BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
                   AND (coalesce(ENT.UF, EMP.UF) = CAST(:uf AS text) OR :uf IS NULL)
                   AND coalesce(NF.SITUACAO_NFE, ' ') NOT IN ('C', 'G')
                   AND C.REGISTRO_75 = 1
                   AND C.TIPO_REGISTRO_75 IN ('I', 'L', 'E', 'A')
                   AND CAST(:entrada AS text) = 'S'
                   AND (C.REGISTRO_88_GRF = 1 OR CAST(:registro_88_grf AS integer) = 0)
                 GROUP BY IT.CODIGO_PRODUTO, IT.CODIGO_MATERIAL, IT.CODIGO_NCM, IT.DESCRICAO, IT.CODIGO_UNIDADE_MEDIDA,
                          IT.ALIQUOTA_IPI, IT.ALIQUOTA_ICMS, IT.REDUCAO_BASE_ICMS) I
          LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO
          LEFT JOIN KARDO_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = I.CODIGO_MATERIAL
         GROUP BY coalesce(CAST(I.CODIGO_PRODUTO AS text), 'M' || I.CODIGO_MATERIAL),
                  coalesce(I.CODIGO_NCM, PR.CODIGO_NCM, MT.CODIGO_NCM), coalesce(I.DESCRICAO, PR.DESCRICAO, MT.NOME),
                  I.CODIGO_UNIDADE_MEDIDA, I.ALIQUOTA_IPI, I.ALIQUOTA_ICMS, I.REDUCAO_BASE_ICMS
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
