-- Book observations of the SAT coupons of the equipment and day.
SELECT 'C895' AS REG, lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') AS COD_OBS, substr(btrim(translate(O.DESCRICAO, E'\r\n', '  ')), 1, 247) AS TXT_COMPL, '#FIM#' AS delimitador_fim
  FROM KARDO_FIS.OBSERVACAO_LIVRO O
 WHERE nullif(btrim(O.DESCRICAO), '') IS NOT NULL
   AND lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') NOT IN (SELECT lpad(right(CAST(R.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') FROM (/*@inclui textos_0460*/
) R GROUP BY 1 HAVING count(DISTINCT R.ID_OBSERVACAO_LIVRO) > 1)
   AND O.ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                             WHERE V.REGISTRO_EFD = 'C800'
                               AND V.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)
                               AND V.MODELO = CAST(:COD_MOD AS text)
                               AND V.DATA_EMISSAO = CAST(:DATA_EMISSAO AS timestamp)
                               AND coalesce(V.IND_PERFIL, 'B') IN ('B', 'C'))
 ORDER BY O.ID_OBSERVACAO_LIVRO
 LIMIT 1
