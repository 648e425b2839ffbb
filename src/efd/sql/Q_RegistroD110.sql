SELECT 'D110' AS REG, CAST(row_number() OVER (ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA) AS text) AS NUM_ITEM,
       V.PRODUTO AS COD_ITEM,
       replace(to_char(trunc(coalesce(V.VALOR_CONTABIL, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_SERV,
       '0' AS VL_OUT
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D110*/
/*@end*/   AND V.MODELO = '07'
   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA
