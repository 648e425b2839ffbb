-- Documents to a final consumer of another state with the DIFAL of the sale; the company's state is
-- the export company's. The items of the period are read once and grouped by document: the filter's
-- columns (state, situation) are the document's, so a document's sums are its lines' sums. Of the
-- inbound notes only those with an item that carries the DIFAL are read (the view gives none).
SELECT 'C101' AS REG, replace(to_char(trunc(coalesce(sum(I.FCP_DEST), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_FCP_UF_DEST, replace(to_char(trunc(coalesce(sum(I.ICMS_DEST), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_UF_DEST, replace(to_char(trunc(coalesce(sum(I.ICMS_REM), 0), 2), 'FM9999999999999990.00'), '.', ',') AS VL_ICMS_UF_REM,
       I.ID_NOTA_FISCAL
  FROM (SELECT V.ID_NOTA_FISCAL, sum(V.VALOR_FCP_UF_DESTINO) AS FCP_DEST,
       sum(V.VALOR_ICMS_INTER_UF_DESTINO) AS ICMS_DEST, sum(V.VALOR_ICMS_INTER_UF_REM) AS ICMS_REM
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 GROUP BY V.ID_NOTA_FISCAL, V.UF
HAVING sum(V.VALOR_ICMS_INTER_UF_DESTINO) > 0 AND max(V.ALIQUOTA_INTERNA_UF_DESTINO) > 0
   AND V.UF IS DISTINCT FROM (SELECT E.UF FROM KARDO_FIS.EMPRESA E
                               WHERE E.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer))
UNION ALL
SELECT V.ID_NOTA_FISCAL, 0, sum(V.VALOR_ICMS_INTER_UF_REM), sum(V.VALOR_ICMS_INTER_UF_DESTINO)
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.REGISTRO_EFD = 'C100'
   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_SAIDA_ENTRADA*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND V.ID_NOTA_FISCAL IN (SELECT X.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS X
                             WHERE X.VALOR_ICMS_INTER_UF_REM > 0 AND /*@periodo X.DATA_SAIDA_ENTRADA*/)
 GROUP BY V.ID_NOTA_FISCAL, V.UF
HAVING sum(V.VALOR_ICMS_INTER_UF_REM) > 0
   AND V.UF IS DISTINCT FROM (SELECT E.UF FROM KARDO_FIS.EMPRESA E
                               WHERE E.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer))
) I
 GROUP BY I.ID_NOTA_FISCAL
 ORDER BY I.ID_NOTA_FISCAL
