SELECT '0005' AS REG,
       coalesce(substr(kardo.retira_espacos(E.NOME_FANTASIA), 1, 60), ' ') AS FANTASIA,
       lpad(kardo.so_numero(E.CEP), 8, '0') AS CEP,
       coalesce(substr(E.ENDERECO, 1, 60), ' ') AS END,
       coalesce(E.NUMERO, ' ') AS NUM,
       ' ' AS COMPL,
       coalesce(E.BAIRRO, ' ') AS BAIRRO,
       coalesce(lpad(nullif(translate(E.FONE, '-.() ', ''), ''), 10, '0'), ' ') AS FONE,
       coalesce(lpad(nullif(translate(E.FAX, '-.() ', ''), ''), 10, '0'), ' ') AS FAX,
       coalesce(E.E_MAIL, ' ') AS EMAIL
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
