-- The book observations whose code another one of the file shares: the report lists them.
SELECT T.ID_OBSERVACAO_LIVRO
  FROM (SELECT T.ID_OBSERVACAO_LIVRO, count(*) OVER (PARTITION BY lpad(right(CAST(T.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0')) AS N
          FROM (SELECT DISTINCT T.ID_OBSERVACAO_LIVRO FROM (/*@inclui textos_0460*/
) T WHERE T.ID_OBSERVACAO_LIVRO IS NOT NULL) T) T
 WHERE T.N > 1
 ORDER BY T.ID_OBSERVACAO_LIVRO
