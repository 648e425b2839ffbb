SELECT '0600' AS REG, to_char(coalesce(O.DATA_CRIACAO, CAST(:data_final AS date)), 'DDMMYYYY') AS DT_ALT,
       CAST(O.CODIGO_OBJETO_CUSTO AS text) AS COD_CCUS, substr(O.DESCRICAO, 1, 60) AS CCUS
  FROM KARDO_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1
   AND O.CODIGO_OBJETO_CUSTO IN (SELECT B.CODIGO_OBJETO_CUSTO
                                   FROM KARDO_FIS.BEM B
                                   JOIN KARDO_FIS.CATEGORIA CT ON CT.ID_CATEGORIA = B.ID_CATEGORIA
                                  WHERE CT.CODIGO_CONTA_AQUISICAO IS NOT NULL
                                    AND B.ID_BEM IN (/*@inclui bens_ciap*/))
 ORDER BY O.CODIGO_OBJETO_CUSTO
