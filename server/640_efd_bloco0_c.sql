-- What blocks 0 and C of the EFD run of layouts 015 to 017 read beyond the
-- notes: the company's registrations as tax substitute in other states, the
-- change log of item descriptions (register 0205), the documents a return
-- note refers to (C113) and the company's choice of field for the rate
-- difference of C197.
set client_min_messages = warning;

-- Registrations of a company as tax substitute in another state (register 0015).
create table if not exists kardo_fis.substituto_tributario (
  codigo_empresa      integer not null references kardo_fis.empresa (codigo_empresa),
  uf                  char(2) not null,
  inscricao_estadual  varchar(20) not null,
  primary key (codigo_empresa, uf)
);

-- Changes of a column of a row: table as "SCHEMA.TABLE", column, the row's key
-- as text, the value before and after, and when.
create sequence if not exists kardo.sq_parametro_log;
create table if not exists kardo.parametro_log (
  id_parametro_log integer primary key default nextval('kardo.sq_parametro_log'),
  tabela           varchar(61) not null,
  campo            varchar(61) not null,
  chave            varchar(60) not null,
  valor_anterior   varchar(4000),
  valor_novo       varchar(4000),
  data_alteracao   timestamp(0) not null default localtimestamp(0)
);
create index if not exists ix_parametro_log_chave on kardo.parametro_log (tabela, chave, data_alteracao);

-- The documents a return note refers to: the original inbound or outbound note.
create table if not exists kardo_nfe.nota_fiscal_devolucao (
  id_nota_fiscal             integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal) on delete cascade,
  id_nota_fiscal_referenciada integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal),
  primary key (id_nota_fiscal, id_nota_fiscal_referenciada)
);
create index if not exists ix_nota_fiscal_devolucao_ref on kardo_nfe.nota_fiscal_devolucao (id_nota_fiscal_referenciada);

-- The cash-register coupon (an outbound note of a register) a note was issued for (C114).
create table if not exists kardo_nfe.nota_fiscal_cupom (
  id_nota_fiscal       integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal) on delete cascade,
  id_nota_fiscal_cupom integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal),
  primary key (id_nota_fiscal, id_nota_fiscal_cupom)
);

-- The SAT coupon (model 59) a note typed by hand refers to (C116).
create table if not exists kardo_nfe.nota_fiscal_sat (
  id_nota_fiscal     integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal) on delete cascade,
  id_nota_fiscal_sat integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal),
  primary key (id_nota_fiscal, id_nota_fiscal_sat)
);

-- Where C197 carries the rate difference: I in VL_ICMS, O in VL_OUTROS.
alter table kardo_fis.empresa add column if not exists cons_dif_aliquota_c197 char(1) not null default 'I'
  check (cons_dif_aliquota_c197 in ('I', 'O'));

-- The totalizers of a Z reduction (register C420) and their kinds: carga_tributaria 1 for the
-- totalizers of a tax rate, whose code's second character numbers them.
create table if not exists kardo_fis.tipo_totalizador_ecf (
  codigo_totalizador varchar(7) primary key,
  descricao          varchar(60) not null,
  carga_tributaria   smallint not null default 0 check (carga_tributaria in (0, 1))
);

create table if not exists kardo_fis.reducao_z_item (
  id_reducao_z       integer not null references kardo_fis.reducao_z (id_reducao_z) on delete cascade,
  codigo_totalizador varchar(7) not null references kardo_fis.tipo_totalizador_ecf (codigo_totalizador),
  valor              numeric(15,2) not null default 0
);
create index if not exists ix_reducao_z_item on kardo_fis.reducao_z_item (id_reducao_z);
