-- The period's entry documents, one line each; the NF-e and CT-e with their access key from
-- 04/2012 on or when the company issued them.
SELECT '5200' AS REG, '0' AS IND_OPER, D.DT_DOC, D.TIPO_DOC, D.SER, D.NUM_DOC, D.COD_PART, D.DT_ES AS DT_ENT,
       D.VL_DOC, D.VL_BC_ICMS, D.VL_ICMS,
       CASE WHEN D.TIPO_DOC IN ('31', '32') AND (CAST(:data_inicial AS date) >= DATE '2012-04-01' OR D.EMITENTE = 0)
            THEN D.CHAVE_ACESSO ELSE '' END AS CHV_DOC,
       D.ID_NOTA_FISCAL
  FROM kardo_fis.pgvat_documentos(CAST(:codigo_empresa AS integer), CAST(:data_inicial AS timestamp),
                                  CAST(:data_final AS timestamp), false) D
 ORDER BY D.DATA_ORDEM, D.DOCUMENTO, D.ID_NOTA_FISCAL
