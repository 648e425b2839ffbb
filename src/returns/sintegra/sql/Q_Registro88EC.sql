-- Mato Grosso do Sul, the accountant of the fiscal year that holds the period's end: that of the
-- head company of a branch, otherwise the company's own; the entity of the accountant's name
-- gives its CPF, telephone and e-mail, the fiscal year's own columns where there is none.
SELECT DISTINCT '88' AS TIPO, 'EC' AS SUBTIPO,
       X.CONTADOR_NOME AS NOME,
       CAST(coalesce(nullif(kardo.so_numero(coalesce(N.CPF_CNPJ, X.CONTADOR_CPF)), ''), '0') AS numeric) AS CPF,
       X.CONTADOR_CRC AS CRC,
       CAST(coalesce(nullif(kardo.so_numero(coalesce(N.FONE, X.CONTADOR_FONE)), ''), '0') AS numeric) AS TELEFONE,
       coalesce(N.E_MAIL, X.CONTADOR_EMAIL) AS EMAIL,
       '1' AS ALTERADO
  FROM KARDO_FIS.CONFIGURACAO_EXERCICIO X
  LEFT JOIN KARDO_VEN.ENTIDADE N ON N.NOME = X.CONTADOR_NOME
 WHERE X.CODIGO_EMPRESA = coalesce((SELECT min(F.CODIGO_EMPRESA) FROM KARDO_FIS.FILIAL F
                                     WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:codigo_empresa AS integer)),
                                   CAST(:codigo_empresa AS integer))
   AND CAST(:data_final AS timestamp) BETWEEN X.DATA_INICIO AND X.DATA_FINAL
