-- IPI of the model 1 or 1A notes only, those record 50 writes as model 01 (the validator reads
-- every 51 as one): summed per participant, date, state, series, number, CFOP and situation (two
-- invoices that share all of these make one line).
SELECT '51' AS TIPO, N.CNPJ, N.INSCRICAO, N.DATA, N.UF, N.SERIE, N.NUMERO, N.CFOP,
       abs(sum(N.VALOR_CONTABIL)) AS VALOR_TOTAL,
       sum(N.VALOR_IPI) AS VALOR_IPI,
       sum(N.VALOR_IPI_ISENTAS) AS ISENTAS_IPI,
       sum(N.VALOR_IPI_OUTRAS) AS OUTRAS_IPI,
       N.SITUACAO,
       min(N.DOCUMENTO) AS DOCUMENTO
  FROM (SELECT V.TIPO_ENTIDADE,
               kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF) AS CNPJ,
               kardo.retira_espacos_enter(kardo_fis.sintegra_inscricao(V.UF, V.TIPO_ENTIDADE, V.INSCRICAO_ESTADUAL)) AS INSCRICAO,
               V.DATA_EMISSAO AS DATA, V.UF,
               kardo_fis.sintegra_serie(V.SERIE) AS SERIE,
               kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO,
               CAST(V.CFOP AS integer) AS CFOP,
               kardo_fis.sintegra_situacao(V.SITUACAO_NFE) AS SITUACAO,
               V.DOCUMENTO,
               coalesce(V.VALOR_CONTABIL, 0) AS VALOR_CONTABIL, coalesce(V.VLR_IPI_ITEM, 0) AS VALOR_IPI,
               coalesce(V.VALOR_IPI_ISENTAS, 0) AS VALOR_IPI_ISENTAS, coalesce(V.VALOR_IPI_OUTRAS, 0) AS VALOR_IPI_OUTRAS
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
          JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND V.ISENTA_VALOR_CONTABIL <> 1
           AND C.REGISTRO_51 = 1
           AND C.INCIDE_IPI = 1
           AND upper(coalesce(V.ESPECIE, '')) <> 'NFE'
           AND CAST(:saida AS text) = 'S'
        UNION ALL
        SELECT V.TIPO_ENTIDADE,
               kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF),
               kardo.retira_espacos_enter(kardo_fis.sintegra_inscricao(V.UF, V.TIPO_ENTIDADE, V.INSCRICAO_ESTADUAL)),
               V.DATA_SAIDA_ENTRADA, V.UF,
               kardo_fis.sintegra_serie(V.SERIE),
               kardo_fis.sintegra_numero(V.DOCUMENTO),
               CAST(V.CFOP AS integer),
               kardo_fis.sintegra_situacao(V.SITUACAO_NFE),
               V.DOCUMENTO,
               coalesce(V.VALOR_CONTABIL, 0), coalesce(V.VLR_IPI_ITEM, 0),
               coalesce(V.VALOR_IPI_ISENTAS, 0), coalesce(V.VALOR_IPI_OUTRAS, 0)
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
          JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND C.REGISTRO_51 = 1
           AND C.INCIDE_IPI = 1
           AND upper(coalesce(V.ESPECIE, '')) <> 'NFE'
           AND CAST(:entrada AS text) = 'S'
           AND (V.REGISTRO_88_GRF = 1 OR CAST(:registro_88_grf AS integer) = 0)) N
 GROUP BY N.TIPO_ENTIDADE, N.CNPJ, N.INSCRICAO, N.DATA, N.UF, N.SERIE, N.NUMERO, N.CFOP, N.SITUACAO
 ORDER BY N.DATA, N.CFOP, N.SERIE, N.NUMERO
