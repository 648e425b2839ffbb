-- The items of the D500 bill grouped per CST, CFOP and rate; 002 and 003 point to the observation
-- of the bill's book entry (0460).
SELECT 'D590' AS REG,
       X.CST AS CST_ICMS,
       X.CFOP, replace(to_char(trunc(coalesce(X.ALIQUOTA, 0), 2), 'FM9999999999999990.00'), '.', ',') AS ALIQ_ICMS,
       replace(to_char(trunc(coalesce(sum(X.VALOR_CONTABIL), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OPR,
       replace(to_char(trunc(coalesce(sum(X.BASE), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS,
       replace(to_char(trunc(coalesce(sum(X.ICMS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS,
       replace(to_char(trunc(coalesce(sum(X.BASE_ST), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS_UF,
       replace(to_char(trunc(coalesce(sum(X.ST), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_UF,
       replace(to_char(trunc(coalesce(sum(X.REDUCAO), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_RED_BC,
/*@in 004-017*/       ' ' AS COD_OBS
/*@end*//*@in 002-003*/       CASE WHEN kardo_fis.observacao_nota(CAST(:id_nota_fiscal AS integer)) IS NOT NULL
            THEN lpad(right(CAST(CAST(:id_nota_fiscal AS integer) AS text), 6), 6, '0') ELSE ' ' END AS COD_OBS,
       CAST(:id_nota_fiscal AS integer) AS ID_NOTA_FISCAL
/*@end*/  FROM (
SELECT V.CST_ICMS AS CST, CAST(V.CFOP AS text) AS CFOP, coalesce(V.ALIQUOTA_ICMS, 0) AS ALIQUOTA,
       V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS AS BASE, V.VALOR_ICMS AS ICMS,
       V.BASE_CALCULO_ST AS BASE_ST, V.VALOR_ICMS_ST AS ST, V.VALOR_REDUCAO_BASE_CALCULO AS REDUCAO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D590*/
/*@end*/   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
UNION ALL
SELECT V.CST_ICMS AS CST, CAST(V.CFOP AS text) AS CFOP, coalesce(V.ALIQUOTA_ICMS, 0) AS ALIQUOTA,
       V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS AS BASE, V.VALOR_ICMS AS ICMS,
       V.BASE_CALCULO_ST AS BASE_ST, V.VALOR_ICMS_ST AS ST, V.VALOR_REDUCAO_BASE_CALCULO AS REDUCAO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D590*/
/*@end*/   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
) X
 GROUP BY X.CST, X.CFOP, X.ALIQUOTA
 ORDER BY X.CST, X.CFOP, X.ALIQUOTA
