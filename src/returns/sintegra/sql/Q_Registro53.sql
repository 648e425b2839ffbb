-- ICMS tax substitution: the items with a substitution base, summed per participant, date,
-- state, species, series, number, CFOP and situation.
SELECT '53' AS TIPO, N.CNPJ, N.INSCRICAO, N.DATA, N.UF, N.MODELO, N.SERIE, N.NUMERO, N.CFOP, 'P' AS EMITENTE,
       sum(N.BASE_ST) AS BASE_ST,
       sum(N.VALOR_ICMS_ST) AS ICMS_RETIDO,
       0 AS DESPESAS,
       N.SITUACAO,
       min(N.DOCUMENTO) AS DOCUMENTO
  FROM (SELECT V.TIPO_ENTIDADE,
               kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF) AS CNPJ,
               kardo_fis.sintegra_inscricao(V.UF, V.TIPO_ENTIDADE, V.INSCRICAO_ESTADUAL) AS INSCRICAO,
               V.DATA_EMISSAO AS DATA, V.UF, upper(V.ESPECIE) AS ESPECIE,
               CASE WHEN upper(V.ESPECIE) = 'NFE' THEN 55 ELSE 1 END AS MODELO,
               kardo_fis.sintegra_serie(V.SERIE) AS SERIE,
               kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO,
               CAST(V.CFOP AS integer) AS CFOP,
               kardo_fis.sintegra_situacao(V.SITUACAO_NFE) AS SITUACAO,
               V.DOCUMENTO,
               coalesce(V.BASE_CALCULO_ST, 0) AS BASE_ST, coalesce(V.VALOR_ICMS_ST, 0) AS VALOR_ICMS_ST
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
          JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND C.REGISTRO_53 = 1
           AND coalesce(V.BASE_CALCULO_ST, 0) > 0
           AND CAST(:saida AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1
        UNION ALL
        SELECT V.TIPO_ENTIDADE,
               kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF),
               kardo_fis.sintegra_inscricao(V.UF, V.TIPO_ENTIDADE, V.INSCRICAO_ESTADUAL),
               V.DATA_SAIDA_ENTRADA, V.UF, upper(V.ESPECIE),
               CASE WHEN upper(V.ESPECIE) = 'NFE' THEN 55 ELSE 1 END,
               kardo_fis.sintegra_serie(V.SERIE),
               kardo_fis.sintegra_numero(V.DOCUMENTO),
               CAST(V.CFOP AS integer),
               kardo_fis.sintegra_situacao(V.SITUACAO_NFE),
               V.DOCUMENTO,
               coalesce(V.BASE_CALCULO_ST, 0), coalesce(V.VALOR_ICMS_ST, 0)
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
          JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND C.REGISTRO_53 = 1
           AND coalesce(V.BASE_CALCULO_ST, 0) > 0
           AND CAST(:entrada AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1) N
 GROUP BY N.TIPO_ENTIDADE, N.CNPJ, N.INSCRICAO, N.DATA, N.UF, N.ESPECIE, N.MODELO, N.SERIE, N.NUMERO, N.CFOP,
          N.SITUACAO
 -- Lines of one date, number, series and CFOP (two participants' entries) apart by the rest of
 -- their key, so that the order is the same whatever the plan.
 ORDER BY N.DATA, N.NUMERO, N.SERIE, N.CFOP, N.CNPJ, N.INSCRICAO, N.UF, N.MODELO, N.SITUACAO, N.ESPECIE, N.TIPO_ENTIDADE
