SELECT 'E100' AS REG, to_char(CAST(:data_inicial AS date), 'DDMMYYYY') AS DT_INI, to_char(CAST(:data_final AS date), 'DDMMYYYY') AS DT_FIN
