-- The transport documents of both directions, one row per document with the sums of its items:
-- outbound by issue date, inbound by the later of entry and issue date. Situations 02 to 05 keep their
-- identification and blank their values; 017 leaves out situations 04 and 05 (denied, unused). The key
-- is written for models 57 and 67 (016 and 015: 57 only), unless cancelled or denied; 002 writes
-- neither key nor CT-e type, 003 and 004 the key of an outbound document alone, 004 the type "0" on
-- every outbound one; 002 and 003 write every inbound document as issued by a third party. 002 to 004 write every freight as "9" and no remark. 004 to 016 also write the
-- CT-e number voids of the period. From 012 the document's account is the highest of its items'.
SELECT 'D100' AS REG, X.IND_OPER, X.IND_EMIT,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE CAST(X.COD_PART AS text) END AS COD_PART,
       X.COD_MOD, coalesce(X.COD_SIT, '00') AS COD_SIT,
       substr(btrim(X.SERIE), 1, 3) AS SER, ' ' AS SUB, substr(CAST(X.DOCUMENTO AS text), 1, 9) AS NUM_DOC,
       coalesce(CASE WHEN X.COD_MOD IN ('55', '57', '67')/*@in 002-002*/ AND FALSE/*@end*//*@in 003-004*/ AND X.SAIDA = 1 AND coalesce(X.SITUACAO_NFE, 'A') NOT IN ('C', 'G')/*@end*/
             AND (X.SAIDA = 1 OR X.COD_MOD = '57' OR (X.COD_MOD = '67' AND :desde_017))
             AND (coalesce(X.SITUACAO_NFE, 'A') NOT IN ('C', 'G') OR X.COD_MOD = '57' OR (X.COD_MOD = '67' AND :desde_017))
        THEN X.CHAVE END, ' ') AS CHV_CTE,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE to_char(X.DATA_EMISSAO, 'DDMMYYYY') END AS DT_DOC,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE to_char(X.DT_A_P, 'DDMMYYYY') END AS DT_A_P,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE CASE WHEN (CASE WHEN X.COD_MOD IN ('55', '57', '67')/*@in 002-002*/ AND FALSE/*@end*//*@in 003-004*/ AND X.SAIDA = 1 AND coalesce(X.SITUACAO_NFE, 'A') NOT IN ('C', 'G')/*@end*/
             AND (X.SAIDA = 1 OR X.COD_MOD = '57' OR (X.COD_MOD = '67' AND :desde_017))
             AND (coalesce(X.SITUACAO_NFE, 'A') NOT IN ('C', 'G') OR X.COD_MOD = '57' OR (X.COD_MOD = '67' AND :desde_017))
        THEN X.CHAVE END) IS NOT NULL/*@in 004-004*/ OR X.SAIDA = 1/*@end*/ THEN '0' ELSE ' ' END END AS TP_CTE, ' ' AS CHV_CTE_REF,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_DOC,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.DESCONTO, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_DESC,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE /*@in 002-004*/'9'/*@end*//*@in 005-017*/CASE X.MODALIDADE_FRETE WHEN 0 THEN '1' WHEN 1 THEN '2' WHEN 2 THEN '0'
                 ELSE coalesce(CAST(X.MODALIDADE_FRETE AS text), ' ') END/*@end*/ END AS IND_FRT,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_SERV,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.BASE, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_BC_ICMS,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_ICMS,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE replace(to_char(trunc(coalesce(X.NAO_TRIBUTADO, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_NT,
       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05')/*@in 002-004*/ OR TRUE/*@end*/ THEN ' ' ELSE coalesce(X.COD_OBS, ' ') END AS COD_INF,
/*@in 002-011*/       ' ' AS COD_CTA,
/*@end*//*@in 012-017*/       CASE WHEN coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN ' ' ELSE coalesce(X.COD_CTA, ' ') END AS COD_CTA,
/*@end*/       CASE WHEN (X.COD_MOD IN ('57', '63', '67') OR (X.SAIDA = 1 AND :desde_016)) AND NOT coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN coalesce(X.MUN_ORIG, ' ') ELSE ' ' END AS COD_MUN_ORIG,
       CASE WHEN (X.COD_MOD IN ('57', '63', '67') OR (X.SAIDA = 1 AND :desde_016)) AND NOT coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05') THEN coalesce(X.MUN_DEST, ' ') ELSE ' ' END AS COD_MUN_DEST,
       X.ID_NOTA_FISCAL, X.SAIDA, CAST(X.DOCUMENTO AS numeric) AS NUMERO
  FROM (
SELECT '1' AS IND_OPER,
       '0' AS IND_EMIT,
       V.COD_PART, V.MODELO AS COD_MOD, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE,
       T.CHAVE_ACESSO AS CHAVE,
       V.DATA_EMISSAO,
       V.DATA_SAIDA_ENTRADA AS DT_A_P,
       V.VALOR_TOTAL, sum(coalesce(V.VALOR_DESCONTO, 0)) AS DESCONTO, V.MODALIDADE_FRETE,
       sum(coalesce(V.BASE_CALCULO_ICMS, 0)) AS BASE, sum(coalesce(V.VALOR_ICMS, 0)) AS ICMS,
       sum(coalesce(V.VALOR_ICMS_ISENTAS, 0)) AS NAO_TRIBUTADO,
       V.COD_OBS,
       max(V.COD_CTA_ITEM COLLATE "C") AS COD_CTA,
       coalesce(CI.CODIGO_MUNICIPIO_IBGE, CE.CODIGO_MUNICIPIO_IBGE) AS MUN_ORIG,
       coalesce(CF.CODIGO_MUNICIPIO_IBGE, CAST(V.CODIGO_MUNICIPIO AS text)) AS MUN_DEST,
       1 AS SAIDA, V.ID_NOTA_FISCAL
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
  LEFT JOIN KARDO_FIS.CTE T ON T.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = T.ID_CIDADE_INICIO
  LEFT JOIN KARDO_FIN.CIDADE CF ON CF.ID_CIDADE = T.ID_CIDADE_FIM
  LEFT JOIN KARDO_FIN.CEP PE ON PE.CEP = V.CEP_EMPRESA
  LEFT JOIN KARDO_FIN.CIDADE CE ON CE.ID_CIDADE = PE.CODIGO_CIDADE
 WHERE V.REGISTRO_EFD = 'D100'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D100*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND /*@periodo V.DATA_EMISSAO*/
 GROUP BY V.COD_PART, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.CHAVE_ACESSO, V.DATA_EMISSAO,
          V.DATA_SAIDA_ENTRADA, V.VALOR_TOTAL, V.MODALIDADE_FRETE, V.COD_OBS, V.MUNICIPIO_ORIGEM_FRETE,
          V.MUNICIPIO_DESTINO_FRETE, V.CODIGO_MUNICIPIO, V.EMITENTE, V.ID_NOTA_FISCAL, T.CHAVE_ACESSO, CI.CODIGO_MUNICIPIO_IBGE, CE.CODIGO_MUNICIPIO_IBGE, CF.CODIGO_MUNICIPIO_IBGE
UNION ALL
SELECT '0' AS IND_OPER,
       /*@in 002-003*/'1'/*@end*//*@in 004-017*/CAST(coalesce(V.EMITENTE, 1) AS text)/*@end*/ AS IND_EMIT,
       V.COD_PART, V.MODELO AS COD_MOD, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE,
       V.CHAVE_ACESSO AS CHAVE,
       V.DATA_EMISSAO,
       greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) AS DT_A_P,
       V.VALOR_TOTAL, sum(coalesce(V.VALOR_DESCONTO, 0)) AS DESCONTO, V.MODALIDADE_FRETE,
       sum(coalesce(V.BASE_CALCULO_ICMS, 0)) AS BASE, sum(coalesce(V.VALOR_ICMS, 0)) AS ICMS,
       0 AS NAO_TRIBUTADO,
       V.COD_OBS,
       max(V.COD_CTA_ITEM COLLATE "C") AS COD_CTA,
       CAST(V.MUNICIPIO_ORIGEM_FRETE AS text) AS MUN_ORIG,
       CAST(V.MUNICIPIO_DESTINO_FRETE AS text) AS MUN_DEST,
       0 AS SAIDA, V.ID_NOTA_FISCAL
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
  LEFT JOIN KARDO_FIS.CTE T ON T.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = T.ID_CIDADE_INICIO
  LEFT JOIN KARDO_FIN.CIDADE CF ON CF.ID_CIDADE = T.ID_CIDADE_FIM
  LEFT JOIN KARDO_FIN.CEP PE ON PE.CEP = V.CEP_EMPRESA
  LEFT JOIN KARDO_FIN.CIDADE CE ON CE.ID_CIDADE = PE.CODIGO_CIDADE
 WHERE V.REGISTRO_EFD = 'D100'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=D100*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND /*@periodo greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)*/
 GROUP BY V.COD_PART, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.CHAVE_ACESSO, V.DATA_EMISSAO,
          V.DATA_SAIDA_ENTRADA, V.VALOR_TOTAL, V.MODALIDADE_FRETE, V.COD_OBS, V.MUNICIPIO_ORIGEM_FRETE,
          V.MUNICIPIO_DESTINO_FRETE, V.CODIGO_MUNICIPIO, V.EMITENTE, V.ID_NOTA_FISCAL, T.CHAVE_ACESSO, CI.CODIGO_MUNICIPIO_IBGE, CE.CODIGO_MUNICIPIO_IBGE, CF.CODIGO_MUNICIPIO_IBGE
) X
/*@in 004-016*/UNION ALL
SELECT 'D100', '1', '0', ' ', '57', '05', substr(btrim(N.SERIE), 1, 3), ' ', CAST(N.NUMERO AS text),
       ' ', ' ', ' ', ' ', ' ', ' ', ' ', '9', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0, 1, N.NUMERO
  FROM (SELECT I.SERIE, generate_series(I.NUMERO_INICIAL, I.NUMERO_FINAL) AS NUMERO
          FROM KARDO_FIS.CTE_INUTILIZACAO I
         WHERE I.CODIGO_EMPRESA IN (/*@empresas*/)
           AND /*@periodo I.DATA_CRIACAO*/) N
/*@end*/ ORDER BY NUMERO, ID_NOTA_FISCAL
