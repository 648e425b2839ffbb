-- The notes a transport document issued carries: the transport fields from the CT-e or freight
-- note, as record 70 writes them, the invoice fields from the note its freight record names. A
-- document that names none gives one line without invoice (SEQUENCIAL_NOTA Null).
SELECT '71' AS TIPO, T.CNPJ, T.INSCRICAO, T.DATA, T.UF, T.MODELO,
       left(T.SERIE, 1) AS SERIE, btrim(translate(substr(T.SERIE, 2, 2), '-.', '  ')) AS SUBSERIE,
       T.NUMERO,
       NE.UF AS UF_NOTA,
       kardo_fis.sintegra_cnpj(NE.UF, NE.CPF_CNPJ) AS CNPJ_NOTA,
       CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NULL THEN '0'
            WHEN NE.TIPO_PESSOA IS NULL THEN 'ISENTO'
            ELSE kardo_fis.sintegra_inscricao(NE.UF, NE.TIPO_PESSOA, NE.INSCRICAO) END AS INSCRICAO_NOTA,
       to_char(NS.DATA_EMISSAO, 'YYYYMMDD') AS DATA_NOTA,
       CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NOT NULL
            THEN coalesce(CAST(nullif(kardo.so_numero(NM.CODIGO), '') AS integer), 1) END AS MODELO_NOTA,
       rpad(translate(left(NS.SERIE, 3), '-U', '  '), 3) AS SERIE_NOTA,
       kardo_fis.sintegra_numero(CAST(NS.NOTA_SAIDA AS text)) AS NUMERO_NOTA,
       CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NULL OR NF.SITUACAO_NFE IN ('C', 'G') THEN 0
            ELSE coalesce(NS.VALOR_TOTAL, 0) END AS VALOR_NOTA,
       NS.SEQUENCIAL_NOTA_SAIDA AS SEQUENCIAL_NOTA,
       'SAIDA' AS TIPO_MOV,
       T.DOCUMENTO
  FROM (SELECT DISTINCT V.ID_NOTA_FISCAL,
               kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF) AS CNPJ,
               kardo_fis.sintegra_inscricao(V.UF, V.TIPO_ENTIDADE, V.INSCRICAO_ESTADUAL) AS INSCRICAO,
               V.DATA_EMISSAO AS DATA, V.UF,
               CAST(nullif(kardo.so_numero(V.MODELO), '') AS integer) AS MODELO,
               translate(replace(btrim(V.SERIE), 'D', ''), '-', ' ') AS SERIE,
               kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO,
               V.DOCUMENTO
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
          LEFT JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
           AND C.REGISTRO_70 = 1
           AND C.REGISTRO_71 = 1
           AND CAST(:saida AS text) = 'S'
           AND CAST(:registro_88_grf AS integer) = 1) T
  LEFT JOIN KARDO_PEC.FRETE_CTRC F ON F.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
  LEFT JOIN KARDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA
  LEFT JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD NM ON NM.ID_MODELO_DOCUMENTO_EFD = NF.ID_MODELO_DOCUMENTO_EFD
  LEFT JOIN LATERAL (SELECT coalesce(E.UF, EMP.UF) AS UF,
                            coalesce(E.CPF_CNPJ, NF.CNPJ_CPF_DEST) AS CPF_CNPJ,
                            coalesce(NF.INSCRICAO_ESTADUAL_DEST, E.RG_INSCRICAO) AS INSCRICAO,
                            E.TIPO_PESSOA
                       FROM KARDO_FIS.EMPRESA EMP
                       LEFT JOIN KARDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = NS.ID_ENTIDADE
                      WHERE EMP.CODIGO_EMPRESA = NS.CODIGO_EMPRESA) NE ON TRUE
 ORDER BY date_trunc('day', NS.DATA_EMISSAO) NULLS FIRST, T.NUMERO, NS.NOTA_SAIDA
