-- One line per adjusting entry of the IPI assessment; its code is its IPI history's, its
-- description the entry's remark, else its history's name (the field is required).
SELECT 'E530' AS REG, CASE WHEN (HI.TIPO = 'D') = (coalesce(HI.ESTORNO, 0) = 0) THEN '0' ELSE '1' END AS IND_AJ, replace(to_char(trunc(coalesce(PI.VALOR, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_AJ,
       coalesce(nullif(btrim(HI.CODIGO_AJUSTE), ''), ' ') AS COD_AJ, '9' AS IND_DOC, ' ' AS NUM_DOC,
       coalesce(nullif(substr(btrim(kardo.tira_acento(translate(PI.OBSERVACAO, chr(13) || chr(10) || chr(9), ''))),
                              1, 250), ''), btrim(kardo.tira_acento(HI.DESCRICAO))) AS DESCR_AJ
/*@inclui ajustes_ipi*/
 ORDER BY PI.ID_APURACAO_IPI_ITEM
