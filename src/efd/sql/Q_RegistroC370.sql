-- The sales items of a C350 note, numbered in their order.
-- 002 and 003 write a product as "P" and its code.
SELECT 'C370' AS REG,
       CAST(row_number() OVER (PARTITION BY I.ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA) AS text) AS NUM_ITEM,
       /*@in 002-003*/CASE WHEN I.PRODUTO LIKE 'M%' THEN '' ELSE 'P' END || /*@end*/I.PRODUTO AS COD_ITEM,
       replace(to_char(trunc(I.QUANTIDADE, 3), 'FM9999999990.000'), '.', ',') AS QTD, I.UNIDADE AS UNID,
       replace(to_char(round(coalesce(I.TOTAL_ITEM, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ITEM,
       replace(to_char(trunc(coalesce(I.VALOR_DESCONTO, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DESC,
       I.ID_NOTA_FISCAL
  FROM (/*@inclui vendas_consumidor*/
) I
 WHERE I.C350 AND I.C370 AND I.VENDA AND NOT I.CANCELADA
 ORDER BY I.ID_NOTA_FISCAL, I.NUMERO_ITEM, I.ID_ITEM_NOTA
