-- What the DIME of Santa Catarina reads beyond the invoice views: the livestock parameter that
-- keeps a producer note's tax out of the books, the rural properties of the cooperative and
-- of point-of-sale sales (the state of an exit), the taxation rows of entry notes (record 51),
-- the order and entry categories that reach the fiscal books, and the taxation type of an
-- exit's taxation rows (complements of record 32).
set client_min_messages = warning;

-- The livestock parameters of a company: 0 keeps the base and tax of its producer notes out of
-- the books unless the note prints its return (a company without a row counts as 1).
create table if not exists kardo_pec.parametros (
  codigo_empresa         integer primary key references kardo_fis.empresa (codigo_empresa),
  imprime_imposto_livros smallint not null default 1 check (imprime_imposto_livros in (0, 1))
);
alter table kardo_mat.nota_entrada add column if not exists imprime_nota_devolucao smallint not null default 0
  check (imprime_nota_devolucao in (0, 1));

-- The cooperative's rural properties, the state an exit to one of them is declared in: the
-- note's own property, or that of the point-of-sale sale that produced the note.
create table if not exists kardo_coop.propriedade_rural (
  id_propriedade_rural integer primary key,
  nome                 varchar(100),
  uf                   varchar(2) not null references kardo_mat.estado (uf)
);
alter table kardo_mat.nota_saida add column if not exists id_propriedade_rural integer
  references kardo_coop.propriedade_rural (id_propriedade_rural);
create table if not exists kardo_fin.venda_pdv (
  id_venda_pdv         integer primary key,
  codigo_empresa       integer not null references kardo_fis.empresa (codigo_empresa),
  data_venda           timestamp(0) not null,
  id_propriedade_rural integer references kardo_coop.propriedade_rural (id_propriedade_rural)
);
create table if not exists kardo_fin.venda_pdv_nota (
  id_venda_pdv          integer not null references kardo_fin.venda_pdv (id_venda_pdv) on delete cascade,
  sequencial_nota_saida integer not null references kardo_mat.nota_saida (sequencial_nota_saida) on delete cascade,
  primary key (id_venda_pdv, sequencial_nota_saida)
);
create index if not exists ix_venda_pdv_nota_nota on kardo_fin.venda_pdv_nota (sequencial_nota_saida);

-- The categories' book switch livro_fiscal comes with the EFD's category switches (694).

-- The taxation rows of an exit or an entry, per tax type (1 ICMS, 2 IPI, 11 ISSQN, ...) and
-- taxation type (1 taxed, 4 substitution, 5 other credits, ...).
alter table kardo_fis.tributacao_saida add column if not exists codigo_tipo_tributacao smallint;
create sequence if not exists kardo_mat.sq_tributacao_entrada;
create table if not exists kardo_mat.tributacao_entrada (
  sequencial_tributacao_entrada integer primary key default nextval('kardo_mat.sq_tributacao_entrada'),
  sequencial_nota_entrada       integer not null
    references kardo_mat.nota_entrada (sequencial_nota_entrada) on delete cascade,
  codigo_tipo_imposto           smallint not null,
  codigo_tipo_tributacao        smallint not null,
  base_calculo                  numeric(15,2) not null default 0,
  imposto_creditado             numeric(15,2) not null default 0
);
create index if not exists ix_tributacao_entrada_nota on kardo_mat.tributacao_entrada (sequencial_nota_entrada);
