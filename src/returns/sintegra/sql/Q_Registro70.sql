-- Transport documents issued (freight mode 2) and taken (1), summed per document, and the CT-e
-- numbers voided in the period, which no filter of the window holds back. The notes are kept by
-- their category's code before their items are joined.
SELECT '70' AS TIPO, N.CNPJ, N.INSCRICAO, N.DATA, N.UF, N.MODELO,
       left(N.SERIE, 1) AS SERIE, btrim(translate(substr(N.SERIE, 2, 2), '-.', '  ')) AS SUBSERIE,
       N.NUMERO, N.CFOP,
       sum(N.VALOR_CONTABIL) AS VALOR_TOTAL, sum(N.BASE_CALCULO_ICMS) AS BASE_ICMS, sum(N.VALOR_ICMS) AS VALOR_ICMS,
       sum(N.VALOR_ICMS_ISENTAS) AS ISENTAS, sum(N.VALOR_ICMS_OUTRAS) AS OUTRAS,
       N.MODALIDADE_FRETE, N.SITUACAO, N.DOCUMENTO, N.ID_NOTA_FISCAL
  FROM (SELECT V.ID_NOTA_FISCAL,
               kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF) AS CNPJ,
               kardo_fis.sintegra_inscricao(V.UF, V.TIPO_ENTIDADE, V.INSCRICAO_ESTADUAL) AS INSCRICAO,
               V.DATA_EMISSAO AS DATA, V.UF,
               CAST(nullif(kardo.so_numero(V.MODELO), '') AS integer) AS MODELO,
               translate(replace(btrim(V.SERIE), 'D', ''), '-', ' ') AS SERIE,
               kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO,
               CAST(V.CFOP AS integer) AS CFOP,
               '2' AS MODALIDADE_FRETE,
               kardo_fis.sintegra_situacao(V.SITUACAO_NFE) AS SITUACAO,
               CAST(V.DOCUMENTO AS text) AS DOCUMENTO,
               coalesce(V.VALOR_CONTABIL, 0) AS VALOR_CONTABIL, coalesce(V.BASE_CALCULO_ICMS, 0) AS BASE_CALCULO_ICMS,
               coalesce(V.VALOR_ICMS, 0) AS VALOR_ICMS, coalesce(V.VALOR_ICMS_ISENTAS, 0) AS VALOR_ICMS_ISENTAS,
               coalesce(V.VALOR_ICMS_OUTRAS, 0) AS VALOR_ICMS_OUTRAS
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND V.ISENTA_VALOR_CONTABIL <> 1
           AND V.CATEGORIA = ANY (ARRAY(SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO FROM KARDO_VEN.CATEGORIA_PEDIDO C
                                         WHERE C.REGISTRO_70 = 1))
           AND CAST(:saida AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1
        UNION ALL
        SELECT V.ID_NOTA_FISCAL,
               kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF),
               kardo_fis.sintegra_inscricao(V.UF, V.TIPO_ENTIDADE, V.INSCRICAO_ESTADUAL),
               V.DATA_SAIDA_ENTRADA, V.UF,
               CAST(nullif(kardo.so_numero(V.MODELO), '') AS integer),
               translate(replace(btrim(V.SERIE), 'D', ''), '-', ' '),
               kardo_fis.sintegra_numero(V.DOCUMENTO),
               CAST(V.CFOP AS integer),
               '1',
               kardo_fis.sintegra_situacao(V.SITUACAO_NFE),
               CAST(V.DOCUMENTO AS text) AS DOCUMENTO,
               coalesce(V.VALOR_CONTABIL, 0), coalesce(V.BASE_CALCULO_ICMS, 0),
               coalesce(V.VALOR_ICMS, 0), coalesce(V.VALOR_ICMS_ISENTAS, 0),
               coalesce(V.VALOR_ICMS_OUTRAS, 0)
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND V.CATEGORIA = ANY (ARRAY(SELECT C.SEQUENCIAL_CATEGORIA_ENTRADA FROM KARDO_MAT.CATEGORIA_NOTA_ENTRADA C
                                         WHERE C.REGISTRO_70 = 1))
           AND CAST(:entrada AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1) N
 GROUP BY N.ID_NOTA_FISCAL, N.CNPJ, N.INSCRICAO, N.DATA, N.UF, N.SERIE, N.MODELO, N.NUMERO, N.CFOP,
          N.MODALIDADE_FRETE, N.SITUACAO, N.DOCUMENTO
UNION ALL
SELECT '70', 0, NULL, I.DATA_CRIACAO, NULL, 8,
       left(translate(btrim(I.SERIE), '-', ' '), 1), btrim(translate(substr(btrim(I.SERIE), 2, 2), '-.', '  ')),
       kardo_fis.sintegra_numero(I.NUMERO), 0, 0, 0, 0, 0, 0, '0', '4', I.NUMERO, NULL
  FROM pkg_cte.ppl_inutilizacao_cte(CAST(:codigo_empresa AS integer), CAST(:data_inicial AS timestamp),
                                    CAST(:data_final AS timestamp), 1) I
 -- Documents of one date and number apart by participant, CFOP and document, then by the rest of
 -- the line's key, so that the order is the same whatever the plan.
 ORDER BY 4, 7, 8, 9, 16, 2, 10, 19, 3, 5, 6, 17, 18
