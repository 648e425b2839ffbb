-- The company's registration as tax substitute in each other state where it had items with
-- an ST rate (inbound documents of own issue and outbound documents, any situation; 002 to 004 of the
-- categories that switch 0015 on).
SELECT DISTINCT ON (S.UF) 'J' AS tipo_dest, ' ' AS origem,
       translate(S.INSCRICAO_ESTADUAL, '.', '') AS id_st, S.UF AS uf_st, I.ID_ENTIDADE AS id_entidade_dest
  FROM (SELECT V.CODIGO_EMPRESA, V.UF, V.ID_ENTIDADE, V.ID_NOTA_FISCAL
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (/*@empresas*/) AND V.EMITENTE = 0 AND V.ALIQUOTA_ST > 0
/*@in 002-004*/           AND /*@inclui categoria_liga nota=V registro=0015*/
/*@end*/           AND /*@periodo greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)*/
        UNION ALL
        SELECT V.CODIGO_EMPRESA, V.UF, V.ID_ENTIDADE, V.ID_NOTA_FISCAL
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (/*@empresas*/) AND V.ALIQUOTA_ST > 0
/*@in 002-004*/           AND /*@inclui categoria_liga nota=V registro=0015*/
/*@end*/           AND /*@periodo V.DATA_EMISSAO*/) I
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = I.CODIGO_EMPRESA
  JOIN KARDO_FIS.SUBSTITUTO_TRIBUTARIO S ON S.CODIGO_EMPRESA = I.CODIGO_EMPRESA AND S.UF = I.UF
 WHERE S.UF <> E.UF
 ORDER BY S.UF, I.ID_NOTA_FISCAL
