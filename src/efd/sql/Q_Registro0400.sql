-- The natures written in COD_NAT: the CFOPs of the C170 lines (C590, D190 and D590 carry a CFOP
-- without a nature code); 002 to 004 of the categories that switch 0400 on.
SELECT '0400' AS REG, lpad(N.CFOP, 4, '0') AS COD_NAT, substr(N.NOME, 1, 255) AS DESCR_NAT
  FROM KARDO_MAT.NATUREZA_OPERACAO N
 WHERE N.CFOP IN (SELECT V.CFOP FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
                   WHERE V.REGISTRO_EFD IN ('C100')
/*@in 002-004*/   AND kardo_fis.registros_categoria(V.TIPO_DOCUMENTO, V.CATEGORIA) @> ARRAY['0400', 'C100', 'C170']
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.GERAREGISTROITEM = 1 AND V.QUANTIDADE > 0
                  UNION
                  SELECT V.CFOP FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                   WHERE V.REGISTRO_EFD IN ('C100')
/*@in 002-004*/   AND kardo_fis.registros_categoria(V.TIPO_DOCUMENTO, V.CATEGORIA) @> ARRAY['0400', 'C100', 'C170']
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.GERAREGISTROITEM = 1 AND V.QUANTIDADE > 0
)
 ORDER BY COD_NAT
