-- The items of the C460 coupon.
SELECT 'C470' AS REG, V.PRODUTO AS COD_ITEM,
       replace(to_char(V.QUANTIDADE, 'FM9999999990.000'), '.', ',') AS QTD, '000' AS QTD_CANC, V.UNIDADE AS UNID,
       replace(to_char(round(coalesce(V.VALOR_CONTABIL, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ITEM, coalesce(V.CST_ICMS, ' ') AS CST_ICMS, V.CFOP, replace(to_char(trunc(coalesce(V.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS ALIQ_ICMS, replace(to_char(trunc(coalesce(V.VALOR_PIS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_PIS, replace(to_char(trunc(coalesce(V.VALOR_COFINS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_COFINS
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C400*/
/*@end*/   AND V.QUANTIDADE > 0
 ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA
