-- The goods of the period's documents, one line per code: a service CFOP's item as the service,
-- otherwise its NCM (or "I" and the material when a good has none), description and unit. Each
-- code's row is chosen first and only the chosen rows are formatted.
SELECT '0300' AS REG, G.COD_ITEM,
       CASE WHEN kardo_fis.pgvat_cfop_servico(G.CFOP) THEN ''
            ELSE substr(replace(replace(coalesce(nullif(btrim(G.NCM), ''),
                   CASE WHEN coalesce(T.CODIGO_TIPO_EFD, CASE WHEN G.CODIGO_PRODUTO IS NOT NULL THEN '04' ELSE '07' END)
                             NOT IN ('07', '08', '09', '10', '99')
                        THEN 'I' || coalesce(CAST(G.CODIGO_MATERIAL AS text), kardo.tira_acento(G.DESCRICAO)) END, ''),
                   '.', ''), ' ', ''), 1, 8) END AS NCM,
       CASE WHEN btrim(G.CFOP) IN ('1356', '2356', '3356') THEN 'SERVIÇO DE TRANSPORTE'
            WHEN btrim(G.CFOP) IN ('1306', '2306') THEN 'SERVIÇO DE COMUNICAÇÃO'
            ELSE substr(translate(kardo.tira_acento(coalesce(PR.DESCRICAO, M.NOME, G.DESCRICAO)), E'\r\n\t', ''), 1, 250) END AS DESCR_ITEM,
       CASE WHEN kardo_fis.pgvat_cfop_servico(G.CFOP) THEN ''
            ELSE substr(replace(G.UNIDADE, ' ', ''), 1, 6) END AS UNID
  FROM (SELECT DISTINCT ON (G.COD_ITEM) G.*
          FROM (SELECT kardo_fis.pgvat_codigo(V.PRODUTO, V.CODIGO_MATERIAL) AS COD_ITEM, V.CFOP, V.NCM, V.CODIGO_PRODUTO,
                      V.CODIGO_MATERIAL, V.DESCRICAO, V.UNIDADE
                 FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
                WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
                  AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
                  AND V.REGISTRO_EFD IN ('C100', 'D100', 'C500', 'D500')
                  AND coalesce(V.COD_SIT, '00') <> '02'
               UNION ALL
               SELECT kardo_fis.pgvat_codigo(V.PRODUTO, V.CODIGO_MATERIAL), V.CFOP, V.NCM, V.CODIGO_PRODUTO,
                      V.CODIGO_MATERIAL, V.DESCRICAO, V.UNIDADE
                 FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
                  AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
                  AND V.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
                  AND coalesce(V.COD_SIT, '00') <> '02'
               UNION ALL
               -- exports shipped in the period
               SELECT kardo_fis.pgvat_codigo(V.PRODUTO, V.CODIGO_MATERIAL), V.CFOP, V.NCM, V.CODIGO_PRODUTO,
                      V.CODIGO_MATERIAL, V.DESCRICAO, V.UNIDADE
                 FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                 JOIN KARDO_VEN.CONTAINER CT ON CT.SEQUENCIAL_NOTA_SAIDA = V.SEQUENCIAL_NOTA_SAIDA
                 JOIN KARDO_VEN.INVOICE IV ON IV.ID_INVOICE = CT.ID_INVOICE
                WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
                  AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
                  AND CAST(IV.DATA_BL AS date) BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)
                  AND CT.SITUACAO = 'F'
                  AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
               UNION ALL
               -- fixed assets with a CIAP instalment in the period
               SELECT kardo_fis.pgvat_codigo(CAST(I.CODIGO_PRODUTO AS text), I.CODIGO_MATERIAL), I.CFOP, I.CODIGO_NCM,
                      I.CODIGO_PRODUTO, I.CODIGO_MATERIAL, I.DESCRICAO, I.CODIGO_UNIDADE_MEDIDA
                 FROM KARDO_FIS.BEM B
                 JOIN KARDO_MAT.ITEM_ENTRADA I ON I.ID_ITEM_NOTA = B.ID_ITEM_NOTA
                WHERE B.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)
                  AND EXISTS (SELECT 1 FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC
                               WHERE CC.ID_BEM = B.ID_BEM
                                 AND CC.DATA_REFERENCIA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp))) G
         WHERE G.COD_ITEM IS NOT NULL
         ORDER BY G.COD_ITEM, kardo_fis.pgvat_cfop_servico(G.CFOP), G.CFOP) G
  LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = G.CODIGO_PRODUTO
  LEFT JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = coalesce(G.CODIGO_MATERIAL, PR.CODIGO_MATERIAL)
  LEFT JOIN KARDO_FIS.TIPO_ITEM_EFD T ON T.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD
 ORDER BY G.COD_ITEM
