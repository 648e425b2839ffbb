-- The place of pick-up (the company) and of delivery (the order's delivery place, for the note's
-- participant) of outbound paper notes.
SELECT DISTINCT 'C115' AS REG, '0' AS IND_CARGA,
       CASE WHEN E.TIPO_PESSOA = 'J' THEN coalesce(substr(kardo.so_numero(E.CGC), 1, 14), ' ') ELSE ' ' END AS CNPJ_COL,
       coalesce(substr(translate(E.INSCRICAO_ESTADUAL, './-', ''), 1, 14), ' ') AS IE_COL,
       CASE WHEN E.TIPO_PESSOA = 'F' THEN coalesce(substr(kardo.so_numero(E.CGC), 1, 11), ' ') ELSE ' ' END AS CPF_COL,
       coalesce(CE.CODIGO_MUNICIPIO_IBGE, ' ') AS COD_MUN_COL,
       CASE WHEN P.TIPO_PESSOA = 'J' THEN coalesce(substr(kardo.so_numero(P.CPF_CNPJ), 1, 14), ' ') ELSE ' ' END AS CNPJ_ENTG,
       CASE WHEN P.TIPO_PESSOA = 'E' THEN ' ' ELSE coalesce(nullif(substr(kardo.so_numero(P.RG_INSCRICAO), 1, 14), ''), ' ') END
         AS IE_ENTG,
       CASE WHEN P.TIPO_PESSOA = 'F' THEN coalesce(substr(kardo.so_numero(P.CPF_CNPJ), 1, 11), ' ') ELSE ' ' END AS CPF_ENTG,
       coalesce(CL.CODIGO_MUNICIPIO_IBGE, ' ') AS COD_MUN_ENTG,
       NS.ID_NOTA_FISCAL
  FROM KARDO_MAT.NOTA_SAIDA NS
  JOIN KARDO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
  JOIN KARDO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = PD.SEQUENCIAL_LOCAL_ENTREGA
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
  LEFT JOIN KARDO_FIN.CEP CPE ON CPE.CEP = E.CEP
  LEFT JOIN KARDO_FIN.CIDADE CE ON CE.ID_CIDADE = CPE.CODIGO_CIDADE
  LEFT JOIN KARDO_VEN.ENTIDADE P ON P.ID_ENTIDADE = NS.ID_ENTIDADE
  LEFT JOIN KARDO_FIN.CEP CPL ON CPL.CEP = L.CEP
  LEFT JOIN KARDO_FIN.CIDADE CL ON CL.ID_CIDADE = CPL.CODIGO_CIDADE
 WHERE NS.ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
                             WHERE V.REGISTRO_EFD = 'C100'
/*@in 002-004*/   AND /*@inclui categoria_liga nota=V registro=C115*/
/*@end*/   AND V.CODIGO_EMPRESA IN (/*@empresas*/)
   AND /*@periodo V.DATA_EMISSAO*/
/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')
/*@end*/                               AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05') AND V.MODELO IN ('01', '1B', '04')
)
 ORDER BY NS.ID_NOTA_FISCAL, CNPJ_COL, CNPJ_ENTG, CPF_ENTG
