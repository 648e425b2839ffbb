-- What belongs to one assessment: the IPI summary, the ST and DIFAL/FCP rows
-- per state, and the adjustment entries of each. Everything is deleted with
-- its assessment.
set client_min_messages = warning;

create sequence if not exists kardo_fis.sq_apuracao_icms_item;
create sequence if not exists kardo_fis.sq_apuracao_ipi_item;
create sequence if not exists kardo_fis.sq_apuracao_icms_st;
create sequence if not exists kardo_fis.sq_apuracao_icms_st_item;
create sequence if not exists kardo_fis.sq_apuracao_difal;
create sequence if not exists kardo_fis.sq_apuracao_difal_item;

-- IPI summary: one row per assessment, under the assessment's id.
create table if not exists kardo_fis.apuracao_ipi (
  id_apuracao_ipi integer primary key references kardo_fis.apuracao_icms (id_apuracao_icms) on delete cascade,
  codigo_empresa  integer not null references kardo_fis.empresa (codigo_empresa)
);
alter table kardo_fis.apuracao_ipi add column if not exists estorno_credito numeric;
alter table kardo_fis.apuracao_ipi add column if not exists estorno_debito numeric;
alter table kardo_fis.apuracao_ipi add column if not exists saldo_credor_periodo_anterior numeric;
alter table kardo_fis.apuracao_ipi add column if not exists deducao numeric;
alter table kardo_fis.apuracao_ipi add column if not exists imposto_recolher numeric;
alter table kardo_fis.apuracao_ipi add column if not exists saldo_credor_transportar numeric;
alter table kardo_fis.apuracao_ipi add column if not exists valor_saida numeric;
alter table kardo_fis.apuracao_ipi add column if not exists valor_entrada numeric;
alter table kardo_fis.apuracao_ipi add column if not exists saldo_devedor numeric;
alter table kardo_fis.apuracao_ipi add column if not exists total_debito numeric;
alter table kardo_fis.apuracao_ipi add column if not exists total_credito numeric;
alter table kardo_fis.apuracao_ipi add column if not exists ano integer;
alter table kardo_fis.apuracao_ipi add column if not exists mes integer;
alter table kardo_fis.apuracao_ipi add column if not exists data_inicial timestamp(0);
alter table kardo_fis.apuracao_ipi add column if not exists data_final timestamp(0);
alter table kardo_fis.apuracao_ipi add column if not exists tipo_escrituracao smallint;
alter table kardo_fis.apuracao_ipi add column if not exists atividade_preponderante smallint;
alter table kardo_fis.apuracao_ipi add column if not exists nome_contador varchar(100);
alter table kardo_fis.apuracao_ipi add column if not exists cpf_contador numeric(11);
alter table kardo_fis.apuracao_ipi add column if not exists crc_contador varchar(30);
alter table kardo_fis.apuracao_ipi add column if not exists id_entidade_escritorio integer;
alter table kardo_fis.apuracao_ipi add column if not exists usuario_apuracao varchar(63);
alter table kardo_fis.apuracao_ipi add column if not exists data_apuracao timestamp(0);
alter table kardo_fis.apuracao_ipi add column if not exists usuario_fechamento varchar(63);
alter table kardo_fis.apuracao_ipi add column if not exists data_fechamento timestamp(0);

-- IPI entries. ID_APURACAO_IPI is the assessment's id: an entry may be typed
-- before the first run writes the summary row.
create table if not exists kardo_fis.apuracao_ipi_item (
  id_apuracao_ipi_item integer primary key,
  id_apuracao_ipi      integer not null references kardo_fis.apuracao_icms (id_apuracao_icms) on delete cascade,
  id_historico_ipi     integer not null references kardo_fis.historico_ipi (id_historico_ipi)
);
alter table kardo_fis.apuracao_ipi_item add column if not exists observacao varchar(4000);
alter table kardo_fis.apuracao_ipi_item add column if not exists valor numeric;
create index if not exists ix_apuracao_ipi_item_apuracao on kardo_fis.apuracao_ipi_item (id_apuracao_ipi);

-- ICMS ST: one row per state of an assessment.
create table if not exists kardo_fis.apuracao_icms_st (
  id_apuracao_icms_st integer primary key,
  id_apuracao_icms    integer not null references kardo_fis.apuracao_icms (id_apuracao_icms) on delete cascade,
  uf                  varchar(2) not null,
  unique (id_apuracao_icms, uf)
);
alter table kardo_fis.apuracao_icms_st add column if not exists valor_saida numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists valor_entrada numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists saldo_credor_periodo_anterior numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists valor_devolucao_icms_st numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists total_debito numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists outro_debito numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists total_credito numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists outro_credito numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists estorno_credito numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists estorno_debito numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists saldo_devedor numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists imposto_recolher numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists saldo_credor_transportar numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists deducao numeric;
alter table kardo_fis.apuracao_icms_st add column if not exists codigo_receita_efd varchar(20);
alter table kardo_fis.apuracao_icms_st add column if not exists data_vencimento_recolher timestamp(0);
alter table kardo_fis.apuracao_icms_st add column if not exists id_tabela_obrigacao_icms integer
  references kardo_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms);

-- ST entries of one ST row; ID_APURACAO_ICMS names the assessment the entry was made in.
create table if not exists kardo_fis.apuracao_icms_st_item (
  id_apuracao_icms_st_item integer primary key,
  id_apuracao_icms_st      integer not null
    references kardo_fis.apuracao_icms_st (id_apuracao_icms_st) on delete cascade,
  id_historico_icms        integer not null references kardo_fis.historico_icms (id_historico_icms)
);
alter table kardo_fis.apuracao_icms_st_item add column if not exists id_apuracao_icms integer
  references kardo_fis.apuracao_icms (id_apuracao_icms) on delete cascade;
alter table kardo_fis.apuracao_icms_st_item add column if not exists observacao varchar(4000);
alter table kardo_fis.apuracao_icms_st_item add column if not exists valor numeric;
alter table kardo_fis.apuracao_icms_st_item add column if not exists codigo_ajuste varchar(20);
create index if not exists ix_apuracao_icms_st_item_st on kardo_fis.apuracao_icms_st_item (id_apuracao_icms_st);
create index if not exists ix_apuracao_icms_st_item_apuracao on kardo_fis.apuracao_icms_st_item (id_apuracao_icms);

-- DIFAL and FCP: one row per state and kind of an assessment (ORIGEM D DIFAL, F FCP).
create table if not exists kardo_fis.apuracao_difal (
  id_apuracao_difal integer primary key,
  id_apuracao_icms  integer not null references kardo_fis.apuracao_icms (id_apuracao_icms) on delete cascade,
  uf                varchar(2) not null,
  origem            char(1) not null check (origem in ('D', 'F')),
  unique (id_apuracao_icms, uf, origem)
);
alter table kardo_fis.apuracao_difal add column if not exists valor_saida_difal numeric;
alter table kardo_fis.apuracao_difal add column if not exists valor_saida_fcp numeric;
alter table kardo_fis.apuracao_difal add column if not exists valor_entrada_difal numeric;
alter table kardo_fis.apuracao_difal add column if not exists valor_entrada_fcp numeric;
alter table kardo_fis.apuracao_difal add column if not exists saldo_credor_periodo_anterior numeric;
alter table kardo_fis.apuracao_difal add column if not exists valor_devolucao_difal numeric;
alter table kardo_fis.apuracao_difal add column if not exists total_debito numeric;
alter table kardo_fis.apuracao_difal add column if not exists outro_debito numeric;
alter table kardo_fis.apuracao_difal add column if not exists total_credito numeric;
alter table kardo_fis.apuracao_difal add column if not exists outro_credito numeric;
alter table kardo_fis.apuracao_difal add column if not exists estorno_credito numeric;
alter table kardo_fis.apuracao_difal add column if not exists estorno_debito numeric;
alter table kardo_fis.apuracao_difal add column if not exists saldo_devedor numeric;
alter table kardo_fis.apuracao_difal add column if not exists imposto_recolher numeric;
alter table kardo_fis.apuracao_difal add column if not exists saldo_credor_transportar numeric;
alter table kardo_fis.apuracao_difal add column if not exists deducao numeric;
alter table kardo_fis.apuracao_difal add column if not exists codigo_receita_efd varchar(20);
alter table kardo_fis.apuracao_difal add column if not exists data_vencimento_recolher timestamp(0);
alter table kardo_fis.apuracao_difal add column if not exists id_tabela_obrigacao_icms integer
  references kardo_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms);

create table if not exists kardo_fis.apuracao_difal_item (
  id_apuracao_difal_item integer primary key,
  id_apuracao_difal      integer not null
    references kardo_fis.apuracao_difal (id_apuracao_difal) on delete cascade,
  id_historico_icms      integer not null references kardo_fis.historico_icms (id_historico_icms)
);
alter table kardo_fis.apuracao_difal_item add column if not exists observacao varchar(4000);
alter table kardo_fis.apuracao_difal_item add column if not exists valor numeric;
alter table kardo_fis.apuracao_difal_item add column if not exists codigo_ajuste varchar(20);
create index if not exists ix_apuracao_difal_item_difal on kardo_fis.apuracao_difal_item (id_apuracao_difal);

-- ICMS adjustment entries. ORIGEM (empty reads as M): M typed, F FEEF,
-- U FUNDERSUL, I FUNDEINFRA; AUTOMATICO 1 for entries of the run, their kind
-- in TIPO_AJUSTE. A main assessment's copy of a partial assessment's entry
-- names it in ID_APURACAO_ICMS_ITEM_PARCIAL and goes with it.
create table if not exists kardo_fis.apuracao_icms_item (
  id_apuracao_icms_item integer primary key,
  id_apuracao_icms      integer not null references kardo_fis.apuracao_icms (id_apuracao_icms) on delete cascade,
  id_historico_icms     integer not null references kardo_fis.historico_icms (id_historico_icms)
);
alter table kardo_fis.apuracao_icms_item add column if not exists observacao varchar(4000);
alter table kardo_fis.apuracao_icms_item add column if not exists valor numeric;
alter table kardo_fis.apuracao_icms_item add column if not exists codigo_ajuste varchar(20);
alter table kardo_fis.apuracao_icms_item add column if not exists origem char(1)
  check (origem in ('M', 'F', 'U', 'I'));
alter table kardo_fis.apuracao_icms_item add column if not exists automatico smallint check (automatico in (0, 1));
alter table kardo_fis.apuracao_icms_item add column if not exists tipo_ajuste varchar(2);
alter table kardo_fis.apuracao_icms_item add column if not exists id_apuracao_icms_item_parcial integer
  references kardo_fis.apuracao_icms_item (id_apuracao_icms_item) on delete cascade;
-- due date of the FUNDERSUL and FUNDEINFRA entries
alter table kardo_fis.apuracao_icms_item add column if not exists data_vencimento timestamp(0);
create index if not exists ix_apuracao_icms_item_apuracao on kardo_fis.apuracao_icms_item (id_apuracao_icms);
create index if not exists ix_apuracao_icms_item_parcial on kardo_fis.apuracao_icms_item (id_apuracao_icms_item_parcial);

select kardo_fis.ajusta_colunas_valor(t)
  from unnest(array['apuracao_ipi', 'apuracao_ipi_item', 'apuracao_icms_st', 'apuracao_icms_st_item',
                    'apuracao_difal', 'apuracao_difal_item', 'apuracao_icms_item']) t;
