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
-- the rate difference of purchases for use (the run's DIFAL parameter check)
create index if not exists ix_item_entrada_difal on kardo_mat.item_entrada (sequencial_nota_entrada)
  where diferencial_aliquota_icms > 0;

-- Each step reads one period: its plans are small, and compiling them (JIT) costs
-- more than running them once the history makes the tables large.
alter function pkg_apuracao_icms.apurar_feef(numeric, timestamp, timestamp, numeric, numeric, numeric) set jit = off;
alter function pkg_apuracao_icms.apurar_fundersul(numeric, timestamp, timestamp, numeric, numeric, numeric) set jit = off;
alter function pkg_apuracao_icms.apurar_fundeinfra(numeric, timestamp, timestamp, numeric, numeric, timestamp) set jit = off;
alter function pkg_apuracao_icms.apurar_credito_presumido(numeric, timestamp, timestamp, numeric, numeric, numeric)
  set jit = off;
alter function pkg_apuracao_icms_st.apurar_icms_st(numeric) set jit = off;
alter function pkg_apuracao_difal.apurar_difal(numeric) set jit = off;
alter function pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(numeric, timestamp, timestamp, numeric) set jit = off;

-- The statements of ICMS ST, DIFAL and FUNDERSUL over the invoice views cost more
-- to plan than to run (each call planned the views' joins again): they keep one
-- plan for any period, which reads the period's notes by their keys or their date
-- index and their items by the note, whatever the history. The presumed credit is planned
-- with its period's notes every time: its plan for any number of notes read the
-- service items once for each note.
alter function pkg_apuracao_icms.apurar_fundersul(numeric, timestamp, timestamp, numeric, numeric, numeric)
  set plan_cache_mode = force_generic_plan;
alter function pkg_apuracao_icms_st.apurar_icms_st(numeric) set plan_cache_mode = force_generic_plan;
alter function pkg_apuracao_difal.apurar_difal(numeric) set plan_cache_mode = force_generic_plan;
alter function pkg_apuracao_icms.apurar_credito_presumido(numeric, timestamp, timestamp, numeric, numeric, numeric)
  set plan_cache_mode = force_custom_plan;
