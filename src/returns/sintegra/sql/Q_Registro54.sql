-- Invoice items, without cancelled or denied invoices: the items numbered within their invoice,
-- the complements as item 997, the freight of entries as 991 and the accessory expenses as 999.
-- The invoice's fields are formatted once per invoice, and the items sorted on them.
WITH SAIDAS AS (
SELECT V.ID_NOTA_FISCAL, V.UF, V.CNPJ_CPF, V.ESPECIE, V.SERIE, V.DOCUMENTO, V.CFOP, V.CST_ICMS, V.NUMERO_ITEM,
       V.ID_ITEM_NOTA, V.PRODUTO AS CODIGO_PRODUTO, V.QUANTIDADE, V.TOTAL_ITEM, V.VALOR_DESCONTO, V.BASE_CALCULO_ICMS,
       V.BASE_CALCULO_ST, V.VLR_IPI_ITEM, V.ALIQUOTA_ICMS, V.VALOR_DESPESAS_ACESSORIAS, V.VALOR_FRETE,
       V.TIPO_REGISTRO_54
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND V.DATA_EMISSAO BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
   AND V.REGISTRO_54 = 1
   AND coalesce(V.SITUACAO_NFE, ' ') NOT IN ('C', 'G')
   AND CAST(:saida AS text) = 'S'
), ENTRADAS AS (
SELECT V.ID_NOTA_FISCAL, V.UF, V.CNPJ_CPF, V.ESPECIE, V.SERIE, V.DOCUMENTO, V.CFOP, V.CST_ICMS, V.NUMERO_ITEM,
       V.ID_ITEM_NOTA, V.PRODUTO AS CODIGO_PRODUTO, V.QUANTIDADE, V.TOTAL_ITEM, V.VALOR_DESCONTO, V.BASE_CALCULO_ICMS,
       V.BASE_CALCULO_ST, V.VLR_IPI_ITEM, V.ALIQUOTA_ICMS, V.VALOR_DESPESAS_ACESSORIAS, V.VALOR_FRETE,
       V.TIPO_REGISTRO_54
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND (V.UF = CAST(:uf AS text) OR :uf IS NULL)
   AND V.REGISTRO_54 = 1
   AND coalesce(V.SITUACAO_NFE, ' ') NOT IN ('C', 'G')
   AND CAST(:entrada AS text) = 'S'
   AND (V.REGISTRO_88_GRF = 1 OR CAST(:registro_88_grf AS integer) = 0)
), ITENS AS (
-- NUMERADO: the lines numbered within their invoice; the others keep their fixed number.
SELECT 'SAÍDA' AS ORIGEM, V.ID_NOTA_FISCAL, kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF) AS CNPJ,
       CASE WHEN upper(V.ESPECIE) = 'NFE' THEN 55 ELSE 1 END AS MODELO, kardo_fis.sintegra_serie(V.SERIE) AS SERIE,
       kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO, V.DOCUMENTO, V.CFOP, V.CST_ICMS, TRUE AS NUMERADO, V.NUMERO_ITEM, V.ID_ITEM_NOTA,
       V.CODIGO_PRODUTO, V.QUANTIDADE, V.TOTAL_ITEM, coalesce(V.VALOR_DESCONTO, 0) AS DESCONTO,
       V.BASE_CALCULO_ICMS, V.BASE_CALCULO_ST, V.VLR_IPI_ITEM, V.ALIQUOTA_ICMS
  FROM SAIDAS V
 WHERE V.TIPO_REGISTRO_54 = 'I'
UNION ALL
SELECT 'SAÍDA', V.ID_NOTA_FISCAL, kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF), CASE WHEN upper(V.ESPECIE) = 'NFE' THEN 55 ELSE 1 END, kardo_fis.sintegra_serie(V.SERIE), kardo_fis.sintegra_numero(V.DOCUMENTO), V.DOCUMENTO, V.CFOP, '0', FALSE, 999, NULL, NULL, 0, 0, sum(V.VALOR_DESPESAS_ACESSORIAS), 0, 0, 0, 0
  FROM SAIDAS V
 WHERE V.TIPO_REGISTRO_54 = 'I' AND V.VALOR_DESPESAS_ACESSORIAS <> 0
 GROUP BY V.ID_NOTA_FISCAL, V.UF, V.CNPJ_CPF, V.ESPECIE, V.SERIE, V.DOCUMENTO, V.CFOP
HAVING sum(V.VALOR_DESPESAS_ACESSORIAS) > 0
UNION ALL
SELECT 'SAÍDA', V.ID_NOTA_FISCAL, kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF), CASE WHEN upper(V.ESPECIE) = 'NFE' THEN 55 ELSE 1 END, kardo_fis.sintegra_serie(V.SERIE), kardo_fis.sintegra_numero(V.DOCUMENTO), V.DOCUMENTO, V.CFOP, V.CST_ICMS, FALSE, 997, V.ID_ITEM_NOTA, NULL, V.QUANTIDADE, V.TOTAL_ITEM, 0,
       V.BASE_CALCULO_ICMS, 0, 0, V.ALIQUOTA_ICMS
  FROM SAIDAS V
 WHERE V.TIPO_REGISTRO_54 = 'C'
UNION ALL
SELECT 'ENTRADA', V.ID_NOTA_FISCAL, kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF), CASE WHEN upper(V.ESPECIE) = 'NFE' THEN 55 ELSE 1 END, kardo_fis.sintegra_serie(V.SERIE), kardo_fis.sintegra_numero(V.DOCUMENTO), V.DOCUMENTO, V.CFOP, V.CST_ICMS, TRUE, V.NUMERO_ITEM, V.ID_ITEM_NOTA,
       V.CODIGO_PRODUTO, V.QUANTIDADE, V.TOTAL_ITEM, coalesce(V.VALOR_DESCONTO, 0),
       V.BASE_CALCULO_ICMS, V.BASE_CALCULO_ST, V.VLR_IPI_ITEM, V.ALIQUOTA_ICMS
  FROM ENTRADAS V
UNION ALL
SELECT 'ENTRADA', V.ID_NOTA_FISCAL, kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF), CASE WHEN upper(V.ESPECIE) = 'NFE' THEN 55 ELSE 1 END, kardo_fis.sintegra_serie(V.SERIE), kardo_fis.sintegra_numero(V.DOCUMENTO), V.DOCUMENTO, V.CFOP, '0', FALSE, 991, NULL, NULL, 0, 0, sum(V.VALOR_FRETE), 0, 0, 0, 0
  FROM ENTRADAS V
 WHERE V.TIPO_REGISTRO_54 IN ('I', 'E', 'A') AND V.VALOR_FRETE <> 0
 GROUP BY V.ID_NOTA_FISCAL, V.UF, V.CNPJ_CPF, V.ESPECIE, V.SERIE, V.DOCUMENTO, V.CFOP
HAVING sum(V.VALOR_FRETE) > 0
UNION ALL
SELECT 'ENTRADA', V.ID_NOTA_FISCAL, kardo_fis.sintegra_cnpj(V.UF, V.CNPJ_CPF), CASE WHEN upper(V.ESPECIE) = 'NFE' THEN 55 ELSE 1 END, kardo_fis.sintegra_serie(V.SERIE), kardo_fis.sintegra_numero(V.DOCUMENTO), V.DOCUMENTO, V.CFOP, '0', FALSE, 999, NULL, NULL, 0, 0, sum(V.VALOR_DESPESAS_ACESSORIAS), 0, 0, 0, 0
  FROM ENTRADAS V
 WHERE V.TIPO_REGISTRO_54 = 'I' AND V.VALOR_DESPESAS_ACESSORIAS <> 0
 GROUP BY V.ID_NOTA_FISCAL, V.UF, V.CNPJ_CPF, V.ESPECIE, V.SERIE, V.DOCUMENTO, V.CFOP
HAVING sum(V.VALOR_DESPESAS_ACESSORIAS) > 0
), NUMERADOS AS (
-- Sorted on the invoice's series and number, the lines numbered within it.
SELECT I.*, CASE WHEN I.NUMERADO
                 THEN row_number() OVER (PARTITION BY I.SERIE, I.NUMERO, I.ID_NOTA_FISCAL, I.NUMERADO
                                         ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA)
                 ELSE I.NUMERO_ITEM END AS ITEM
  FROM ITENS I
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
  FROM NUMERADOS I
 -- Invoices of one series and number (two participants' entries) apart by participant and invoice.
 ORDER BY I.SERIE, I.NUMERO, I.ITEM, I.CFOP, I.CODIGO_PRODUTO, I.CNPJ, I.ID_NOTA_FISCAL, I.ID_ITEM_NOTA
