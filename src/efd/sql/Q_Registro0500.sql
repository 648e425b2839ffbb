-- The accounts the file writes: those of the CIAP assets when block G has data, that of the
-- inventory lines, and from 012 those of the items of C170, D100 and D500 (collected with their
-- codes), one line per code.
SELECT R.*
  FROM (
/*@inclui contas_ciap*/
   AND coalesce(CAST(:bloco_g_com_dados AS integer), 0) = 1
UNION
/*@inclui conta_0500 codigo=CONTA*/
 WHERE coalesce(CAST(:inventario_com_linhas AS integer), 0) = 1
   AND C.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)
   AND C.CONTA = coalesce(nullif(btrim(CAST(:codigo_conta_contabil AS text)), ''),
                          (SELECT K.CONTA_INVENTARIO_EFD FROM KARDO.CONFIG_KARDO K))
UNION
/*@inclui conta_0500 codigo=CLASSIFICACAO*/
 WHERE C.CODIGO_CONTA_CONTABIL IN (SELECT DISTINCT ON (A.CLASSIFICACAO) A.CODIGO_CONTA_CONTABIL
                                     FROM KARDO_FIS.CONTA_CONTABIL A
                                    WHERE A.CLASSIFICACAO IN (SELECT K.CARACTER FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave contas*/)
                                      AND A.CODIGO_EMPRESA IN (/*@empresas*/)
                                    ORDER BY A.CLASSIFICACAO, A.CODIGO_EMPRESA, A.CODIGO_CONTA_CONTABIL)
) R
 ORDER BY R.COD_CTA COLLATE "C"
