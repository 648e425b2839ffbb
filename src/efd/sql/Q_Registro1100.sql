-- The exports of the period; items of cancelled notes only when the assessment lists them
-- (CONSIDERA_NOTA_CANCELADA_1100). 002 to 010 take the invoices of an export order and declare
-- the order itself (NRO_DE its id, dated by the bill of lading); 002 takes the order's company.
-- 002 to 008 ask for the destination country, 005 to 008 for a note issued in the period; 002
-- writes the country's own code. The clearance date dates the export only from 008 on.
-- An indirect export is NAT_EXP 1 from 011 on; 011 to 013 give the RE of every declaration type.
SELECT '1100' AS REG,
       /*@in 002-010*/'0'/*@end*//*@in 011-017*/CAST(I.TIPO_DECLARACAO_EXP AS text)/*@end*/ AS IND_DOC,
       /*@in 002-010*/CAST(I.ID_ORDEM_VENDA AS text)/*@end*//*@in 011-017*/I.NUMERO_DECLARACAO/*@end*/ AS NRO_DE,
       to_char(/*@in 002-010*/I.DATA_BL/*@end*//*@in 011-017*/I.DATA_DECLARACAO/*@end*/, 'DDMMYYYY') AS DT_DE,
       /*@in 002-010*/'0'/*@end*//*@in 011-017*/CASE WHEN EXISTS (SELECT 1 FROM KARDO_VEN.CONTAINER C2
                          WHERE C2.ID_INVOICE = I.ID_INVOICE AND C2.EXPORTACAO_INDIRETA = 1)
            THEN '1' ELSE '0' END/*@end*/ AS NAT_EXP,
       /*@in 002-013*/substr(kardo.so_numero(I.NUMERO_RE), 1, 12)/*@end*//*@in 014-017*/CASE WHEN I.TIPO_DECLARACAO_EXP = 0 THEN substr(kardo.so_numero(I.NUMERO_RE), 1, 12) ELSE ' ' END/*@end*/ AS NRO_RE,
       /*@in 002-013*/to_char(I.DATA_BL, 'DDMMYYYY')/*@end*//*@in 014-017*/CASE WHEN I.TIPO_DECLARACAO_EXP = 0 THEN to_char(I.DATA_BL, 'DDMMYYYY') ELSE ' ' END/*@end*/ AS DT_RE,
       I.NUMERO_BL AS CHC_EMB,
       to_char(I.DATA_BL, 'DDMMYYYY') AS DT_CHC,
       to_char(I.DATA_AVERBACAO_SD, 'DDMMYYYY') AS DT_AVB,
       '10' AS TP_CHC,
       /*@in 002-002*/P.CODIGO_PAIS/*@end*//*@in 003-017*/coalesce(P.CODIGO_SISCOMEX, substr(P.CODIGO_BACEN, 1, 3))/*@end*/ AS PAIS,
       I.ID_INVOICE
  FROM KARDO_VEN.INVOICE I
/*@in 002-010*/  JOIN KARDO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
/*@end*/  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = /*@inclui apuracao_do_arquivo*/
  LEFT JOIN KARDO_FIN.PAIS P ON P.CODIGO_BACEN = I.CODIGO_PAIS_DESTINO
 WHERE CASE WHEN :desde_008 AND coalesce(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 1 THEN I.DATA_AVERBACAO_SD ELSE I.DATA_BL END
       >= CAST(:data_inicial AS date)
   AND CASE WHEN :desde_008 AND coalesce(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 1 THEN I.DATA_AVERBACAO_SD ELSE I.DATA_BL END
       < CAST(:data_final AS date) + 1
/*@in 002-002*/   AND O.CODIGO_EMPRESA IN (/*@empresas*/)
/*@end*//*@in 002-008*/   AND P.CODIGO_BACEN IS NOT NULL
/*@end*/   AND EXISTS (SELECT 1 FROM KARDO_VEN.CONTAINER C
                 JOIN KARDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA
                 JOIN KARDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
                WHERE C.ID_INVOICE = I.ID_INVOICE
                  AND C.SITUACAO = 'F'
/*@in 003-017*/                  AND NS.CODIGO_EMPRESA IN (/*@empresas*/)
/*@end*//*@in 005-008*/                  AND NS.DATA_EMISSAO >= CAST(:data_inicial AS date)
                  AND NS.DATA_EMISSAO < CAST(:data_final AS date) + 1
/*@end*/                  AND coalesce(F.COD_SIT, '00') NOT IN ('02', '03', '04', '05'))
 ORDER BY I.DATA_BL, I.ID_INVOICE
