-- The analytic lines of the D100 document from both views, per CST, CFOP and rate; the sums are
-- rounded, not truncated.
SELECT 'D190' AS REG,
       X.CST AS CST_ICMS,
       X.CFOP, replace(to_char(round(coalesce(X.ALIQUOTA, 0), 2), 'FM9999999999999990.00'), '.', ',') AS ALIQ_ICMS,
       replace(to_char(round(coalesce(sum(X.VALOR_CONTABIL), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OPR,
       replace(to_char(round(coalesce(sum(CASE WHEN X.CST IN ('040', '090') THEN 0 ELSE X.BASE END), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS,
       replace(to_char(round(coalesce(sum(X.ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS,
       replace(to_char(round(coalesce(sum(X.REDUCAO), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_RED_BC,
       ' ' AS COD_OBS
  FROM (
SELECT CASE WHEN nullif(btrim(V.CST_ICMS), '') IS NULL THEN '040'
            ELSE '0' || right(btrim(V.CST_ICMS), 2) END AS CST,
       CAST(V.CFOP AS text) AS CFOP,
       coalesce(V.ALIQUOTA_ICMS, 0) AS ALIQUOTA,
       V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS AS BASE, V.VALOR_ICMS AS ICMS,
       V.VALOR_REDUCAO_BASE_CALCULO AS REDUCAO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D190*/
/*@end*/   AND NOT coalesce(V.COD_SIT, '00') IN ('02', '03', '04', '05')
UNION ALL
SELECT CASE WHEN nullif(btrim(V.CST_ICMS), '') IS NULL THEN '040'
            ELSE '0' || right(btrim(V.CST_ICMS), 2) END AS CST,
       CAST(V.CFOP AS text) AS CFOP,
       coalesce(V.ALIQUOTA_ICMS, 0) AS ALIQUOTA,
       V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS AS BASE, V.VALOR_ICMS AS ICMS,
       V.VALOR_REDUCAO_BASE_CALCULO AS REDUCAO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D190*/
/*@end*/   AND NOT coalesce(V.COD_SIT, '00') IN ('02', '03', '04', '05')
) X
 GROUP BY X.CST, X.CFOP, X.ALIQUOTA
 ORDER BY X.CST, X.CFOP, X.ALIQUOTA
