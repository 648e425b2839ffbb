-- Export declarations: one line per declaration, registration, bill of lading and note of the
-- export invoices whose containers carry the period's exits. Its dates and series are numeric
-- fields: a missing date is written as zeros, the series zero-filled.
SELECT DISTINCT '85' AS TIPO,
       CAST(coalesce(nullif(left(kardo.so_numero(I.NUMERO_DECLARACAO), 11), ''), '0') AS numeric) AS DECLARACAO,
       I.DATA_DECLARACAO,
       '1' AS NATUREZA,
       CAST(coalesce(nullif(left(kardo.so_numero(I.NUMERO_RE), 12), ''), '0') AS numeric) AS REGISTRO_EXPORTACAO,
       I.DATA_APROVACAO_DOCUMENTO AS DATA_REGISTRO,
       I.NUMERO_BL AS CONHECIMENTO,
       I.DATA_BL AS DATA_CONHECIMENTO,
       '99' AS TIPO_CONHECIMENTO,
       CAST(coalesce(nullif(left(kardo.so_numero(P.CODIGO_BACEN), 4), ''), '0') AS numeric) AS PAIS,
       '00000000' AS RESERVADO,
       I.DATA_AVERBACAO_SD AS DATA_AVERBACAO,
       kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO_NOTA,
       V.DATA_EMISSAO AS DATA_NOTA,
       CAST(coalesce(nullif(kardo.so_numero(V.MODELO), ''), '0') AS integer) AS MODELO,
       kardo_fis.sintegra_serie(V.SERIE) AS SERIE,
       V.DOCUMENTO, I.DATA_DECLARACAO AS ORDEM_DATA, I.NUMERO_DECLARACAO AS ORDEM_NUMERO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
  JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
  JOIN KARDO_VEN.CONTAINER CT ON CT.SEQUENCIAL_NOTA_SAIDA = V.SEQUENCIAL_NOTA_SAIDA
  JOIN KARDO_VEN.INVOICE I ON I.ID_INVOICE = CT.ID_INVOICE
  LEFT JOIN KARDO_FIN.PAIS P ON P.CODIGO_BACEN = I.CODIGO_PAIS_DESTINO
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
   AND C.REGISTRO_85 = 1
   -- no container of the period's exits: nothing read
   AND EXISTS (SELECT 1
                 FROM KARDO_VEN.CONTAINER X
                 JOIN KARDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = X.SEQUENCIAL_NOTA_SAIDA
                WHERE N.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
                  AND date_trunc('day', N.DATA_EMISSAO) BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp))
   AND CAST(:saida AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
 ORDER BY ORDEM_DATA, ORDEM_NUMERO, DATA_NOTA
