-- The period's entry documents, one line each; a cancelled, denied or voided one without its
-- issue date, sender and values, a regularisation (08) without its values.
SELECT '5200' AS REG, '0' AS IND_OPER,
       CASE WHEN N.COD_SIT IN ('03', '04', '05') THEN ' ' ELSE to_char(N.DATA_EMISSAO, 'DDMMYYYY') END AS DT_DOC,
       lpad(N.CODIGO_CHAVE, 2, '0') AS TIPO_DOC,
       lpad(substr(replace(coalesce(N.SERIE, ''), ' ', ''), 1, 3), 3, ' ') AS SER,
       substr(CAST(N.DOCUMENTO AS text), 1, 9) AS NUM_DOC,
       CASE WHEN N.COD_SIT IN ('03', '04', '05') THEN ' ' ELSE CAST(N.ID_ENTIDADE AS text) END AS COD_PART,
       CASE WHEN N.COD_SIT IN ('03', '04', '05', '08') THEN ' '
            WHEN N.TIPO_DOCUMENTO = 1 THEN to_char(N.DATA_EMISSAO, 'DDMMYYYY')
            ELSE to_char(greatest(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO), 'DDMMYYYY') END AS DT_ENT,
       CASE WHEN N.COD_SIT IN ('03', '04', '05', '08') THEN ' ' ELSE kardo_fis.pgvat_valor(N.VALOR) END AS VL_DOC,
       CASE WHEN N.COD_SIT IN ('03', '04', '05', '08') THEN ' ' ELSE kardo_fis.pgvat_valor(N.BASE) END AS VL_BC_ICMS,
       CASE WHEN N.COD_SIT IN ('03', '04', '05', '08') THEN ' ' ELSE kardo_fis.pgvat_valor(N.ICMS) END AS VL_ICMS,
       CASE WHEN N.CODIGO_CHAVE IN ('31', '32')
             AND (CAST(:data_inicial AS date) >= DATE '2012-04-01' OR N.EMITENTE = 0) THEN coalesce(N.CHAVE_ACESSO, '')
            ELSE '' END AS CHV_DOC,
       N.ID_NOTA_FISCAL
  FROM (SELECT V.ID_NOTA_FISCAL, min(V.DOCUMENTO) AS DOCUMENTO, min(V.SERIE) AS SERIE, min(V.ID_ENTIDADE) AS ID_ENTIDADE,
               min(coalesce(V.COD_SIT, '00')) AS COD_SIT, min(V.TIPO_DOCUMENTO) AS TIPO_DOCUMENTO,
               min(V.EMITENTE) AS EMITENTE, min(V.CHAVE_ACESSO) AS CHAVE_ACESSO, min(MD.CODIGO_CHAVE_PGVAT) AS CODIGO_CHAVE,
               min(V.DATA_EMISSAO) AS DATA_EMISSAO, min(V.DATA_SAIDA_ENTRADA) AS DATA_SAIDA_ENTRADA,
               sum(coalesce(V.VALOR_CONTABIL, 0)) AS VALOR, sum(coalesce(V.BASE_CALCULO_ICMS, 0)) AS BASE,
               sum(coalesce(V.VALOR_ICMS, 0)) AS ICMS
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
          JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = V.ID_MODELO_DOCUMENTO_EFD
         WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
           AND V.DATA_SAIDA_ENTRADA BETWEEN CAST(:data_inicial AS timestamp) AND CAST(:data_final AS timestamp)
           AND V.REGISTRO_EFD IN ('C100', 'D100', 'C500', 'D500')
           AND coalesce(V.COD_SIT, '00') <> '02'
         GROUP BY V.ID_NOTA_FISCAL) N
 ORDER BY N.DATA_SAIDA_ENTRADA, N.DOCUMENTO, N.ID_NOTA_FISCAL
