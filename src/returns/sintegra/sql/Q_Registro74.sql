-- Inventory at the base date: one line per item code, the stock of its material counted once
-- (on the material's main product, or its first one) over the companies of the group with
-- commercial parameters.
WITH PRODUTOS AS (
SELECT DISTINCT ON (P.CODIGO_MATERIAL) P.CODIGO_PRODUTO, P.CODIGO_MATERIAL
  FROM KARDO_VEN.PRODUTO P
 ORDER BY P.CODIGO_MATERIAL, P.PRINCIPAL DESC, P.CODIGO_PRODUTO
)
SELECT '74' AS TIPO, CAST(:data_base AS date) AS DATA_INVENTARIO,
       CAST(P.CODIGO_PRODUTO AS text) AS CODIGO_PRODUTO,
       round(sum(S.QUANTIDADE) * 1000) AS QUANTIDADE,
       round(sum(S.QUANTIDADE * coalesce(kardo_ven.preco_calculado_data(PA.TABELA_PRECO_ESTOQUE, P.CODIGO_PRODUTO,
                                                                      CAST(:data_base AS timestamp)), 0)), 2) AS VALOR,
       '1' AS POSSE,
       0 AS CNPJ_PROPRIETARIO,
       -- own stock: the holder's state is the informant's
       min(E.UF) AS UF_PROPRIETARIO
  FROM PRODUTOS P
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)
  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
  JOIN KARDO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))
 CROSS JOIN LATERAL (SELECT kardo_mat.estoque_atual(M.CODIGO_MATERIAL, CAST(:data_base AS timestamp),
                                                    PA.CODIGO_EMPRESA) AS QUANTIDADE) S
 WHERE S.QUANTIDADE > 0
 GROUP BY P.CODIGO_PRODUTO
 ORDER BY P.CODIGO_PRODUTO
