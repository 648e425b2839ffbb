-- The sales items of a C350 note per CST, CFOP and rate; 003 points to the observation of the
-- note's book entry (0460).
SELECT 'C390' AS REG, coalesce(I.CST_ICMS, ' ') AS CST_ICMS, I.CFOP, replace(to_char(trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS ALIQ_ICMS,
       replace(to_char(coalesce(sum(round(I.TOTAL_ITEM, 2)), 0), 'FM9999999999999990.00'), '.', ',') AS VL_OPR,
       replace(to_char(trunc(coalesce(sum(I.BASE_CALCULO_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS,
       replace(to_char(trunc(coalesce(sum(I.VALOR_ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS,
       replace(to_char(trunc(coalesce(sum(I.VALOR_REDUCAO_BASE_CALCULO), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_RED_BC, /*@in 003-003*/CASE WHEN kardo_fis.observacao_nota(I.ID_NOTA_FISCAL) IS NOT NULL THEN lpad(right(CAST(I.ID_NOTA_FISCAL AS text), 6), 6, '0') ELSE ' ' END/*@end*//*@in 002-002,004-017*/' '/*@end*/ AS COD_OBS,
       I.ID_NOTA_FISCAL
  FROM (/*@inclui vendas_consumidor*/
) I
 WHERE I.C350 AND I.C390 AND I.VENDA AND NOT I.CANCELADA
 GROUP BY I.ID_NOTA_FISCAL, I.CST_ICMS, I.CFOP, trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2)
 ORDER BY I.ID_NOTA_FISCAL, coalesce(I.CST_ICMS, '') COLLATE "C", I.CFOP, trunc(coalesce(I.ALIQUOTA_ICMS, 0), 2)
