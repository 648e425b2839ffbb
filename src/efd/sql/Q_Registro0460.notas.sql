-- 002 and 003: the observations of the book entries the file's analytic lines point to, collected
-- with their notes under their key; one line per code (of two notes that share it, the later).
SELECT '0460' AS REG, K.CARACTER AS COD_OBS, kardo_fis.observacao_nota(max(K.NUMERO)) AS TXT
  FROM KARDO.CLAUSULA_IN K
 WHERE K.CHAVE = /*@chave notas_0460*/
 GROUP BY K.CARACTER
 ORDER BY K.CARACTER COLLATE "C"
