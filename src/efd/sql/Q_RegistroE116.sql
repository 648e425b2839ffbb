-- The obligations to pay: 1. the assessment's own, 2. FEEF (not in 011), 3. FUNDERSUL (not in 011
-- and 012), 4. the inbound DIFAL of kind 70, not in 005 to 013 (013's C197 books the DIFAL as other
-- values). COD_OR and COD_REC fixed up to 015, else the book parameters' or the default. A negative
-- sum is no obligation: the report lists it. Before 008 the assessment's own is written at zero too.
SELECT 'E116' AS REG, coalesce(T.CODIGO_OBRIGACAO, ' ') AS COD_OR, replace(to_char(coalesce(A.IMPOSTO_RECOLHER, 0), 'FM99999999999999990.00'), '.', ',') AS VL_OR,
       coalesce(to_char(A.DATA_VENCIMENTO_RECOLHER, 'DDMMYYYY'), ' ') AS DT_VCTO, coalesce(nullif(btrim(A.CODIGO_RECEITA_EFD), ''), ' ') AS COD_REC,
       ' ' AS NUM_PROC, ' ' AS IND_PROC, ' ' AS PROC, ' ' AS TXT_COMPL, to_char(A.DATA_FINAL, 'MMYYYY') AS MES_REF, 1 AS ORDEM
  FROM KARDO_FIS.APURACAO_ICMS A
  LEFT JOIN KARDO_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS
 WHERE A.ID_APURACAO_ICMS = /*@inclui apuracao_do_arquivo*/
   AND A.IMPOSTO_RECOLHER >/*@in 002-007*/=/*@end*/ 0
UNION ALL
SELECT 'E116',
       CASE WHEN :ate_015 THEN '090' ELSE coalesce(nullif(btrim(T.CODIGO_OBRIGACAO), ''), '090') END,
       replace(to_char(coalesce(sum(I.VALOR), 0), 'FM99999999999999990.00'), '.', ','),
       '05' || to_char(A.DATA_FINAL + interval '1 month', 'MMYYYY'),
       CASE WHEN :ate_015 THEN '9800' ELSE coalesce(nullif(btrim(PL.CODIGO_RECEITA_FEEF), ''), '9800') END,
       ' ' AS NUM_PROC,
       ' ' AS IND_PROC,
       ' ' AS PROC,
       'Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT',
       to_char(A.DATA_FINAL, 'MMYYYY'),
       2
  FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS
  LEFT JOIN KARDO_FIS.PARAMETRO_LIVROS PL ON PL.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  LEFT JOIN KARDO_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = PL.ID_TABELA_OBRIGACAO_FEEF
 WHERE I.ID_APURACAO_ICMS = /*@inclui apuracao_do_arquivo*/
   AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') = 'F'
   AND H.EFD_GIA = 1
/*@in 011-011*/   AND FALSE
/*@end*/ GROUP BY T.CODIGO_OBRIGACAO, PL.CODIGO_RECEITA_FEEF, A.DATA_FINAL
HAVING sum(I.VALOR) >= 0
UNION ALL
SELECT 'E116',
       CASE WHEN :ate_015 THEN '090' ELSE coalesce(nullif(btrim(T.CODIGO_OBRIGACAO), ''), '090') END,
       replace(to_char(coalesce(sum(I.VALOR), 0), 'FM99999999999999990.00'), '.', ','),
       coalesce(to_char(I.DATA_VENCIMENTO, 'DDMMYYYY'), ' '),
       CASE WHEN :ate_015 THEN '910' ELSE coalesce(nullif(btrim(PL.CODIGO_RECEITA_FUNDERSUL), ''), '910') END,
       ' ' AS NUM_PROC,
       ' ' AS IND_PROC,
       ' ' AS PROC,
       'Recolhimento da contribuição destinada ao FUNDERSUL',
       to_char(A.DATA_FINAL, 'MMYYYY'),
       3
  FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS
  LEFT JOIN KARDO_FIS.PARAMETRO_LIVROS PL ON PL.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  LEFT JOIN KARDO_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = PL.ID_TABELA_OBRIGACAO_FUNDERSUL
 WHERE I.ID_APURACAO_ICMS = /*@inclui apuracao_do_arquivo*/
   AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') = 'U'
   AND H.EFD_GIA = 1
/*@in 011-012*/   AND FALSE
/*@end*/ GROUP BY T.CODIGO_OBRIGACAO, PL.CODIGO_RECEITA_FUNDERSUL, A.DATA_FINAL, I.DATA_VENCIMENTO
HAVING sum(I.VALOR) >= 0
UNION ALL
SELECT 'E116',
       CASE WHEN :ate_015 THEN '090' ELSE coalesce(nullif(btrim(T.CODIGO_OBRIGACAO), ''), '090') END,
       replace(to_char(coalesce(sum(trunc(NE.VALOR_ICMS_DIFERENCIAL, 2)), 0), 'FM99999999999999990.00'), '.', ','),
       '10' || to_char(A.DATA_FINAL + interval '1 month', 'MMYYYY'),
       CASE WHEN :ate_015 THEN '11410' ELSE coalesce(nullif(btrim(PL.CODIGO_RECEITA_DIFAL), ''), '1141') END,
       ' ' AS NUM_PROC,
       ' ' AS IND_PROC,
       ' ' AS PROC,
       'Diferencial de Aliquota',
       to_char(A.DATA_FINAL, 'MMYYYY'),
       4
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA EA ON EA.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  JOIN KARDO_FIS.V_NOTA_ENTRADA_ICMS NE ON NE.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  LEFT JOIN KARDO_FIS.PARAMETRO_LIVROS PL ON PL.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  LEFT JOIN KARDO_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = PL.ID_TABELA_OBRIGACAO_DIFAL
 WHERE A.ID_APURACAO_ICMS = /*@inclui apuracao_do_arquivo*/
   AND coalesce(EA.GERAR_REGISTRO_C197, 0) = 1
/*@in 017-017*/   AND coalesce(EA.GERA_REGISTRO_E116_DIFAL, 0) = 1
/*@end*/   AND coalesce(NE.COD_SIT, ' ') NOT IN ('02', '03', '04', '05')
   AND NE.DIFERENCIAL_ALIQUOTA_ICMS > 0
/*@in 002-013*/   AND FALSE
/*@end*/   AND substr(CASE WHEN :ate_015 THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END, 3, 1) = '7'
   AND substr(CASE WHEN :ate_015 THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END, 4, 1) = '0'
   AND NE.DATA_SAIDA_ENTRADA >= A.DATA_INICIAL AND NE.DATA_SAIDA_ENTRADA < CAST(A.DATA_FINAL AS date) + 1
 GROUP BY T.CODIGO_OBRIGACAO, PL.CODIGO_RECEITA_DIFAL, A.DATA_FINAL
 ORDER BY ORDEM, DT_VCTO, COD_OR
