SELECT R.*
  FROM (
SELECT '0500' AS REG, to_char(coalesce(C.DATA_CRIACAO, CAST(kardo.sysdate() AS date)), 'DDMMYYYY') AS DT_ALT,
       coalesce(C.GRUPO_CONTAS, ' ') AS COD_NAT_CC,
       CASE WHEN pkg_conta_contabil.possui_filhos(C.CODIGO_CONTA_CONTABIL) = 0 THEN 'A' ELSE 'S' END AS IND_CTA,
       CAST(pkg_conta_contabil.nivel(C.CLASSIFICACAO) AS text) AS NIVEL,
       C.CLASSIFICACAO AS COD_CTA,
       substr(kardo.retira_espacos(kardo.tira_acento(C.DESCRICAO)), 1, 60) AS NOME_CTA
  FROM KARDO_FIS.CONTA_CONTABIL C
 WHERE C.CODIGO_CONTA_CONTABIL IN (SELECT CT.CODIGO_CONTA_AQUISICAO
                                     FROM KARDO_FIS.BEM B
                                     JOIN KARDO_FIS.CATEGORIA CT ON CT.ID_CATEGORIA = B.ID_CATEGORIA
                                    WHERE B.ID_BEM IN (SELECT B.ID_BEM
  FROM KARDO_FIS.BEM B
 WHERE B.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND (B.DATA_BAIXA IS NULL OR (B.DATA_BAIXA IS NOT NULL AND B.DATA_BAIXA >= CAST(:data_inicial AS date) AND B.DATA_BAIXA < CAST(:data_final AS date) + 1))
   AND EXISTS (SELECT 1 FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC
                WHERE CC.ID_BEM = B.ID_BEM AND CC.DATA_REFERENCIA >= CAST(:data_inicial AS date) AND CC.DATA_REFERENCIA < CAST(:data_final AS date) + 1)
UNION
SELECT BA.ID_BEM
  FROM KARDO_FIS.BEM_AGREGADO BA
 WHERE BA.ID_BEM_AGREGADO IN (SELECT B.ID_BEM
  FROM KARDO_FIS.BEM B
 WHERE B.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND (B.DATA_BAIXA IS NULL OR (B.DATA_BAIXA IS NOT NULL AND B.DATA_BAIXA >= CAST(:data_inicial AS date) AND B.DATA_BAIXA < CAST(:data_final AS date) + 1))
   AND EXISTS (SELECT 1 FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC
                WHERE CC.ID_BEM = B.ID_BEM AND CC.DATA_REFERENCIA >= CAST(:data_inicial AS date) AND CC.DATA_REFERENCIA < CAST(:data_final AS date) + 1))))
   AND coalesce(CAST(:bloco_g_com_dados AS integer), 0) = 1
UNION
SELECT '0500' AS REG, to_char(coalesce(C.DATA_CRIACAO, CAST(kardo.sysdate() AS date)), 'DDMMYYYY') AS DT_ALT,
       coalesce(C.GRUPO_CONTAS, ' ') AS COD_NAT_CC,
       CASE WHEN pkg_conta_contabil.possui_filhos(C.CODIGO_CONTA_CONTABIL) = 0 THEN 'A' ELSE 'S' END AS IND_CTA,
       CAST(pkg_conta_contabil.nivel(C.CLASSIFICACAO) AS text) AS NIVEL,
       C.CONTA AS COD_CTA,
       substr(kardo.retira_espacos(kardo.tira_acento(C.DESCRICAO)), 1, 60) AS NOME_CTA
  FROM KARDO_FIS.CONTA_CONTABIL C
 WHERE coalesce(CAST(:inventario_com_linhas AS integer), 0) = 1
   AND C.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)
   AND C.CONTA = coalesce(nullif(btrim(CAST(:codigo_conta_contabil AS text)), ''),
                          (SELECT K.CONTA_INVENTARIO_EFD FROM KARDO.CONFIG_KARDO K))
UNION
SELECT '0500' AS REG, to_char(coalesce(C.DATA_CRIACAO, CAST(kardo.sysdate() AS date)), 'DDMMYYYY') AS DT_ALT,
       coalesce(C.GRUPO_CONTAS, ' ') AS COD_NAT_CC,
       CASE WHEN pkg_conta_contabil.possui_filhos(C.CODIGO_CONTA_CONTABIL) = 0 THEN 'A' ELSE 'S' END AS IND_CTA,
       CAST(pkg_conta_contabil.nivel(C.CLASSIFICACAO) AS text) AS NIVEL,
       C.CLASSIFICACAO AS COD_CTA,
       substr(kardo.retira_espacos(kardo.tira_acento(C.DESCRICAO)), 1, 60) AS NOME_CTA
  FROM KARDO_FIS.CONTA_CONTABIL C
 WHERE C.CODIGO_CONTA_CONTABIL IN (SELECT DISTINCT ON (A.CLASSIFICACAO) A.CODIGO_CONTA_CONTABIL
                                     FROM KARDO_FIS.CONTA_CONTABIL A
                                    WHERE A.CLASSIFICACAO IN (SELECT K.CARACTER FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = 20)
                                      AND A.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
                                    ORDER BY A.CLASSIFICACAO, A.CODIGO_EMPRESA, A.CODIGO_CONTA_CONTABIL)
) R
 ORDER BY R.COD_CTA COLLATE "C"
