-- The item's latest change of description in the period: the previous text and since when it held.
SELECT '0205' AS REG,
       coalesce(nullif(btrim(L.VALOR_ANTERIOR), ''), 'SEM DESCRICAO ANTERIOR') AS DESCR_ANT_ITEM,
       to_char(L.INICIO, 'DDMMYYYY') AS DT_INI,
       to_char(L.DATA_ALTERACAO, 'DDMMYYYY') AS DT_FIM,
       ' ' AS COD_ANT_ITEM,
       L.INICIO
  FROM (SELECT L.*,
               coalesce((SELECT min(A.DATA_ALTERACAO) FROM KARDO.PARAMETRO_LOG A
                          WHERE A.TABELA = L.TABELA AND A.CAMPO = L.CAMPO AND A.CHAVE = L.CHAVE
                            AND A.ID_PARAMETRO_LOG <> L.ID_PARAMETRO_LOG
                            AND A.VALOR_NOVO = L.VALOR_ANTERIOR
                            AND A.DATA_ALTERACAO >= CAST(:data_inicial AS date)
                            AND A.DATA_ALTERACAO <= L.DATA_ALTERACAO),
                        CASE WHEN L.TABELA = 'KARDO_VEN.PRODUTO'
                             THEN (SELECT P.DATA_CADASTRO FROM KARDO_VEN.PRODUTO P WHERE CAST(P.CODIGO_PRODUTO AS text) = L.CHAVE)
                             ELSE (SELECT M.DATA_CADASTRO FROM KARDO_MAT.MATERIAL M WHERE CAST(M.CODIGO_MATERIAL AS text) = L.CHAVE)
                        END,
                        CAST(:data_inicial AS date)) AS INICIO
          FROM KARDO.PARAMETRO_LOG L
         WHERE ((L.TABELA = 'KARDO_VEN.PRODUTO' AND L.CAMPO IN ('DESCRICAO', 'DESCRICAO_FATURAMENTO', 'DESCRICAO_EXPORTACAO')
                 AND L.CHAVE = CAST(:CODIGO_PRODUTO AS text))
             OR (L.TABELA = 'KARDO_MAT.MATERIAL' AND L.CAMPO = 'NOME' AND 'M' || L.CHAVE = CAST(:CODIGO_PRODUTO AS text)))
           AND /*@periodo L.DATA_ALTERACAO*/
           AND L.VALOR_ANTERIOR IS DISTINCT FROM L.VALOR_NOVO) L
 ORDER BY L.INICIO DESC, L.DATA_ALTERACAO DESC, L.ID_PARAMETRO_LOG DESC
 LIMIT 1
