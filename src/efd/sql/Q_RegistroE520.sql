-- The IPI assessment; VL_OD_IPI and VL_OC_IPI are the sums of the E530 lines of their side.
SELECT 'E520' AS REG, replace(to_char(trunc(coalesce(sum(X.ANT), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SD_ANT_IPI, replace(to_char(trunc(coalesce(sum(X.DEB), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DEB_IPI, replace(to_char(trunc(coalesce(sum(X.CRED), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_CRED_IPI,
       replace(to_char(trunc(coalesce((SELECT coalesce(sum(PI.VALOR), 0)
/*@inclui ajustes_ipi*/
   AND CASE WHEN (HI.TIPO = 'D') = (coalesce(HI.ESTORNO, 0) = 0) THEN '0' ELSE '1' END = '0'), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OD_IPI, replace(to_char(trunc(coalesce((SELECT coalesce(sum(PI.VALOR), 0)
/*@inclui ajustes_ipi*/
   AND CASE WHEN (HI.TIPO = 'D') = (coalesce(HI.ESTORNO, 0) = 0) THEN '0' ELSE '1' END = '1'), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OC_IPI, replace(to_char(trunc(coalesce(sum(X.SC), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SC_IPI, replace(to_char(trunc(coalesce(sum(X.SD), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SD_IPI
  FROM (SELECT P.SALDO_CREDOR_PERIODO_ANTERIOR AS ANT, P.VALOR_SAIDA AS DEB, P.VALOR_ENTRADA AS CRED,
               P.SALDO_CREDOR_TRANSPORTAR AS SC, greatest(P.IMPOSTO_RECOLHER, 0) AS SD
          FROM KARDO_FIS.APURACAO_IPI P
         WHERE P.ID_APURACAO_IPI = /*@inclui apuracao_do_arquivo*/
        UNION ALL
        SELECT 0, 0, 0, 0, 0) X
