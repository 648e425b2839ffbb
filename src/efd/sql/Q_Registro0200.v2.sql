-- The items of the layouts 2.0.x (12 fields). From 007 on the texts are cut to their fields; the
-- NCM is its digits in eight places; from 008 on "99999999" is none.
SELECT '0200' AS REG,
       I.COD_ITEM,
       coalesce(nullif(/*@in 007-010*/substr(/*@end*/btrim(kardo.tira_acento(translate(coalesce(P.DESCRICAO, M.NOME, I.DESCRICAO), E'\r\n\t', '')))/*@in 007-010*/, 1, 250)/*@end*/, ''), ' ')
         AS DESCR_ITEM,
       coalesce(nullif(/*@in 007-010*/substr(/*@end*/kardo.retira_espacos(P.CODIGO_BARRAS)/*@in 007-010*/, 1, 250)/*@end*/, ''), ' ') AS COD_BARRA,
       ' ' AS COD_ANT_ITEM,
       coalesce(nullif(/*@in 007-010*/substr(/*@end*/kardo.retira_espacos(coalesce(P.CODIGO_UNIDADE_MEDIDA, M.CODIGO_UNIDADE_MEDIDA))/*@in 007-010*/, 1, 6)/*@end*/, ''), ' ') AS UNID_INV,
       I.TIPO_ITEM,
       coalesce(N.COD_NCM, ' ') AS COD_NCM,
       ' ' AS EX_IPI,
       coalesce(substr(N.COD_NCM, 1, 2), ' ') AS COD_GEN,
       ' ' AS COD_LST,
       kardo_fis.efd_valor(M.ALIQUOTA_ICMS_INTERNA, 2) AS ALIQ_ICMS,
       I.CODIGO_MATERIAL
  FROM (/*@inclui itens_v2*/
) I
  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
  LEFT JOIN KARDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
 CROSS JOIN LATERAL (SELECT nullif(lpad(I.NCM, 8, '0'), /*@in 002-007*/''/*@end*//*@in 008-010*/'99999999'/*@end*/) AS COD_NCM) N
 ORDER BY I.COD_ITEM COLLATE "C"
