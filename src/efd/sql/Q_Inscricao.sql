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
/*@in 016-017*/UNION ALL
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
