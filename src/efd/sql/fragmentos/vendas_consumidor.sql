-- The items of the consumer sales notes (model 02) of the group issued in the period, but for
-- denied and voided numbers, with the switches of their order category (each with the book
-- switch) that place them in C300 to C390. VENDA: an item of a CFOP 5 and a value, of which a
-- note needs one to be a consumer sale.
SELECT V.ID_NOTA_FISCAL, V.SERIE, V.DOCUMENTO, V.DATA_EMISSAO, V.VALOR_TOTAL, V.CNPJ_CPF_DEST,
       V.ID_ITEM_NOTA, V.NUMERO_ITEM, V.PRODUTO, V.QUANTIDADE, V.UNIDADE, V.TOTAL_ITEM, V.VALOR_DESCONTO,
       V.CST_ICMS, V.CFOP, V.ALIQUOTA_ICMS, V.BASE_CALCULO_ICMS, V.VALOR_ICMS, V.VALOR_REDUCAO_BASE_CALCULO,
       V.VALOR_PIS, V.VALOR_COFINS,
       coalesce(V.COD_SIT, '00') IN ('02', '03') AS CANCELADA,
       CAST(V.CFOP AS text) LIKE '5%' AND V.TOTAL_ITEM > 0 AS VENDA,
       C.EFD_REGISTROC300 = 1 AS C300, C.EFD_REGISTROC310 = 1 AS C310, C.EFD_REGISTROC320 = 1 AS C320,
       C.EFD_REGISTROC321 = 1 AS C321, C.EFD_REGISTROC350 = 1 AS C350, C.EFD_REGISTROC370 = 1 AS C370,
       C.EFD_REGISTROC390 = 1 AS C390
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
  JOIN KARDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = V.CATEGORIA
 WHERE V.MODELO = '02'
   AND C.LIVRO_FISCAL = 1
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
