-- History codes of the assessment entries, the obligation codes of the ICMS to
-- pay (EFD table 5.4) and the classification of industrial establishments
-- (EFD register 0002).
set client_min_messages = warning;

-- ICMS history codes. TIPO: D debit, C credit, E deduction, T information
-- (EFD register E115); ESTORNO 1 for reversals.
create table if not exists kardo_fis.historico_icms (
  id_historico_icms integer primary key,
  descricao         varchar(200) not null,
  tipo              char(1) not null check (tipo in ('D', 'C', 'E', 'T'))
);
-- GIA subitem, e.g. 2.18
alter table kardo_fis.historico_icms add column if not exists codigo_subitem numeric(6, 2);
alter table kardo_fis.historico_icms add column if not exists descricao_fundamentacao_legal varchar(4000);
alter table kardo_fis.historico_icms add column if not exists estorno smallint default 0 check (estorno in (0, 1));
-- 1: amounts paid or to pay outside the assessment
alter table kardo_fis.historico_icms add column if not exists extra_apuracao smallint default 0
  check (extra_apuracao in (0, 1));
-- 1: usable in the EFD and GIA returns
alter table kardo_fis.historico_icms add column if not exists efd_gia smallint check (efd_gia in (0, 1));
-- 1: a code of the DIEF return
alter table kardo_fis.historico_icms add column if not exists dief smallint default 0 check (dief in (0, 1));

-- IPI history codes, the same TIPO and ESTORNO.
create table if not exists kardo_fis.historico_ipi (
  id_historico_ipi integer primary key,
  descricao        varchar(200) not null,
  tipo             char(1) not null check (tipo in ('D', 'C', 'E'))
);
alter table kardo_fis.historico_ipi add column if not exists codigo_subitem numeric(6, 2);
alter table kardo_fis.historico_ipi add column if not exists descricao_fundamentacao_legal varchar(4000);
alter table kardo_fis.historico_ipi add column if not exists estorno smallint default 0 check (estorno in (0, 1));
-- The code of the IPI adjustment table its entries take in E530 (3 digits: 0.. credits, 1.. debits).
alter table kardo_fis.historico_ipi add column if not exists codigo_ajuste varchar(3);

-- Obligation codes. The id is the code as a number, except 000, whose id is
-- 1000: an id of 0 reads as "no obligation" when a period is closed.
create table if not exists kardo_fis.tabela_obrigacao_icms (
  id_tabela_obrigacao_icms integer primary key check (id_tabela_obrigacao_icms <> 0),
  codigo_obrigacao         varchar(3) not null unique,
  descricao                varchar(200) not null
);
insert into kardo_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms, codigo_obrigacao, descricao) values
  (1000, '000', 'ICMS a recolher'),
  (1, '001', 'ICMS da substituição tributária pelas entradas'),
  (2, '002', 'ICMS da substituição tributária pelas saídas para o Estado'),
  (3, '003', 'Antecipação do diferencial de alíquotas do ICMS'),
  (4, '004', 'Antecipação do ICMS da importação'),
  (5, '005', 'Antecipação tributária'),
  (6, '006', 'ICMS resultante da alíquota adicional dos itens incluídos no Fundo de Combate à Pobreza'),
  (90, '090', 'Outras obrigações do ICMS'),
  (999, '999', 'ICMS da substituição tributária pelas saídas para outro Estado')
on conflict do nothing;

-- Classification of the industrial establishment, read through the view.
create table if not exists kardo_fis.efd_clas_estabelecimento (
  codigo    varchar(2) primary key check (codigo ~ '^[0-9]{2}$'),
  descricao varchar(200) not null
);
insert into kardo_fis.efd_clas_estabelecimento (codigo, descricao) values
  ('00', 'Industrial - Transformação'),
  ('01', 'Industrial - Beneficiamento'),
  ('02', 'Industrial - Montagem'),
  ('03', 'Industrial - Acondicionamento ou Reacondicionamento'),
  ('04', 'Industrial - Renovação ou Recondicionamento'),
  ('05', 'Equiparado a industrial - Por opção'),
  ('06', 'Equiparado a industrial - Importação Direta'),
  ('07', 'Equiparado a industrial - Por lei específica'),
  ('08', 'Equiparado a industrial - Não enquadrado nos códigos 05, 06 ou 07'),
  ('09', 'Outros')
on conflict do nothing;

create or replace view kardo_fis.v_efd_clas_estabelecimento as
  select codigo, descricao from kardo_fis.efd_clas_estabelecimento;
