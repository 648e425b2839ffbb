SELECT 'G140' AS REG, CAST(row_number() OVER (ORDER BY V.ID_ITEM_NOTA) AS text) AS NUM_ITEM,
       V.PRODUTO AS COD_ITEM,
       replace(to_char(coalesce(trunc(V.QUANTIDADE, 3), 0), 'FM99999999999999990.00000'), '.', ',') AS QTD,
       btrim(V.UNIDADE) AS UNID,
       CAST(:vl_imob_icms_op AS text) AS VL_ICMS_OP_APLICADO, CAST(:vl_imob_icms_st AS text) AS VL_ICMS_ST_APLICADO,
       CAST(:vl_imob_icms_frt AS text) AS VL_ICMS_FRT_APLICADO, CAST(:vl_imob_icms_dif AS text) AS VL_ICMS_DIF_APLICADO,
       CASE WHEN V.CODIGO_PRODUTO IS NULL THEN V.CODIGO_MATERIAL ELSE 0 END AS ITEM_MATERIAL
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
  JOIN KARDO_FIS.BEM B ON B.ID_ITEM_NOTA = V.ID_ITEM_NOTA
 WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
   AND V.ID_ITEM_NOTA = CAST(:id_item_nota AS integer)
   AND B.ID_BEM = CAST(:id_bem AS integer)
