-- Invoices: one line per invoice, CFOP and rate; cancelled and denied ones (situation "S") with
-- zeros in their values and rate, as the validator wants them.
-- The items are summed per invoice, CFOP and rate first, the invoice's own columns carried along.
SELECT '50' AS TIPO,
       kardo_fis.sintegra_cnpj(N.UF, N.CNPJ_CPF) AS CNPJ,
       kardo.retira_espacos_enter(kardo_fis.sintegra_inscricao(N.UF, N.TIPO_ENTIDADE, N.INSCRICAO_ESTADUAL)) AS INSCRICAO,
       N.DATA, N.UF,
       CASE WHEN upper(N.ESPECIE) = 'NFE' THEN 55 ELSE 1 END AS MODELO,
       kardo_fis.sintegra_serie(N.SERIE) AS SERIE,
       kardo_fis.sintegra_numero(N.DOCUMENTO) AS NUMERO,
       CAST(N.CFOP AS integer) AS CFOP,
       'P' AS EMITENTE,
       CASE WHEN N.CANCELADA THEN 0 ELSE abs(N.VALOR_CONTABIL) END AS VALOR_TOTAL,
       CASE WHEN N.CANCELADA THEN 0 ELSE N.BASE_CALCULO_ICMS END AS BASE_ICMS,
       CASE WHEN N.CANCELADA THEN 0 ELSE N.VALOR_ICMS END AS VALOR_ICMS,
       CASE WHEN N.CANCELADA THEN 0 ELSE N.VALOR_ICMS_ISENTAS END AS ISENTAS,
       CASE WHEN N.CANCELADA THEN 0 ELSE N.VALOR_ICMS_OUTRAS END AS OUTRAS,
       CASE WHEN N.CANCELADA THEN 0 ELSE round(N.ALIQUOTA * 100) END AS ALIQUOTA,
       kardo_fis.sintegra_situacao(N.SITUACAO_NFE) AS SITUACAO,
       N.DOCUMENTO
  FROM (SELECT *, kardo_fis.sintegra_situacao(SITUACAO_NFE) = 'S' AS CANCELADA FROM (SELECT V.ID_NOTA_FISCAL, V.CFOP, coalesce(V.ALIQUOTA_ICMS, 0) AS ALIQUOTA,
               min(V.UF) AS UF, min(V.CNPJ_CPF) AS CNPJ_CPF, min(V.TIPO_ENTIDADE) AS TIPO_ENTIDADE,
               min(V.INSCRICAO_ESTADUAL) AS INSCRICAO_ESTADUAL, min(V.DATA_EMISSAO) AS DATA,
               min(V.ESPECIE) AS ESPECIE, min(V.SERIE) AS SERIE, min(V.DOCUMENTO) AS DOCUMENTO,
               min(V.SITUACAO_NFE) AS SITUACAO_NFE,
               sum(coalesce(V.VALOR_CONTABIL, 0)) AS VALOR_CONTABIL, sum(coalesce(V.BASE_CALCULO_ICMS, 0)) AS BASE_CALCULO_ICMS,
               sum(coalesce(V.VALOR_ICMS, 0)) AS VALOR_ICMS, sum(coalesce(V.VALOR_ICMS_ISENTAS, 0)) AS VALOR_ICMS_ISENTAS,
               sum(coalesce(V.VALOR_ICMS_OUTRAS, 0)) AS VALOR_ICMS_OUTRAS
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND V.REGISTRO_50 = 1
           AND CAST(:saida AS text) = 'S'
         GROUP BY V.ID_NOTA_FISCAL, V.CFOP, coalesce(V.ALIQUOTA_ICMS, 0)
        UNION ALL
        SELECT V.ID_NOTA_FISCAL, V.CFOP, coalesce(V.ALIQUOTA_ICMS, 0),
               min(V.UF), min(V.CNPJ_CPF), min(V.TIPO_ENTIDADE), min(V.INSCRICAO_ESTADUAL), min(V.DATA_SAIDA_ENTRADA),
               min(V.ESPECIE), min(V.SERIE), min(V.DOCUMENTO), min(V.SITUACAO_NFE),
               sum(coalesce(V.VALOR_CONTABIL, 0)), sum(coalesce(V.BASE_CALCULO_ICMS, 0)),
               sum(coalesce(V.VALOR_ICMS, 0)), sum(coalesce(V.VALOR_ICMS_ISENTAS, 0)),
               sum(coalesce(V.VALOR_ICMS_OUTRAS, 0))
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND V.REGISTRO_50 = 1
           AND CAST(:entrada AS text) = 'S'
           -- GRF mode: only the entries of GRF categories
           AND (V.REGISTRO_88_GRF = 1 OR CAST(:registro_88_grf AS integer) = 0)
         GROUP BY V.ID_NOTA_FISCAL, V.CFOP, coalesce(V.ALIQUOTA_ICMS, 0)) D) N
 -- Invoices of one date, series and number (two participants' entries) apart by participant and
 -- invoice, so that the order is the same whatever the plan.
 ORDER BY N.DATA, kardo_fis.sintegra_serie(N.SERIE), kardo_fis.sintegra_numero(N.DOCUMENTO), CAST(N.CFOP AS integer), N.ALIQUOTA,
          CNPJ, N.ID_NOTA_FISCAL
