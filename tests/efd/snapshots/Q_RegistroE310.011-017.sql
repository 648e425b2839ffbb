SELECT 'E310' AS REG,
       CASE WHEN count(D.ID_APURACAO_DIFAL) > 0 THEN '1' ELSE '0' END AS IND_MOV_FCP_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'D' THEN D.SALDO_CREDOR_PERIODO_ANTERIOR END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_CRED_ANT_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(D.VALOR_SAIDA_DIFAL), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_TOT_DEBITOS_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'D' THEN (SELECT coalesce(sum(EI.VALOR), 0) FROM KARDO_FIS.APURACAO_DIFAL_ITEM EI
          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = EI.ID_HISTORICO_ICMS
         WHERE EI.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL AND H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 0) + coalesce(D.ESTORNO_CREDITO, 0) END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OUT_DEB_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(D.VALOR_ENTRADA_DIFAL), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_TOT_CREDITOS_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'D' THEN (SELECT coalesce(sum(EI.VALOR), 0) FROM KARDO_FIS.APURACAO_DIFAL_ITEM EI
          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = EI.ID_HISTORICO_ICMS
         WHERE EI.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL AND H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 0) + coalesce(D.ESTORNO_DEBITO, 0) END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OUT_CRED_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'D' THEN D.SALDO_DEVEDOR END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_DEV_ANT_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'D' THEN D.DEDUCAO END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DEDUCOES_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'D' THEN greatest(D.IMPOSTO_RECOLHER, 0) END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_RECOL_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'D' THEN D.SALDO_CREDOR_TRANSPORTAR END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_CRED_TRANSPORTAR_DIFAL,
       '0' AS DEB_ESP_DIFAL,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'F' THEN D.SALDO_CREDOR_PERIODO_ANTERIOR END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_CRED_ANT_FCP,
       replace(to_char(trunc(greatest(coalesce(sum(D.VALOR_SAIDA_FCP), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_TOT_DEB_FCP,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'F' THEN (SELECT coalesce(sum(EI.VALOR), 0) FROM KARDO_FIS.APURACAO_DIFAL_ITEM EI
          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = EI.ID_HISTORICO_ICMS
         WHERE EI.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL AND H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 0) + coalesce(D.ESTORNO_CREDITO, 0) END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OUT_DEB_FCP,
       replace(to_char(trunc(greatest(coalesce(sum(D.VALOR_ENTRADA_FCP), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_TOT_CRED_FCP,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'F' THEN (SELECT coalesce(sum(EI.VALOR), 0) FROM KARDO_FIS.APURACAO_DIFAL_ITEM EI
          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = EI.ID_HISTORICO_ICMS
         WHERE EI.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL AND H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 0) + coalesce(D.ESTORNO_DEBITO, 0) END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OUT_CRED_FCP,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'F' THEN D.SALDO_DEVEDOR END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_DEV_ANT_FCP,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'F' THEN D.DEDUCAO END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DEDUCOES_FCP,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'F' THEN greatest(D.IMPOSTO_RECOLHER, 0) END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_RECOL_FCP,
       replace(to_char(trunc(greatest(coalesce(sum(CASE WHEN D.ORIGEM = 'F' THEN D.SALDO_CREDOR_TRANSPORTAR END), 0), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_CRED_TRANSPORTAR_FCP,
       '0' AS DEB_ESP_FCP,
       CAST(:uf AS text) AS UF
  FROM (SELECT 1) Z
  LEFT JOIN KARDO_FIS.APURACAO_DIFAL D ON D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
                                      AND D.UF = CAST(:uf AS text)
