SELECT DISTINCT ON (P.cod_part) P.*
  FROM (
SELECT CAST(X.ID_ENTIDADE AS bigint) AS cod_part, X.ID_ENTIDADE AS id_entidade, X.TIPO_PESSOA AS tipo, 'FE' AS origem,
       CASE WHEN upper(btrim(X.RG_INSCRICAO)) = 'ISENTO' THEN ' '
            WHEN X.TIPO_PESSOA = 'J' THEN coalesce(nullif(translate(X.RG_INSCRICAO, '.-/', ''), ''), ' ')
            ELSE ' ' END AS ie,
       X.UF AS uf,
       substr(btrim(X.NOME), 1, 100) AS nome,
       lpad(coalesce(nullif(btrim(X.CODIGO_PAIS), ''), '1058'), 5, '0') AS cod_pais,
       CASE WHEN X.TIPO_PESSOA = 'J' THEN coalesce(nullif(translate(X.CPF_CNPJ, '.-/', ''), ''), ' ') ELSE ' ' END
         AS CNPJ_DEST,
       CASE WHEN X.TIPO_PESSOA = 'F' THEN coalesce(nullif(translate(X.CPF_CNPJ, '.-/', ''), ''), ' ') ELSE ' ' END
         AS CPF_DEST,
       CASE WHEN X.TIPO_PESSOA = 'E' THEN ' ' ELSE coalesce(lpad(C.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' ') END AS cod_mun,
       ' ' AS SUFRAMA_DEST,
       coalesce(nullif(btrim(X.ENDERECO), ''), ' ') AS "END",
       coalesce(substr(nullif(btrim(X.NUMERO), ''), 1, 10), ' ') AS num,
       coalesce(nullif(btrim(X.BAIRRO), ''), ' ') AS bairro,
       CL.CODIGO_CLIENTE AS codigo_cliente
  FROM KARDO_VEN.ENTIDADE X
  LEFT JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = X.CODIGO_CIDADE
  LEFT JOIN KARDO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = X.ID_ENTIDADE
 WHERE X.ID_ENTIDADE IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = 13
                          UNION
                          SELECT D.ID_ENTIDADE FROM (SELECT 1 AS ARM, V.ID_ENTIDADE, V.ORIGEM, V.RG_INSCRICAO AS IE, V.UF,
       coalesce(V.CNPJ_CPF_DEST, V.CPF_CNPJ) AS DOC, V.ID_NOTA_FISCAL AS ORDEM
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = 1)
   AND greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) >= CAST(:data_inicial AS date) AND greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND EXISTS (SELECT 1 FROM kardo_fis.registros_das_categorias() R WHERE R.TIPO_DOCUMENTO = V.TIPO_DOCUMENTO AND R.CATEGORIA = V.CATEGORIA AND R.REGISTROS @> ARRAY['0150', CASE WHEN V.REGISTRO_EFD = 'D100' THEN 'D100' ELSE '0150' END])
UNION ALL
SELECT 2 AS ARM, V.ID_ENTIDADE, V.ORIGEM, V.RG_INSCRICAO AS IE, V.UF,
       coalesce(V.CNPJ_CPF_DEST, V.CPF_CNPJ) AS DOC, V.ID_NOTA_FISCAL AS ORDEM
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')
   AND V.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = 1)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND EXISTS (SELECT 1 FROM kardo_fis.registros_das_categorias() R WHERE R.TIPO_DOCUMENTO = V.TIPO_DOCUMENTO AND R.CATEGORIA = V.CATEGORIA AND R.REGISTROS @> ARRAY['0150', CASE WHEN V.REGISTRO_EFD = 'D100' THEN 'D100' ELSE '0150' END])
   AND V.MODELO <> '65'
) D
)
) P
 ORDER BY P.cod_part, P.codigo_cliente
