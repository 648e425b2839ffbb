SELECT '0100' AS REG,
       coalesce(kardo.retira_espacos(A.NOME_CONTADOR), ' ') AS NOME,
       coalesce(substr(lpad(nullif(translate(CAST(A.CPF_CONTADOR AS text), '-./ ', ''), ''), 11, '0'), 1, 11), ' ') AS CPF,
       coalesce(substr(nullif(translate(A.CRC_CONTADOR, '-./ ', ''), ''), 1, 15), ' ') AS CRC,
       coalesce(nullif(translate(O.CPF_CNPJ, '-./ ', ''), ''), ' ') AS CNPJ,
       coalesce(nullif(kardo.retira_espacos(translate(O.CEP, '.-', '')), ''), ' ') AS CEP,
       coalesce(nullif(kardo.retira_espacos(O.ENDERECO), ''), ' ') AS END,
       coalesce(nullif(kardo.retira_espacos(O.NUMERO), ''), ' ') AS NUM,
       coalesce(nullif(kardo.retira_espacos(O.COMPLEMENTO), ''), ' ') AS COMPL,
       coalesce(nullif(kardo.retira_espacos(O.BAIRRO), ''), ' ') AS BAIRRO,
       coalesce(nullif(translate(O.FONE, '-() ', ''), ''), ' ') AS FONE,
       coalesce(nullif(translate(O.FAX, '-() ', ''), ''), ' ') AS FAX,
       coalesce(nullif(kardo.retira_espacos(coalesce(
         (SELECT X.E_MAIL FROM KARDO_VEN.ENTIDADE X
           WHERE nullif(kardo.so_numero(X.CPF_CNPJ), '') IS NOT NULL
             AND CAST(kardo.so_numero(X.CPF_CNPJ) AS numeric)
                 = CAST(nullif(kardo.so_numero(CAST(A.CPF_CONTADOR AS text)), '') AS numeric)
             AND nullif(btrim(X.E_MAIL), '') IS NOT NULL
           ORDER BY X.ID_ENTIDADE LIMIT 1))), ''), ' ') AS EMAIL,
       lpad(coalesce(CO.CODIGO_MUNICIPIO_IBGE, C.CODIGO_MUNICIPIO_IBGE), 7, '0') AS COD_MUN,
       A.CODIGO_EMPRESA
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  JOIN KARDO_FIN.CEP P ON P.CEP = E.CEP
  JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = P.CODIGO_CIDADE
  LEFT JOIN KARDO_VEN.ENTIDADE O ON O.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO
  LEFT JOIN KARDO_FIN.CEP PO ON PO.CEP = O.CEP
  LEFT JOIN KARDO_FIN.CIDADE CO ON CO.ID_CIDADE = coalesce(PO.CODIGO_CIDADE, O.CODIGO_CIDADE)
 WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
