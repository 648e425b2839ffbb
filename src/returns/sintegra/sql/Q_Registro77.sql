-- Service items of the communication invoices, numbered within their invoice by product code;
-- a complementary note's items once more as item 997.
SELECT '77' AS TIPO, kardo_fis.sintegra_cnpj(I.UF, I.CNPJ_CPF) AS CNPJ,
       CASE WHEN I.TIPO_REGISTRO_77 = 1 THEN 22 ELSE 21 END AS MODELO,
       left(kardo_fis.sintegra_serie(I.SERIE), 1) AS SERIE, btrim(substr(kardo_fis.sintegra_serie(I.SERIE), 2, 2)) AS SUBSERIE,
       kardo_fis.sintegra_numero(I.DOCUMENTO) AS NUMERO,
       coalesce(CAST(I.CFOP AS integer), 0) AS CFOP,
       '1' AS TIPO_RECEITA,
       I.NUMERO_ITEM,
       I.CODIGO_SERVICO,
       round(coalesce(I.QUANTIDADE, 0) * 1000) AS QUANTIDADE,
       coalesce(I.TOTAL_ITEM, 0) AS VALOR,
       coalesce(I.DESCONTO, 0) AS DESCONTO,
       coalesce(I.BASE_CALCULO_ICMS, 0) AS BASE_ICMS,
       round(coalesce(I.ALIQUOTA_ICMS, 0)) AS ALIQUOTA,
       0 AS CNPJ_OPERADORA,
       0 AS CODIGO_TERMINAL,
       I.DOCUMENTO
  FROM (SELECT V.UF, V.CNPJ_CPF, C.TIPO_REGISTRO_77, V.SERIE, V.DOCUMENTO, V.CFOP,
               row_number() OVER (PARTITION BY V.ID_NOTA_FISCAL ORDER BY V.CODIGO_PRODUTO, V.ID_ITEM_NOTA) AS NUMERO_ITEM,
               V.PRODUTO AS CODIGO_SERVICO,
               V.QUANTIDADE, V.TOTAL_ITEM, V.VALOR_DESCONTO AS DESCONTO, V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
          LEFT JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND C.REGISTRO_77 = 1
           AND (SELECT kardo_fis.sintegra_categoria_no_periodo('77', 'S', :codigo_empresa, :data_inicial, :data_final))
           AND CAST(:saida AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1
        UNION ALL
        SELECT V.UF, V.CNPJ_CPF, C.TIPO_REGISTRO_77, V.SERIE, V.DOCUMENTO, V.CFOP, 997, NULL,
               V.QUANTIDADE, V.TOTAL_ITEM, 0, V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
          JOIN KARDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = V.SEQUENCIAL_NOTA_SAIDA
          LEFT JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND C.REGISTRO_77 = 1
           AND (SELECT kardo_fis.sintegra_categoria_no_periodo('77', 'S', :codigo_empresa, :data_inicial, :data_final))
           AND NS.NOTA_COMPLEMENTO = 1
           AND CAST(:saida AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1
        UNION ALL
        SELECT V.UF, V.CNPJ_CPF, C.TIPO_REGISTRO_77, V.SERIE, V.DOCUMENTO, V.CFOP,
               row_number() OVER (PARTITION BY V.ID_NOTA_FISCAL ORDER BY V.CODIGO_PRODUTO, V.ID_ITEM_NOTA),
               V.PRODUTO,
               V.QUANTIDADE, V.TOTAL_ITEM, V.VALOR_DESCONTO, V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
          LEFT JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND C.REGISTRO_77 = 1
           AND (SELECT kardo_fis.sintegra_categoria_no_periodo('77', 'E', :codigo_empresa, :data_inicial, :data_final))
           AND CAST(:entrada AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1) I
 ORDER BY 2, 4, 5, 6, 9
