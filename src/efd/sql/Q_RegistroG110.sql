-- One row when the scope has instalments in the period, from 013 each cut to 2 decimals. The ratio
-- of outbound taxed and exported values is 0 when the outbound total is 0. 004 takes an invoice's
-- total once, on its first item, for the exports and for the total.
WITH P AS (
SELECT DISTINCT CC.ID_CONTA_CORRENTE_CIAP, /*@in 013-017*/trunc(/*@end*/CC.VALOR_PARCELA/*@in 013-017*/, 2)/*@end*/ AS VALOR
  FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC
  JOIN KARDO_FIS.BEM B ON B.ID_BEM = CC.ID_BEM
 WHERE B.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo CC.DATA_REFERENCIA*/
   AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= CAST(:data_inicial AS date))
),
S AS (
SELECT V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.SUB_OPERACAO_CATEGORIA, V.VALOR_ICMS, V.BASE_CALCULO_ICMS,
       V.TOTAL_ITEM/*@in 004-004*/, V.VALOR_TOTAL/*@end*/,
       row_number() OVER (PARTITION BY V.ID_NOTA_FISCAL ORDER BY V.ID_ITEM_NOTA) AS ORDEM
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
),
T AS (
SELECT coalesce(sum(CASE WHEN coalesce(S.SUB_OPERACAO_CATEGORIA, ' ') <> 'exp' AND S.VALOR_ICMS > 0
                         THEN S.BASE_CALCULO_ICMS
                         WHEN S.SUB_OPERACAO_CATEGORIA = 'exp' AND S.ORDEM = 1 THEN /*@in 004-004*/S.VALOR_TOTAL/*@end*//*@in 005-017*/S.TOTAL_ITEM/*@end*/
                         ELSE 0 END), 0) AS TRIBUTADO,
       coalesce(sum(/*@in 004-004*/CASE WHEN S.ORDEM = 1 THEN S.VALOR_TOTAL ELSE 0 END/*@end*//*@in 005-017*/S.TOTAL_ITEM/*@end*/), 0) AS TOTAL
  FROM S
),
R AS (
SELECT T.TRIBUTADO, T.TOTAL,
       CASE WHEN T.TOTAL = 0 THEN 0 ELSE round(T.TRIBUTADO / T.TOTAL, 4) END AS INDICE
  FROM T
)
SELECT 'G110' AS REG,
       to_char(CAST(:data_inicial AS date), 'DDMMYYYY') AS DT_INI,
       to_char(CAST(:data_final AS date), 'DDMMYYYY') AS DT_FIN,
       replace(to_char(coalesce(R.TRIBUTADO, 0), 'FM99999999999999990.00'), '.', ',') AS VL_TRIB_EXP,
       replace(to_char(coalesce(R.TOTAL, 0), 'FM99999999999999990.00'), '.', ',') AS VL_TOTAL,
       replace(to_char(coalesce(R.INDICE, 0), 'FM99999999999999990.0000'), '.', ',') AS IND_PER_SAI,
       replace(to_char(coalesce(round((SELECT sum(P.VALOR) FROM P) * R.INDICE, 2), 0), 'FM99999999999999990.00'), '.', ',') AS ICMS_APROP,
       '0,00' AS SOM_ICMS_OC
  FROM R
 WHERE EXISTS (SELECT 1 FROM P)
