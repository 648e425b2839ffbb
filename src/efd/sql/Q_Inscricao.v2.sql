-- The inconsistency report of the layouts 2.0.x: one section per kind, identical rows counted once.
-- The items without NCM are those 0200 writes without one.
SELECT X.RELATORIO, X.COLUNA_CODIGO, X.COLUNA_NOME, X.COLUNA_DETALHE, X.COLUNA_UF,
       X.CODIGO, X.NOME, X.RG_INSCRICAO, X.UF, count(*) AS CONTADOR
  FROM (
SELECT 'Inconsistências Inscrição Estadual' AS RELATORIO, 'Código' AS COLUNA_CODIGO, 'Nome' AS COLUNA_NOME,
       'Inscrição' AS COLUNA_DETALHE, 'UF' AS COLUNA_UF, CAST(E.CODIGO_ENTIDADE AS text) AS CODIGO,
       CAST(E.NOME AS text) AS NOME, CAST(E.RG_INSCRICAO AS text) AS RG_INSCRICAO, CAST(E.UF AS text) AS UF
  FROM KARDO_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave inscricoes_invalidas*/)
UNION ALL
SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ', CAST(M.CODIGO_MATERIAL AS text), CAST(M.NOME AS text),
       NULL, NULL
  FROM (/*@inclui itens_v2*/
) I
  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
 WHERE I.NCM IS NULL
   AND I.TIPO_ITEM NOT IN ('07', '08', '09', '10', '99')
UNION ALL
SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',
       'Número Nota Saída', 'Serie Nota ', ' ', ' ', CAST(N.NOTA_SAIDA AS text), CAST(N.SERIE AS text),
       NULL, NULL
  FROM KARDO_MAT.NOTA_SAIDA N
 WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave notas_ecf_sem_equipamento*/)
UNION ALL
/*@inclui codigos_repetidos*/
UNION ALL
SELECT DISTINCT 'Participantes do Brasil sem Município ou Endereço (Registro 0150)', 'Código', 'Nome', 'Município', ' ',
       CAST(T.ID_ENTIDADE_DEST AS text), CAST(T.NOME_DEST AS text), CAST(T.CODIGO_MUNICIPIO_DEST AS text), NULL
  FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150 T
 WHERE /*@inclui participante_incompleto*/
) X
 GROUP BY X.RELATORIO, X.COLUNA_CODIGO, X.COLUNA_NOME, X.COLUNA_DETALHE, X.COLUNA_UF, X.CODIGO, X.NOME,
          X.RG_INSCRICAO, X.UF
 ORDER BY X.COLUNA_CODIGO, X.RELATORIO, X.CODIGO
