-- The states with a DIFAL/FCP assessment in the period; from 012 also the states of 0015 without one.
SELECT DISTINCT 'E300' AS REG, X.UF, to_char(A.DATA_INICIAL, 'DDMMYYYY') AS DT_INI, to_char(A.DATA_FINAL, 'DDMMYYYY') AS DT_FIN
  FROM (SELECT D.UF FROM KARDO_FIS.APURACAO_DIFAL D
         WHERE D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
        UNION
        SELECT E.UF FROM KARDO_FIS.APURACAO_ICMS AP
          JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = AP.CODIGO_EMPRESA
         WHERE AP.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
           AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.APURACAO_DIFAL D
                            WHERE D.ID_APURACAO_ICMS = AP.ID_APURACAO_ICMS)
/*@in 012-017*/        UNION
        SELECT T.UF_DEST FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0015 T
         WHERE nullif(btrim(T.UF_DEST), '') IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.APURACAO_DIFAL D
                            WHERE D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
                              AND D.UF = T.UF_DEST)/*@end*/) X
  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
 ORDER BY X.UF
