-- The IPI entries of the assessment bound as id_apuracao_icms and of its partial assessments that
-- adjust its debits or credits (E530; deductions are no adjustment): a FROM and WHERE over PI, HI.
  FROM KARDO_FIS.APURACAO_IPI_ITEM PI
  JOIN KARDO_FIS.HISTORICO_IPI HI ON HI.ID_HISTORICO_IPI = PI.ID_HISTORICO_IPI
 WHERE (PI.ID_APURACAO_IPI = CAST(:id_apuracao_icms AS integer)
        OR PI.ID_APURACAO_IPI IN (SELECT R.ID_APURACAO_ICMS_PARCIAL FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                   WHERE R.ID_APURACAO_ICMS_PRINCIPAL = CAST(:id_apuracao_icms AS integer)))
   AND HI.TIPO IN ('C', 'D')
