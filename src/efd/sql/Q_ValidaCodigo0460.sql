-- The book observations whose code another one of the file shares: the report lists them.
SELECT DISTINCT T.ID_OBSERVACAO_LIVRO
  FROM (/*@inclui textos_0460*/
) T
 WHERE lpad(right(CAST(T.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') IN (SELECT lpad(right(CAST(R.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') FROM (/*@inclui textos_0460*/
) R GROUP BY 1 HAVING count(DISTINCT R.ID_OBSERVACAO_LIVRO) > 1)
 ORDER BY T.ID_OBSERVACAO_LIVRO
