-- The 0500 line of an account C of the chart, its code the column given (codigo).
SELECT '0500' AS REG, to_char(coalesce(C.DATA_CRIACAO, CAST(kardo.sysdate() AS date)), 'DDMMYYYY') AS DT_ALT,
       coalesce(C.GRUPO_CONTAS, ' ') AS COD_NAT_CC,
       CASE WHEN pkg_conta_contabil.possui_filhos(C.CODIGO_CONTA_CONTABIL) = 0 THEN 'A' ELSE 'S' END AS IND_CTA,
       CAST(pkg_conta_contabil.nivel(C.CLASSIFICACAO) AS text) AS NIVEL,
       C./*@arg codigo*/ AS COD_CTA,
       substr(kardo.retira_espacos(kardo.tira_acento(C.DESCRICAO)), 1, 60) AS NOME_CTA
  FROM KARDO_FIS.CONTA_CONTABIL C
