-- The period's exit documents, one line each, as 5200 without the operation indicator; only the
-- NF-e with its access key.
SELECT '5400' AS REG, D.DT_DOC, D.TIPO_DOC, D.SER, D.NUM_DOC, D.COD_PART, D.DT_ES AS DT_SAI,
       D.VL_DOC, D.VL_BC_ICMS, D.VL_ICMS,
       CASE WHEN D.TIPO_DOC = '31' AND (CAST(:data_inicial AS date) >= DATE '2012-04-01' OR D.EMITENTE = 0)
            THEN D.CHAVE_ACESSO ELSE '' END AS CHV_DOC,
       D.ID_NOTA_FISCAL
  FROM kardo_fis.pgvat_documentos(CAST(:codigo_empresa AS integer), CAST(:data_inicial AS timestamp),
                                  CAST(:data_final AS timestamp), true) D
 ORDER BY D.DATA_ORDEM, D.DOCUMENTO, D.ID_NOTA_FISCAL
