-- What EFD blocks G, H and K read: the CIAP assets with their instalments, the
-- storage locations with their stock movements, the material families the
-- inventory prints, product costs, price tables, and the valuation functions
-- of the inventory and of the block K stock balance.
set client_min_messages = warning;

-- Material families: only families with imprime_inventario 1 enter the inventory.
create table if not exists kardo_mat.familia_material (
  codigo_familia     integer primary key,
  descricao          varchar(60) not null,
  imprime_inventario smallint not null default 1 check (imprime_inventario in (0, 1))
);
alter table kardo_mat.material add column if not exists codigo_familia integer
  references kardo_mat.familia_material (codigo_familia);

-- Storage locations. terceiros: 0 own stock held by the company, 1 own stock
-- held by the related entity, 2 the related entity's stock held by the company.
create table if not exists kardo_mat.almoxarifado (
  codigo_almoxarifado     integer primary key,
  codigo_empresa          integer not null references kardo_fis.empresa (codigo_empresa),
  descricao               varchar(60) not null,
  terceiros               smallint check (terceiros in (0, 1, 2)),
  id_entidade_relacionada integer references kardo_ven.entidade (id_entidade)
);

-- The materials a storage location keeps.
create table if not exists kardo_mat.estoque (
  codigo_almoxarifado integer not null references kardo_mat.almoxarifado (codigo_almoxarifado),
  codigo_material     integer not null references kardo_mat.material (codigo_material),
  primary key (codigo_almoxarifado, codigo_material)
);

-- Stock movements: entries positive with their cost, exits negative.
create sequence if not exists kardo_mat.sq_movimento_estoque;
create table if not exists kardo_mat.movimento_estoque (
  id_movimento_estoque integer primary key default nextval('kardo_mat.sq_movimento_estoque'),
  codigo_almoxarifado  integer not null,
  codigo_material      integer not null,
  data_movimento       timestamp(0) not null,
  quantidade           numeric(15,4) not null,
  -- the total cost of an entry; 0 for exits
  valor                numeric(15,2) not null default 0,
  foreign key (codigo_almoxarifado, codigo_material) references kardo_mat.estoque (codigo_almoxarifado, codigo_material)
);
create index if not exists ix_movimento_estoque_material
  on kardo_mat.movimento_estoque (codigo_material, codigo_almoxarifado, data_movimento);

-- The quantity of a material in a storage location at the end of a day.
create or replace function kardo_mat.estoque_atual_almoxarifado(p_material integer, p_almoxarifado integer,
                                                                p_data timestamp) returns numeric
  language sql stable
as $$
  select coalesce(sum(m.quantidade), 0)
    from kardo_mat.movimento_estoque m
   where m.codigo_material = p_material
     and m.codigo_almoxarifado = p_almoxarifado
     and m.data_movimento < cast(p_data as date) + 1
$$;

-- The stock balance of block K: the quantity of a material in a storage
-- location of the company at the end of a day.
create or replace function kardo_mat.saldo_estoque_atual(p_empresa integer, p_almoxarifado integer,
                                                         p_material integer, p_data timestamp) returns numeric
  language sql stable
as $$
  select coalesce(sum(m.quantidade), 0)
    from kardo_mat.movimento_estoque m
    join kardo_mat.almoxarifado a on a.codigo_almoxarifado = m.codigo_almoxarifado
   where a.codigo_empresa = p_empresa
     and m.codigo_material = p_material
     and m.codigo_almoxarifado = p_almoxarifado
     and m.data_movimento < cast(p_data as date) + 1
$$;

-- The weighted average cost of a material over the entries of the company's
-- storage locations up to a day; 0 without entries.
create or replace function kardo_mat.custo_medio(p_material integer, p_data timestamp, p_empresa integer)
  returns numeric
  language sql stable
as $$
  select coalesce(sum(m.valor) / nullif(sum(m.quantidade), 0), 0)
    from kardo_mat.movimento_estoque m
    join kardo_mat.almoxarifado a on a.codigo_almoxarifado = m.codigo_almoxarifado
   where a.codigo_empresa = p_empresa
     and m.codigo_material = p_material
     and m.quantidade > 0
     and m.data_movimento < cast(p_data as date) + 1
$$;

-- The unit value of the material's last inbound invoice item up to a day.
create or replace function kardo_mat.f_valor_ultima_entrada(p_material integer, p_data timestamp) returns numeric
  language sql stable
as $$
  select i.valor_unitario
    from kardo_mat.item_entrada i
    join kardo_mat.nota_entrada n on n.sequencial_nota_entrada = i.sequencial_nota_entrada
   where i.codigo_material = p_material
     and n.data_saida_entrada < cast(p_data as date) + 1
   order by n.data_saida_entrada desc, i.id_item_nota desc
   limit 1
$$;

-- Product costs by date, by storage location or for all (codigo_almoxarifado Null).
create table if not exists kardo_pcp.custo_produto_data (
  codigo_produto      integer not null references kardo_ven.produto (codigo_produto),
  data_custo          timestamp(0) not null,
  codigo_almoxarifado integer references kardo_mat.almoxarifado (codigo_almoxarifado),
  custo               numeric(17,6) not null
);
create index if not exists ix_custo_produto_data on kardo_pcp.custo_produto_data (codigo_produto, data_custo);

-- The cost of a product on a day: the latest cost up to it, of the storage
-- location before one for all locations.
create or replace function kardo_pcp.custo_produto(p_produto integer, p_data timestamp, p_almoxarifado integer)
  returns numeric
  language sql stable
as $$
  select c.custo
    from kardo_pcp.custo_produto_data c
   where c.codigo_produto = p_produto
     and c.data_custo < cast(p_data as date) + 1
     and (c.codigo_almoxarifado = p_almoxarifado or c.codigo_almoxarifado is null)
   order by c.data_custo desc, c.codigo_almoxarifado nulls last
   limit 1
$$;

-- Price tables and their prices by date.
create table if not exists kardo_ven.tabela_preco (
  sequencial_tabela_preco integer primary key,
  numero_tabela           integer not null unique,
  descricao               varchar(60) not null,
  cancelado               smallint not null default 0 check (cancelado in (0, 1))
);
create table if not exists kardo_ven.item_tabela_preco (
  sequencial_tabela_preco integer not null references kardo_ven.tabela_preco (sequencial_tabela_preco),
  codigo_produto          integer not null references kardo_ven.produto (codigo_produto),
  data_vigencia           timestamp(0) not null,
  preco                   numeric(17,6) not null,
  primary key (sequencial_tabela_preco, codigo_produto, data_vigencia)
);

-- The price of a product in a price table on a day: the latest price up to it.
create or replace function kardo_ven.preco_calculado_data(p_tabela numeric, p_produto integer, p_data timestamp)
  returns numeric
  language sql stable
as $$
  select i.preco
    from kardo_ven.item_tabela_preco i
   where i.sequencial_tabela_preco = p_tabela
     and i.codigo_produto = p_produto
     and i.data_vigencia < cast(p_data as date) + 1
   order by i.data_vigencia desc
   limit 1
$$;

-- CIAP: the fixed assets with ICMS credit and their monthly instalments.
create sequence if not exists kardo_fis.sq_bem;
create table if not exists kardo_fis.bem (
  id_bem              integer primary key default nextval('kardo_fis.sq_bem'),
  codigo_empresa      integer not null references kardo_fis.empresa (codigo_empresa),
  codigo_bem          varchar(30) not null,
  descricao           varchar(120) not null,
  data_aquisicao      timestamp(0) not null,
  -- written off in the asset register
  data_baixa          timestamp(0),
  -- the inbound invoice item the asset came with
  id_item_nota        integer references kardo_mat.item_entrada (id_item_nota),
  valor_original_ciap numeric(15,2) not null default 0
);

create sequence if not exists kardo_fis.sq_conta_corrente_ciap;
create table if not exists kardo_fis.conta_corrente_ciap (
  id_conta_corrente_ciap integer primary key default nextval('kardo_fis.sq_conta_corrente_ciap'),
  id_bem                 integer not null references kardo_fis.bem (id_bem),
  data_referencia        timestamp(0) not null,
  numero_parcela         smallint not null check (numero_parcela between 1 and 48),
  valor_parcela          numeric(15,6) not null,
  -- 0: the instalment of an asset written off
  ativo                  smallint not null default 1 check (ativo in (0, 1))
);
create index if not exists ix_conta_corrente_ciap_data on kardo_fis.conta_corrente_ciap (data_referencia);

-- The saved inventory keeps the description and the storage location of its rows.
alter table kardo_fis.inventario_efd add column if not exists descricao varchar(200);
alter table kardo_fis.inventario_efd add column if not exists codigo_almoxarifado integer;

-- The account of the inventory lines (H010 COD_CTA) when the export chooses none.
alter table kardo.config_kardo add column if not exists conta_inventario_efd varchar(60) not null default '246';
