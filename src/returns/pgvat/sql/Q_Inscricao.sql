-- The inconsistency report: the participants whose registration failed the check (key 7, which
-- this run clears and fills).
SELECT 'Inconsistências Inscrição Estadual' AS RELATORIO, 'Código' AS COLUNA_CODIGO, 'Nome' AS COLUNA_NOME,
       'Inscrição' AS COLUNA_DETALHE, 'UF' AS COLUNA_UF, CAST(E.CODIGO_ENTIDADE AS text) AS CODIGO,
       CAST(E.NOME AS text) AS NOME, CAST(E.RG_INSCRICAO AS text) AS RG_INSCRICAO, CAST(E.UF AS text) AS UF,
       1 AS CONTADOR
  FROM KARDO_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = 7)
 ORDER BY E.CODIGO_ENTIDADE
