-- The documents whose remark code another document of the file shares: the report lists them.
SELECT DISTINCT T.ID_NOTA_FISCAL
  FROM (/*@inclui textos_0450*/
) T
 WHERE lpad(right(CAST(T.ID_NOTA_FISCAL AS text), 6), 6, '0') IN (SELECT lpad(right(CAST(R.ID_NOTA_FISCAL AS text), 6), 6, '0') FROM (/*@inclui textos_0450*/
) R GROUP BY 1 HAVING count(DISTINCT R.ID_NOTA_FISCAL) > 1)
 ORDER BY T.ID_NOTA_FISCAL
