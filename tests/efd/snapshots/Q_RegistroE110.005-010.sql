SELECT 'E110' AS REG,
       replace(to_char(trunc(coalesce(sum(X.VL_TOT_DEBITOS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_TOT_DEBITOS,
       replace(to_char(trunc(coalesce(sum(X.VL_AJ_DEBITOS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_AJ_DEBITOS,
       replace(to_char(trunc(coalesce(sum(X.VL_TOT_AJ_DEBITOS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_TOT_AJ_DEBITOS,
       replace(to_char(trunc(coalesce(sum(X.VL_ESTORNOS_CRED), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ESTORNOS_CRED,
       replace(to_char(trunc(coalesce(sum(X.VL_TOT_CREDITOS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_TOT_CREDITOS,
       replace(to_char(trunc(coalesce(sum(X.VL_AJ_CREDITOS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_AJ_CREDITOS,
       replace(to_char(trunc(coalesce(sum(X.VL_TOT_AJ_CREDITOS), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_TOT_AJ_CREDITOS,
       replace(to_char(trunc(coalesce(sum(X.VL_ESTORNOS_DEB), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ESTORNOS_DEB,
       replace(to_char(trunc(coalesce(sum(X.VL_SLD_CREDOR_ANT), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_CREDOR_ANT,
       replace(to_char(trunc(coalesce(sum(X.VL_SLD_APURADO), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_APURADO,
       replace(to_char(trunc(coalesce(sum(X.VL_TOT_DED), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_TOT_DED,
       replace(to_char(trunc(coalesce(sum(X.VL_ICMS_RECOLHER), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_RECOLHER,
       replace(to_char(trunc(coalesce(sum(X.VL_SLD_CREDOR_TRANSPORTAR), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SLD_CREDOR_TRANSPORTAR,
       replace(to_char(trunc(coalesce(sum(X.DEB_ESP), 0), 2), 'FM9999999999999990.00'), '.', ',') AS DEB_ESP
  FROM (SELECT A.VALOR_SAIDA AS VL_TOT_DEBITOS,
       CASE WHEN TRUE THEN 0
            ELSE (SELECT coalesce(sum(I.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
          WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
            AND H.EFD_GIA = 1
            AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') NOT IN ('F', 'U')
            AND H.TIPO = 'D'
            AND coalesce(H.ESTORNO, 0) = 0
            AND substr(CASE WHEN FALSE THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 3, 1) IN ('3', '4', '5')
            AND substr(CASE WHEN FALSE THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 4, 1) IN ('0', '3', '4', '5', '6', '7', '8')) END AS VL_AJ_DEBITOS,
       (SELECT coalesce(sum(I.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
          WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
            AND H.EFD_GIA = 1
            AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') <> 'F'
            AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') <> 'U'
            AND H.TIPO = 'D'
            AND coalesce(H.ESTORNO, 0) = 0) AS VL_TOT_AJ_DEBITOS,
       coalesce(A.ESTORNO_CREDITO, 0) AS VL_ESTORNOS_CRED,
       A.VALOR_ENTRADA AS VL_TOT_CREDITOS,
       (SELECT coalesce(sum(trunc(NE.VALOR_ICMS_DIFERENCIAL, 2)), 0)
   FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS NE
  WHERE NE.CODIGO_EMPRESA = A.CODIGO_EMPRESA
    AND coalesce(NE.COD_SIT, ' ') NOT IN ('02', '03', '04', '05')
    AND NE.DIFERENCIAL_ALIQUOTA_ICMS > 0
    AND FALSE
    AND (CASE WHEN TRUE THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END) IS NOT NULL
    AND NE.DATA_SAIDA_ENTRADA >= A.DATA_INICIAL AND NE.DATA_SAIDA_ENTRADA < CAST(A.DATA_FINAL AS date) + 1
    AND coalesce(EA.CONS_DIF_ALIQUOTA_C197, 'I') = 'O')
       + (SELECT coalesce(sum(trunc(NE.VALOR_ICMS_DIFERENCIAL, 2)), 0)
   FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS NE
  WHERE NE.CODIGO_EMPRESA = A.CODIGO_EMPRESA
    AND coalesce(NE.COD_SIT, ' ') NOT IN ('02', '03', '04', '05')
    AND NE.DIFERENCIAL_ALIQUOTA_ICMS > 0
    AND FALSE
    AND (CASE WHEN TRUE THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END) IS NOT NULL
    AND NE.DATA_SAIDA_ENTRADA >= A.DATA_INICIAL AND NE.DATA_SAIDA_ENTRADA < CAST(A.DATA_FINAL AS date) + 1
    AND coalesce(EA.CONS_DIF_ALIQUOTA_D197, 'I') = 'O')
       + CASE WHEN FALSE AND coalesce(EA.GERA_AJUSTE_DIFAL_E110, 0) = 1
              THEN (SELECT coalesce(sum(I.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
          WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
            AND coalesce(I.AUTOMATICO, 0) = 1
            AND coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP') = 'DA'
            AND H.TIPO = 'C'
            AND coalesce(H.ESTORNO, 0) = 0
            AND substr(CASE WHEN FALSE THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 3, 1) IN ('0', '1', '2')
            AND substr(CASE WHEN FALSE THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 4, 1) IN ('0', '3', '4', '5', '6', '7', '8')
            AND coalesce(H.EXTRA_APURACAO, 0) = 0
            AND coalesce(H.EFD_GIA, 0) <> 1)
              ELSE 0 END
       + CASE WHEN FALSE
              THEN (SELECT coalesce(sum(I.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
          WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
            AND H.EFD_GIA = 1
            AND H.TIPO = 'C'
            AND coalesce(H.ESTORNO, 0) = 0
            AND substr(CASE WHEN FALSE THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 3, 1) IN ('0', '1', '2')
            AND substr(CASE WHEN FALSE THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, 4, 1) IN ('0', '3', '4', '5', '6', '7', '8'))
              ELSE 0 END AS VL_AJ_CREDITOS,
       (SELECT coalesce(sum(I.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
          WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
            AND H.EFD_GIA = 1
            AND H.TIPO = 'C'
            AND coalesce(H.ESTORNO, 0) = 0) AS VL_TOT_AJ_CREDITOS,
       coalesce(A.ESTORNO_DEBITO, 0) AS VL_ESTORNOS_DEB,
       A.SALDO_CREDOR_PERIODO_ANTERIOR AS VL_SLD_CREDOR_ANT,
       A.SALDO_DEVEDOR AS VL_SLD_APURADO,
       A.DEDUCAO AS VL_TOT_DED,
       A.IMPOSTO_RECOLHER AS VL_ICMS_RECOLHER,
       A.SALDO_CREDOR_TRANSPORTAR AS VL_SLD_CREDOR_TRANSPORTAR,
       (SELECT coalesce(sum(I.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
          WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
            AND H.EFD_GIA = 1
            AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') IN ('F', 'U')
            AND (H.TIPO = 'D' OR coalesce(nullif(btrim(I.ORIGEM), ''), 'M') = 'U')
            AND coalesce(H.ESTORNO, 0) = 0)
       + (SELECT coalesce(sum(trunc(NE.VALOR_ICMS_DIFERENCIAL, 2)), 0)
   FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS NE
  WHERE NE.CODIGO_EMPRESA = A.CODIGO_EMPRESA
    AND coalesce(NE.COD_SIT, ' ') NOT IN ('02', '03', '04', '05')
    AND NE.DIFERENCIAL_ALIQUOTA_ICMS > 0
    AND FALSE
    AND (CASE WHEN TRUE THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END) IS NOT NULL
    AND NE.DATA_SAIDA_ENTRADA >= A.DATA_INICIAL AND NE.DATA_SAIDA_ENTRADA < CAST(A.DATA_FINAL AS date) + 1
    AND coalesce(EA.GERAR_REGISTRO_C197, 0) = 1
    AND coalesce(EA.CONS_DIF_ALIQUOTA_C197, 'I') = 'I'
    AND substr(CASE WHEN TRUE THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END, 3, 1) = '7'
    AND substr(CASE WHEN TRUE THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END, 4, 1) = '0')
       + (SELECT coalesce(sum(trunc(NE.VALOR_ICMS_DIFERENCIAL, 2)), 0)
   FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS NE
  WHERE NE.CODIGO_EMPRESA = A.CODIGO_EMPRESA
    AND coalesce(NE.COD_SIT, ' ') NOT IN ('02', '03', '04', '05')
    AND NE.DIFERENCIAL_ALIQUOTA_ICMS > 0
    AND FALSE
    AND (CASE WHEN TRUE THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END) IS NOT NULL
    AND NE.DATA_SAIDA_ENTRADA >= A.DATA_INICIAL AND NE.DATA_SAIDA_ENTRADA < CAST(A.DATA_FINAL AS date) + 1
    AND coalesce(EA.GERAR_REGISTRO_D197, 0) = 1
    AND coalesce(EA.CONS_DIF_ALIQUOTA_D197, 'I') = 'I'
    AND substr(CASE WHEN TRUE THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END, 3, 1) = '7'
    AND substr(CASE WHEN TRUE THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')
            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END, 4, 1) = '0')
       + CASE WHEN FALSE AND coalesce(EA.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 1
              THEN (SELECT coalesce(sum(I.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
          WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
            AND H.EFD_GIA = 1
            AND H.TIPO = 'D'
            AND H.EXTRA_APURACAO = 1
            AND coalesce(H.ESTORNO, 0) = 0
            AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') NOT IN ('F', 'U'))
              ELSE 0 END AS DEB_ESP
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA EA ON EA.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
   AND A.TIPO = 'P'
UNION ALL
SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) X
