-- The natures written in COD_NAT: the CFOPs of the C170 lines (C590, D190 and D590 carry a CFOP
-- without a nature code); 002 to 004 of the categories that switch 0400 on, asked once per CFOP,
-- kind of document and category (OFFSET 0 keeps the question above the distinct rows).
SELECT '0400' AS REG, lpad(N.CFOP, 4, '0') AS COD_NAT, substr(N.NOME, 1, 255) AS DESCR_NAT
  FROM KARDO_MAT.NATUREZA_OPERACAO N
 WHERE N.CFOP IN (SELECT X.CFOP FROM (SELECT DISTINCT V.CFOP/*@in 002-004*/, V.TIPO_DOCUMENTO, V.CATEGORIA/*@end*/ FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
                   WHERE V.REGISTRO_EFD IN ('C100')
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.GERAREGISTROITEM = 1 AND V.QUANTIDADE > 0
                  UNION
                  SELECT DISTINCT V.CFOP/*@in 002-004*/, V.TIPO_DOCUMENTO, V.CATEGORIA/*@end*/ FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                   WHERE V.REGISTRO_EFD IN ('C100')
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.GERAREGISTROITEM = 1 AND V.QUANTIDADE > 0/*@in 002-004*/
                  OFFSET 0/*@end*/
) X/*@in 002-004*/
                   WHERE kardo_fis.registros_categoria(X.TIPO_DOCUMENTO, X.CATEGORIA) @> ARRAY['0400', 'C100', 'C170']/*@end*/
)
 ORDER BY COD_NAT
