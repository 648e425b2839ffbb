-- What the file launch reads: the production lines and production orders of
-- the open-orders check of block K.
set client_min_messages = warning;

create table if not exists kardo_pcp.linha_producao (
  id_linha_producao integer primary key,
  codigo_empresa    integer not null references kardo_fis.empresa (codigo_empresa),
  descricao         varchar(60) not null,
  -- the line's process type (B: outsourced processing)
  tipo_processo     varchar(1),
  -- days an order of the line takes from its programming to its end
  dias_producao     numeric(5) not null default 0 check (dias_producao >= 0)
);

create sequence if not exists kardo_pcp.sq_tabela_pcp;
create table if not exists kardo_pcp.tabela_pcp (
  id_tabela_pcp     integer primary key default nextval('kardo_pcp.sq_tabela_pcp'),
  id_linha_producao integer not null references kardo_pcp.linha_producao (id_linha_producao),
  data_programacao  timestamp(0) not null,
  data_encerramento timestamp(0),
  -- set when the order is closed
  data_fechamento   timestamp(0),
  -- C cancelled
  situacao          varchar(1),
  operacao          varchar(1),
  origem            varchar(1)
);
create index if not exists ix_tabela_pcp_programacao on kardo_pcp.tabela_pcp (data_programacao);
