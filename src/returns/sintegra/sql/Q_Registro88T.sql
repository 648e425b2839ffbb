-- GRF, transport: one line per GRF entry document booked in the period by a São Paulo company
-- of the group. A note names no carrier here: the freight party is the zeros of no carrier, the
-- road mode (1) and the note's own plate.
SELECT '88' AS TIPO, 'T' AS SUBTIPO,
       kardo.so_numero(X.CPF_CNPJ) AS CNPJ_CPF,
       N.DATA_SAIDA_ENTRADA AS DATA_RECEBIMENTO,
       X.UF,
       CASE WHEN upper(N.ESPECIE) = 'NFE' THEN 55 ELSE 1 END AS MODELO,
       kardo_fis.sintegra_serie(N.SERIE) AS SERIE,
       kardo_fis.sintegra_numero(N.NOTA_ENTRADA) AS NUMERO,
       'P' AS EMITENTE,
       CASE WHEN N.MODALIDADE_FRETE = 0 THEN '1' ELSE '2' END AS CIF_FOB,
       '0000000000000 ' AS CNPJCPF_FRETE,
       1 AS MODAL,
       replace(N.PLACA_VEICULO, ' ', '') AS PLACA_1,
       N.UF_VEICULO AS UF_1,
       N.NOTA_ENTRADA AS DOCUMENTO
  FROM KARDO_MAT.NOTA_ENTRADA N
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
  JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
  JOIN KARDO_VEN.ENTIDADE X ON X.ID_ENTIDADE = N.ID_ENTIDADE
  LEFT JOIN KARDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
   AND N.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date)
   AND N.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1
   AND E.UF = 'SP'
   AND C.REGISTRO_88_GRF = 1
   AND C.LIVRO_FISCAL = 1
   AND coalesce(F.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 ORDER BY CNPJ_CPF, X.UF, MODELO, SERIE, NUMERO, EMITENTE
