-- The technical sheets of the products: the components (materials) of one unit of the product,
-- a component possibly standing for a sub-sheet whose components it brings (register 0210 of
-- layout 015).
set client_min_messages = warning;

create sequence if not exists kardo_pcp.sq_ficha_tecnica;
create table if not exists kardo_pcp.ficha_tecnica (
  id_ficha_tecnica integer primary key default nextval('kardo_pcp.sq_ficha_tecnica'),
  codigo_produto   integer not null unique references kardo_ven.produto (codigo_produto)
);

create sequence if not exists kardo_pcp.sq_ficha_tecnica_item;
create table if not exists kardo_pcp.ficha_tecnica_item (
  id_ficha_tecnica_item integer primary key default nextval('kardo_pcp.sq_ficha_tecnica_item'),
  id_ficha_tecnica      integer not null references kardo_pcp.ficha_tecnica (id_ficha_tecnica) on delete cascade,
  codigo_material       integer not null references kardo_mat.material (codigo_material),
  codigo_unidade_medida varchar(6) not null references kardo_mat.unidade_medida (codigo_unidade_medida),
  quantidade            numeric(15,6) not null check (quantidade > 0),
  -- the sheet this component brings in place of itself
  id_ficha_tecnica_sub  integer references kardo_pcp.ficha_tecnica (id_ficha_tecnica)
);
create index if not exists ix_ficha_tecnica_item_ficha on kardo_pcp.ficha_tecnica_item (id_ficha_tecnica);
