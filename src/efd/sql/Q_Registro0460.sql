-- Book observations, one line per code. A code two ids of the file share is left out (the ids go
-- to the report), and so are the lines that would point to it; the texts are read once.
SELECT '0460' AS REG, O.COD_OBS,
       /*@in 016-017*/substr(btrim(translate(O.DESCRICAO, E'\r\n', '  ')), 1, 247)/*@end*//*@in 005-015*/substr(translate(O.DESCRICAO, E'\r\n', '  '), 1, 247)/*@end*/ AS TXT,
       O.ID_OBSERVACAO_LIVRO
  FROM (SELECT T.ID_OBSERVACAO_LIVRO, T.DESCRICAO, lpad(right(CAST(T.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') AS COD_OBS,
               min(T.ID_OBSERVACAO_LIVRO) OVER C = max(T.ID_OBSERVACAO_LIVRO) OVER C AS SO_UM
          FROM (/*@inclui textos_0460*/
) T
        WINDOW C AS (PARTITION BY lpad(right(CAST(T.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0'))) O
 WHERE O.SO_UM
 ORDER BY COD_OBS
