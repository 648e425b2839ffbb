-- The book observations of the file's documents (0460).
SELECT O.ID_OBSERVACAO_LIVRO, O.DESCRICAO FROM KARDO_FIS.OBSERVACAO_LIVRO O
 WHERE nullif(btrim(O.DESCRICAO), '') IS NOT NULL
   AND O.ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
                             WHERE V.REGISTRO_EFD IN ('C100', 'D100'/*@in 017-017*/, 'C800'/*@end*/)
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
                            UNION
                            SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                             WHERE V.REGISTRO_EFD IN ('C100', 'D100'/*@in 017-017*/, 'C800'/*@end*/)
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.MODELO <> '65')
