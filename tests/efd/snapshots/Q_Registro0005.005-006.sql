SELECT '0005' AS REG,
       coalesce(kardo.retira_espacos(E.NOME_FANTASIA), ' ') AS FANTASIA,
       coalesce(lpad(nullif(kardo.so_numero(E.CEP), ''), 8, '0'), ' ') AS CEP,
       coalesce(kardo.retira_espacos(E.ENDERECO), ' ') AS END,
       coalesce(nullif(btrim(E.NUMERO), ''), ' ') AS NUM,
       ' ' AS COMPL,
       coalesce(E.BAIRRO, ' ') AS BAIRRO,
       coalesce(substr(nullif(kardo.so_numero(E.FONE), ''), 1, 11), ' ') AS FONE,
       coalesce(substr(nullif(kardo.so_numero(E.FAX), ''), 1, 11), ' ') AS FAX,
       coalesce(nullif(btrim(E.E_MAIL), ''), ' ') AS EMAIL
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
