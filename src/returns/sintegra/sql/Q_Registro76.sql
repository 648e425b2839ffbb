-- Communication invoices: summed per invoice, then per participant, date, state, model, series,
-- number, CFOP, rate and situation.
SELECT '76' AS TIPO, N.CNPJ, N.INSCRICAO,
       CASE WHEN N.TIPO_REGISTRO_76 = 1 THEN 22 ELSE 21 END AS MODELO,
       left(N.SERIE, 1) AS SERIE, btrim(substr(N.SERIE, 2, 2)) AS SUBSERIE,
       N.NUMERO, N.CFOP, '1' AS TIPO_RECEITA, N.DATA, N.UF,
       sum(N.VALOR_CONTABIL) AS VALOR_TOTAL, sum(N.BASE_CALCULO_ICMS) AS BASE_ICMS, sum(N.VALOR_ICMS) AS VALOR_ICMS,
       sum(N.VALOR_ICMS_ISENTAS) AS ISENTAS, sum(N.VALOR_ICMS_OUTRAS) AS OUTRAS,
       round(N.ALIQUOTA) AS ALIQUOTA, N.SITUACAO, min(N.DOCUMENTO) AS DOCUMENTO
  FROM (SELECT V.ID_NOTA_FISCAL,
               kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF) AS CNPJ,
               kardo_fis.sintegra_inscricao(V.UF, V.TIPO_ENTIDADE, V.INSCRICAO_ESTADUAL) AS INSCRICAO,
               V.DATA_EMISSAO AS DATA, V.UF, C.TIPO_REGISTRO_76,
               kardo_fis.sintegra_serie(V.SERIE) AS SERIE,
               kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO,
               CAST(V.CFOP AS integer) AS CFOP,
               coalesce(V.ALIQUOTA_ICMS, 0) AS ALIQUOTA,
               kardo_fis.sintegra_situacao(V.SITUACAO_NFE) AS SITUACAO,
               V.DOCUMENTO,
               coalesce(V.VALOR_CONTABIL, 0) AS VALOR_CONTABIL, coalesce(V.BASE_CALCULO_ICMS, 0) AS BASE_CALCULO_ICMS,
               coalesce(V.VALOR_ICMS, 0) AS VALOR_ICMS, coalesce(V.VALOR_ICMS_ISENTAS, 0) AS VALOR_ICMS_ISENTAS,
               coalesce(V.VALOR_ICMS_OUTRAS, 0) AS VALOR_ICMS_OUTRAS
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
          LEFT JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND V.ISENTA_VALOR_CONTABIL <> 1
           AND C.REGISTRO_76 = 1
           AND (SELECT kardo_fis.sintegra_categoria_no_periodo('76', 'S', :codigo_empresa, :data_inicial, :data_final))
           AND CAST(:saida AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1
        UNION ALL
        SELECT V.ID_NOTA_FISCAL,
               kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF),
               kardo_fis.sintegra_inscricao(V.UF, V.TIPO_ENTIDADE, V.INSCRICAO_ESTADUAL),
               V.DATA_SAIDA_ENTRADA, V.UF, C.TIPO_REGISTRO_76,
               kardo_fis.sintegra_serie(V.SERIE),
               kardo_fis.sintegra_numero(V.DOCUMENTO),
               CAST(V.CFOP AS integer),
               coalesce(V.ALIQUOTA_ICMS, 0),
               kardo_fis.sintegra_situacao(V.SITUACAO_NFE),
               V.DOCUMENTO,
               coalesce(V.VALOR_CONTABIL, 0), coalesce(V.BASE_CALCULO_ICMS, 0),
               coalesce(V.VALOR_ICMS, 0), coalesce(V.VALOR_ICMS_ISENTAS, 0),
               coalesce(V.VALOR_ICMS_OUTRAS, 0)
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
          LEFT JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND C.REGISTRO_76 = 1
           AND (SELECT kardo_fis.sintegra_categoria_no_periodo('76', 'E', :codigo_empresa, :data_inicial, :data_final))
           AND CAST(:entrada AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1) N
 GROUP BY N.CNPJ, N.INSCRICAO, N.DATA, N.UF, N.TIPO_REGISTRO_76, N.SERIE, N.NUMERO, N.CFOP, N.ALIQUOTA, N.SITUACAO
 ORDER BY N.DATA, N.NUMERO
