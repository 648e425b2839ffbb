-- The report's sections of the codes of 0450 and 0460 that two documents or observations share.
SELECT 'Notas com o mesmo Código de Informação Complementar (Registro 0450)', 'Código', 'Nota', 'Serie Nota', ' ',
       lpad(right(CAST(N.ID_NOTA_FISCAL AS text), 6), 6, '0'), CAST(N.DOCUMENTO AS text), CAST(N.SERIE AS text), NULL
  FROM (SELECT E.ID_NOTA_FISCAL, E.NOTA_ENTRADA AS DOCUMENTO, E.SERIE
          FROM KARDO_MAT.NOTA_ENTRADA E
        UNION ALL
        SELECT S.ID_NOTA_FISCAL, S.NOTA_SAIDA, S.SERIE
          FROM KARDO_MAT.NOTA_SAIDA S) N
 WHERE N.ID_NOTA_FISCAL IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave codigos_0450_repetidos*/)
UNION ALL
SELECT 'Observações do Livro Fiscal com o mesmo Código (Registro 0460)', 'Código', 'Observação', ' ', ' ',
       lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0'), CAST(O.ID_OBSERVACAO_LIVRO AS text), NULL, NULL
  FROM KARDO_FIS.OBSERVACAO_LIVRO O
 WHERE O.ID_OBSERVACAO_LIVRO IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave codigos_0460_repetidos*/)
