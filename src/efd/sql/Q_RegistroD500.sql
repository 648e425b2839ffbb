-- The communication bills of both directions, one row per document with the sums of its items:
-- outbound by issue date, inbound by the later of entry and issue date; outbound ones not in the
-- profile "B", which 002 always is. 003 writes the subscriber type on every line. 011 to 013 blank
-- the entry/exit date and the observation code of a cancelled document and write its total as the
-- services' value; 002 to 004 point to the remark only for a category that switches 0450 on. From
-- 012 the bill's account is its items' (the highest); 014 writes one line per account of its items,
-- each with the sums of its own.
SELECT 'D500' AS REG,
       X.IND_OPER, X.IND_EMIT, CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE CAST(X.COD_PART AS text) END AS COD_PART,
       X.COD_MOD, coalesce(X.COD_SIT, '00') AS COD_SIT,
       substr(kardo.retira_espacos(X.SERIE), 1, 3) AS SER, ' ' AS SUB, CAST(X.DOCUMENTO AS text) AS NUM_DOC,
       to_char(X.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC,
/*@in 002-010,014-017*/       to_char(X.DT_A_P, 'DDMMYYYY') AS DT_A_P,
/*@end*//*@in 011-013*/       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE to_char(X.DT_A_P, 'DDMMYYYY') END AS DT_A_P,
/*@end*/       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_DOC,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.DESCONTO, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_DESC,
/*@in 002-010,014-017*/       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.SERVICOS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_SERV,
/*@end*//*@in 011-013*/       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_SERV,
/*@end*/       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.NAO_TRIBUTADO, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_SERV_NT,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE '0,00' END AS VL_TERC,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE '0,00' END AS VL_DA,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.BASE, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_BC_ICMS,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_ICMS,
/*@in 005-010,014-017*/       coalesce(X.COD_OBS, ' ') AS COD_INF,
/*@end*//*@in 002-004*/       CASE WHEN kardo_fis.registros_nota(X.ID_NOTA_FISCAL) @> ARRAY['0450'] THEN coalesce(X.COD_OBS, ' ') ELSE ' ' END AS COD_INF,
/*@end*//*@in 011-013*/       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE coalesce(X.COD_OBS, ' ') END AS COD_INF,
/*@end*/       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.PIS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_PIS,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.COFINS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_COFINS,
/*@in 002-011*/       ' ' AS COD_CTA,
/*@end*//*@in 012-017*/       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03') THEN ' ' ELSE coalesce(X.COD_CTA, ' ') END AS COD_CTA,
/*@end*/       CASE WHEN coalesce(X.SITUACAO_NFE, 'A') IN ('C', 'G')/*@in 003-003*/ AND FALSE/*@end*/ THEN ' ' ELSE '1' END AS TP_ASSINANTE,
       X.ID_NOTA_FISCAL
  FROM (
SELECT '1' AS IND_OPER,
       '0' AS IND_EMIT,
       V.COD_PART, V.MODELO AS COD_MOD, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO,
       V.DATA_SAIDA_ENTRADA AS DT_A_P,
       V.VALOR_TOTAL, sum(coalesce(V.VALOR_DESCONTO, 0)) AS DESCONTO, sum(coalesce(V.TOTAL_ITEM, 0)) AS SERVICOS,
       sum(coalesce(V.VALOR_ICMS_ISENTAS, 0) + coalesce(V.VALOR_ICMS_OUTRAS, 0)) AS NAO_TRIBUTADO,
       sum(coalesce(V.BASE_CALCULO_ICMS, 0)) AS BASE, sum(coalesce(V.VALOR_ICMS, 0)) AS ICMS,
       sum(coalesce(V.VALOR_PIS, 0)) AS PIS, sum(coalesce(V.VALOR_COFINS, 0)) AS COFINS, V.COD_OBS,
/*@in 002-013,015-017*/       max(V.COD_CTA_ITEM COLLATE "C") AS COD_CTA,
/*@end*//*@in 014-014*/       V.COD_CTA_ITEM AS COD_CTA,
/*@end*/       1 AS SAIDA, V.ID_NOTA_FISCAL
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
  LEFT JOIN KARDO_FIS.CTE T ON T.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = T.ID_CIDADE_INICIO
  LEFT JOIN KARDO_FIN.CIDADE CF ON CF.ID_CIDADE = T.ID_CIDADE_FIM
  LEFT JOIN KARDO_FIN.CEP PE ON PE.CEP = V.CEP_EMPRESA
  LEFT JOIN KARDO_FIN.CIDADE CE ON CE.ID_CIDADE = PE.CODIGO_CIDADE
 WHERE V.REGISTRO_EFD = 'D500'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D500*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND /*@periodo V.DATA_EMISSAO*/
   AND coalesce(V.IND_PERFIL, 'A') <> 'B'
/*@in 002-002*/   AND FALSE
/*@end*/ GROUP BY V.COD_PART, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA,
          V.VALOR_TOTAL, V.COD_OBS, V.EMITENTE, V.ID_NOTA_FISCAL/*@in 014-014*/, V.COD_CTA_ITEM/*@end*/
UNION ALL
SELECT '0' AS IND_OPER,
       CAST(coalesce(V.EMITENTE, 1) AS text) AS IND_EMIT,
       V.COD_PART, V.MODELO AS COD_MOD, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO,
       greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) AS DT_A_P,
       V.VALOR_TOTAL, sum(coalesce(V.VALOR_DESCONTO, 0)) AS DESCONTO, sum(coalesce(V.TOTAL_ITEM, 0)) AS SERVICOS,
       sum(coalesce(V.VALOR_ICMS_ISENTAS, 0) + coalesce(V.VALOR_ICMS_OUTRAS, 0)) AS NAO_TRIBUTADO,
       sum(coalesce(V.BASE_CALCULO_ICMS, 0)) AS BASE, sum(coalesce(V.VALOR_ICMS, 0)) AS ICMS,
       sum(coalesce(V.VALOR_PIS, 0)) AS PIS, sum(coalesce(V.VALOR_COFINS, 0)) AS COFINS, V.COD_OBS,
/*@in 002-013,015-017*/       max(V.COD_CTA_ITEM COLLATE "C") AS COD_CTA,
/*@end*//*@in 014-014*/       V.COD_CTA_ITEM AS COD_CTA,
/*@end*/       0 AS SAIDA, V.ID_NOTA_FISCAL
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
  LEFT JOIN KARDO_FIS.CTE T ON T.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = T.ID_CIDADE_INICIO
  LEFT JOIN KARDO_FIN.CIDADE CF ON CF.ID_CIDADE = T.ID_CIDADE_FIM
  LEFT JOIN KARDO_FIN.CEP PE ON PE.CEP = V.CEP_EMPRESA
  LEFT JOIN KARDO_FIN.CIDADE CE ON CE.ID_CIDADE = PE.CODIGO_CIDADE
 WHERE V.REGISTRO_EFD = 'D500'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D500*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND /*@periodo greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)*/
 GROUP BY V.COD_PART, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA,
          V.VALOR_TOTAL, V.COD_OBS, V.EMITENTE, V.ID_NOTA_FISCAL/*@in 014-014*/, V.COD_CTA_ITEM/*@end*/
) X
 ORDER BY X.DOCUMENTO, X.ID_NOTA_FISCAL, X.COD_CTA COLLATE "C"
