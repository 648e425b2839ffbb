-- The conditions of the inbound notes of the period with a rate difference and a book
-- observation, but no adjustment code for the difference (016 on: the note's own code first).
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
   AND coalesce(V.COD_SIT, ' ') NOT IN ('02', '03', '04', '05')
   AND V.DIFERENCIAL_ALIQUOTA_ICMS > 0
   AND EXISTS (SELECT 1 FROM KARDO_FIS.OBSERVACAO_LIVRO O
                WHERE O.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL AND O.DESCRICAO IS NOT NULL)
   AND /*@in 011-015*/nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), '')/*@end*//*@in 016-017*/coalesce(nullif(btrim(V.COD_AJUSTE_DIFAL), ''), nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), ''))/*@end*/ IS NULL
 ORDER BY V.SEQUENCIAL_NOTA_ENTRADA
