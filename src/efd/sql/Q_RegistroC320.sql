-- The sales items of the notes of a C300 summary that stand, per CST, CFOP and rate; the key of
-- the group binds C321 to it. 002 and 003 point to the observation of the book entry (0460) of
-- the group's note of the greatest id that has one.
SELECT 'C320' AS REG, coalesce(I.CST_ICMS, ' ') AS CST_ICMS, I.CFOP, replace(to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS ALIQ_ICMS,
       replace(to_char(coalesce(sum(round(I.TOTAL_ITEM, 2)), 0), 'FM9999999999999990.00'), '.', ',') AS VL_OPR,
       replace(to_char(trunc(coalesce(sum(I.BASE_CALCULO_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS,
       replace(to_char(trunc(coalesce(sum(I.VALOR_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS,
       replace(to_char(trunc(coalesce(sum(I.VALOR_REDUCAO_BASE_CALCULO), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_RED_BC, /*@in 002-003*/coalesce(lpad(right(CAST(max(O.ID_NOTA_FISCAL) AS text), 6), 6, '0'), ' ')/*@end*//*@in 004-017*/' '/*@end*/ AS COD_OBS,/*@in 002-003*/
       max(O.ID_NOTA_FISCAL) AS ID_NOTA_FISCAL,/*@end*/
       to_char(I.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(I.SERIE, '') AS CHAVE_C300,
       to_char(I.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(I.SERIE, '') || '|' || coalesce(I.CST_ICMS, '') || '|' || I.CFOP || '|' || to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM000.00') AS CHAVE_C320
  FROM (/*@inclui vendas_consumidor*/
) I/*@in 002-003*/
 CROSS JOIN LATERAL (SELECT CASE WHEN kardo_fis.observacao_nota(I.ID_NOTA_FISCAL) IS NOT NULL THEN I.ID_NOTA_FISCAL END AS ID_NOTA_FISCAL) O/*@end*/
 WHERE I.C300 AND I.C320 AND I.VENDA AND NOT I.CANCELADA
 GROUP BY I.DATA_EMISSAO, I.SERIE, I.CST_ICMS, I.CFOP, trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2)
 ORDER BY to_char(I.DATA_EMISSAO, 'YYYYMMDD') || '|' || coalesce(I.SERIE, '') || '|' || coalesce(I.CST_ICMS, '') || '|' || I.CFOP || '|' || to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM000.00') COLLATE "C"
