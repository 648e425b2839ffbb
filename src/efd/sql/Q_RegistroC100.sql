-- The notes of register C100 of the group and period, outbound by issue date and inbound by the later
-- of entry and issue date; before 017 the invalidated NF-e (model 55) and NFC-e (model 65) numbers of
-- the period are documents of situation 05 with their series and number alone. Before 008 model 65 is
-- written 55 and no NFC-e number is voided; 005 to 010 write the freight as the layouts 2.0.x code it
-- (0 third party, 1 issuer, 2 recipient), 005 and 006 an outbound document's goods as its total
-- unless it has a discount.
-- 002 to 004 write the key of their own NF-e alone (none in a cancelled document's reduced line),
-- the freight 0 as 1, 2 as 2 and any other as 9, and void only NF-e numbers, from 004.
-- IND_PGTO is the invoice's payment form, up to 005 as the view codes it for those years (2 as 9).
-- 011's freight codes of an outbound note are not the note's: the sender's 0 is 1, the recipient's 1 is 2,
-- third parties' 2 is 0.
-- Each note of the period is read once with its columns, and its items summed by its key (the item
-- tables' index by note: no sort of every item, no column of the note per item); 017's special
-- regime is the item's own.
SELECT 'C100' AS REG,
       D.IND_OPER,
       D.IND_EMIT,
       CASE WHEN S.C OR D.MODELO = '65'/*@in 002-007*/ AND FALSE/*@end*/ THEN ' ' ELSE CAST(D.COD_PART AS text) END AS COD_PART,
       CASE WHEN D.MODELO IN ('01', '1B', '04', '55'/*@in 008-017*/, '65'/*@end*/) THEN D.MODELO ELSE '55' END AS COD_MOD,
       coalesce(D.COD_SIT, '00') AS COD_SIT,
       coalesce(substr(kardo.retira_espacos(D.SERIE), 1, 3), ' ') AS SER,
       substr(CAST(D.DOCUMENTO AS text), 1, 9) AS NUM_DOC,
       CASE WHEN D.MODELO IN ('55', '65')/*@in 002-004*/ AND NOT S.C/*@end*/
             AND (CAST(:data_inicial AS date) >= DATE '2012-04-01'/*@in 002-004*/ AND FALSE/*@end*/ OR D.IND_EMIT = '0')
            THEN coalesce(D.CHAVE_ACESSO, ' ') ELSE ' ' END AS CHV_NFE,
       CASE WHEN S.C THEN ' ' ELSE to_char(D.DATA_EMISSAO, 'DDMMYYYY') END AS DT_DOC,
       CASE WHEN S.C THEN ' ' ELSE to_char(D.DATA_E_S, 'DDMMYYYY') END AS DT_E_S,
       CASE WHEN S.C THEN ' ' ELSE kardo_fis.efd_valor(D.VALOR_DOCUMENTO, 2) END AS VL_DOC,
       CASE WHEN S.C THEN ' ' ELSE coalesce(/*@in 002-005*/D.IND_PGTO/*@end*//*@in 006-017*/CAST(D.FORMA_PAGAMENTO AS text)/*@end*/, ' ') END AS IND_PGTO,
       CASE WHEN S.C THEN ' ' ELSE kardo_fis.efd_valor(D.DESCONTO, 2) END AS VL_DESC,
       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_ABAT_NT,
       CASE WHEN S.C THEN ' ' ELSE kardo_fis.efd_valor(CASE WHEN D.IND_OPER = '1'/*@in 002-006*/ AND coalesce(D.DESCONTO, 0) <= 0 THEN D.VALOR_TOTAL
                 WHEN D.IND_OPER = '1'/*@end*/ THEN D.TOTAL_ITEM
                 WHEN D.ORIGEM IN ('FE', 'ES', 'DS') AND D.TOTAL_ITEM <> D.VALOR_TOTAL THEN D.TOTAL_PRODUTOS
                 ELSE D.VALOR_TOTAL END, 2) END AS VL_MERC,
       CASE WHEN S.C THEN ' ' WHEN D.MODELO = '65'/*@in 002-007*/ AND FALSE/*@end*/ THEN '9'/*@in 002-004*/ WHEN D.MODALIDADE_FRETE IN (0, 2) THEN CAST(D.MODALIDADE_FRETE / 2 + 1 AS text) WHEN TRUE THEN '9'/*@end*//*@in 005-010*/ WHEN D.MODALIDADE_FRETE IN (0, 1, 2) THEN CAST((D.MODALIDADE_FRETE + 1) % 3 AS text)/*@end*//*@in 011-011*/ WHEN D.IND_OPER = '1' AND D.MODALIDADE_FRETE IN (0, 1, 2) THEN CAST((D.MODALIDADE_FRETE + 1) % 3 AS text)/*@end*/ ELSE CAST(D.MODALIDADE_FRETE AS text) END AS IND_FRT,
       CASE WHEN S.C THEN ' ' ELSE kardo_fis.efd_valor(D.FRETE, 2) END AS VL_FRT,
       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_SEG,
       CASE WHEN S.C THEN ' ' ELSE kardo_fis.efd_valor(D.OUTRAS, 2) END AS VL_OUT_DA,
       CASE WHEN S.C/*@in 008-008*/ OR D.MODELO = '65'/*@end*/ THEN ' ' ELSE kardo_fis.efd_valor(D.BC_ICMS, 2) END AS VL_BC_ICMS,
       CASE WHEN S.C/*@in 008-008*/ OR D.MODELO = '65'/*@end*/ THEN ' ' ELSE kardo_fis.efd_valor(D.ICMS, 2) END AS VL_ICMS,
       CASE WHEN S.C OR D.MODELO = '65'/*@in 002-007*/ AND FALSE/*@end*/ THEN ' ' ELSE kardo_fis.efd_valor(D.BC_ST, 2) END AS VL_BC_ICMS_ST,
       CASE WHEN S.C OR D.MODELO = '65'/*@in 002-007*/ AND FALSE/*@end*/ THEN ' ' ELSE kardo_fis.efd_valor(D.ICMS_ST, 2) END AS VL_ICMS_ST,
       CASE WHEN S.C OR D.MODELO = '65'/*@in 002-007*/ AND FALSE/*@end*/ THEN ' ' ELSE kardo_fis.efd_valor(D.IPI, 2) END AS VL_IPI,
       CASE WHEN S.C OR D.MODELO = '65'/*@in 002-007*/ AND FALSE/*@end*/ THEN ' ' ELSE kardo_fis.efd_valor(D.PIS, 2) END AS VL_PIS,
       CASE WHEN S.C OR D.MODELO = '65'/*@in 002-007*/ AND FALSE/*@end*/ THEN ' ' ELSE kardo_fis.efd_valor(D.COFINS, 2) END AS VL_COFINS,
       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_PIS_ST,
       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_COFINS_ST,
       D.VALOR_TOTAL, D.TOTAL_ITEM, D.ID_NOTA_FISCAL, D.ID_ENTIDADE, D.UF,
       CASE WHEN S.C THEN NULL ELSE D.DATA_EMISSAO END AS data_documento, D.DOCUMENTO AS NUMERO
  FROM (
SELECT N.ID_NOTA_FISCAL, '1' AS IND_OPER, '0' AS IND_EMIT, N.DATA_EMISSAO AS DATA_E_S,
       N.ID_ENTIDADE AS COD_PART, N.MODELO, N.COD_SIT, N.SERIE, N.DOCUMENTO, N.CHAVE_ACESSO, N.ORIGEM, N.DATA_EMISSAO,
       N.VALOR_TOTAL, N.VALOR_TOTAL AS VALOR_DOCUMENTO, N.TOTAL_PRODUTOS,
       T.TOTAL_ITEM, N.MODALIDADE_FRETE, T.DESCONTO, T.FRETE, T.OUTRAS, T.BC_ICMS, T.ICMS, T.BC_ST, T.ICMS_ST,
       T.IPI, T.PIS, T.COFINS, N.ID_ENTIDADE, N.UF, N.FORMA_PAGAMENTO, N.IND_PGTO
  FROM (/*@inclui notas_saida_c100*/) N
 CROSS JOIN LATERAL (SELECT sum(X.TOTAL_ITEM) AS TOTAL_ITEM, sum(X.VALOR_DESCONTO) AS DESCONTO, sum(X.VALOR_FRETE) AS FRETE,
               sum(X.DESPESAS_ACESSORIAS) AS OUTRAS, sum(X.BASE_CALCULO_ICMS) AS BC_ICMS,
               sum(X.VALOR_ICMS) AS ICMS, sum(X.BASE_CALCULO_ST) AS BC_ST,
               sum(CASE WHEN X.BASE_CALCULO_ST = 0 THEN 0 ELSE X.VALOR_ICMS_ST END) AS ICMS_ST,
               sum(X.VALOR_IPI) AS IPI, sum(X.VALOR_PIS) AS PIS, sum(X.VALOR_COFINS) AS COFINS
          FROM (SELECT IT.VALOR_TOTAL AS TOTAL_ITEM, IT.VALOR_DESCONTO, IT.VALOR_FRETE, IT.DESPESAS_ACESSORIAS,
                       IT.BASE_CALCULO_ICMS, IT.VALOR_ICMS, IT.BASE_CALCULO_ICMS_ST AS BASE_CALCULO_ST, IT.VALOR_ICMS_ST,
                       IT.VALOR_IPI, IT.VALOR_PIS, IT.VALOR_COFINS
                  FROM KARDO_VEN.ITEM_SAIDA_PRODUTO IT
                 WHERE IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA
                UNION ALL
                SELECT IT.VALOR_TOTAL, IT.VALOR_DESCONTO, CAST(0 AS numeric(15,2)), CAST(0 AS numeric(15,2)),
                       IT.BASE_CALCULO_ICMS, IT.VALOR_ICMS, IT.BASE_CALCULO_ICMS_ST, IT.VALOR_ICMS_ST,
                       CAST(0 AS numeric(15,2)), IT.VALOR_PIS, IT.VALOR_COFINS
                  FROM KARDO_MAT.ITEM_NOTA_SERVICO IT
                 WHERE IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA) X
        HAVING count(*) > 0) T
 WHERE TRUE
/*@in 002-004*/   AND /*@inclui categoria_liga nota=N registro=C100*/
/*@end*//*@in 017-017*/   AND coalesce(N.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/UNION ALL
SELECT N.ID_NOTA_FISCAL, '0', CAST(N.EMITENTE AS text), greatest(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO),
       N.ID_ENTIDADE, N.MODELO, N.COD_SIT, N.SERIE, N.DOCUMENTO, N.CHAVE_ACESSO, N.ORIGEM, N.DATA_EMISSAO,
       N.VALOR_TOTAL, /*@in 002-016*/N.VALOR_TOTAL/*@end*//*@in 017-017*/CASE WHEN T.REGIME_ESPECIAL THEN T.VALOR_CONTABIL ELSE N.VALOR_TOTAL END/*@end*/, N.TOTAL_PRODUTOS,
       T.TOTAL_ITEM, N.MODALIDADE_FRETE, T.DESCONTO, T.FRETE, T.OUTRAS, T.BC_ICMS, T.ICMS, T.BC_ST, T.ICMS_ST,
       T.IPI, T.PIS, T.COFINS, N.ID_ENTIDADE, N.UF, N.FORMA_PAGAMENTO, N.IND_PGTO
  FROM (/*@inclui notas_entrada_c100*/) N
 CROSS JOIN LATERAL (SELECT sum(X.TOTAL_ITEM) AS TOTAL_ITEM, sum(X.VALOR_DESCONTO) AS DESCONTO, sum(X.VALOR_FRETE) AS FRETE,
               sum(X.DESPESAS_ACESSORIAS) AS OUTRAS, sum(X.BASE_CALCULO_ICMS) AS BC_ICMS,
               sum(X.VALOR_ICMS) AS ICMS, sum(X.BASE_CALCULO_ST) AS BC_ST,
               sum(CASE WHEN X.BASE_CALCULO_ST = 0 THEN 0 ELSE X.VALOR_ICMS_ST END) AS ICMS_ST,
               sum(X.VALOR_IPI) AS IPI, sum(X.VALOR_PIS) AS PIS, sum(X.VALOR_COFINS) AS COFINS,
               bool_or(X.CST_ICMS = '090' AND X.VALOR_DESONERACAO_ICMS > 0 AND X.REGIME_ESPECIAL = 1) AS REGIME_ESPECIAL,
               sum(X.VALOR_CONTABIL) AS VALOR_CONTABIL
          FROM (SELECT IT.VALOR_TOTAL AS TOTAL_ITEM, IT.VALOR_DESCONTO, IT.VALOR_FRETE, IT.DESPESAS_ACESSORIAS,
                       IT.BASE_CALCULO_ICMS, IT.VALOR_ICMS,
                       CASE WHEN CAST(IT.CFOP AS text) = '1403' THEN 0 ELSE IT.BASE_CALCULO_ICMS_ST END AS BASE_CALCULO_ST,
                       CASE WHEN CAST(IT.CFOP AS text) = '1403' THEN 0 ELSE IT.VALOR_ICMS_ST END AS VALOR_ICMS_ST,
                       IT.VALOR_IPI, IT.VALOR_PIS, IT.VALOR_COFINS, IT.CST_ICMS, IT.VALOR_DESONERACAO_ICMS,
                       IT.REGIME_ESPECIAL, IT.VALOR_CONTABIL
                  FROM KARDO_MAT.ITEM_ENTRADA IT
                 WHERE IT.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA) X
        HAVING count(*) > 0) T
 WHERE TRUE
/*@in 002-004*/   AND /*@inclui categoria_liga nota=N registro=C100*/
/*@end*//*@in 017-017*/   AND coalesce(N.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/) D
 CROSS JOIN LATERAL (SELECT coalesce(D.COD_SIT, '00') IN ('02', '03', '04', '05') AS C) S
/*@in 004-016*/UNION ALL
SELECT 'C100', N.IND_OPER, '0', ' ', N.MODELO, '05', substr(btrim(N.SERIE), 1, 3),
       substr(CAST(N.NUMERO AS text), 1, 9),
       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 
       NULL, NULL, 0, NULL, NULL, NULL, N.NUMERO
  FROM (SELECT CASE WHEN /*@versao*/ >= '008' AND I.SERIE IN (PR.SERIE_MATERIA_PRIMA, PR.SERIE_DEVOLUCAO_SAIDA) THEN '0' ELSE '1' END AS IND_OPER,
               '55' AS MODELO, I.SERIE, generate_series(I.NUMERO_INICIAL, I.NUMERO_FINAL) AS NUMERO
          FROM KARDO_MAT.INUTILIZACAO_NFE I
          LEFT JOIN KARDO_VEN.PARAMETROS PR ON PR.CODIGO_EMPRESA = I.CODIGO_EMPRESA
         WHERE I.CODIGO_EMPRESA IN (/*@empresas*/)
           AND /*@periodo I.DATA_CRIACAO*/
        UNION ALL
        SELECT '1', '65', I.SERIE, generate_series(I.NUMERO_INICIAL, I.NUMERO_FINAL)
          FROM KARDO_PDV.INUTILIZACAO_NFCE I
         WHERE I.CODIGO_EMPRESA IN (/*@empresas*/)
           AND /*@periodo I.DATA_CRIACAO*/
           AND /*@versao*/ >= '008') N
/*@end*/ ORDER BY ID_NOTA_FISCAL, COD_MOD, SER, NUMERO
