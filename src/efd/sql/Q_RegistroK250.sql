-- Outsourced processing: what the processor made per closing day and product, and what came back for
-- it. 014 closes an order by the end of its production and, having no joint production registers,
-- takes joint orders too.
SELECT 'K250' AS REG, to_char(F.DIA, 'DDMMYYYY') AS DT_PROD,
       substr(CAST(O.CODIGO_PRODUTO AS text), 1, 60) AS COD_ITEM,
       replace(to_char(coalesce(sum(O.QUANTIDADE_PRODUZIDA), 0), 'FM99999999999999990.000'), '.', ',') AS QTD,
       F.DIA AS DATA_FECHAMENTO, O.CODIGO_PRODUTO
  FROM KARDO_PCP.TABELA_PCP O
 CROSS JOIN LATERAL (SELECT CAST(/*@in 011-013,015-017*/O.DATA_FECHAMENTO/*@end*//*@in 014-014*/O.DATA_ENCERRAMENTO/*@end*/ AS date) AS DIA) F
  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO
  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = O.CODIGO_PRODUTO
 WHERE LP.TIPO_PROCESSO = 'B'/*@in 011-013,015-017*/
   AND coalesce(O.PRODUCAO_CONJUNTA, 0) = 0/*@end*/
   AND /*@periodo F.DIA*/
   AND (PR.MOVIMENTACAO_PRODUCAO = 'M' OR O.ORIGEM = 'B')
   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)
 GROUP BY F.DIA, O.CODIGO_PRODUTO
 ORDER BY F.DIA, CAST(O.CODIGO_PRODUTO AS text) COLLATE "C"
