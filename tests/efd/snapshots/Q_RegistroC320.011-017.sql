SELECT 'C320' AS REG, coalesce(I.CST_ICMS, ' ') AS CST_ICMS, I.CFOP, replace(to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS ALIQ_ICMS,
       replace(to_char(coalesce(sum(round(I.TOTAL_ITEM, 2)), 0), 'FM9999999999999990.00'), '.', ',') AS VL_OPR,
       replace(to_char(trunc(coalesce(sum(I.BASE_CALCULO_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS,
       replace(to_char(trunc(coalesce(sum(I.VALOR_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS,
       replace(to_char(trunc(coalesce(sum(I.VALOR_REDUCAO_BASE_CALCULO), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_RED_BC, ' ' AS COD_OBS,
       to_char(I.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(I.SERIE, '') AS CHAVE_C300,
       to_char(I.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(I.SERIE, '') || '|' || coalesce(I.CST_ICMS, '') || '|' || I.CFOP || '|' || to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM000.00') AS CHAVE_C320
  FROM (SELECT V.ID_NOTA_FISCAL, V.SERIE, V.DOCUMENTO, V.DATA_EMISSAO, V.VALOR_TOTAL, V.CNPJ_CPF_DEST,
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
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
) I
 WHERE I.C300 AND I.C320 AND I.VENDA AND NOT I.CANCELADA
 GROUP BY I.DATA_EMISSAO, I.SERIE, I.CST_ICMS, I.CFOP, trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2)
 ORDER BY to_char(I.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(I.SERIE, '') || '|' || coalesce(I.CST_ICMS, '') || '|' || I.CFOP || '|' || to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM000.00') COLLATE "C"
