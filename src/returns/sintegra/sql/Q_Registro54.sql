-- Invoice items, without cancelled or denied invoices: the items numbered within their invoice,
-- the complements as item 997, the freight of entries as 991 and the accessory expenses as 999.
-- The invoices are read once, their fields formatted (the participant's state and number as the
-- invoice views give them: the participant's, else the invoice's), and taken in the order of their
-- series and number; each invoice's lines come from its own items, by its note's index, numbered
-- there, so that the file's order sorts the lines of one series and number at a time, never every
-- item of the month. The item columns are the invoice views' (V_NOTA_SAIDA_ICMS: the product items,
-- and the service items by 'M' and the material's code, without IPI or expenses;
-- V_NOTA_ENTRADA_ICMS: the product's code, else 'M' and the material's).
WITH NOTAS AS MATERIALIZED (
SELECT 'SAÍDA' AS ORIGEM, N.SEQUENCIAL_NOTA_SAIDA AS SEQUENCIAL, NF.ID_NOTA_FISCAL,
       kardo_fis.sintegra_cnpj(coalesce(P.UF, E.UF), coalesce(P.CPF_CNPJ, NF.CNPJ_CPF_DEST)) AS CNPJ,
       CASE WHEN upper(N.ESPECIE) = 'NFE' THEN 55 ELSE 1 END AS MODELO,
       kardo_fis.sintegra_serie(N.SERIE) AS SERIE, kardo_fis.sintegra_numero(N.NOTA_SAIDA) AS NUMERO,
       N.NOTA_SAIDA AS DOCUMENTO, coalesce(CP.TIPO_REGISTRO_54, 'I') AS TIPO_REGISTRO_54
  FROM KARDO_MAT.NOTA_SAIDA N
  JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
  LEFT JOIN KARDO_VEN.ENTIDADE P ON P.ID_ENTIDADE = N.ID_ENTIDADE
  LEFT JOIN KARDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE N.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND date_trunc('day', N.DATA_EMISSAO) BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (coalesce(P.UF, E.UF) = CAST(:uf AS text) OR :uf IS NULL)
   AND coalesce(CP.REGISTRO_54, 1) = 1
   AND coalesce(NF.SITUACAO_NFE, ' ') NOT IN ('C', 'G')
   AND CAST(:saida AS text) = 'S'
UNION ALL
SELECT 'ENTRADA', N.SEQUENCIAL_NOTA_ENTRADA, NF.ID_NOTA_FISCAL,
       kardo_fis.sintegra_cnpj(coalesce(P.UF, E.UF), coalesce(P.CPF_CNPJ, NF.CNPJ_CPF_DEST)),
       CASE WHEN upper(N.ESPECIE) = 'NFE' THEN 55 ELSE 1 END,
       kardo_fis.sintegra_serie(N.SERIE), kardo_fis.sintegra_numero(N.NOTA_ENTRADA),
       N.NOTA_ENTRADA, coalesce(C.TIPO_REGISTRO_54, 'I')
  FROM KARDO_MAT.NOTA_ENTRADA N
  JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
  LEFT JOIN KARDO_VEN.ENTIDADE P ON P.ID_ENTIDADE = N.ID_ENTIDADE
  LEFT JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
 WHERE N.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND date_trunc('day', N.DATA_SAIDA_ENTRADA) BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (coalesce(P.UF, E.UF) = CAST(:uf AS text) OR :uf IS NULL)
   AND coalesce(C.REGISTRO_54, 1) = 1
   AND coalesce(NF.SITUACAO_NFE, ' ') NOT IN ('C', 'G')
   AND CAST(:entrada AS text) = 'S'
   -- GRF mode: only the entries of GRF categories
   AND (coalesce(C.REGISTRO_88_GRF, 0) = 1 OR CAST(:registro_88_grf AS integer) = 0)
), ITENS AS (
-- NUMERADO: the lines numbered within their invoice (ITEM), as each invoice's lines are read; the
-- others keep their fixed number.
SELECT N.ORIGEM, N.ID_NOTA_FISCAL, N.CNPJ, N.MODELO, N.SERIE, N.NUMERO, N.DOCUMENTO, L.*
  FROM (SELECT * FROM NOTAS ORDER BY SERIE, NUMERO, ID_NOTA_FISCAL) N
 CROSS JOIN LATERAL (
 SELECT L.*, CASE WHEN L.NUMERADO THEN row_number() OVER (PARTITION BY L.NUMERADO ORDER BY L.NUMERO_ITEM, L.ID_ITEM_NOTA)
                  ELSE L.NUMERO_ITEM END AS ITEM
   FROM (
       SELECT IT.CFOP, IT.CST_ICMS, TRUE AS NUMERADO, IT.NUMERO_ITEM, IT.ID_ITEM_NOTA,
              CAST(IT.CODIGO_PRODUTO AS text) AS CODIGO_PRODUTO, IT.QUANTIDADE, IT.VALOR_TOTAL AS TOTAL_ITEM,
              coalesce(IT.VALOR_DESCONTO, 0) AS DESCONTO, IT.BASE_CALCULO_ICMS,
              IT.BASE_CALCULO_ICMS_ST AS BASE_CALCULO_ST, IT.VALOR_IPI AS VLR_IPI_ITEM, IT.ALIQUOTA_ICMS
         FROM KARDO_VEN.ITEM_SAIDA_PRODUTO IT
        WHERE IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL AND N.ORIGEM = 'SAÍDA' AND N.TIPO_REGISTRO_54 = 'I'
       UNION ALL
       SELECT IT.CFOP, IT.CST_ICMS, TRUE, IT.NUMERO_ITEM, IT.ID_ITEM_NOTA, 'M' || IT.CODIGO_MATERIAL, IT.QUANTIDADE,
              IT.VALOR_TOTAL, coalesce(IT.VALOR_DESCONTO, 0), IT.BASE_CALCULO_ICMS, IT.BASE_CALCULO_ICMS_ST, 0,
              IT.ALIQUOTA_ICMS
         FROM KARDO_MAT.ITEM_NOTA_SERVICO IT
        WHERE IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL AND N.ORIGEM = 'SAÍDA' AND N.TIPO_REGISTRO_54 = 'I'
       UNION ALL
       SELECT IT.CFOP, '0', FALSE, 999, NULL, NULL, 0, 0, sum(IT.DESPESAS_ACESSORIAS), 0, 0, 0, 0
         FROM KARDO_VEN.ITEM_SAIDA_PRODUTO IT
        WHERE IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL AND N.ORIGEM = 'SAÍDA' AND N.TIPO_REGISTRO_54 = 'I'
          AND IT.DESPESAS_ACESSORIAS <> 0
        GROUP BY IT.CFOP
       HAVING sum(IT.DESPESAS_ACESSORIAS) > 0
       UNION ALL
       SELECT IT.CFOP, IT.CST_ICMS, FALSE, 997, IT.ID_ITEM_NOTA, NULL, IT.QUANTIDADE, IT.VALOR_TOTAL, 0,
              IT.BASE_CALCULO_ICMS, 0, 0, IT.ALIQUOTA_ICMS
         FROM KARDO_VEN.ITEM_SAIDA_PRODUTO IT
        WHERE IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL AND N.ORIGEM = 'SAÍDA' AND N.TIPO_REGISTRO_54 = 'C'
       UNION ALL
       SELECT IT.CFOP, IT.CST_ICMS, FALSE, 997, IT.ID_ITEM_NOTA, NULL, IT.QUANTIDADE, IT.VALOR_TOTAL, 0,
              IT.BASE_CALCULO_ICMS, 0, 0, IT.ALIQUOTA_ICMS
         FROM KARDO_MAT.ITEM_NOTA_SERVICO IT
        WHERE IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL AND N.ORIGEM = 'SAÍDA' AND N.TIPO_REGISTRO_54 = 'C'
       UNION ALL
       SELECT IT.CFOP, IT.CST_ICMS, TRUE, IT.NUMERO_ITEM, IT.ID_ITEM_NOTA,
              coalesce(CAST(IT.CODIGO_PRODUTO AS text), 'M' || IT.CODIGO_MATERIAL), IT.QUANTIDADE, IT.VALOR_TOTAL,
              coalesce(IT.VALOR_DESCONTO, 0), IT.BASE_CALCULO_ICMS, IT.BASE_CALCULO_ICMS_ST, IT.VALOR_IPI,
              IT.ALIQUOTA_ICMS
         FROM KARDO_MAT.ITEM_ENTRADA IT
        WHERE IT.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL AND N.ORIGEM = 'ENTRADA'
       UNION ALL
       SELECT IT.CFOP, '0', FALSE, 991, NULL, NULL, 0, 0, sum(IT.VALOR_FRETE), 0, 0, 0, 0
         FROM KARDO_MAT.ITEM_ENTRADA IT
        WHERE IT.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL AND N.ORIGEM = 'ENTRADA'
          AND N.TIPO_REGISTRO_54 IN ('I', 'E', 'A') AND IT.VALOR_FRETE <> 0
        GROUP BY IT.CFOP
       HAVING sum(IT.VALOR_FRETE) > 0
       UNION ALL
       SELECT IT.CFOP, '0', FALSE, 999, NULL, NULL, 0, 0, sum(IT.DESPESAS_ACESSORIAS), 0, 0, 0, 0
         FROM KARDO_MAT.ITEM_ENTRADA IT
        WHERE IT.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL AND N.ORIGEM = 'ENTRADA'
          AND N.TIPO_REGISTRO_54 = 'I' AND IT.DESPESAS_ACESSORIAS <> 0
        GROUP BY IT.CFOP
       HAVING sum(IT.DESPESAS_ACESSORIAS) > 0
       ) L
       -- read per invoice, in the invoices' order
       OFFSET 0) L
)
SELECT '54' AS TIPO, I.CNPJ, I.MODELO, I.SERIE, I.NUMERO,
       coalesce(CAST(I.CFOP AS integer), 0) AS CFOP,
       CASE WHEN I.ITEM > 990 THEN '   '
            ELSE lpad(coalesce(nullif(kardo.so_numero(I.CST_ICMS), ''), '0'), 3, '0') END AS CST,
       I.ITEM AS NUMERO_ITEM,
       CAST(I.CODIGO_PRODUTO AS text) AS CODIGO_PRODUTO,
       round(coalesce(I.QUANTIDADE, 0) * 1000) AS QUANTIDADE,
       coalesce(I.TOTAL_ITEM, 0) AS VALOR,
       coalesce(I.DESCONTO, 0) AS DESCONTO,
       coalesce(I.BASE_CALCULO_ICMS, 0) AS BASE_ICMS,
       coalesce(I.BASE_CALCULO_ST, 0) AS BASE_ST,
       coalesce(I.VLR_IPI_ITEM, 0) AS VALOR_IPI,
       round(coalesce(I.ALIQUOTA_ICMS, 0) * 100) AS ALIQUOTA,
       I.ORIGEM,
       I.DOCUMENTO
  FROM ITENS I
 -- Invoices of one series and number (two participants' entries) apart by participant and invoice.
 ORDER BY I.SERIE, I.NUMERO, I.ITEM, I.CFOP, I.CODIGO_PRODUTO, I.CNPJ, I.ID_NOTA_FISCAL, I.ID_ITEM_NOTA
