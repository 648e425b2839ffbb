-- Document remarks, one line per code. A code two ids of the file share is left out (the ids go
-- to the report), and so are the lines that would point to it; the texts are read once.
SELECT '0450' AS REG, D.COD_INF, substr(btrim(translate(D.OBSERVACOES, E'\r\n', '  ')), 1, 247) AS TXT, D.ID_NOTA_FISCAL
  FROM (SELECT T.ID_NOTA_FISCAL, T.OBSERVACOES, lpad(right(CAST(T.ID_NOTA_FISCAL AS text), 6), 6, '0') AS COD_INF,
               min(T.ID_NOTA_FISCAL) OVER C = max(T.ID_NOTA_FISCAL) OVER C AS SO_UM
          FROM (/*@inclui textos_0450*/
) T
        WINDOW C AS (PARTITION BY lpad(right(CAST(T.ID_NOTA_FISCAL AS text), 6), 6, '0'))) D
 WHERE D.SO_UM
 ORDER BY COD_INF
