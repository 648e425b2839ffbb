-- What the rest of block K reads: lot parameters (leftover, yield), slaughter
-- lots with their carcass weighings and quarters, product weighings, the
-- product account entries of production and of sales orders, the stock account
-- adjustments of slaughter price lots, composed entry items, outsourced
-- processing returns and product transformations.
set client_min_messages = warning;

-- The family whose cost order the group's slaughter production takes, and
-- how the group's yield is assessed (P by production, empty the same).
alter table kardo_ven.grupo_produto add column if not exists codigo_familia integer
  references kardo_mat.familia_material (codigo_familia);
alter table kardo_ven.grupo_produto add column if not exists apuracao_rendimento varchar(1);
-- The product group a production line works for (the offal rule's lines).
alter table kardo_pcp.linha_producao add column if not exists codigo_grupo integer
  references kardo_ven.grupo_produto (codigo_grupo);
-- What an outsourced processing order produced.
alter table kardo_pcp.tabela_pcp add column if not exists quantidade_produzida numeric(15,3);

-- Lot parameters: origem M slaughter, P production; rendimento 1 counts for
-- the yield; sobra_producao 1 a leftover of production.
create table if not exists kardo_pcp.parametro_lote (
  id_parametro_lote integer primary key,
  descricao         varchar(60) not null,
  origem            varchar(1),
  rendimento        smallint check (rendimento in (0, 1)),
  sobra_producao    smallint check (sobra_producao in (0, 1))
);
alter table kardo_pcp.lote_entrada add column if not exists id_parametro_lote integer
  references kardo_pcp.parametro_lote (id_parametro_lote);
alter table kardo_pcp.lote_entrada add column if not exists data_cancelamento timestamp(0);
-- The lot a deboning weighing took (a leftover lot weighed back).
alter table kardo_pec.pesagem_desossa add column if not exists id_lote_entrada integer
  references kardo_pcp.lote_entrada (id_lote_entrada);

-- Species slaughtered and the product a carcass of the species is.
create table if not exists kardo_pec.especie (
  codigo_especie integer primary key,
  descricao      varchar(60) not null,
  codigo_produto integer not null references kardo_ven.produto (codigo_produto)
);

-- Slaughter lots on a line; closed when both closing date and user are set.
create table if not exists kardo_pec.lote_abate (
  id_lote_abate      integer primary key,
  id_linha_producao  integer not null references kardo_pcp.linha_producao (id_linha_producao),
  codigo_especie     integer not null references kardo_pec.especie (codigo_especie),
  data_abate         timestamp(0) not null,
  data_fechamento    timestamp(0),
  usuario_fechamento varchar(30)
);

-- One weighing per carcass: its two halves.
create sequence if not exists kardo_pec.sq_carcaca_pesagem;
create table if not exists kardo_pec.carcaca_pesagem (
  id_carcaca_pesagem integer primary key default nextval('kardo_pec.sq_carcaca_pesagem'),
  id_lote_abate      integer not null references kardo_pec.lote_abate (id_lote_abate),
  peso1              numeric(15,3) not null default 0,
  peso2              numeric(15,3) not null default 0
);

-- A carcass quartered into a production lot.
create sequence if not exists kardo_pcp.sq_quarteio;
create table if not exists kardo_pcp.quarteio (
  id_quarteio        integer primary key default nextval('kardo_pcp.sq_quarteio'),
  id_carcaca_pesagem integer not null references kardo_pec.carcaca_pesagem (id_carcaca_pesagem),
  id_lote_entrada    integer not null references kardo_pcp.lote_entrada (id_lote_entrada)
);

-- Products weighed out of slaughter.
create sequence if not exists kardo_pcp.sq_pesagem_produto;
create table if not exists kardo_pcp.pesagem_produto (
  id_pesagem_produto integer primary key default nextval('kardo_pcp.sq_pesagem_produto'),
  id_linha_producao  integer not null references kardo_pcp.linha_producao (id_linha_producao),
  codigo_produto     integer not null references kardo_ven.produto (codigo_produto),
  id_parametro_lote  integer references kardo_pcp.parametro_lote (id_parametro_lote),
  data_pesagem       timestamp(0) not null,
  peso               numeric(15,3) not null
);

-- Sales orders' items and the lots shipped for them.
create table if not exists kardo_ven.item_pedido (
  id_item_pedido integer primary key,
  codigo_empresa integer not null references kardo_fis.empresa (codigo_empresa),
  codigo_produto integer not null references kardo_ven.produto (codigo_produto)
);
create table if not exists kardo_ven.item_pedido_lote (
  id_item_pedido  integer not null references kardo_ven.item_pedido (id_item_pedido),
  id_lote_entrada integer not null references kardo_pcp.lote_entrada (id_lote_entrada),
  primary key (id_item_pedido, id_lote_entrada)
);

-- Product account entries: production entered by an order (manual entries) or
-- a product entered for a sales order item. quantidade is the weight,
-- quantidade2 the count.
create sequence if not exists kardo_ven.sq_conta_corrente_produto;
create table if not exists kardo_ven.conta_corrente_produto (
  id_conta_corrente_produto integer primary key default nextval('kardo_ven.sq_conta_corrente_produto'),
  codigo_empresa            integer not null references kardo_fis.empresa (codigo_empresa),
  codigo_produto            integer not null references kardo_ven.produto (codigo_produto),
  data_saldo                timestamp(0) not null,
  quantidade                numeric(15,3) not null default 0,
  quantidade2               numeric(15,3) not null default 0,
  id_tabela_pcp             integer references kardo_pcp.tabela_pcp (id_tabela_pcp),
  id_item_pedido            integer references kardo_ven.item_pedido (id_item_pedido)
);

-- Stock account rows of the raw-material adjustments of slaughter price lots:
-- each adjustment takes a material out (S) and puts another in (E).
create sequence if not exists kardo_mat.sq_conta_corrente_estoque;
create table if not exists kardo_mat.conta_corrente_estoque (
  id_conta_corrente_estoque integer primary key default nextval('kardo_mat.sq_conta_corrente_estoque'),
  codigo_almoxarifado       integer not null references kardo_mat.almoxarifado (codigo_almoxarifado),
  codigo_material           integer not null references kardo_mat.material (codigo_material),
  data_saldo                timestamp(0) not null,
  tipo                      varchar(1) not null check (tipo in ('E', 'S')),
  quantidade                numeric(15,4) not null,
  id_ajuste                 integer,
  id_lote_abate             integer references kardo_pec.lote_abate (id_lote_abate)
);

-- An inbound item entered as other products.
create table if not exists kardo_mat.item_entrada_composto (
  id_item_nota   integer not null references kardo_mat.item_entrada (id_item_nota) on delete cascade,
  codigo_produto integer not null references kardo_ven.produto (codigo_produto),
  quantidade     numeric(15,4) not null,
  primary key (id_item_nota, codigo_produto)
);

-- Inbound items an outsourced processing order got back (A: the processed items).
create table if not exists kardo_pcp.tabela_pcp_ret_beneficiamento (
  id_tabela_pcp integer not null references kardo_pcp.tabela_pcp (id_tabela_pcp),
  id_item_nota  integer not null references kardo_mat.item_entrada (id_item_nota),
  tipo_retorno  varchar(1) not null,
  primary key (id_tabela_pcp, id_item_nota)
);

-- A product transformed into another, through the lot it made.
create sequence if not exists kardo_pcp.sq_transformacao_produto;
create table if not exists kardo_pcp.transformacao_produto (
  id_transformacao_produto integer primary key default nextval('kardo_pcp.sq_transformacao_produto'),
  id_linha_producao        integer not null references kardo_pcp.linha_producao (id_linha_producao),
  codigo_produto_origem    integer not null references kardo_ven.produto (codigo_produto),
  codigo_produto_destino   integer not null references kardo_ven.produto (codigo_produto),
  id_lote_entrada          integer not null references kardo_pcp.lote_entrada (id_lote_entrada),
  data_fechamento          timestamp(0)
);
