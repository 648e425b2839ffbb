-- What the assessment run reads besides the invoices and the entries: the
-- fiscal book parameters and the commercial parameters of each company, the
-- EFD adjustment categories of the order categories, the internal ICMS and
-- FCP rates of the states and the rates of the presumed-credit codes.
set client_min_messages = warning;

-- Fiscal book parameters: one set per company (the module reads a company's
-- set by its code alone).
create sequence if not exists kardo_fis.sq_parametro_livros;
create table if not exists kardo_fis.parametro_livros (
  id_parametro_livro             integer primary key default nextval('kardo_fis.sq_parametro_livros'),
  codigo_empresa                 integer not null unique references kardo_fis.empresa on delete cascade,
  abreviacao_entrada             smallint not null default 0 check (abreviacao_entrada in (0, 1)),
  abreviacao_saida               smallint not null default 0 check (abreviacao_saida in (0, 1)),
  exibir_ipi_observacoes         smallint not null default 0 check (exibir_ipi_observacoes in (0, 1)),
  codigo_situacao_pis_cofins     varchar(2),
  aliquota_pis                   numeric(8,4),
  aliquota_cofins                numeric(8,4),
  -- FEEF: a share of the ICMS benefit of the period
  calcula_feef                   smallint not null default 0 check (calcula_feef in (0, 1)),
  percentual_feef                numeric(7,4) check (percentual_feef >= 0),
  competencia_inicio_feef        timestamp(0),
  id_historico_icms              integer references kardo_fis.historico_icms,
  codigo_receita_feef            varchar(20),
  id_tabela_obrigacao_feef       integer references kardo_fis.tabela_obrigacao_icms,
  codigo_receita_fundersul       varchar(20),
  id_tabela_obrigacao_fundersul  integer references kardo_fis.tabela_obrigacao_icms,
  codigo_receita_difal           varchar(20),
  id_tabela_obrigacao_difal      integer references kardo_fis.tabela_obrigacao_icms,
  gera_estorno_consumo_proprio   smallint default 0,
  codigo_ajuste_consumo_proprio  varchar(10),
  id_historico_consumo_proprio   integer references kardo_fis.historico_icms,
  gera_est_saidas_beneficiadas   smallint default 0,
  cod_ajuste_saidas_beneficiadas varchar(10),
  id_hist_saidas_beneficiadas    integer references kardo_fis.historico_icms,
  caminho_base                   varchar(255)
);
-- The entries the run writes for FEEF and FUNDERSUL: adjustment code and history
alter table kardo_fis.parametro_livros add column if not exists codigo_ajuste_feef varchar(10);
alter table kardo_fis.parametro_livros add column if not exists id_historico_fundersul integer
  references kardo_fis.historico_icms;
alter table kardo_fis.parametro_livros add column if not exists codigo_ajuste_fundersul varchar(10);

-- Commercial parameters of a company
create table if not exists kardo_ven.parametros (
  codigo_empresa                integer primary key references kardo_fis.empresa on delete cascade,
  -- 1: the company contributes to FUNDEINFRA (GO)
  gerar_contribuicao_fundeinfra smallint not null default 0 check (gerar_contribuicao_fundeinfra in (0, 1)),
  -- A: paid on the assessment of the month; O: paid on each operation
  recolhimento_fundeinfra       char(1) not null default 'A' check (recolhimento_fundeinfra in ('A', 'O')),
  -- day of the following month the FUNDEINFRA of a month falls due
  dia_vencimento_fundeinfra     smallint not null default 20 check (dia_vencimento_fundeinfra between 1 and 31)
);

-- EFD adjustment categories of the order categories, per state and purpose
-- (FI: FUNDEINFRA): the entry's history and adjustment code and the rate on
-- the accounting value of the items.
create sequence if not exists kardo_ven.sq_categoria_ajustes_efd;
create table if not exists kardo_ven.categoria_ajustes_efd (
  id_categoria_ajustes_efd    integer primary key default nextval('kardo_ven.sq_categoria_ajustes_efd'),
  sequencial_categoria_pedido integer not null references kardo_ven.categoria_pedido on delete cascade,
  uf                          char(2) not null,
  finalidade                  varchar(2) not null check (finalidade in ('FI')),
  id_historico_icms           integer not null references kardo_fis.historico_icms,
  codigo_ajuste               varchar(10) not null,
  aliquota                    numeric(7,4) not null default 0 check (aliquota >= 0),
  unique (sequencial_categoria_pedido, uf, finalidade)
);

-- Internal ICMS rate (general rate) and the general FCP rate of each state,
-- in force from a date
create table if not exists kardo_fis.aliquota_interna_uf (
  uf            char(2) not null,
  data_inicio   timestamp(0) not null,
  aliquota_icms numeric(7,4) not null check (aliquota_icms >= 0),
  aliquota_fcp  numeric(7,4) not null default 0 check (aliquota_fcp >= 0),
  primary key (uf, data_inicio)
);
insert into kardo_fis.aliquota_interna_uf (uf, data_inicio, aliquota_icms, aliquota_fcp) values
  ('SP', '2023-01-01', 18, 0),
  ('MS', '2023-01-01', 17, 0),
  ('SC', '2023-01-01', 17, 0),
  ('RS', '2023-01-01', 17, 0),
  ('MG', '2023-01-01', 18, 0),
  ('BA', '2023-01-01', 19, 0),
  ('BA', '2024-02-07', 20.5, 0),
  ('RJ', '2023-01-01', 18, 2),
  ('RJ', '2024-03-20', 20, 2),
  ('PR', '2023-01-01', 19, 0),
  ('PR', '2024-03-13', 19.5, 0),
  ('GO', '2023-01-01', 17, 0),
  ('GO', '2024-04-01', 19, 0),
  ('RN', '2023-01-01', 18, 0),
  ('RN', '2023-04-01', 20, 0),
  ('RN', '2024-01-01', 18, 0),
  ('RN', '2025-03-20', 20, 0)
on conflict do nothing;

-- Rate of a presumed-credit adjustment code of the assessment (the items'
-- COD_AJUSTE_PRESUMIDO_APURACAO), on the item's presumed-credit base, else its
-- ICMS base, in force from a date
create table if not exists kardo_fis.aliquota_credito_presumido (
  codigo_ajuste varchar(10) not null,
  data_inicio   timestamp(0) not null,
  aliquota      numeric(7,4) not null check (aliquota >= 0),
  descricao     varchar(200),
  primary key (codigo_ajuste, data_inicio)
);

-- An ST entry names the assessment it was made in; none is taken for an open one.
alter table kardo_fis.apuracao_icms_st_item alter column id_apuracao_icms set not null;

-- Summaries of the run: entries of an assessment by origin
create index if not exists ix_apuracao_icms_item_origem
  on kardo_fis.apuracao_icms_item (id_apuracao_icms, origem, automatico);
