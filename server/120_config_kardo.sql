-- Configuration of the installation: one row, one column per setting.
set client_min_messages = warning;
create table if not exists kardo.config_kardo (
  id_config_kardo smallint primary key default 1 check (id_config_kardo = 1)
);

-- 1: the EFD exports check the participants' state registrations
alter table kardo.config_kardo add column if not exists validar_inscricao_estadual smallint not null default 0;
-- 0: the audit log is written (1 or no row: nothing is written)
alter table kardo.config_kardo add column if not exists ativa_log_auditoria smallint not null default 1;
-- 1: the period end of an assessment may be edited
alter table kardo.config_kardo add column if not exists permite_alt_periodo_apuracao smallint not null default 0;
-- sheets per book of the assessment book, 0 for no limit
alter table kardo.config_kardo add column if not exists numero_pagina_livro_entrada integer not null default 0;
-- first sheet number of a new book of the assessment book
alter table kardo.config_kardo add column if not exists pagina_inicial_livro_entrada integer not null default 2;
-- periods starting on or after this date carry the CEST code in EFD register 0200
alter table kardo.config_kardo add column if not exists inicio_vigencia_codigo_cest timestamp(0);
