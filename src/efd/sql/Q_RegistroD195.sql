SELECT 'D195' AS REG, lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') AS COD_OBS,
       CASE WHEN :ate_015 THEN substr(replace(O.DESCRICAO, chr(13), ' '), 1, 247)
            ELSE substr(btrim(replace(replace(O.DESCRICAO, chr(13), ' '), chr(10), ' ')), 1, 247) END AS TXT_COMPL,
       O.ID_NOTA_FISCAL
  FROM KARDO_FIS.OBSERVACAO_LIVRO O
  JOIN KARDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
 WHERE O.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)
   AND coalesce(F.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND nullif(btrim(O.DESCRICAO), '') IS NOT NULL
 ORDER BY O.ID_OBSERVACAO_LIVRO
