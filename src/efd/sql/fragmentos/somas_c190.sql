-- The sums of one C190 group of a note's items (X), and for 003 whether the note has a sale (a CFOP 5
-- with a value) among its groups.
sum(X.VALOR_CONTABIL) AS VL_OPR, sum(X.BASE_CALCULO_ICMS) AS VL_BC_ICMS, sum(X.VALOR_ICMS) AS VL_ICMS,
               sum(X.BASE_CALCULO_ST) AS VL_BC_ICMS_ST, sum(CASE WHEN X.BASE_CALCULO_ST = 0 THEN 0 ELSE X.VALOR_ICMS_ST END) AS VL_ICMS_ST,
               sum(X.VALOR_REDUCAO_BASE_CALCULO + X.REDUCAO_ISENCAO) AS VL_RED_BC,
               sum(CASE WHEN X.ALIQUOTA_IPI = 0 THEN 0 ELSE X.VLR_IPI_ITEM END) AS VL_IPI/*@in 003-003*/,
               bool_or(bool_or(CAST(X.CFOP AS text) LIKE '5%' AND X.TOTAL_ITEM > 0)) OVER () AS VENDA/*@end*/
