-- The card payments of the period's coupons per operator; 011 and 012 take a payment only where it
-- went through its fee's operator.
SELECT '1600' AS REG, CAST(T.ID_ENTIDADE_OPERADORA AS text) AS COD_PART,
       replace(CAST(trim_scale(round(coalesce(sum(CASE WHEN T.TIPO = 'C' THEN R.VALOR ELSE 0 END), 0), 2)) AS text), '.', ',') AS TOT_CREDITO,
       replace(CAST(trim_scale(round(coalesce(sum(CASE WHEN T.TIPO = 'D' THEN R.VALOR ELSE 0 END), 0), 2)) AS text), '.', ',') AS TOT_DEBITO
  FROM KARDO_PDV.CUPOM CU
  JOIN KARDO_PDV.CUPOM_RECEBIMENTO R ON R.ID_CUPOM = CU.ID_CUPOM
  JOIN KARDO_PDV.CARTAO_TARIFA T ON T.ID_CARTAO_TARIFA = R.ID_CARTAO_TARIFA
 WHERE CU.CODIGO_EMPRESA IN (/*@empresas*/)
/*@in 011-012*/   AND R.ID_ENTIDADE_OPERADORA = T.ID_ENTIDADE_OPERADORA
/*@end*/   AND /*@periodo CU.DATA_EMISSAO*/
   AND (CU.SITUACAO = 'A' OR (CU.SITUACAO = 'D' AND coalesce(CU.TIPO_CONTINGENCIA, 0) <> 1))
 GROUP BY T.ID_ENTIDADE_OPERADORA
 ORDER BY T.ID_ENTIDADE_OPERADORA
