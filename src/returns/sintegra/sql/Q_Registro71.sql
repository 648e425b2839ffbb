-- Transport documents issued, one line each: the transport fields as record 70 writes them and
-- the covered-invoice fields from the same outbound document (with a CT-e: the document's total
-- and model 1 when it has none; without: the summed VALOR_CONTABIL and its model). The note the
-- document's freight record names is the invoice key of the side file (SEQUENCIAL_NOTA Null: none).
-- The notes are kept by their category's code before their items are joined.
SELECT '71' AS TIPO, T.CNPJ, T.INSCRICAO, T.DATA, T.UF, T.MODELO,
       left(T.SERIE, 1) AS SERIE, btrim(translate(substr(T.SERIE, 2, 2), '-.', '  ')) AS SUBSERIE,
       T.NUMERO,
       T.UF AS UF_NOTA,
       T.CNPJ AS CNPJ_NOTA,
       CASE WHEN T.TIPO_ENTIDADE IS NULL THEN 'ISENTO' ELSE T.INSCRICAO END AS INSCRICAO_NOTA,
       T.DATA AS DATA_NOTA,
       CASE WHEN CT.ID_CTE IS NOT NULL THEN coalesce(T.MODELO, 1) ELSE T.MODELO END AS MODELO_NOTA,
       rpad(translate(left(CASE WHEN CT.ID_CTE IS NOT NULL THEN T.SERIE_NOTA ELSE replace(T.SERIE_NOTA, 'D', '') END, 3), '-U', '  '), 3)
         AS SERIE_NOTA,
       T.NUMERO AS NUMERO_NOTA,
       CASE WHEN T.SITUACAO_NFE IN ('C', 'G') THEN 0
            WHEN CT.ID_CTE IS NOT NULL THEN coalesce(T.VALOR_TOTAL, T.VALOR_CONTABIL)
            ELSE T.VALOR_CONTABIL END AS VALOR_NOTA,
       (SELECT min(F.SEQUENCIAL_NOTA_SAIDA) FROM KARDO_PEC.FRETE_CTRC F WHERE F.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL)
         AS SEQUENCIAL_NOTA,
       'SAIDA' AS TIPO_MOV,
       T.DOCUMENTO
  FROM (SELECT V.SEQUENCIAL_NOTA_SAIDA, min(V.ID_NOTA_FISCAL) AS ID_NOTA_FISCAL,
               kardo_fis.sintegra_cnpj(min(V.UF), min(V.CNPJ_CPF)) AS CNPJ,
               kardo_fis.sintegra_inscricao(min(V.UF), min(V.TIPO_ENTIDADE), min(V.INSCRICAO_ESTADUAL)) AS INSCRICAO,
               min(V.TIPO_ENTIDADE) AS TIPO_ENTIDADE,
               min(V.DATA_EMISSAO) AS DATA, min(V.UF) AS UF,
               CAST(nullif(kardo.so_numero(min(V.MODELO)), '') AS integer) AS MODELO,
               translate(replace(btrim(min(V.SERIE)), 'D', ''), '-', ' ') AS SERIE,
               btrim(min(V.SERIE)) AS SERIE_NOTA,
               kardo_fis.sintegra_numero(min(V.DOCUMENTO)) AS NUMERO,
               min(V.SITUACAO_NFE) AS SITUACAO_NFE,
               min(V.VALOR_TOTAL) AS VALOR_TOTAL,
               sum(coalesce(V.VALOR_CONTABIL, 0)) AS VALOR_CONTABIL,
               min(V.DOCUMENTO) AS DOCUMENTO
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND V.CATEGORIA = ANY (ARRAY(SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO FROM KARDO_VEN.CATEGORIA_PEDIDO C
                                         WHERE C.REGISTRO_70 = 1 AND C.REGISTRO_71 = 1))
           AND CAST(:saida AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1
         GROUP BY V.SEQUENCIAL_NOTA_SAIDA) T
  LEFT JOIN KARDO_FIS.CTE CT ON CT.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
 -- Documents of one date and number apart by participant and document, whatever the plan.
 ORDER BY T.DATA, T.NUMERO, T.CNPJ, T.SEQUENCIAL_NOTA_SAIDA
