SELECT K.REG, to_char(min(K.DT_INI_OP), 'DDMMYYYY') AS DT_INI_OP,
       coalesce(to_char(max(K.DT_FIN_OP), 'DDMMYYYY'), ' ') AS DT_FIN_OP,
       substr(K.NRO_OP, 1, 30) AS COD_DOC_OP, substr(K.COD_ITEM, 1, 60) AS COD_ITEM,
       replace(to_char(coalesce(sum(K.QTDE), 0), 'FM99999999999999990.000'), '.', ',') AS QTD_ENC,
       K.CODIGO_PRODUTO, sum(K.QTDE) AS QTDE
  FROM pkg_bloco_k.ppl_k230_miudos(CAST(:data_inicial AS date), CAST(:data_final AS date),
                                    CAST(:codigo_empresa AS integer)) K
 GROUP BY K.REG, substr(K.NRO_OP, 1, 30), substr(K.COD_ITEM, 1, 60), K.CODIGO_PRODUTO
 ORDER BY substr(K.NRO_OP, 1, 30) COLLATE "C", substr(K.COD_ITEM, 1, 60) COLLATE "C"
