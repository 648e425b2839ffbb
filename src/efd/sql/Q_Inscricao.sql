-- The inconsistency report: one section per kind, identical rows counted once.
SELECT X.RELATORIO, X.COLUNA_CODIGO, X.COLUNA_NOME, X.COLUNA_DETALHE, X.COLUNA_UF,
       X.CODIGO, X.NOME, X.RG_INSCRICAO, X.UF, count(*) AS CONTADOR
  FROM (
SELECT 'Inconsistências Inscrição Estadual' AS RELATORIO, 'Código' AS COLUNA_CODIGO, 'Nome' AS COLUNA_NOME,
       'Inscrição' AS COLUNA_DETALHE, 'UF' AS COLUNA_UF, CAST(E.CODIGO_ENTIDADE AS text) AS CODIGO,
       CAST(E.NOME AS text) AS NOME, CAST(E.RG_INSCRICAO AS text) AS RG_INSCRICAO, CAST(E.UF AS text) AS UF
  FROM KARDO_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave inscricoes_invalidas*/)
UNION ALL
SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',
       'Número Nota Saída', 'Serie Nota ', ' ', ' ', CAST(N.NOTA_SAIDA AS text), CAST(N.SERIE AS text),
       NULL, NULL
  FROM KARDO_MAT.NOTA_SAIDA N
 WHERE N.SEQUENCIAL_NOTA_SAIDA IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave notas_ecf_sem_equipamento*/)
UNION ALL
SELECT 'Notas de Entrada com Diferencial de Alíquota aonde na Categoria não está Parametrizado o Código de Ajuste',
       'Nota Entrada', 'Serie Nota', 'Categoria Entrada', ' ', CAST(N.NOTA_ENTRADA AS text),
       CAST(N.SERIE AS text), CAST(N.SEQUENCIAL_CATEGORIA_ENTRADA AS text), NULL
  FROM KARDO_MAT.NOTA_ENTRADA N
 WHERE N.SEQUENCIAL_NOTA_ENTRADA IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave notas_difal_sem_ajuste*/)
UNION ALL
SELECT 'Notas com Ajuste do Registro C197 sem Observação do Livro Fiscal (Registro C195)', 'Nota', 'Serie Nota',
       ' ', ' ', CAST(N.DOCUMENTO AS text), CAST(N.SERIE AS text), NULL, NULL
  FROM (SELECT E.ID_NOTA_FISCAL, E.NOTA_ENTRADA AS DOCUMENTO, E.SERIE
          FROM KARDO_MAT.NOTA_ENTRADA E
        UNION ALL
        SELECT S.ID_NOTA_FISCAL, S.NOTA_SAIDA, S.SERIE
          FROM KARDO_MAT.NOTA_SAIDA S) N
 WHERE N.ID_NOTA_FISCAL IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave c197_sem_c195*/)
UNION ALL
SELECT 'Notas com o mesmo Código de Informação Complementar (Registro 0450)', 'Código', 'Nota', 'Serie Nota', ' ',
       lpad(right(CAST(N.ID_NOTA_FISCAL AS text), 6), 6, '0'), CAST(N.DOCUMENTO AS text), CAST(N.SERIE AS text), NULL
  FROM (SELECT E.ID_NOTA_FISCAL, E.NOTA_ENTRADA AS DOCUMENTO, E.SERIE
          FROM KARDO_MAT.NOTA_ENTRADA E
        UNION ALL
        SELECT S.ID_NOTA_FISCAL, S.NOTA_SAIDA, S.SERIE
          FROM KARDO_MAT.NOTA_SAIDA S) N
 WHERE N.ID_NOTA_FISCAL IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave codigos_0450_repetidos*/)
UNION ALL
SELECT 'Observações do Livro Fiscal com o mesmo Código (Registro 0460)', 'Código', 'Observação', ' ', ' ',
       lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0'), CAST(O.ID_OBSERVACAO_LIVRO AS text), NULL, NULL
  FROM KARDO_FIS.OBSERVACAO_LIVRO O
 WHERE O.ID_OBSERVACAO_LIVRO IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave codigos_0460_repetidos*/)
UNION ALL
SELECT DISTINCT 'Participantes do Brasil sem Município ou Endereço (Registro 0150)', 'Código', 'Nome', 'Município', ' ',
       CAST(T.ID_ENTIDADE_DEST AS text), CAST(T.NOME_DEST AS text), CAST(T.CODIGO_MUNICIPIO_DEST AS text), NULL
  FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150 T
 WHERE /*@inclui participante_incompleto*/
UNION ALL
SELECT 'Lançamentos de IPI sem Código de Ajuste (Registro E530)', 'Lançamento', 'Histórico', 'Valor', ' ',
       CAST(PI.ID_APURACAO_IPI_ITEM AS text), CAST(HI.DESCRICAO AS text), replace(to_char(trunc(coalesce(PI.VALOR, 0), 2), 'FM9999999999999990.00'), '.', ','), NULL
/*@inclui ajustes_ipi*/
   AND nullif(btrim(HI.CODIGO_AJUSTE), '') IS NULL
   AND EXISTS (SELECT 1 FROM KARDO_FIS.APURACAO_ICMS A
                WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
                  AND coalesce(A.ATIVIDADE_PREPONDERANTE, 0) = 0)
/*@in 012-017*/UNION ALL
SELECT DISTINCT 'Documentos de Transporte sem Município de Origem (Registro D100)', 'Documento', 'Serie Nota', 'Modelo', ' ',
       CAST(X.DOCUMENTO AS text), CAST(X.SERIE AS text), CAST(X.MODELO AS text), NULL
  FROM (SELECT V.DOCUMENTO, V.SERIE, V.MODELO, V.COD_SIT, 1 AS SAIDA,
               coalesce(CI.CODIGO_MUNICIPIO_IBGE, CE.CODIGO_MUNICIPIO_IBGE) AS MUN_ORIG
          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V
          LEFT JOIN KARDO_FIS.CTE T ON T.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
          LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = T.ID_CIDADE_INICIO
          LEFT JOIN KARDO_FIN.CEP PE ON PE.CEP = V.CEP_EMPRESA
          LEFT JOIN KARDO_FIN.CIDADE CE ON CE.ID_CIDADE = PE.CODIGO_CIDADE
         WHERE V.REGISTRO_EFD = 'D100'
           AND V.CODIGO_EMPRESA IN (/*@empresas*/)
           AND /*@periodo V.DATA_EMISSAO*/
        UNION ALL
        SELECT V.DOCUMENTO, V.SERIE, V.MODELO, V.COD_SIT, 0, CAST(V.MUNICIPIO_ORIGEM_FRETE AS text)
          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V
         WHERE V.REGISTRO_EFD = 'D100'
           AND V.CODIGO_EMPRESA IN (/*@empresas*/)
           AND /*@periodo greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)*/) X
 WHERE (X.MODELO IN ('57', '63', '67') OR (X.SAIDA = 1 AND /*@versao*/ >= '016'))
   AND coalesce(X.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
   AND nullif(btrim(X.MUN_ORIG), '') IS NULL
/*@end*//*@in 011-017*/UNION ALL
SELECT 'Valores Negativos da Apuração não Escritos no Arquivo (Registros E116 e E310)', 'Registro', 'Campo', 'Valor', 'UF',
       N.REGISTRO, N.CAMPO, replace(to_char(N.VALOR, 'FM9999999999999990.00'), '.', ','), N.UF
  FROM (SELECT 'E116' AS REGISTRO,
               CASE WHEN I.ORIGEM = 'F' THEN 'VL_OR (FEEF)'
                    ELSE 'VL_OR (FUNDERSUL ' || coalesce(to_char(I.VENCIMENTO, 'DD/MM/YYYY'), '') || ')' END AS CAMPO,
               sum(I.VALOR) AS VALOR, CAST(NULL AS text) AS UF
          FROM (SELECT btrim(I.ORIGEM) AS ORIGEM, I.VALOR, CASE WHEN btrim(I.ORIGEM) = 'U' THEN I.DATA_VENCIMENTO END AS VENCIMENTO
                  FROM KARDO_FIS.APURACAO_ICMS_ITEM I
                  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                 WHERE I.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
                   AND btrim(I.ORIGEM) IN ('F', 'U')
                   AND H.EFD_GIA = 1/*@end*//*@in 011-011*/ AND FALSE/*@end*//*@in 012-012*/ AND btrim(I.ORIGEM) = 'F'/*@end*//*@in 011-017*/) I
         GROUP BY I.ORIGEM, I.VENCIMENTO
        HAVING sum(I.VALOR) < 0
        UNION ALL
        SELECT 'E310', replace(F.CAMPO, '*', CASE D.ORIGEM WHEN 'F' THEN 'FCP' ELSE 'DIFAL' END), F.VALOR, CAST(D.UF AS text)
          FROM KARDO_FIS.APURACAO_DIFAL D
          CROSS JOIN LATERAL (VALUES ('VL_SLD_CRED_ANT_*', D.SALDO_CREDOR_PERIODO_ANTERIOR), ('VL_SLD_DEV_ANT_*', D.SALDO_DEVEDOR),
                                     ('VL_DEDUCOES_*', D.DEDUCAO), ('VL_SLD_CRED_TRANSPORTAR_*', D.SALDO_CREDOR_TRANSPORTAR),
                                     ('VL_OUT_DEB_* (ESTORNO_CREDITO)', D.ESTORNO_CREDITO), ('VL_OUT_CRED_* (ESTORNO_DEBITO)', D.ESTORNO_DEBITO),
                                     ('VL_TOT_DEBITOS_DIFAL', D.VALOR_SAIDA_DIFAL), ('VL_TOT_CREDITOS_DIFAL', D.VALOR_ENTRADA_DIFAL),
                                     ('VL_TOT_DEB_FCP', D.VALOR_SAIDA_FCP), ('VL_TOT_CRED_FCP', D.VALOR_ENTRADA_FCP)) F (CAMPO, VALOR)
         WHERE D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
           AND F.VALOR < 0
        UNION ALL
        SELECT 'E310', CASE H.TIPO WHEN 'D' THEN 'VL_OUT_DEB' ELSE 'VL_OUT_CRED' END
                       || CASE D.ORIGEM WHEN 'F' THEN '_FCP' ELSE '_DIFAL' END, sum(EI.VALOR), CAST(D.UF AS text)
          FROM KARDO_FIS.APURACAO_DIFAL D
          JOIN KARDO_FIS.APURACAO_DIFAL_ITEM EI ON EI.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL
          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = EI.ID_HISTORICO_ICMS
         WHERE D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)
           AND H.TIPO IN ('D', 'C')
           AND coalesce(H.ESTORNO, 0) = 0
         GROUP BY D.ID_APURACAO_DIFAL, D.ORIGEM, D.UF, H.TIPO
        HAVING sum(EI.VALOR) < 0) N
/*@end*//*@in 016-017*/UNION ALL
SELECT DISTINCT 'CNPJ do Intermediador sem Cadastro de Entidade', 'Cupom', 'CNPJ', 'Categoria Saída', ' ',
       CAST(CU.ID_CUPOM AS text), CAST(CP.CNPJ_INTERMEDIADOR AS text),
       CAST(CP.SEQUENCIAL_CATEGORIA_PEDIDO AS text), NULL
  FROM KARDO_PDV.CUPOM CU
  JOIN KARDO_PDV.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = CU.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE CU.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA
                               FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
   AND /*@periodo CU.DATA_EMISSAO*/
   AND (CU.SITUACAO = 'A' OR (CU.SITUACAO = 'D' AND CU.TIPO_CONTINGENCIA <> 1))
   AND EXISTS (SELECT 1 FROM KARDO_PDV.CUPOM_RECEBIMENTO R
                WHERE R.ID_CUPOM = CU.ID_CUPOM AND R.ID_CARTAO_TARIFA IS NOT NULL)
   AND nullif(kardo.so_numero(CP.CNPJ_INTERMEDIADOR), '') IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM KARDO_VEN.ENTIDADE EN
                    WHERE kardo.so_numero(EN.CPF_CNPJ) = kardo.so_numero(CP.CNPJ_INTERMEDIADOR))
/*@end*//*@in 017-017*/UNION ALL
SELECT CASE WHEN nullif(btrim(AG.CNPJ), '') IS NOT NULL THEN 'Agência do Intermediador com CNPJ inválido '
            ELSE 'Agência do Intermediador sem Cadastro de CNPJ  ' END,
       'Código', 'Nome', CASE WHEN nullif(btrim(AG.CNPJ), '') IS NOT NULL THEN 'CNPJ' END, ' ',
       CAST(AG.CODIGO_AGENCIA AS text), CAST(AG.NOME AS text), CAST(AG.CNPJ AS text), NULL
  FROM (SELECT DISTINCT AG.CODIGO_AGENCIA, AG.NOME, AG.CNPJ
          FROM KARDO_FIN.MOVIMENTO_BANCARIO M
          JOIN KARDO_FIN.TIPO_MOVIMENTO T ON T.ID_TIPO_MOVIMENTO = M.ID_TIPO_MOVIMENTO
          JOIN KARDO_FIN.CONTA_CORRENTE CC ON CC.ID_CONTA_CORRENTE = M.ID_CONTA_CORRENTE
          JOIN KARDO_FIN.AGENCIA AG ON AG.ID_AGENCIA = CC.ID_AGENCIA
          JOIN KARDO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = M.CODIGO_EMPRESA
         WHERE M.ORIGEM = 'R'
           AND T.TIPO = 'C'
           AND /*@periodo M.DATA_MOVIMENTO*/
           AND EM.GERAR_REGISTRO_1601 = 1
           AND M.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA
                                      FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)
           AND M.CODIGO_HISTORICO IN (SELECT H.CODIGO_HISTORICO FROM KARDO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD H
                                       WHERE H.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer))) AG
 WHERE nullif(btrim(AG.CNPJ), '') IS NULL OR KARDO_MAT.CNPJ(AG.CNPJ) = 'N'
/*@end*/) X
 GROUP BY X.RELATORIO, X.COLUNA_CODIGO, X.COLUNA_NOME, X.COLUNA_DETALHE, X.COLUNA_UF, X.CODIGO, X.NOME,
          X.RG_INSCRICAO, X.UF
 ORDER BY X.COLUNA_CODIGO, X.RELATORIO, X.CODIGO
