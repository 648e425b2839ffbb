-- Export registrations of remittances: the items of the exits in export containers whose note
-- record 85 reports with a nature other than 1 (scratch key 3).
SELECT '86' AS TIPO,
       CAST(coalesce(nullif(left(kardo.so_numero(I.NUMERO_RE), 12), ''), '0') AS numeric) AS REGISTRO_EXPORTACAO,
       to_char(I.DATA_APROVACAO_DOCUMENTO, 'YYYYMMDD') AS DATA_REGISTRO,
       kardo_fis.sintegra_cnpj(V.UF_EMPRESA, E.CGC) AS CNPJ_REMETENTE,
       kardo_fis.sintegra_inscricao(V.UF_EMPRESA, E.TIPO_PESSOA, kardo.so_numero(E.INSCRICAO_ESTADUAL)) AS INSCRICAO_REMETENTE,
       V.UF_EMPRESA AS UF_REMETENTE,
       kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO_NOTA,
       to_char(V.DATA_EMISSAO, 'YYYYMMDD') AS DATA_NOTA,
       CAST(coalesce(nullif(kardo.so_numero(V.MODELO), ''), '0') AS integer) AS MODELO,
       kardo_fis.sintegra_serie(V.SERIE) AS SERIE,
       V.PRODUTO AS CODIGO_PRODUTO,
       round(coalesce(V.QUANTIDADE, 0) * 1000) AS QUANTIDADE,
       round(coalesce(V.VALOR_UNITARIO, 0) * 1000) AS VALOR_UNITARIO,
       coalesce(V.TOTAL_ITEM, 0) AS VALOR_PRODUTO,
       '1' AS RELACIONAMENTO,
       V.DOCUMENTO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
  JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA
  JOIN KARDO_VEN.CONTAINER CT ON CT.SEQUENCIAL_NOTA_SAIDA = V.SEQUENCIAL_NOTA_SAIDA
  JOIN KARDO_VEN.INVOICE I ON I.ID_INVOICE = CT.ID_INVOICE
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
   AND C.REGISTRO_86 = 1
   AND CAST(:saida AS text) = 'S'
   AND CAST(:registro_88_grf AS integer) = 1
   AND lpad(CAST(kardo_fis.sintegra_numero(V.DOCUMENTO) AS text), 6, '0')
       IN (SELECT K.CARACTER FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = 3)
 ORDER BY I.DATA_APROVACAO_DOCUMENTO, I.NUMERO_RE, V.DATA_EMISSAO, V.DOCUMENTO, V.NUMERO_ITEM
