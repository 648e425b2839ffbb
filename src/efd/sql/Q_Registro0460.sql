-- Book observations, one line per code. A code two ids of the file share is left out (the ids go
-- to the report), and so are the lines that would point to it.
SELECT '0460' AS REG, lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') AS COD_OBS,
       /*@in 016-017*/substr(btrim(translate(O.DESCRICAO, E'\r\n', '  ')), 1, 247)/*@end*//*@in 011-015*/substr(translate(O.DESCRICAO, E'\r\n', '  '), 1, 247)/*@end*/ AS TXT,
       O.ID_OBSERVACAO_LIVRO
  FROM (/*@inclui textos_0460*/
) O
 WHERE lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') NOT IN (SELECT lpad(right(CAST(R.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') FROM (/*@inclui textos_0460*/
) R GROUP BY 1 HAVING count(DISTINCT R.ID_OBSERVACAO_LIVRO) > 1)
 ORDER BY COD_OBS
