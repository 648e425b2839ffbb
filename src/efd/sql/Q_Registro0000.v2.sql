-- 0000 of the layouts 2.0.x: the preponderant activity from 007 on; the switches later steps read
-- follow the fields (block K's grouping and extent are the assessment's from 010 on: 009 writes the
-- whole block). 002 has the profile "B" always; 002 to 004 take the assessment of the run's
-- companies and period.
SELECT '0000' AS REG,
       /*@versao*/ AS COD_VER,
       CAST(CAST(:codigo_finalidade AS integer) AS text) AS COD_FIN,
       to_char(A.DATA_INICIAL, 'DDMMYYYY') AS DT_INI,
       to_char(A.DATA_FINAL, 'DDMMYYYY') AS DT_FIN,
       substr(E.RAZAO_SOCIAL, 1, 100) AS NOME,
       CASE WHEN E.TIPO_PESSOA = 'J' THEN translate(E.CGC, '.-/', '') ELSE ' ' END AS CNPJ,
       CASE WHEN E.TIPO_PESSOA = 'F' THEN translate(E.CGC, '.-/', '') ELSE ' ' END AS CPF,
       E.UF,
       coalesce(nullif(translate(E.INSCRICAO_ESTADUAL, '.-/', ''), ''), ' ') AS IE,
       coalesce(lpad(nullif(btrim(C.CODIGO_MUNICIPIO_IBGE), ''), 7, '0'), ' ') AS COD_MUN,
       coalesce(nullif(btrim(E.INSCRICAO_MUNICIPAL), ''), ' ') AS IM,
       ' ' AS SUFRAMA,
       /*@in 002-002*/'B'/*@end*//*@in 003-010*/coalesce(nullif(btrim(E.PERFIL_EFD), ''), 'B')/*@end*/ AS IND_PERFIL,
/*@in 002-006*/       '0' AS IND_ATIV,
/*@end*//*@in 007-010*/       CASE WHEN coalesce(A.ATIVIDADE_PREPONDERANTE, 0) <> 0 THEN '1' ELSE '0' END AS IND_ATIV,
/*@end*/       coalesce(nullif(btrim(A.GERA_BLOCO_1400), ''), '0') AS GERA_BLOCO_1400,
       coalesce(A.GERA_BLOCO_K, 0) AS GERA_BLOCO_K,
/*@in 002-009*/       0 AS TIPO_DOC_BLOCO_K,
       0 AS BLOCO_K_COMPLETO
/*@end*//*@in 010-010*/       coalesce(A.TIPO_DOC_BLOCO_K, 0) AS TIPO_DOC_BLOCO_K,
       coalesce(A.BLOCO_K_COMPLETO, 0) AS BLOCO_K_COMPLETO
/*@end*/  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  JOIN KARDO_FIN.CEP P ON P.CEP = E.CEP
  JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = P.CODIGO_CIDADE
 WHERE A.ID_APURACAO_ICMS = /*@in 005-010*/CAST(:id_apuracao_icms AS integer)/*@end*//*@in 002-004*/(/*@inclui apuracao_da_lista*/)/*@end*/
