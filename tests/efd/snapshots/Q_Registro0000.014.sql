SELECT '0000' AS REG,
       '014' AS COD_VER,
       CAST(CAST(:codigo_finalidade AS integer) AS text) AS COD_FIN,
       to_char(A.DATA_INICIAL, 'DDMMYYYY') AS DT_INI,
       to_char(A.DATA_FINAL, 'DDMMYYYY') AS DT_FIN,
       substr(E.RAZAO_SOCIAL, 1, 100) AS NOME,
       CASE WHEN E.TIPO_PESSOA = 'J' THEN translate(E.CGC, '.-/', '') ELSE ' ' END AS CNPJ,
       CASE WHEN E.TIPO_PESSOA = 'F' THEN translate(E.CGC, '.-/', '') ELSE ' ' END AS CPF,
       E.UF,
       translate(E.INSCRICAO_ESTADUAL, '.-/', '') AS IE,
       C.CODIGO_MUNICIPIO_IBGE AS COD_MUN,
       E.INSCRICAO_MUNICIPAL AS IM,
       ' ' AS SUFRAMA,
       coalesce(nullif(btrim(E.PERFIL_EFD), ''), 'B') AS IND_PERFIL,
       CASE WHEN coalesce(A.ATIVIDADE_PREPONDERANTE, 0) <> 0 THEN '1' ELSE '0' END AS IND_ATIV,
       coalesce(nullif(btrim(A.GERA_BLOCO_1400), ''), '0') AS GERA_BLOCO_1400,
       coalesce(A.GERA_BLOCO_K, 0) AS GERA_BLOCO_K,
       coalesce(A.TIPO_DOC_BLOCO_K, 0) AS TIPO_DOC_BLOCO_K,
       coalesce(A.BLOCO_K_COMPLETO, 0) AS BLOCO_K_COMPLETO
  FROM KARDO_FIS.APURACAO_ICMS A
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
  JOIN KARDO_FIN.CEP P ON P.CEP = E.CEP
  JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = P.CODIGO_CIDADE
 WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
