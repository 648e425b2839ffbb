-- The adjustment entries of an own assessment: a qualifying history, one line per entry; a FEEF
-- entry is information of E115 in its fourteen states, except in 011 to 013, which have no E115;
-- from 012 it is described by its observation. A FUNDERSUL entry is no adjustment from 013. From
-- 016 an automatic entry that E110 counts in its total adjustments of debits or credits is listed
-- whatever the assessment's switches, so that each total is the sum of its lines.
SELECT 'E111' AS REG,
       btrim(I.CODIGO_AJUSTE) AS COD_AJ_APUR,
       CASE WHEN coalesce(nullif(btrim(I.ORIGEM), ''), 'M') = 'F'/*@in 011-011*/ AND FALSE/*@end*/ THEN btrim(I.OBSERVACAO) ELSE btrim(H.DESCRICAO) END AS DESCR_COMPL_AJ,
       replace(to_char(coalesce(I.VALOR, 0), 'FM99999999999999990.00'), '.', ',') AS VL_AJ_APUR,
       I.ID_APURACAO_ICMS_ITEM
  FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS
  JOIN KARDO_FIS.EMPRESA EA ON EA.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE I.ID_APURACAO_ICMS = /*@inclui apuracao_do_arquivo*/
   AND A.TIPO = 'P'
   AND H.EFD_GIA = 1
   AND ((coalesce(nullif(btrim(I.ORIGEM), ''), 'M') NOT IN ('F'/*@in 002-010,013-017*/, 'U'/*@end*/)
/*@in 017-017*/         AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') <> 'I'
/*@end*/         AND ((H.TIPO IN ('C', 'D', 'E')
               AND (:ate_015 OR NOT (coalesce(I.AUTOMATICO, 0) = 1)))
           OR (:desde_017
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') IN ('DI', 'EC', 'RE', 'EP')
               AND H.TIPO IN ('C', 'D', 'E'))
           OR (:desde_017
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') = 'DA'
               AND H.TIPO IN ('C', 'D', 'E')
               AND coalesce(H.EXTRA_APURACAO, 0) = 0)
           OR (:desde_016
               AND coalesce(I.AUTOMATICO, 0) = 1
/*@in 017-017*/               AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') NOT IN ('DA', 'EG')
/*@end*/               AND coalesce(A.DEVOLUCAO_SAIDA_E111, 0) = 1
               AND coalesce(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) = 1
               AND H.ESTORNO = 1
               AND H.TIPO = 'C')
           OR (:desde_016
               AND coalesce(I.AUTOMATICO, 0) = 1
/*@in 017-017*/               AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') NOT IN ('DA', 'EG')
/*@end*/               AND coalesce(A.DEVOLUCAO_SAIDA_E111, 0) = 1
               AND coalesce(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) = 0
               AND coalesce(H.ESTORNO, 0) = 0
               AND H.TIPO = 'D')
           OR (:desde_016
               AND coalesce(I.AUTOMATICO, 0) = 1
/*@in 017-017*/               AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') NOT IN ('DA', 'EG')
/*@end*/               AND coalesce(A.SAIDA_REGISTRO_E111, 0) = 1
               AND coalesce(H.ESTORNO, 0) = 0
               AND H.TIPO = 'C')
           OR (:desde_016
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(H.ESTORNO, 0) = 0
               AND ((H.TIPO = 'C' AND substr(CASE WHEN :desde_017 THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 3, 2) = '02')
                    OR (H.TIPO = 'D'
/*@in 017-017*/                        AND coalesce(H.EXTRA_APURACAO, 0) = 0
/*@end*/                        AND substr(CASE WHEN :desde_017 THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 3, 2) = '00')))
           OR (:desde_017
               AND coalesce(I.AUTOMATICO, 0) = 1
               AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') = 'EG'
               AND H.ESTORNO = 1
               AND H.TIPO = 'C')))
     OR (coalesce(nullif(btrim(I.ORIGEM), ''), 'M') = 'F'
         AND NOT (coalesce(I.AUTOMATICO, 0) = 1)
         AND H.TIPO = 'D'
         AND coalesce(H.ESTORNO, 0) = 0
         AND EA.UF NOT IN (/*@in 014-017*/'BA', 'PB', 'AL', 'GO', 'MG', 'TO', 'AC', 'AP', 'AM', 'DF', 'MT', 'PR', 'RJ', 'RS'/*@end*//*@in 002-013*/''/*@end*/)))
 ORDER BY I.ID_APURACAO_ICMS_ITEM
