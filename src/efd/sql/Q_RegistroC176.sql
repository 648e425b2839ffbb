-- The last entry with tax substitution of the goods an outbound invoice lists in its items: the
-- latest inbound invoice of the group and period, entered by the outbound's issue date, with an
-- item of substitution of one of its products (002: of a category that switches C176 on); its
-- quantity, mean unit value and ST base are those items'.
SELECT 'C176' AS REG, CASE WHEN E.MODELO IN ('01', '55') THEN E.MODELO ELSE '55' END AS COD_MOD_ULT_E,
       CAST(E.DOCUMENTO AS text) AS NUM_DOC_ULT_E, coalesce(E.SERIE, ' ') AS SER_ULT_E,
       to_char(E.DATA_SAIDA_ENTRADA, 'DDMMYYYY') AS DT_ULT_E, CAST(E.ID_ENTIDADE AS text) AS COD_PART_ULT_E,
       replace(to_char(trunc(sum(E.QUANTIDADE), 3), 'FM9999999990.000'), '.', ',') AS QUANT_ULT_E,
       replace(to_char(trunc(sum(E.VALOR_UNITARIO) / count(*), 3), 'FM9999999990.000'), '.', ',') AS VL_UNIT_ULT_E,
       replace(to_char(trunc(coalesce(sum(E.BASE_CALCULO_ST), 0), 3), 'FM9999999990.000'), '.', ',') AS VL_UNIT_BC_ST,
       S.ID_NOTA_FISCAL
  FROM (SELECT V.ID_NOTA_FISCAL, max(V.DATA_EMISSAO) AS DATA_EMISSAO, array_agg(DISTINCT V.PRODUTO) AS PRODUTOS
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.REGISTRO_EFD = 'C100'
           AND V.CODIGO_EMPRESA IN (/*@empresas*/)
           AND /*@periodo V.DATA_EMISSAO*/
           AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
           AND V.GERAREGISTROITEM = 1 AND V.QUANTIDADE > 0
         GROUP BY V.ID_NOTA_FISCAL) S
 CROSS JOIN LATERAL (SELECT V.ID_NOTA_FISCAL
                       FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
                      WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/                        AND /*@inclui categoria_liga nota=V registro=C176*/
/*@end*/                        AND V.CODIGO_EMPRESA IN (/*@empresas*/)
                        AND /*@periodo V.DATA_SAIDA_ENTRADA*/
                        AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
                        AND V.ALIQUOTA_ST > 0 AND V.PRODUTO = ANY (S.PRODUTOS)
                        AND V.DATA_SAIDA_ENTRADA <= S.DATA_EMISSAO
                      ORDER BY V.DATA_SAIDA_ENTRADA DESC, V.ID_NOTA_FISCAL DESC
                      LIMIT 1) U
  JOIN KARDO_FIS.V_NOTA_ENTRADA_ICMS E ON E.ID_NOTA_FISCAL = U.ID_NOTA_FISCAL AND E.ALIQUOTA_ST > 0 AND E.PRODUTO = ANY (S.PRODUTOS)
 GROUP BY S.ID_NOTA_FISCAL, E.MODELO, E.DOCUMENTO, E.SERIE, E.DATA_SAIDA_ENTRADA, E.ID_ENTIDADE
 ORDER BY S.ID_NOTA_FISCAL
