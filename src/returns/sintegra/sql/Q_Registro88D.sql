-- GRF, documents: one line per GRF entry document, with its issue and entry dates, the supplier
-- and the receiving company.
SELECT DISTINCT '88' AS TIPO, 'D' AS SUBTIPO,
       kardo.so_numero(V.CPF_CNPJ) AS CNPJ_CPF,
       kardo.so_numero(V.INSCRICAO_ESTADUAL) AS IE,
       V.UF,
       CAST(coalesce(nullif(kardo.so_numero(V.MODELO), ''), '0') AS integer) AS MODELO,
       kardo_fis.sintegra_serie(V.SERIE) AS SERIE,
       kardo_fis.sintegra_numero(V.DOCUMENTO) AS NUMERO,
       'P' AS EMITENTE,
       V.DATA_EMISSAO,
       V.DATA_SAIDA_ENTRADA AS DATA_ENTRADA,
       kardo.so_numero(V.CPF_CNPJ) AS CNPJ_CPF_ENTRADA,
       V.UF AS UF_ENTRADA,
       kardo.so_numero(V.INSCRICAO_ESTADUAL) AS IE_ENTRADA,
       kardo.so_numero(E.CGC) AS CNPJ_CPF_REC,
       V.UF_EMPRESA AS UF_REC,
       kardo.so_numero(E.INSCRICAO_ESTADUAL) AS IE_REC,
       V.ID_NOTA_FISCAL, V.DOCUMENTO
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA
 WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
   AND V.REGISTRO_88_GRF = 1
   AND V.UF_EMPRESA = 'SP'
   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 ORDER BY CNPJ_CPF, IE, UF, MODELO, SERIE, NUMERO, EMITENTE, DATA_EMISSAO, V.ID_NOTA_FISCAL
