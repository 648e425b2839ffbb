SELECT 'C172' AS REG, '0' AS VL_BC_ISSQN, '0' AS ALIQ_ISSQN, '0' AS VL_ISSQN, lpad(CAST(I.ID_NOTA_FISCAL AS text), 12, '0') || '|' || lpad(CAST(I.NUMERO_ITEM AS text), 5, '0') || '|' || lpad(CAST(I.ID_ITEM_NOTA AS text), 12, '0') AS CHAVE_C170
  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS I
 WHERE I.REGISTRO_EFD = 'C100'
   AND I.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND I.DATA_EMISSAO >= CAST(:data_inicial AS date) AND I.DATA_EMISSAO < CAST(:data_final AS date) + 1
   AND I.MODELO = '01' AND I.GERAREGISTROITEM = 1 AND I.QUANTIDADE > 0
   AND coalesce(I.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
 ORDER BY lpad(CAST(I.ID_NOTA_FISCAL AS text), 12, '0') || '|' || lpad(CAST(I.NUMERO_ITEM AS text), 5, '0') || '|' || lpad(CAST(I.ID_ITEM_NOTA AS text), 12, '0') COLLATE "C"
