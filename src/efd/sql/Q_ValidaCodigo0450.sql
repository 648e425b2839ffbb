-- The documents whose remark code another document of the file shares: the report lists them.
SELECT T.ID_NOTA_FISCAL
  FROM (SELECT T.ID_NOTA_FISCAL, count(*) OVER (PARTITION BY lpad(right(CAST(T.ID_NOTA_FISCAL AS text), 6), 6, '0')) AS N
          FROM (SELECT DISTINCT T.ID_NOTA_FISCAL FROM (/*@inclui textos_0450*/
) T WHERE T.ID_NOTA_FISCAL IS NOT NULL) T) T
 WHERE T.N > 1
 ORDER BY T.ID_NOTA_FISCAL
