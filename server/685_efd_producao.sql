-- What block K reads of production: product groups and the raw-material groups
-- their deboning consumes, the production orders' products, production lots,
-- deboning weighings, material requisitions of the orders and the substitutes
-- of the technical sheets.
set client_min_messages = warning;

-- The cost order of the production documents of a family's products (1 when none).
alter table kardo_mat.familia_material add column if not exists ordem_custo integer;

create table if not exists kardo_ven.grupo_produto (
  codigo_grupo integer primary key,
  descricao    varchar(60) not null
);
alter table kardo_ven.produto add column if not exists codigo_grupo integer
  references kardo_ven.grupo_produto (codigo_grupo);
-- M: production moved by the product account, not by lots
alter table kardo_ven.produto add column if not exists movimentacao_producao varchar(1);

-- The groups whose products the deboning of a group's products consumes.
create table if not exists kardo_pcp.grupo_materia_prima (
  codigo_grupo               integer not null references kardo_ven.grupo_produto (codigo_grupo),
  codigo_grupo_materia_prima integer not null references kardo_ven.grupo_produto (codigo_grupo),
  primary key (codigo_grupo, codigo_grupo_materia_prima)
);

-- The product an order produces; 1 for joint production.
alter table kardo_pcp.tabela_pcp add column if not exists codigo_produto integer
  references kardo_ven.produto (codigo_produto);
alter table kardo_pcp.tabela_pcp add column if not exists producao_conjunta smallint;

-- Production lots: PRD production, REP reprocessing.
create sequence if not exists kardo_pcp.sq_lote_entrada;
create table if not exists kardo_pcp.lote_entrada (
  id_lote_entrada    integer primary key default nextval('kardo_pcp.sq_lote_entrada'),
  id_tabela_pcp      integer not null references kardo_pcp.tabela_pcp (id_tabela_pcp),
  codigo_produto     integer not null references kardo_ven.produto (codigo_produto),
  especie_movimento  varchar(3) not null,
  data_producao      timestamp(0) not null,
  peso               numeric(15,3) not null default 0,
  quantidade         numeric(15,3) not null default 0
);
create index if not exists ix_lote_entrada_producao on kardo_pcp.lote_entrada (data_producao);

-- Deboning weighings: the input product weighed into an order on a line.
create sequence if not exists kardo_pec.sq_pesagem_desossa;
create table if not exists kardo_pec.pesagem_desossa (
  id_pesagem_desossa integer primary key default nextval('kardo_pec.sq_pesagem_desossa'),
  id_tabela_pcp      integer not null references kardo_pcp.tabela_pcp (id_tabela_pcp),
  id_linha_producao  integer not null references kardo_pcp.linha_producao (id_linha_producao),
  codigo_produto     integer not null references kardo_ven.produto (codigo_produto),
  data_pesagem       timestamp(0) not null,
  peso               numeric(15,3) not null
);
create index if not exists ix_pesagem_desossa_data on kardo_pec.pesagem_desossa (data_pesagem);

-- Material requisitions of production orders, served from a storage location.
create sequence if not exists kardo_mat.sq_requisicao;
create table if not exists kardo_mat.requisicao (
  id_requisicao       integer primary key default nextval('kardo_mat.sq_requisicao'),
  id_tabela_pcp       integer references kardo_pcp.tabela_pcp (id_tabela_pcp),
  codigo_almoxarifado integer not null references kardo_mat.almoxarifado (codigo_almoxarifado),
  data_requisicao     timestamp(0) not null
);
create table if not exists kardo_mat.item_requisicao (
  id_requisicao   integer not null references kardo_mat.requisicao (id_requisicao) on delete cascade,
  codigo_material integer not null references kardo_mat.material (codigo_material),
  quantidade      numeric(15,4) not null
);

-- The substitute of an input (as its EFD item code) in a product's technical sheet.
create table if not exists kardo_pcp.ficha_tecnica_item_sub (
  codigo_produto         integer not null references kardo_ven.produto (codigo_produto),
  cod_item               varchar(60) not null,
  codigo_item_substituto varchar(60) not null,
  primary key (codigo_produto, cod_item)
);
