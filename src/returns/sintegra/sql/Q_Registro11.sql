-- Complementary data of the informant: the same company.
SELECT '11' AS TIPO,
       concat(btrim(E.ENDERECO), ' ', btrim(E.NUMERO)) AS LOGRADOURO,
       0 AS NUMERO,
       coalesce(nullif(btrim(E.IDENTIFICACAO_EMPRESA), ''), 'S/N') AS COMPLEMENTO,
       E.BAIRRO AS BAIRRO,
       replace(btrim(E.CEP), '-', '') AS CEP,
       coalesce(nullif(btrim(E.DIRETOR), ''), 'X') AS CONTATO,
       left(kardo.so_numero(E.FONE), 12) AS TELEFONE
  FROM KARDO_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = kardo_fis.empresa_principal_grupo(:codigo_empresa)
