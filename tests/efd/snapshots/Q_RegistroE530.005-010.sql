SELECT 'E530' AS REG, CASE WHEN (HI.TIPO = 'D') = (coalesce(HI.ESTORNO, 0) = 0) THEN '0' ELSE '1' END AS IND_AJ, replace(to_char(trunc(coalesce(PI.VALOR, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_AJ,
       coalesce(nullif(btrim(HI.CODIGO_AJUSTE), ''), ' ') AS COD_AJ, '9' AS IND_DOC, ' ' AS NUM_DOC,
       coalesce(nullif(substr(btrim(kardo.tira_acento(translate(PI.OBSERVACAO, chr(13) || chr(10) || chr(9), ''))),
                              1, 250), ''), btrim(kardo.tira_acento(HI.DESCRICAO))) AS DESCR_AJ
  FROM KARDO_FIS.APURACAO_IPI_ITEM PI
  JOIN KARDO_FIS.HISTORICO_IPI HI ON HI.ID_HISTORICO_IPI = PI.ID_HISTORICO_IPI
 WHERE (PI.ID_APURACAO_IPI = CAST(:id_apuracao_icms AS integer)
        OR PI.ID_APURACAO_IPI IN (SELECT R.ID_APURACAO_ICMS_PARCIAL FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                   WHERE R.ID_APURACAO_ICMS_PRINCIPAL = CAST(:id_apuracao_icms AS integer)))
   AND HI.TIPO IN ('C', 'D')
 ORDER BY PI.ID_APURACAO_IPI_ITEM
