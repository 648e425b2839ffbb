-- Opening: the assessment's company, only when its postal code and city are registered.
SELECT '0000' AS REG, 'PRODCRED' AS COD_ARQ, '01' AS COD_VER,
       lpad(CAST(:codigo_finalidade AS text), 2, '0') AS COD_FIN,
       to_char(A.DATA_INICIAL, 'MMYYYY') AS PERIODO,
       substr(E.RAZAO_SOCIAL, 1, 100) AS NOME,
       CASE WHEN E.TIPO_PESSOA = 'J' THEN kardo.so_numero(E.CGC) ELSE ' ' END AS CNPJ,
       coalesce(nullif(translate(btrim(E.INSCRICAO_ESTADUAL), '.-/', ''), ''), ' ') AS IE
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  JOIN KARDO_FIN.CEP P ON P.CEP = E.CEP
  JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = P.CODIGO_CIDADE
 WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao AS integer)
