SELECT 'E111' AS REG,
       btrim(I.CODIGO_AJUSTE) AS COD_AJ_APUR,
       CASE WHEN coalesce(nullif(btrim(I.ORIGEM), ''), 'M') = 'F' THEN btrim(I.OBSERVACAO) ELSE btrim(H.DESCRICAO) END AS DESCR_COMPL_AJ,
       replace(to_char(coalesce(I.VALOR, 0), 'FM99999999999999990.00'), '.', ',') AS VL_AJ_APUR,
       I.ID_APURACAO_ICMS_ITEM
  FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS
  JOIN KARDO_FIS.EMPRESA EA ON EA.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE I.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
   AND A.TIPO = 'P'
   AND H.EFD_GIA = 1
   AND ((coalesce(nullif(btrim(I.ORIGEM), ''), 'M') NOT IN ('F', 'U')
         AND ((H.TIPO IN ('C', 'D', 'E')
               AND (TRUE OR NOT (coalesce(I.AUTOMATICO, 0) = 1)))
           OR (FALSE
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') IN ('DI', 'EC', 'RE', 'EP')
               AND H.TIPO IN ('C', 'D', 'E'))
           OR (FALSE
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') = 'DA'
               AND H.TIPO IN ('C', 'D', 'E')
               AND coalesce(H.EXTRA_APURACAO, 0) = 0)
           OR (FALSE
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(A.DEVOLUCAO_SAIDA_E111, 0) = 1
               AND coalesce(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) = 1
               AND H.ESTORNO = 1
               AND H.TIPO = 'C')
           OR (FALSE
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(A.DEVOLUCAO_SAIDA_E111, 0) = 1
               AND coalesce(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) = 0
               AND coalesce(H.ESTORNO, 0) = 0
               AND H.TIPO = 'D')
           OR (FALSE
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(A.SAIDA_REGISTRO_E111, 0) = 1
               AND coalesce(H.ESTORNO, 0) = 0
               AND H.TIPO = 'C')
           OR (FALSE
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(H.ESTORNO, 0) = 0
               AND ((H.TIPO = 'C' AND substr(CASE WHEN FALSE THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 3, 2) = '02')
                    OR (H.TIPO = 'D'
                        AND substr(CASE WHEN FALSE THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 3, 2) = '00')))
           OR (FALSE
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') = 'EG'
               AND H.ESTORNO = 1
               AND H.TIPO = 'C')))
     OR (coalesce(nullif(btrim(I.ORIGEM), ''), 'M') = 'F'
         AND NOT (coalesce(I.AUTOMATICO, 0) = 1)
         AND H.TIPO = 'D'
         AND coalesce(H.ESTORNO, 0) = 0
         AND EA.UF NOT IN ('')))
 ORDER BY I.ID_APURACAO_ICMS_ITEM
