SELECT '0100' AS REG,
       substr(kardo.retira_espacos(A.NOME_CONTADOR), 1, 100) AS NOME,
       lpad(translate(CAST(A.CPF_CONTADOR AS text), '-./ ', ''), 11, '0') AS CPF,
       substr(translate(A.CRC_CONTADOR, '-./ ', ''), 1, 15) AS CRC,
       CASE WHEN O.TIPO_PESSOA = 'J' THEN O.CPF_CNPJ ELSE ' ' END AS CNPJ,
       substr(translate(O.CEP, '.-', ''), 1, 8) AS CEP,
       substr(O.ENDERECO, 1, 60) AS END,
       substr(O.NUMERO, 1, 10) AS NUM,
       substr(O.COMPLEMENTO, 1, 60) AS COMPL,
       substr(O.BAIRRO, 1, 60) AS BAIRRO,
       substr(translate(O.FONE, '-() ', ''), 1, 11) AS FONE,
       substr(translate(O.FAX, '-() ', ''), 1, 11) AS FAX,
       substr(coalesce((SELECT X.E_MAIL FROM KARDO_VEN.ENTIDADE X
                         WHERE X.CPF_CNPJ = lpad(kardo.so_numero(CAST(A.CPF_CONTADOR AS text)), 11, '0')
                           AND X.E_MAIL IS NOT NULL
                         ORDER BY X.ID_ENTIDADE LIMIT 1), O.E_MAIL), 1, 100) AS EMAIL,
       coalesce(CO.CODIGO_MUNICIPIO_IBGE, C.CODIGO_MUNICIPIO_IBGE) AS COD_MUN
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  JOIN KARDO_FIN.CEP P ON P.CEP = E.CEP
  JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = P.CODIGO_CIDADE
  LEFT JOIN KARDO_VEN.ENTIDADE O ON O.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO
  LEFT JOIN KARDO_FIN.CEP PO ON PO.CEP = O.CEP
  LEFT JOIN KARDO_FIN.CIDADE CO ON CO.ID_CIDADE = coalesce(PO.CODIGO_CIDADE, O.CODIGO_CIDADE)
 WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
