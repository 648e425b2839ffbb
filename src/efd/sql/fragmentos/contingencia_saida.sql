-- The outbound NF-e of the scope issued in contingency in the period, with the end of their run.
SELECT DISTINCT V.CODIGO_FORMA_EMISSAO AS FORMA, btrim(V.SERIE) AS SERIE, CAST(V.DOCUMENTO AS numeric) AS NUMERO,
       kardo_nfe.sequencia_contingencia(CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp),
                                        V.DOCUMENTO, V.CODIGO_EMPRESA, V.SERIE, F.ID_PARAMETRO_CONTINGENCIA) AS FIM,
       PC.NUMERO_AUTORIZACAO AS NUM_AUT, V.SITUACAO_NFE
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
  JOIN KARDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
  LEFT JOIN KARDO_NFE.PARAMETRO_CONTINGENCIA PC ON PC.ID_PARAMETRO_CONTINGENCIA = F.ID_PARAMETRO_CONTINGENCIA
 WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND kardo_fis.registros_categoria(V.TIPO_DOCUMENTO, V.CATEGORIA) @> ARRAY['C100']
/*@end*/   AND V.CODIGO_FORMA_EMISSAO IN (2, 5)
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
