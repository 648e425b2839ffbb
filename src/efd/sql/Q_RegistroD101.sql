-- The DIFAL and FCP of each transport document of the batch to another state: every document of
-- the batch's keys read at once, the key last.
SELECT 'D101' AS REG,
       replace(to_char(trunc(coalesce(sum(X.FCP), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_FCP_UF_DEST,
       replace(to_char(trunc(coalesce(sum(X.DEST), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_UF_DEST,
       replace(to_char(trunc(coalesce(sum(X.REM), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_UF_REM,
       X.CHAVE_DO_LOTE
  FROM (
SELECT V.ID_NOTA_FISCAL AS CHAVE_DO_LOTE, V.VALOR_FCP_UF_DESTINO AS FCP,
       V.VALOR_ICMS_INTER_UF_DESTINO AS DEST, V.VALOR_ICMS_INTER_UF_REM AS REM,
       V.MODELO, V.UF, V.UF_EMPRESA, V.SITUACAO_NFE, V.ALIQ_ICMS_INTERNA_UF_DESTINO AS INTERNA
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.ID_NOTA_FISCAL = ANY (CAST(:chaves_do_lote AS integer[]))
UNION ALL
SELECT V.ID_NOTA_FISCAL, 0 AS FCP,
       V.VALOR_ICMS_INTER_UF_REM AS DEST, V.VALOR_ICMS_INTER_UF_DESTINO AS REM,
       V.MODELO, V.UF, V.UF_EMPRESA, V.SITUACAO_NFE, 0 AS INTERNA
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.ID_NOTA_FISCAL = ANY (CAST(:chaves_do_lote AS integer[]))
) X
 WHERE X.MODELO IN ('07', '57')
   AND coalesce(X.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND X.UF <> X.UF_EMPRESA
 GROUP BY X.CHAVE_DO_LOTE
HAVING sum(coalesce(X.DEST, 0) + coalesce(X.REM, 0) + coalesce(X.FCP, 0)) > 0
    AND max(X.INTERNA) > 0
