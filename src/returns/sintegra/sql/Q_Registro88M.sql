-- GRF, no movement: the company of the run.
SELECT '88' AS TIPO, 'M' AS SUBTIPO, kardo.so_numero(E.CGC) AS CNPJ_CPF,
       'Sem Movimento de Entradas/Saídas' AS MENSAGEM
  FROM KARDO_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)
