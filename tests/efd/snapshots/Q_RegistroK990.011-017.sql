SELECT 'K990' AS REG, CAST(CAST(:quantidade AS integer) AS text) AS QTD_LIN_K
