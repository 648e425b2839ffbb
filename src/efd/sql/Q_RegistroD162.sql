-- The transported documents of the D100 document's freights; 004 cuts the volume count, the others
-- round it.
SELECT DISTINCT ON (FR.ID_FRETE_CTRC) 'D162' AS REG, G.MODELO AS COD_MOD, substr(btrim(G.SERIE), 1, 3) AS SER,
       CAST(G.DOCUMENTO AS text) AS NUM_DOC,
       to_char(G.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC,
       replace(to_char(trunc(coalesce(G.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_DOC,
       replace(to_char(trunc(coalesce(G.TOTAL_PRODUTOS, 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_MERC,
       CAST(CAST(/*@in 004-004*/trunc(/*@end*/coalesce(G.QUANTIDADE_VOLUMES, 0)/*@in 004-004*/)/*@end*/ AS bigint) AS text) AS QTD_VOL,
       replace(to_char(trunc(coalesce(G.PESO_BRUTO, 0), 2), 'FM9999999999999990.00'), '.', ',') AS PESO_BRT,
       replace(to_char(trunc(coalesce(G.PESO_LIQUIDO, 0), 2), 'FM9999999999999990.00'), '.', ',') AS PESO_LIQ
  FROM KARDO_PEC.FRETE_CTRC FR
  JOIN KARDO_FIS.V_NOTA_SAIDA_ICMS V ON V.ID_NOTA_FISCAL = FR.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIN.CIDADE CC ON CC.ID_CIDADE = FR.ID_CIDADE_COLETA
  LEFT JOIN KARDO_FIN.CIDADE CD ON CD.ID_CIDADE = FR.ID_CIDADE_ENTREGA
  JOIN KARDO_FIS.V_NOTA_SAIDA_ICMS G ON G.SEQUENCIAL_NOTA_SAIDA = FR.SEQUENCIAL_NOTA_SAIDA
 WHERE FR.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
/*@in 002-004*/   AND kardo_fis.registros_nota(FR.ID_NOTA_FISCAL) @> ARRAY['D162']
/*@end*/   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 ORDER BY FR.ID_FRETE_CTRC
