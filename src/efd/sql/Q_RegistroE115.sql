-- The declaratory values of the assessment's entries.
SELECT 'E115' AS REG, btrim(I.CODIGO_AJUSTE) AS COD_INF_ADIC, replace(to_char(coalesce(I.VALOR, 0), 'FM99999999999999990.00'), '.', ',') AS VL_INF_ADIC,
       CASE WHEN coalesce(nullif(btrim(I.ORIGEM), ''), 'M') = 'F' THEN btrim(I.OBSERVACAO) ELSE btrim(H.DESCRICAO) END AS DESCR_COMPL_AJ
  FROM KARDO_FIS.APURACAO_ICMS_ITEM I
  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS
  JOIN KARDO_FIS.EMPRESA EA ON EA.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE I.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
   AND A.TIPO = 'P'
   AND H.EFD_GIA = 1
   AND EA.UF IN ('BA', 'PB', 'AL', 'GO', 'MG', 'TO', 'AC', 'AP', 'AM', 'DF', 'MT', 'PR', 'RJ', 'RS')
   AND coalesce(H.ESTORNO, 0) = 0
   AND (coalesce(nullif(btrim(I.ORIGEM), ''), 'M') IN ('F', 'U')
        OR (:desde_017
            AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') = 'I'
            AND H.TIPO = 'T'))
 ORDER BY I.ID_APURACAO_ICMS_ITEM
