SELECT 'G001' AS REG,
       CASE WHEN CAST(:tem_movimento AS integer) = 1 THEN '0' ELSE '1' END AS IND_MOV
