-- Within the 1700 range of its series: cancelled or denied contingency notes, one line each, and the
-- NF-e and CT-e number voids created in the period (not in 003).
SELECT '1710' AS REG, CAST(min(X.INI) AS text) AS NUM_DOC_INI, CAST(X.FIM AS text) AS NUM_DOC_FIN
  FROM (SELECT C.NUMERO AS INI, C.NUMERO AS FIM FROM (
/*@inclui contingencia_saida*/
   AND V.SITUACAO_NFE IN ('C', 'G')
UNION
/*@inclui contingencia_entrada*/
   AND V.SITUACAO_NFE IN ('C', 'G')
       ) C
/*@in 004-017*/        UNION ALL
        SELECT N.NUMERO_INICIAL, N.NUMERO_FINAL
          FROM KARDO_MAT.INUTILIZACAO_NFE N
         WHERE N.CODIGO_EMPRESA IN (/*@empresas*/)
           AND btrim(N.SERIE) = CAST(:serie AS text)
           AND /*@periodo N.DATA_CRIACAO*/
        UNION ALL
        SELECT N.NUMERO_INICIAL, N.NUMERO_FINAL
          FROM KARDO_FIS.CTE_INUTILIZACAO N
         WHERE N.CODIGO_EMPRESA IN (/*@empresas*/)
           AND btrim(N.SERIE) = CAST(:serie AS text)
           AND /*@periodo N.DATA_CRIACAO*//*@end*/) X
 WHERE X.INI >= CAST(:inicio AS numeric)
   AND X.FIM <= CAST(:fim AS numeric)
 GROUP BY X.FIM
 ORDER BY NUM_DOC_INI, NUM_DOC_FIN
