-- The accountant of the assessment and the accounting office; no row when the company has no city
-- for its postal code (the run's exercise check). From 007 on the texts are cut to their fields,
-- the office's tax number is a legal person's only and its e-mail stands in for the accountant's.
SELECT '0100' AS REG,
       coalesce(/*@in 007-010*/substr(/*@end*/kardo.retira_espacos(A.NOME_CONTADOR)/*@in 007-010*/, 1, 100)/*@end*/, ' ') AS NOME,
       coalesce(substr(lpad(nullif(translate(CAST(A.CPF_CONTADOR AS text), '-./ ', ''), ''), 11, '0'), 1, 11), ' ') AS CPF,
       coalesce(substr(nullif(translate(A.CRC_CONTADOR, '-./ ', ''), ''), 1, 15), ' ') AS CRC,
       coalesce(/*@in 007-010*/CASE WHEN O.TIPO_PESSOA = 'J' THEN /*@end*/nullif(translate(O.CPF_CNPJ, '-./ ', ''), '')/*@in 007-010*/ END/*@end*/, ' ') AS CNPJ,
       coalesce(/*@in 007-010*/substr(/*@end*/nullif(kardo.retira_espacos(translate(O.CEP, '.-', '')), '')/*@in 007-010*/, 1, 8)/*@end*/, ' ') AS CEP,
       coalesce(/*@in 007-010*/substr(/*@end*/nullif(kardo.retira_espacos(O.ENDERECO), '')/*@in 007-010*/, 1, 60)/*@end*/, ' ') AS END,
       coalesce(/*@in 007-010*/substr(/*@end*/nullif(kardo.retira_espacos(O.NUMERO), '')/*@in 007-010*/, 1, 10)/*@end*/, ' ') AS NUM,
       coalesce(/*@in 007-010*/substr(/*@end*/nullif(kardo.retira_espacos(O.COMPLEMENTO), '')/*@in 007-010*/, 1, 60)/*@end*/, ' ') AS COMPL,
       coalesce(/*@in 007-010*/substr(/*@end*/nullif(kardo.retira_espacos(O.BAIRRO), '')/*@in 007-010*/, 1, 60)/*@end*/, ' ') AS BAIRRO,
       coalesce(/*@in 007-010*/substr(/*@end*/nullif(translate(O.FONE, '-() ', ''), '')/*@in 007-010*/, 1, 11)/*@end*/, ' ') AS FONE,
       coalesce(/*@in 007-010*/substr(/*@end*/nullif(translate(O.FAX, '-() ', ''), '')/*@in 007-010*/, 1, 11)/*@end*/, ' ') AS FAX,
       coalesce(/*@in 007-010*/substr(/*@end*/nullif(kardo.retira_espacos(coalesce(
         (SELECT X.E_MAIL FROM KARDO_VEN.ENTIDADE X
           WHERE nullif(kardo.so_numero(X.CPF_CNPJ), '') IS NOT NULL
             AND CAST(kardo.so_numero(X.CPF_CNPJ) AS numeric)
                 = CAST(nullif(kardo.so_numero(CAST(A.CPF_CONTADOR AS text)), '') AS numeric)
             AND nullif(btrim(X.E_MAIL), '') IS NOT NULL
           ORDER BY X.ID_ENTIDADE LIMIT 1)/*@in 007-010*/, O.E_MAIL/*@end*/)), '')/*@in 007-010*/, 1, 100)/*@end*/, ' ') AS EMAIL,
       lpad(coalesce(CO.CODIGO_MUNICIPIO_IBGE, C.CODIGO_MUNICIPIO_IBGE), 7, '0') AS COD_MUN,
       A.CODIGO_EMPRESA
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  JOIN KARDO_FIN.CEP P ON P.CEP = E.CEP
  JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = P.CODIGO_CIDADE
  LEFT JOIN KARDO_VEN.ENTIDADE O ON O.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO
  LEFT JOIN KARDO_FIN.CEP PO ON PO.CEP = O.CEP
  LEFT JOIN KARDO_FIN.CIDADE CO ON CO.ID_CIDADE = coalesce(PO.CODIGO_CIDADE, O.CODIGO_CIDADE)
 WHERE A.ID_APURACAO_ICMS = /*@in 005-010*/CAST(:id_apuracao_icms AS integer)/*@end*//*@in 002-004*/(/*@inclui apuracao_da_lista*/)/*@end*/
