-- The IPI entries of the file's assessment (002 to 004: the company list's) and of its partial
-- assessments that adjust its debits or credits (E530; deductions are no adjustment): a FROM and
-- WHERE over PI, HI.
  FROM KARDO_FIS.APURACAO_IPI_ITEM PI
  JOIN KARDO_FIS.HISTORICO_IPI HI ON HI.ID_HISTORICO_IPI = PI.ID_HISTORICO_IPI
 WHERE (PI.ID_APURACAO_IPI = /*@in 005-017*/CAST(:id_apuracao_icms AS integer)/*@end*//*@in 002-004*/(/*@inclui apuracao_da_lista*/)/*@end*/
        OR PI.ID_APURACAO_IPI IN (SELECT R.ID_APURACAO_ICMS_PARCIAL FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                   WHERE R.ID_APURACAO_ICMS_PRINCIPAL = /*@in 005-017*/CAST(:id_apuracao_icms AS integer)/*@end*//*@in 002-004*/(/*@inclui apuracao_da_lista*/)/*@end*/))
   AND HI.TIPO IN ('C', 'D')
