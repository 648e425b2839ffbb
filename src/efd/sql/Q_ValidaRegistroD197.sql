-- Inbound notes with a rate difference and a book observation whose adjustment code for the difference
-- is missing.
SELECT DISTINCT V.SEQUENCIAL_NOTA_ENTRADA
  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA
 WHERE V.REGISTRO_EFD = 'D100'
   AND E.GERAR_REGISTRO_D197 = 1
/*@inclui notas_difal_sem_ajuste*/
