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
