-- The obligations to pay of the DIFAL/FCP assessment of the state bound as uf.
SELECT 'E316' AS REG, '003' AS COD_OR, replace(to_char(trunc(coalesce(sum(D.IMPOSTO_RECOLHER), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_OR,
       coalesce(to_char(D.DATA_VENCIMENTO_RECOLHER, 'DDMMYYYY'), ' ') AS DT_VCTO, coalesce(nullif(btrim(D.CODIGO_RECEITA_EFD), ''), ' ') AS COD_REC,
       ' ' AS NUM_PROC, ' ' AS IND_PROC, ' ' AS PROC, ' ' AS TXT_COMPL,
       to_char(A.DATA_FINAL, 'MMYYYY') AS MES_REF
  FROM KARDO_FIS.APURACAO_DIFAL D
  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = D.ID_APURACAO_ICMS
 WHERE D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
   AND D.UF = CAST(:uf AS text)
   AND D.IMPOSTO_RECOLHER > 0
 GROUP BY A.DATA_FINAL, D.DATA_VENCIMENTO_RECOLHER, D.CODIGO_RECEITA_EFD
 ORDER BY DT_VCTO, COD_REC
