-- The freight records of the D100 document. Document and registration of an entity: digits only, 14
-- characters; no registration for natural persons and "ISENTO". The cities are the parties' (from
-- their postal codes), in 002 and 003 the freight's collection and delivery cities.
SELECT DISTINCT ON (FR.ID_FRETE_CTRC) 'D160' AS REG, ' ' AS DESPACHO,
       substr(kardo.so_numero(R.CPF_CNPJ), 1, 14) AS CNPJ_CPF_REM,
       CASE WHEN R.TIPO_PESSOA = 'J' AND upper(btrim(R.RG_INSCRICAO)) <> 'ISENTO'
            THEN substr(kardo.so_numero(R.RG_INSCRICAO), 1, 14) ELSE ' ' END AS IE_REM,
       /*@in 002-003*/CC.CODIGO_MUNICIPIO_IBGE/*@end*//*@in 004-017*/(SELECT CI.CODIGO_MUNICIPIO_IBGE FROM KARDO_FIN.CEP P JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = P.CODIGO_CIDADE
          WHERE P.CEP = R.CEP)/*@end*/ AS COD_MUN_ORI,
       substr(kardo.so_numero(D.CPF_CNPJ), 1, 14) AS CNPJ_CPF_DEST,
       CASE WHEN D.TIPO_PESSOA = 'J' AND upper(btrim(D.RG_INSCRICAO)) <> 'ISENTO'
            THEN substr(kardo.so_numero(D.RG_INSCRICAO), 1, 14) ELSE ' ' END AS IE_DEST,
       /*@in 002-003*/CD.CODIGO_MUNICIPIO_IBGE/*@end*//*@in 004-017*/(SELECT CI.CODIGO_MUNICIPIO_IBGE FROM KARDO_FIN.CEP P JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = P.CODIGO_CIDADE
          WHERE P.CEP = D.CEP)/*@end*/ AS COD_MUN_DEST
  FROM KARDO_PEC.FRETE_CTRC FR
  JOIN KARDO_FIS.V_NOTA_SAIDA_ICMS V ON V.ID_NOTA_FISCAL = FR.ID_NOTA_FISCAL
  LEFT JOIN KARDO_FIN.CIDADE CC ON CC.ID_CIDADE = FR.ID_CIDADE_COLETA
  LEFT JOIN KARDO_FIN.CIDADE CD ON CD.ID_CIDADE = FR.ID_CIDADE_ENTREGA
  LEFT JOIN KARDO_VEN.ENTIDADE R ON R.ID_ENTIDADE = FR.ID_ENTIDADE_REMETENTE
  LEFT JOIN KARDO_VEN.ENTIDADE D ON D.ID_ENTIDADE = FR.ID_ENTIDADE_DESTINATARIO
 WHERE FR.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
/*@in 002-004*/   AND kardo_fis.registros_nota(FR.ID_NOTA_FISCAL) @> ARRAY['D160']
/*@end*/   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 ORDER BY FR.ID_FRETE_CTRC
