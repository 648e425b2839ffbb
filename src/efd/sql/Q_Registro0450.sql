-- Document remarks, one line per code. A code two ids of the file share is left out (the ids go
-- to the report), and so are the lines that would point to it.
SELECT '0450' AS REG, lpad(right(CAST(D.ID_NOTA_FISCAL AS text), 6), 6, '0') AS COD_INF, substr(btrim(translate(D.OBSERVACOES, E'\r\n', '  ')), 1, 247) AS TXT, D.ID_NOTA_FISCAL
  FROM (/*@inclui textos_0450*/
) D
 WHERE lpad(right(CAST(D.ID_NOTA_FISCAL AS text), 6), 6, '0') NOT IN (SELECT lpad(right(CAST(R.ID_NOTA_FISCAL AS text), 6), 6, '0') FROM (/*@inclui textos_0450*/
) R GROUP BY 1 HAVING count(DISTINCT R.ID_NOTA_FISCAL) > 1)
 ORDER BY COD_INF
