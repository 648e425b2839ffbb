-- A line per register the run recorded in key 2 with lines, by code.
SELECT '9900' AS REG, K.CARACTER AS REG_BLC, CAST(K.NUMERO AS integer) AS QTD_REG_BLC
  FROM KARDO.CLAUSULA_IN K
 WHERE K.CHAVE = 2
   AND K.NUMERO > 0
 ORDER BY K.CARACTER
