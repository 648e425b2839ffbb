-- Indexes for the filters of the assessment's steps, so that each step reads
-- the notes of its period by their date index and, of their items, only those
-- its filter keeps.
set client_min_messages = warning;

-- ICMS ST: items with ST
create index if not exists ix_item_saida_produto_st on kardo_ven.item_saida_produto (sequencial_nota_saida)
  where valor_icms_st > 0;
create index if not exists ix_item_nota_servico_st on kardo_mat.item_nota_servico (sequencial_nota_saida)
  where valor_icms_st > 0;
create index if not exists ix_item_entrada_st on kardo_mat.item_entrada (sequencial_nota_entrada)
  where valor_icms_st > 0;
-- FUNDERSUL
create index if not exists ix_item_saida_produto_fundersul on kardo_ven.item_saida_produto (sequencial_nota_saida)
  where valor_fundersul > 0;
-- presumed credit: items with a history of presumed credit
create index if not exists ix_item_saida_produto_cred_presumido on kardo_ven.item_saida_produto (sequencial_nota_saida)
  where id_historico_cred_presumido is not null;
create index if not exists ix_item_nota_servico_cred_presumido on kardo_mat.item_nota_servico (sequencial_nota_saida)
  where id_historico_cred_presumido is not null;
create index if not exists ix_item_entrada_cred_presumido on kardo_mat.item_entrada (sequencial_nota_entrada)
  where id_historico_cred_presumido is not null;
-- DIFAL and FCP: sales to final consumers, returns of sales
create index if not exists ix_nota_saida_dia_consumidor
  on kardo_mat.nota_saida (codigo_empresa, date_trunc('day', data_emissao)) where consumidor_final = 1;
create index if not exists ix_nota_entrada_dia_devolucao
  on kardo_mat.nota_entrada (codigo_empresa, date_trunc('day', data_saida_entrada)) where origem = 'DS';
