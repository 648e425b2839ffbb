-- The items the file mentions.
SELECT '0200' AS REG,
       X.COD_ITEM,
       coalesce(substr(kardo.tira_acento(translate(coalesce(P.DESCRICAO, M.NOME, X.DESCRICAO), E'\r\n\t', '')), 1, 250), ' ')
         AS DESCR_ITEM,
       coalesce(P.CODIGO_BARRAS, ' ') AS COD_BARRA,
       ' ' AS COD_ANT_ITEM,
       coalesce(substr(coalesce(M.CODIGO_UNIDADE_MEDIDA, X.UNIDADE), 1, 6), ' ') AS UNID_INV,
       T.TIPO_ITEM,
       CASE WHEN N.NCM = '99999999' THEN ' '
            WHEN N.NCM IS NOT NULL THEN N.NCM
            WHEN T.TIPO_ITEM NOT IN ('07', '08', '09', '10', '99')
            THEN substr('I' || coalesce(CAST(M.CODIGO_MATERIAL AS text), X.DESCRICAO, ''), 1, 8)
            ELSE ' ' END AS COD_NCM,
       ' ' AS EX_IPI,
       coalesce(nullif(btrim(M.CODIGO_GENERO), ''), substr(N.NCM, 1, 2), ' ') AS COD_GEN,
       ' ' AS COD_LST,
       kardo_fis.efd_valor(greatest(coalesce(M.ALIQUOTA_ICMS_INTERNA, 0), coalesce(X.ALIQUOTA_ICMS, 0)), 2) AS ALIQ_ICMS,
       CASE WHEN C.CEST IS NULL OR C.CEST = '9999999' THEN ' '
            WHEN CAST(:data_inicial AS date) < CF.INICIO_VIGENCIA_CODIGO_CEST THEN ' '
            ELSE C.CEST END AS CEST,
       M.CODIGO_MATERIAL AS codigo_material
  FROM (SELECT I.COD_ITEM, max(I.CODIGO_PRODUTO) AS CODIGO_PRODUTO, max(I.CODIGO_MATERIAL) AS CODIGO_MATERIAL,
               max(I.NCM) AS NCM, max(I.UNIDADE) AS UNIDADE, max(I.ALIQUOTA_ICMS) AS ALIQUOTA_ICMS,
               max(I.DESCRICAO) AS DESCRICAO, max(I.CEST) AS CEST
          FROM (/*@inclui itens_do_arquivo descricoes=TRUE*/
) I
         WHERE I.COD_ITEM IS NOT NULL
         GROUP BY I.COD_ITEM) X
  LEFT JOIN KARDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = X.CODIGO_PRODUTO
  LEFT JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = coalesce(X.CODIGO_MATERIAL, P.CODIGO_MATERIAL)
  LEFT JOIN KARDO_FIS.TIPO_ITEM_EFD TE ON TE.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD
  LEFT JOIN (SELECT max(INICIO_VIGENCIA_CODIGO_CEST) AS INICIO_VIGENCIA_CODIGO_CEST FROM KARDO.CONFIG_KARDO) CF ON TRUE
 CROSS JOIN LATERAL (SELECT coalesce(TE.CODIGO_TIPO_EFD,
                                     CASE WHEN X.CODIGO_PRODUTO IS NULL THEN '07' ELSE '04' END) AS TIPO_ITEM) T
 CROSS JOIN LATERAL (SELECT nullif(kardo.so_numero(coalesce(X.NCM, P.CODIGO_NCM, M.CODIGO_NCM)), '') AS NCM) N
 CROSS JOIN LATERAL (SELECT nullif(translate(coalesce(X.CEST, P.CEST, M.CEST), '.', ''), '') AS CEST) C
 ORDER BY X.COD_ITEM COLLATE "C"
