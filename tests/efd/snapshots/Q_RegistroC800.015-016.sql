SELECT 'C800' AS REG, '59' AS COD_MOD, coalesce(D.COD_SIT, '00') AS COD_SIT,
       substr(CAST(D.DOCUMENTO AS text), 1, 6) AS NUM_CFE,
       CASE WHEN D.SITUACAO_NFE = 'C' THEN ' ' ELSE to_char(D.DATA_EMISSAO, 'DDMMYYYY') END AS DT_DOC,
       CASE WHEN D.SEM_VALORES THEN ' ' ELSE replace(to_char(trunc(coalesce(D.VALOR_TOTAL, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_CFE,
       CASE WHEN D.SEM_VALORES THEN ' ' ELSE replace(to_char(trunc(coalesce(D.PIS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_PIS,
       CASE WHEN D.SEM_VALORES THEN ' ' ELSE replace(to_char(trunc(coalesce(D.COFINS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_COFINS,
       CASE WHEN D.SITUACAO_NFE = 'C' THEN ' ' ELSE coalesce(nullif(kardo.so_numero(D.CPF_CNPJ), ''), ' ') END AS CNPJ_CPF,
       coalesce(substr(P.NUMERO_SERIE_EQUIPAMENTO, 1, 9), ' ') AS NR_SAT,
       coalesce(D.CHAVE_ACESSO, ' ') AS CHV_CFE,
       CASE WHEN D.SEM_VALORES THEN ' ' ELSE replace(to_char(trunc(coalesce(D.DESCONTO, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_DESC,
       CASE WHEN D.SEM_VALORES THEN ' ' ELSE replace(to_char(trunc(coalesce(D.TOTAL_ITEM, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_MERC,
       CASE WHEN D.SEM_VALORES THEN ' ' ELSE replace(to_char(trunc(coalesce(D.OUTRAS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_OUT_DA,
       CASE WHEN D.SEM_VALORES THEN ' ' ELSE replace(to_char(trunc(coalesce(D.ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') END AS VL_ICMS,
       '0' AS VL_PIS_ST,
       '0' AS VL_COFINS_ST,
       D.ID_NOTA_FISCAL
  FROM (SELECT V.ID_NOTA_FISCAL, max(V.COD_SIT) AS COD_SIT, max(V.SITUACAO_NFE) AS SITUACAO_NFE,
               max(V.DOCUMENTO) AS DOCUMENTO, max(V.DATA_EMISSAO) AS DATA_EMISSAO,
               max(V.VALOR_TOTAL) AS VALOR_TOTAL, sum(V.VALOR_PIS) AS PIS, sum(V.VALOR_COFINS) AS COFINS,
               sum(V.VALOR_DESCONTO) AS DESCONTO, sum(V.TOTAL_ITEM) AS TOTAL_ITEM,
               sum(V.VALOR_DESPESAS_ACESSORIAS) AS OUTRAS, sum(V.VALOR_ICMS) AS ICMS,
               max(V.SEQUENCIAL_PDV) AS SEQUENCIAL_PDV, max(V.CHAVE_ACESSO) AS CHAVE_ACESSO,
               max(V.CPF_CNPJ) AS CPF_CNPJ,
               max(V.COD_SIT) IN ('02', '03', '04', '05') AS SEM_VALORES
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.REGISTRO_EFD = 'C800'
   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND V.DATA_EMISSAO >= CAST(:data_inicial AS date) AND V.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND coalesce(V.IND_PERFIL, 'B') IN ('A')
         GROUP BY V.ID_NOTA_FISCAL) D
  LEFT JOIN KARDO_FIN.PDV P ON P.SEQUENCIAL_PDV = D.SEQUENCIAL_PDV
 ORDER BY D.ID_NOTA_FISCAL
