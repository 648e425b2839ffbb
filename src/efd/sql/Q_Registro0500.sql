SELECT R.*
  FROM (
/*@inclui contas_ciap*/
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
) R
 ORDER BY R.COD_CTA COLLATE "C"
