-- The company's complementary data; from 007 on the texts are cut to their fields. A telephone is
-- its digits, up to the eleven of the field.
SELECT '0005' AS REG,
       coalesce(/*@in 007-010*/substr(/*@end*/kardo.retira_espacos(E.NOME_FANTASIA)/*@in 007-010*/, 1, 60)/*@end*/, ' ') AS FANTASIA,
       coalesce(lpad(nullif(kardo.so_numero(E.CEP), ''), 8, '0'), ' ') AS CEP,
       coalesce(/*@in 007-010*/substr(/*@end*/kardo.retira_espacos(E.ENDERECO)/*@in 007-010*/, 1, 60)/*@end*/, ' ') AS END,
       coalesce(nullif(btrim(E.NUMERO), ''), ' ') AS NUM,
       ' ' AS COMPL,
       coalesce(E.BAIRRO, ' ') AS BAIRRO,
       coalesce(substr(nullif(kardo.so_numero(E.FONE), ''), 1, 11), ' ') AS FONE,
       coalesce(substr(nullif(kardo.so_numero(E.FAX), ''), 1, 11), ' ') AS FAX,
       coalesce(nullif(btrim(E.E_MAIL), ''), ' ') AS EMAIL
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE A.ID_APURACAO_ICMS = /*@in 005-010*/CAST(:id_apuracao_icms AS integer)/*@end*//*@in 002-004*/(/*@inclui apuracao_da_lista*/)/*@end*/
