-- The NF-e issued in contingency, inbound of own issue and outbound, with the end of their run.
SELECT '1700' AS REG, CASE X.FORMA WHEN 2 THEN '02' ELSE '01' END AS COD_DISP, '55' AS COD_MOD,
       X.SERIE AS SER, ' ' AS SUB, CAST(min(X.NUMERO) AS text) AS NUM_DOC_INI,
       CAST(X.FIM AS text) AS NUM_DOC_FIN, coalesce(nullif(btrim(X.NUM_AUT), ''), '0') AS NUM_AUT,
       min(X.NUMERO) AS INICIO, X.FIM
  FROM (
/*@inclui contingencia_saida*/
UNION
/*@inclui contingencia_entrada*/
) X
 GROUP BY X.FORMA, X.SERIE, X.FIM, X.NUM_AUT
 ORDER BY X.SERIE, INICIO
