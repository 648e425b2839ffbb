-- The documents' item lines the run read into the work table (Q_ItensArquivo), with the columns
-- 0220 reads.
SELECT I.COD_ITEM, I.CODIGO_PRODUTO, I.CODIGO_MATERIAL, I.UNIDADE, I.GTIN
  FROM KARDO_FIS.EFD_ITENS_ARQUIVO I
 WHERE I.ORIGEM = 'D'
