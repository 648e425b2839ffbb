SELECT DISTINCT ON (P.cod_part) P.*
  FROM (
SELECT A.ARM, CAST(A.ID_ENTIDADE AS bigint) AS cod_part, A.ID_ENTIDADE AS id_entidade, E.TIPO_PESSOA AS tipo,
       A.ORIGEM AS origem,
       CASE WHEN upper(btrim(A.IE)) = 'ISENTO' THEN ' '
            WHEN E.TIPO_PESSOA = 'J' THEN coalesce(nullif(translate(A.IE, '.-/ ', ''), ''), ' ')
            ELSE coalesce(nullif(translate(coalesce(
              (SELECT R.INSCRICAO_PRODUTOR FROM KARDO_PEC.PECUARISTA PE
                 JOIN KARDO_PEC.PROPRIEDADE_RURAL R ON R.ID_ENTIDADE = PE.ID_ENTIDADE AND R.CPF_CNPJ = PE.CPF_CNPJ
                WHERE PE.ID_ENTIDADE = A.ID_ENTIDADE AND nullif(btrim(R.INSCRICAO_PRODUTOR), '') IS NOT NULL
                ORDER BY R.ID_PROPRIEDADE_RURAL LIMIT 1),
              CASE A.ARM
                   WHEN 1 THEN (SELECT R.INSCRICAO_PRODUTOR FROM KARDO_MAT.NOTA_ENTRADA NE
                                  JOIN KARDO_PEC.PROPRIEDADE_RURAL R ON R.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL
                                 WHERE NE.ID_NOTA_FISCAL = A.ORDEM)
                   WHEN 2 THEN (SELECT R.INSCRICAO_PRODUTOR FROM KARDO_PEC.PROPRIEDADE_RURAL R
                                 WHERE R.ID_ENTIDADE = A.ID_ENTIDADE
                                   AND translate(R.INSCRICAO_PRODUTOR, '.-/ ', '') = translate(A.IE, '.-/ ', '')
                                 ORDER BY R.ID_PROPRIEDADE_RURAL LIMIT 1) END), '.-/ ', ''), ''), ' ') END AS ie,
       coalesce(E.UF, A.UF) AS uf,
       substr(btrim(E.NOME), 1, 100) AS nome,
       lpad(substr(coalesce(nullif(btrim(E.CODIGO_PAIS), ''), '1058'), 1, 5), 5, '0') AS cod_pais,
       CASE WHEN length(AD.DOC) = 14 THEN AD.DOC ELSE ' ' END AS CNPJ_DEST,
       CASE WHEN length(AD.DOC) BETWEEN 1 AND 13 THEN AD.DOC ELSE ' ' END AS CPF_DEST,
       CASE WHEN E.TIPO_PESSOA = 'E' THEN ' ' ELSE coalesce(C.CODIGO_MUNICIPIO_IBGE, ' ') END AS cod_mun,
       ' ' AS SUFRAMA_DEST,
       coalesce(substr(btrim(E.ENDERECO), 1, 60), ' ') AS "END",
       coalesce(substr(btrim(E.NUMERO), 1, 10), ' ') AS num,
       coalesce(substr(btrim(E.BAIRRO), 1, 60), ' ') AS bairro,
       CL.CODIGO_CLIENTE AS codigo_cliente,
       A.ORDEM
  FROM (SELECT DISTINCT ON (D.ID_ENTIDADE) D.*
          FROM (SELECT 1 AS ARM, V.ID_ENTIDADE, V.ORIGEM, V.RG_INSCRICAO AS IE, V.UF,
       coalesce(V.CNPJ_CPF_DEST, V.CPF_CNPJ) AS DOC, V.ID_NOTA_FISCAL AS ORDEM
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) >= CAST(:data_inicial AS date) AND greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
UNION ALL
SELECT 2 AS ARM, V.ID_ENTIDADE, V.ORIGEM, V.RG_INSCRICAO AS IE, V.UF,
       coalesce(V.CNPJ_CPF_DEST, V.CPF_CNPJ) AS DOC, V.ID_NOTA_FISCAL AS ORDEM
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND V.MODELO <> '65'
UNION ALL
SELECT 4, X.ID_ENTIDADE, 'FE', X.RG_INSCRICAO, X.UF, X.CPF_CNPJ, 0
  FROM KARDO_VEN.ENTIDADE X
 WHERE X.ID_ENTIDADE IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = 13)
) D
         ORDER BY D.ID_ENTIDADE, D.ARM, D.ORDEM) A
 CROSS JOIN LATERAL (SELECT kardo.so_numero(A.DOC) AS DOC) AD
  JOIN KARDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE
  LEFT JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = E.CODIGO_CIDADE
  LEFT JOIN KARDO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = E.ID_ENTIDADE
UNION ALL
SELECT 5, CAST(kardo.so_numero(AG.CNPJ) AS bigint), NULL, 'J', 'FE', ' ', NULL, substr(btrim(AG.NOME), 1, 100),
       '01058', lpad(kardo.so_numero(AG.CNPJ), 14, '0'), ' ', coalesce(CI.CODIGO_MUNICIPIO_IBGE, ' '), ' ',
       coalesce(substr(btrim(AG.ENDERECO), 1, 60), ' '), coalesce(substr(btrim(AG.NUMERO), 1, 10), ' '),
       coalesce(substr(btrim(AG.BAIRRO), 1, 60), ' '), NULL, 0
  FROM KARDO_FIN.AGENCIA AG
  LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = AG.CODIGO_CIDADE
 WHERE nullif(kardo.so_numero(AG.CNPJ), '') IS NOT NULL
   AND lpad(kardo.so_numero(AG.CNPJ), 14, '0') IN
       (SELECT lpad(CAST(CAST(K.NUMERO AS bigint) AS text), 14, '0') FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = 13)
) P
 ORDER BY P.cod_part, P.ARM, P.ORDEM
