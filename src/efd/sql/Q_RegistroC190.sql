-- Items of the C100 documents grouped per CST, CFOP and rate; the key of the group orders the
-- groups and binds C191 to its own group. 003 points to the observation of the document's book
-- entry (0460): an inbound one's, and an outbound one's of a consumer sales category with a sale
-- (the note's category, observation and items come with its rows: nothing is looked up per group).
-- The items are the invoice views' rows, read from their tables by the key of each note of the
-- period and grouped within the note (a group never spans two notes): no grouping of every item
-- of the month at once.
SELECT 'C190' AS REG, coalesce(G.CST_ICMS, ' ') AS CST_ICMS, G.CFOP, kardo_fis.efd_valor(G.ALIQUOTA_ICMS, 2) AS ALIQ_ICMS,
       kardo_fis.efd_valor(G.VL_OPR, 2) AS VL_OPR, kardo_fis.efd_valor(G.VL_BC_ICMS, 2) AS VL_BC_ICMS, kardo_fis.efd_valor(G.VL_ICMS, 2) AS VL_ICMS, kardo_fis.efd_valor(G.VL_BC_ICMS_ST, 2) AS VL_BC_ICMS_ST, kardo_fis.efd_valor(G.VL_ICMS_ST, 2) AS VL_ICMS_ST,
       kardo_fis.efd_valor(G.VL_RED_BC, 2) AS VL_RED_BC, kardo_fis.efd_valor(G.VL_IPI, 2) AS VL_IPI, /*@in 002-002,004-017*/' '/*@end*//*@in 003-003*/CASE WHEN (G.TIPO_OPERACAO, G.CATEGORIA) IN (SELECT R.TIPO_DOCUMENTO, R.CATEGORIA FROM kardo_fis.registros_das_categorias() R WHERE R.REGISTROS @> ARRAY['0460']) IS NOT TRUE
              OR kardo_fis.texto_observacao(G.OBSERVACOES) IS NULL THEN ' '
            WHEN G.TIPO_OPERACAO = 0
              OR (G.TIPO_OPERACAO, G.CATEGORIA) IN (SELECT R.TIPO_DOCUMENTO, R.CATEGORIA FROM kardo_fis.registros_das_categorias() R
                                                    WHERE R.REGISTROS @> ARRAY['C320'] OR R.REGISTROS @> ARRAY['C350', 'C390'])
                 AND G.VENDA
            THEN lpad(right(CAST(G.ID_NOTA_FISCAL AS text), 6), 6, '0') ELSE ' ' END/*@end*/ AS COD_OBS,
       G.ID_NOTA_FISCAL, lpad(CAST(G.ID_NOTA_FISCAL AS text), 12, '0') || '|' || coalesce(G.CST_ICMS, '') || '|' || G.CFOP || '|' || to_char(G.ALIQUOTA_ICMS, 'FM000.0000') AS CHAVE_C190
  FROM (SELECT 1 AS TIPO_OPERACAO, N.ID_NOTA_FISCAL,/*@in 003-003*/ N.CATEGORIA, N.OBSERVACOES,/*@end*/ S.*
  FROM (/*@inclui notas_saida_c100*/) N
 CROSS JOIN LATERAL (SELECT X.CST_ICMS, X.CFOP, X.ALIQUOTA_ICMS, /*@inclui somas_c190*/
          FROM (SELECT IT.CST_ICMS, IT.CFOP, IT.ALIQUOTA_ICMS, IT.VALOR_CONTABIL, IT.BASE_CALCULO_ICMS, IT.VALOR_ICMS,
                       IT.BASE_CALCULO_ICMS_ST AS BASE_CALCULO_ST, IT.VALOR_ICMS_ST, IT.REDUCAO_BASE_ICMS AS VALOR_REDUCAO_BASE_CALCULO,
                       0 AS REDUCAO_ISENCAO, IT.VALOR_IPI AS VLR_IPI_ITEM, IT.ALIQUOTA_IPI, IT.VALOR_TOTAL AS TOTAL_ITEM
                  FROM KARDO_VEN.ITEM_SAIDA_PRODUTO IT
                 WHERE IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA
                UNION ALL
                SELECT IT.CST_ICMS, IT.CFOP, IT.ALIQUOTA_ICMS, IT.VALOR_CONTABIL, IT.BASE_CALCULO_ICMS, IT.VALOR_ICMS,
                       IT.BASE_CALCULO_ICMS_ST, IT.VALOR_ICMS_ST, IT.REDUCAO_BASE_ICMS,
                       0, CAST(0 AS numeric(15,2)), CAST(0 AS numeric(7,4)), IT.VALOR_TOTAL
                  FROM KARDO_MAT.ITEM_NOTA_SERVICO IT
                 WHERE IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA) X
         GROUP BY X.CST_ICMS, X.CFOP, X.ALIQUOTA_ICMS) S
 WHERE coalesce(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
/*@in 002-004*/   AND /*@inclui categoria_liga nota=N registro=C190*/
/*@end*/UNION ALL
SELECT 0, N.ID_NOTA_FISCAL,/*@in 003-003*/ N.CATEGORIA, N.OBSERVACOES,/*@end*/ S.*
  FROM (/*@inclui notas_entrada_c100*/) N
 CROSS JOIN LATERAL (SELECT X.CST_ICMS, X.CFOP, X.ALIQUOTA_ICMS, /*@inclui somas_c190*/
          FROM (SELECT IT.CST_ICMS, IT.CFOP, IT.ALIQUOTA_ICMS, IT.VALOR_CONTABIL, IT.BASE_CALCULO_ICMS, IT.VALOR_ICMS,
                       CASE WHEN CAST(IT.CFOP AS text) = '1403' THEN 0 ELSE IT.BASE_CALCULO_ICMS_ST END AS BASE_CALCULO_ST,
                       CASE WHEN CAST(IT.CFOP AS text) = '1403' THEN 0 ELSE IT.VALOR_ICMS_ST END AS VALOR_ICMS_ST,
                       IT.REDUCAO_BASE_ICMS AS VALOR_REDUCAO_BASE_CALCULO,
                       /*@in 017-017*/IT.BASE_ISENCAO_ICMS * IT.ALIQUOTA_ISENCAO_ICMS / 100/*@end*//*@in 002-016*/0/*@end*/ AS REDUCAO_ISENCAO,
                       IT.VALOR_IPI AS VLR_IPI_ITEM, IT.ALIQUOTA_IPI, IT.VALOR_TOTAL AS TOTAL_ITEM
                  FROM KARDO_MAT.ITEM_ENTRADA IT
                 WHERE IT.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA) X
         GROUP BY X.CST_ICMS, X.CFOP, X.ALIQUOTA_ICMS) S
 WHERE coalesce(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
/*@in 002-004*/   AND /*@inclui categoria_liga nota=N registro=C190*/
/*@end*/) G
 ORDER BY lpad(CAST(G.ID_NOTA_FISCAL AS text), 12, '0') || '|' || coalesce(G.CST_ICMS, '') || '|' || G.CFOP || '|' || to_char(G.ALIQUOTA_ICMS, 'FM000.0000') COLLATE "C"
