-- The items of a C320 group per item and unit.
-- 002 and 003 write a product as "P" and its code.
SELECT 'C321' AS REG, /*@in 002-003*/CASE WHEN I.PRODUTO LIKE 'M%' THEN '' ELSE 'P' END || /*@end*/I.PRODUTO AS COD_ITEM,
       replace(to_char(trunc(sum(I.QUANTIDADE), 3), 'FM9999999990.000'), '.', ',') AS QTD, I.UNIDADE AS UNID,
       replace(to_char(coalesce(sum(round(I.TOTAL_ITEM, 2)), 0), 'FM9999999999999990.00'), '.', ',') AS VL_ITEM,
       replace(to_char(trunc(coalesce(sum(I.VALOR_DESCONTO), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DESC,
       replace(to_char(trunc(coalesce(sum(I.BASE_CALCULO_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS,
       replace(to_char(trunc(coalesce(sum(I.VALOR_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS,
       replace(to_char(trunc(coalesce(sum(I.VALOR_PIS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_PIS,
       replace(to_char(trunc(coalesce(sum(I.VALOR_COFINS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_COFINS,
       to_char(I.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(I.SERIE, '') || '|' || coalesce(I.CST_ICMS, '') || '|' || I.CFOP || '|' || to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM000.00') AS CHAVE_C320
  FROM (/*@inclui vendas_consumidor*/
) I
 WHERE I.C300 AND I.C320 AND I.C321 AND I.VENDA AND NOT I.CANCELADA
 GROUP BY I.DATA_EMISSAO, I.SERIE, I.CST_ICMS, I.CFOP, trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), I.PRODUTO, I.UNIDADE
 ORDER BY to_char(I.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(I.SERIE, '') || '|' || coalesce(I.CST_ICMS, '') || '|' || I.CFOP || '|' || to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM000.00') COLLATE "C", I.PRODUTO COLLATE "C", I.UNIDADE
