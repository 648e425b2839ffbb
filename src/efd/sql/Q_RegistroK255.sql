-- What came back from the processors for the K250 product on its closing day: the items of the return
-- invoices, each with the substitute the product's technical sheet names for it. 014 writes the
-- material of a product as that product and closes an order by the end of its production, joint
-- orders included.
SELECT 'K255' AS REG, to_char(CAST(:data_consumo AS date), 'DDMMYYYY') AS DT_CONS,
       I.COD_ITEM,
       replace(to_char(coalesce(sum(IE.QUANTIDADE), 0), 'FM99999999999999990.000'), '.', ',') AS QTD,
       coalesce((SELECT S.CODIGO_ITEM_SUBSTITUTO FROM KARDO_PCP.FICHA_TECNICA_ITEM_SUB S
                  WHERE S.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)
                    AND S.COD_ITEM = I.COD_ITEM), ' ') AS COD_INS_SUBST,
       CASE WHEN left(I.COD_ITEM, 1) = 'M' THEN IE.CODIGO_MATERIAL ELSE 0 END AS ITEM_MATERIAL
  FROM KARDO_PCP.TABELA_PCP_RET_BENEFICIAMENTO R
  JOIN KARDO_MAT.ITEM_ENTRADA IE ON IE.ID_ITEM_NOTA = R.ID_ITEM_NOTA
  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IE.CODIGO_MATERIAL
 CROSS JOIN LATERAL (SELECT /*@in 014-014*/coalesce((SELECT CAST(PR.CODIGO_PRODUTO AS text) FROM KARDO_VEN.PRODUTO PR
                                               WHERE PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND M.TIPO_MATERIAL = 'P'
                                                 AND PR.PRINCIPAL = 1),
                            /*@end*/'M' || IE.CODIGO_MATERIAL/*@in 014-014*/)/*@end*/ AS COD_ITEM) I
  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = R.ID_TABELA_PCP
  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO
 WHERE R.TIPO_RETORNO = 'A'
   AND M.APLICACAO_DIRETA = 0
   AND EXISTS (SELECT 1 FROM KARDO_FIS.TIPO_ITEM_EFD TK WHERE TK.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD
                   AND TK.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '10'))
   AND LP.TIPO_PROCESSO = 'B'/*@in 011-013,015-017*/
   AND coalesce(O.PRODUCAO_CONJUNTA, 0) = 0/*@end*/
   AND /*@in 011-013,015-017*/O.DATA_FECHAMENTO/*@end*//*@in 014-014*/O.DATA_ENCERRAMENTO/*@end*/ >= CAST(:data_consumo AS date)
   AND /*@in 011-013,015-017*/O.DATA_FECHAMENTO/*@end*//*@in 014-014*/O.DATA_ENCERRAMENTO/*@end*/ < CAST(:data_consumo AS date) + 1
   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)
   AND O.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)
 GROUP BY I.COD_ITEM, IE.CODIGO_MATERIAL
 ORDER BY I.COD_ITEM COLLATE "C"
