-- The ST assessment of the state bound as id_apuracao_icms_st.
SELECT 'E210' AS REG, '1' AS IND_MOV_ST, replace(to_char(trunc(coalesce(S.SALDO_CREDOR_PERIODO_ANTERIOR, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_CRED_ANT_ST, replace(to_char(trunc(coalesce(S.VALOR_DEVOLUCAO_ICMS_ST, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DEVOL_ST,
       '0,00' AS VL_RESSARC_ST, replace(to_char(trunc(coalesce((SELECT coalesce(sum(EI.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ST_ITEM EI
          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = EI.ID_HISTORICO_ICMS
         WHERE EI.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST AND H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 0) + coalesce(S.ESTORNO_DEBITO, 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OUT_CRED_ST, '0,00' AS VL_AJ_CREDITOS_ST, replace(to_char(trunc(coalesce(S.VALOR_SAIDA, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_RETENCAO_ST,
       replace(to_char(trunc(coalesce((SELECT coalesce(sum(EI.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ST_ITEM EI
          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = EI.ID_HISTORICO_ICMS
         WHERE EI.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST AND H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 0) + coalesce(S.ESTORNO_CREDITO, 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OUT_DEB_ST, '0,00' AS VL_AJ_DEBITOS_ST, replace(to_char(trunc(coalesce(S.SALDO_DEVEDOR, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_DEV_ANT_ST, replace(to_char(trunc(coalesce(S.DEDUCAO, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DEDUCOES_ST,
       replace(to_char(trunc(coalesce(S.IMPOSTO_RECOLHER, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_RECOL_ST, replace(to_char(trunc(coalesce(S.SALDO_CREDOR_TRANSPORTAR, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_CRED_ST_TRANSPORTAR, '0,00' AS DEB_ESP_ST,
       S.ID_APURACAO_ICMS_ST
  FROM KARDO_FIS.APURACAO_ICMS_ST S
 WHERE S.ID_APURACAO_ICMS_ST = CAST(:id_apuracao_icms_st AS integer)
