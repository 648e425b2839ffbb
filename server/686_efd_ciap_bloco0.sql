-- What block 0 reads of the CIAP assets: their category (whose acquisition
-- account is the asset's account), cost object, location remark and useful
-- life, the components aggregated to a main asset, and the cost objects.
set client_min_messages = warning;

create table if not exists kardo_ger.objeto_custo (
  codigo_objeto_custo integer primary key,
  descricao           varchar(100) not null,
  -- 1 active
  ativo               smallint not null default 1 check (ativo in (0, 1)),
  data_criacao        timestamp(0)
);

-- id_categoria: kardo_fis.categoria (server/770); vida_util in years.
alter table kardo_fis.bem add column if not exists id_categoria integer;
alter table kardo_fis.bem add column if not exists codigo_objeto_custo integer
  references kardo_ger.objeto_custo (codigo_objeto_custo);
alter table kardo_fis.bem add column if not exists localizacao varchar(255);
alter table kardo_fis.bem add column if not exists vida_util smallint check (vida_util > 0);

-- A component (id_bem_agregado) belongs to one main asset (id_bem).
create table if not exists kardo_fis.bem_agregado (
  id_bem          integer not null references kardo_fis.bem (id_bem),
  id_bem_agregado integer not null unique references kardo_fis.bem (id_bem),
  primary key (id_bem, id_bem_agregado),
  check (id_bem <> id_bem_agregado)
);

-- The level of an account in the chart: the parts of its classification ("1.2.3.01" is 4).
create schema if not exists pkg_conta_contabil;
grant usage on schema pkg_conta_contabil to kardo_user;
create or replace function pkg_conta_contabil.nivel(p_classificacao text) returns integer
  language sql immutable
as $$
  select case when nullif(btrim(p_classificacao), '') is null then 0
              else length(p_classificacao) - length(replace(p_classificacao, '.', '')) + 1 end
$$;
