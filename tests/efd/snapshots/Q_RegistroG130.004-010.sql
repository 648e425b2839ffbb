SELECT DISTINCT 'G130' AS REG, '1' AS IND_EMIT, CAST(V.COD_PART AS text) AS COD_PART, V.MODELO AS COD_MOD,
       substr(btrim(V.SERIE), 1, 3) AS SER, substr(CAST(V.DOCUMENTO AS text), 1, 9) AS NUM_DOC,
       coalesce(V.CHAVE_ACESSO, ' ') AS CHV_NFE_CTE, to_char(V.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC,
       ' ' AS NUM_DA,
       V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, B.ID_BEM,
       CAST(:vl_imob_icms_op AS text) AS VL_IMOB_ICMS_OP, CAST(:vl_imob_icms_st AS text) AS VL_IMOB_ICMS_ST,
       CAST(:vl_imob_icms_frt AS text) AS VL_IMOB_ICMS_FRT, CAST(:vl_imob_icms_dif AS text) AS VL_IMOB_ICMS_DIF
  FROM KARDO_FIS.BEM B
  JOIN KARDO_FIS.V_NOTA_ENTRADA_ICMS V ON V.ID_ITEM_NOTA = B.ID_ITEM_NOTA
 WHERE B.ID_BEM = CAST(:id_bem AS integer)
   AND V.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
   AND CAST(:tipo_mov AS text) IN ('SI', 'IM', 'IA', 'MC', 'AT', 'PE', 'OT')
 ORDER BY V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA
