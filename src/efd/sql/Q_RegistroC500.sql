-- The bills of register C500 of the group and period with a total: inbound by the later of entry
-- and issue date, outbound by issue date (models 06, 28 and 29 only for profile A). 002 to 004 know
-- the models 06 and 28 alone (any other is 06) and a series of three characters, and point to the
-- remark only for a category that switches 0450 on.
SELECT 'C500' AS REG, CAST(D.TIPO_OPERACAO AS text) AS IND_OPER, D.IND_EMIT,
       CASE WHEN S.C THEN ' ' ELSE CAST(D.ID_ENTIDADE AS text) END AS COD_PART,
       /*@in 002-004*/CASE WHEN D.MODELO = '28' THEN D.MODELO ELSE '06' END/*@end*//*@in 005-017*/D.MODELO/*@end*/ AS COD_MOD, coalesce(D.COD_SIT, '00') AS COD_SIT,
       coalesce(substr(kardo.retira_espacos(D.SERIE), 1, /*@in 002-004*/3/*@end*//*@in 005-017*/4/*@end*/), ' ') AS SER, ' ' AS SUB, ' ' AS COD_CONS,
       substr(CAST(D.DOCUMENTO AS text), 1, 9) AS NUM_DOC,
       to_char(D.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC, to_char(D.DATA_E_S, 'DDMMYYYY') AS DT_E_S,
       CASE WHEN S.C THEN ' ' ELSE replace(to_char(trunc(coalesce(D.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_DOC, CASE WHEN S.C THEN ' ' ELSE replace(to_char(trunc(coalesce(D.DESCONTO, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_DESC, CASE WHEN S.C THEN ' ' ELSE replace(to_char(trunc(coalesce(D.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_FORN,
       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_SERV_NT, CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_TERC,
       CASE WHEN S.C THEN ' ' ELSE replace(to_char(trunc(coalesce(D.OUTRAS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_DA, CASE WHEN S.C THEN ' ' ELSE replace(to_char(trunc(coalesce(D.BC_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_BC_ICMS, CASE WHEN S.C THEN ' ' ELSE replace(to_char(trunc(coalesce(D.ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_ICMS,
       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_BC_ICMS_ST, CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_ICMS_ST,
       /*@in 002-004*/CASE WHEN kardo_fis.registros_nota(D.ID_NOTA_FISCAL) @> ARRAY['0450'] THEN coalesce(D.COD_OBS, ' ') ELSE ' ' END/*@end*//*@in 005-017*/coalesce(D.COD_OBS, ' ')/*@end*/ AS COD_INF, CASE WHEN S.C THEN ' ' ELSE replace(to_char(trunc(coalesce(D.PIS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_PIS, CASE WHEN S.C THEN ' ' ELSE replace(to_char(trunc(coalesce(D.COFINS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_COFINS,
       ' ' AS TP_LIGACAO, ' ' AS COD_GRUPO_TENSAO,
       CASE WHEN D.MODELO = '66' THEN coalesce(D.CHAVE_ACESSO, ' ') ELSE ' ' END AS CHV_DOCE,
       CASE WHEN D.MODELO = '66' THEN '1' ELSE ' ' END AS FIN_DOCE,
       ' ' AS CHV_DOCE_REF, ' ' AS IND_DEST, ' ' AS COD_MUN_DEST, ' ' AS COD_CTA,
       ' ' AS COD_MOD_DOC_REF, ' ' AS HASH_DOC_REF, ' ' AS SER_DOC_REF, ' ' AS NUM_DOC_REF,
       ' ' AS MES_DOC_REF, ' ' AS ENER_INJET, ' ' AS OUTRAS_DED,
       D.ID_NOTA_FISCAL
  FROM (SELECT I.ID_NOTA_FISCAL, max(I.TIPO_OPERACAO) AS TIPO_OPERACAO, CAST(max(I.EMITENTE) AS text) AS IND_EMIT,
               max(I.ID_ENTIDADE) AS ID_ENTIDADE, max(I.MODELO) AS MODELO, max(I.COD_SIT) AS COD_SIT,
               max(I.SERIE) AS SERIE, max(I.DOCUMENTO) AS DOCUMENTO, max(I.DATA_EMISSAO) AS DATA_EMISSAO,
               max(I.DATA_E_S) AS DATA_E_S, max(I.VALOR_TOTAL) AS VALOR_TOTAL, sum(I.VALOR_DESCONTO) AS DESCONTO,
               sum(I.VALOR_DESPESAS_ACESSORIAS) AS OUTRAS, sum(I.BASE_CALCULO_ICMS) AS BC_ICMS,
               sum(I.VALOR_ICMS) AS ICMS, sum(I.VALOR_PIS) AS PIS, sum(I.VALOR_COFINS) AS COFINS,
               max(I.COD_OBS) AS COD_OBS, max(I.CHAVE_ACESSO) AS CHAVE_ACESSO
          FROM (SELECT 1 AS TIPO_OPERACAO, V.ID_NOTA_FISCAL, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.DATA_EMISSAO,
       greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) AS DATA_E_S, V.VALOR_TOTAL, V.VALOR_DESCONTO,
       V.VALOR_DESPESAS_ACESSORIAS, V.BASE_CALCULO_ICMS, V.VALOR_ICMS, V.VALOR_PIS, V.VALOR_COFINS, V.COD_OBS,
       V.CHAVE_ACESSO
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C500'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C500*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
   AND V.VALOR_TOTAL > 0
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND (V.MODELO NOT IN ('06', '28', '29') OR V.IND_PERFIL = 'A')
/*@in 002-015*/   AND coalesce(V.IND_PERFIL, 'B') <> 'B'
/*@end*/UNION ALL
SELECT 0, V.ID_NOTA_FISCAL, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.DATA_EMISSAO,
       greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) AS DATA_E_S, V.VALOR_TOTAL, V.VALOR_DESCONTO,
       V.VALOR_DESPESAS_ACESSORIAS, V.BASE_CALCULO_ICMS, V.VALOR_ICMS, V.VALOR_PIS, V.VALOR_COFINS, V.COD_OBS,
       V.CHAVE_ACESSO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C500'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C500*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)*/
   AND V.VALOR_TOTAL > 0
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/) I
         GROUP BY I.ID_NOTA_FISCAL) D
 CROSS JOIN LATERAL (SELECT coalesce(D.COD_SIT, '00') IN ('02', '03') AS C) S
 ORDER BY D.ID_NOTA_FISCAL
