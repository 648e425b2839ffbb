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
 WHERE A.ID_APURACAO_ICMS = (SELECT X.ID_APURACAO_ICMS
  FROM KARDO_FIS.APURACAO_ICMS X
 WHERE X.TIPO = 'P'
   AND X.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = 1)
   AND CAST(X.DATA_INICIAL AS date) = CAST(:data_inicial AS date)
   AND CAST(X.DATA_FINAL AS date) = CAST(:data_final AS date)
   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R
                    WHERE R.ID_APURACAO_ICMS_PARCIAL = X.ID_APURACAO_ICMS)
 ORDER BY X.CODIGO_EMPRESA <> CAST(:codigo_empresa AS integer), X.CODIGO_EMPRESA, X.ID_APURACAO_ICMS
 LIMIT 1)
