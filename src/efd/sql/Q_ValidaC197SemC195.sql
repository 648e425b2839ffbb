-- Documents with adjustments of C197 and no book observation: the report lists them. Each kind
-- of document keeps only its own rows with an adjustment, before anything else is read of them.
SELECT DISTINCT I.ID_NOTA_FISCAL
  FROM (SELECT V.ID_NOTA_FISCAL
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.VALOR_FUNDERSUL > 0 AND V.DATA_EMISSAO >= DATE '2019-03-01'
UNION ALL
SELECT V.ID_NOTA_FISCAL
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND E.GERAR_REGISTRO_C197 = 1 AND V.VALOR_DIFAL > 0
   AND /*@in 011-015*/nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), '')/*@end*//*@in 016-017*/coalesce(nullif(btrim(V.COD_AJUSTE_DIFAL), ''), nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), ''))/*@end*/ IS NOT NULL
) I
 WHERE NOT EXISTS (SELECT 1 FROM KARDO_FIS.OBSERVACAO_LIVRO O
                    WHERE O.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL AND nullif(btrim(O.DESCRICAO), '') IS NOT NULL)
 ORDER BY I.ID_NOTA_FISCAL
