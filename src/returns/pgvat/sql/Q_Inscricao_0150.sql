-- The participants of the period's documents and of the fixed assets with a CIAP instalment in
-- it, one row per participant (the first source that names it), with the registration the
-- document gives.
SELECT DISTINCT ON (P.COD_PART) P.*
  FROM (SELECT A.FONTE, A.ORDEM, CAST(E.ID_ENTIDADE AS bigint) AS COD_PART, E.ID_ENTIDADE,
               substr(btrim(E.NOME), 1, 100) AS NOME,
               lpad(coalesce(nullif(btrim(E.CODIGO_PAIS), ''), '1058'), 5, '0') AS COD_PAIS,
               CASE WHEN E.TIPO_PESSOA = 'J' THEN coalesce(nullif(kardo.so_numero(A.DOC), ''), ' ') ELSE ' ' END AS CNPJ_DEST,
               CASE WHEN E.TIPO_PESSOA = 'F' THEN coalesce(nullif(kardo.so_numero(A.DOC), ''), ' ') ELSE ' ' END AS CPF_DEST,
               CASE WHEN E.TIPO_PESSOA <> 'J' OR upper(btrim(A.IE)) = 'ISENTO' THEN ' '
                    ELSE coalesce(nullif(translate(btrim(A.IE), '.-/', ''), ''), ' ') END AS IE,
               CASE WHEN E.TIPO_PESSOA = 'E' THEN ' ' ELSE coalesce(C.CODIGO_MUNICIPIO_IBGE, ' ') END AS COD_MUN,
               ' ' AS SUFRAMA_DEST,
               coalesce(nullif(btrim(E.ENDERECO), ''), ' ') AS "END",
               coalesce(nullif(substr(btrim(E.NUMERO), 1, 10), ''), ' ') AS NUM,
               E.TIPO_PESSOA AS TIPO,
               ' ' AS COMPL,
               coalesce(E.UF, A.UF) AS UF,
               A.ORIGEM,
               coalesce(nullif(btrim(E.BAIRRO), ''), ' ') AS BAIRRO,
               CL.CODIGO_CLIENTE
          -- each participant's first row of the sources, before the row is formatted
          FROM (SELECT DISTINCT ON (A.ID_ENTIDADE) A.*
                  FROM (SELECT 1 AS FONTE, V.ID_NOTA_FISCAL AS ORDEM, V.ID_ENTIDADE, V.ORIGEM, V.RG_INSCRICAO AS IE, V.UF,
                              V.CPF_CNPJ AS DOC
                         FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
                        WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
                          AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
                          AND V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
                          AND coalesce(V.COD_SIT, '00') <> '02'
                       UNION ALL
                       SELECT 2, V.ID_NOTA_FISCAL, V.ID_ENTIDADE, V.ORIGEM, V.RG_INSCRICAO, V.UF, V.CPF_CNPJ
                         FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                        WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
                          AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
                          AND V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
                          AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
                       UNION ALL
                       SELECT 3, B.ID_BEM, N.ID_ENTIDADE, N.ORIGEM, X.RG_INSCRICAO, X.UF, X.CPF_CNPJ
                         FROM KARDO_FIS.BEM B
                         JOIN KARDO_MAT.ITEM_ENTRADA I ON I.ID_ITEM_NOTA = B.ID_ITEM_NOTA
                         JOIN KARDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
                         JOIN KARDO_VEN.ENTIDADE X ON X.ID_ENTIDADE = N.ID_ENTIDADE
                        WHERE B.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)
                          AND NOT coalesce(B.DATA_BAIXA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp), false)
                          AND EXISTS (SELECT 1 FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC
                                       WHERE CC.ID_BEM = B.ID_BEM
                                         AND CC.DATA_REFERENCIA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp))) A
                 ORDER BY A.ID_ENTIDADE, A.FONTE, A.ORDEM) A
          JOIN KARDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE
          LEFT JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = E.CODIGO_CIDADE
          LEFT JOIN KARDO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = E.ID_ENTIDADE) P
 ORDER BY P.COD_PART, P.FONTE, P.ORDEM
