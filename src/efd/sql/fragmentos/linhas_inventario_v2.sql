-- The inventory rows of the layouts 2.0.x before grouping: the stock of the export company's
-- storage locations at the base date ("N"), or the saved inventory of company, period and base
-- date ("S"), own stock without participant. Every stock row counts, also two equal ones of two
-- locations. Products are valued at their cost (to six decimals in 005 and 006), from 007 on by
-- the valuation chosen; materials at average cost, their market cost when that is 0. From 008 on
-- the blocked or inactive materials are left out as chosen. 002 and 003 write a product as "P" and
-- its code.
SELECT CASE WHEN M.TIPO_MATERIAL = 'P' THEN /*@in 002-003*/'P' || /*@end*/CAST(PR.CODIGO_PRODUTO AS text) ELSE 'M' || M.CODIGO_MATERIAL END AS COD_ITEM,
       CASE WHEN M.TIPO_MATERIAL = 'P' THEN PR.DESCRICAO ELSE M.NOME END AS DESCRICAO,
       M.CODIGO_UNIDADE_MEDIDA AS UNID,
       M.TIPO_MATERIAL, M.CODIGO_MATERIAL, PR.CODIGO_PRODUTO,
       coalesce(A.TERCEIROS, 0) AS IND_PROP, A.ID_ENTIDADE_RELACIONADA AS ID_ENTIDADE,
       KARDO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO, CAST(:data_base AS timestamp)) AS QTD,
       CASE WHEN M.TIPO_MATERIAL = 'P' THEN
/*@in 002-006*/         round(coalesce(KARDO_PCP.CUSTO_PRODUTO(PR.CODIGO_PRODUTO, CAST(:data_base AS timestamp), A.CODIGO_ALMOXARIFADO), 0), 6)
/*@end*//*@in 007-010*/         round(coalesce(CASE CAST(:custo AS integer)
           WHEN 0 THEN KARDO_PCP.CUSTO_PRODUTO(PR.CODIGO_PRODUTO, CAST(:data_base AS timestamp), A.CODIGO_ALMOXARIFADO)
           WHEN 1 THEN KARDO_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, CAST(:data_base AS timestamp), CAST(:codigo_empresa AS integer))
           WHEN 2 THEN KARDO_VEN.PRECO_CALCULADO_DATA(CAST(:sequencial_tabela_preco AS numeric), PR.CODIGO_PRODUTO,
                                                      CAST(:data_base AS timestamp))
           ELSE KARDO_MAT.F_VALOR_ULTIMA_ENTRADA(M.CODIGO_MATERIAL, CAST(:data_base AS timestamp))
         END, 0), 2)
/*@end*/       ELSE round(CASE WHEN MC.CUSTO = 0 THEN coalesce(M.CUSTO_MERCADO, 0) ELSE coalesce(MC.CUSTO, 0) END, 6)
       END AS VL_UNIT,
       CAST(NULL AS numeric) AS VL_ITEM
  FROM KARDO_MAT.ESTOQUE E
  JOIN KARDO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL
  JOIN KARDO_MAT.FAMILIA_MATERIAL F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA
  LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND PR.PRINCIPAL = 1
 CROSS JOIN LATERAL (SELECT KARDO_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, CAST(:data_base AS timestamp), A.CODIGO_EMPRESA) AS CUSTO) MC
 WHERE CAST(:ultimo_processamento AS text) = 'N'
   AND A.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)
   AND F.IMPRIME_INVENTARIO = 1
   AND coalesce(M.APLICACAO_DIRETA, 0) <> 1
/*@in 008-010*/   AND M.SITUACAO IS NOT NULL AND M.SITUACAO <> CAST(:situacao AS text)
/*@end*/   AND ((M.TIPO_MATERIAL = 'P' AND PR.CODIGO_PRODUTO IS NOT NULL) OR M.TIPO_MATERIAL = 'M')
UNION ALL
SELECT coalesce(/*@in 002-003*/'P' || /*@end*/CAST(I.CODIGO_PRODUTO AS text), 'M' || I.CODIGO_MATERIAL),
       coalesce(I.DESCRICAO, PR.DESCRICAO, M.NOME), I.UNIDADE,
       CASE WHEN I.CODIGO_PRODUTO IS NULL THEN 'M' ELSE 'P' END, I.CODIGO_MATERIAL, I.CODIGO_PRODUTO,
       0, CAST(NULL AS integer), I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_ITEM
  FROM KARDO_FIS.INVENTARIO_EFD I
  LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO
  LEFT JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
 WHERE CAST(:ultimo_processamento AS text) = 'S'
   AND I.CODIGO_EMPRESA = CAST(:empresa AS integer)
   AND CAST(I.DATA_INICIAL AS date) = CAST(:data_inicial AS date)
   AND CAST(I.DATA_FINAL AS date) = CAST(:data_final AS date)
   AND CAST(I.DATA_BASE AS date) = CAST(:data_base AS date)
