SELECT 'D510' AS REG, CAST(row_number() OVER (ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA) AS text) AS NUM_ITEM,
       V.PRODUTO AS COD_ITEM,
       coalesce((SELECT CAST(M.CODIGO_GENERO AS text) FROM KARDO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = V.CODIGO_MATERIAL), ' ') AS COD_CLASS,
       replace(to_char(coalesce(V.QUANTIDADE, 0), 'FM9999999999990.000'), '.', ',') AS QTD, V.UNIDADE AS UNID,
       replace(to_char(round(coalesce(V.TOTAL_ITEM, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ITEM,
       replace(to_char(trunc(coalesce(V.VALOR_DESCONTO, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DESC,
       V.CST_ICMS, CAST(V.CFOP AS text) AS CFOP,
       replace(to_char(trunc(coalesce(V.BASE_CALCULO_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS,
       replace(to_char(trunc(coalesce(V.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS ALIQ_ICMS,
       replace(to_char(trunc(coalesce(V.VALOR_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS,
       replace(to_char(trunc(coalesce(V.BASE_CALCULO_ST, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_BC_ICMS_UF,
       replace(to_char(trunc(coalesce(V.VALOR_ICMS_ST, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_UF,
       '0' AS IND_REC,
       CAST(V.ID_ENTIDADE AS text) AS COD_PART,
       replace(to_char(trunc(coalesce(V.VALOR_PIS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_PIS,
       replace(to_char(trunc(coalesce(V.VALOR_COFINS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_COFINS,
       ' ' AS COD_CTA
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D510*/
/*@end*/   AND V.GERAREGISTROITEM = 1
   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA
