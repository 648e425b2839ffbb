-- Cities and postal codes: the company's city (and its IBGE code) is the city
-- of its postal code.
set client_min_messages = warning;
create table if not exists kardo_fin.cidade (
  id_cidade integer primary key,
  nome      varchar(100) not null,
  uf        char(2) not null
);
alter table kardo_fin.cidade add column if not exists codigo_municipio_ibge varchar(7);
alter table kardo_fin.cidade add column if not exists codigo_gia varchar(6);

create table if not exists kardo_fin.cep (
  cep           varchar(9) primary key,
  codigo_cidade integer not null references kardo_fin.cidade (id_cidade)
);
alter table kardo_fin.cep add column if not exists logradouro varchar(100);
alter table kardo_fin.cep add column if not exists bairro varchar(60);

-- Companies.
create table if not exists kardo_fis.empresa (
  codigo_empresa integer primary key,
  razao_social   varchar(100) not null
);
alter table kardo_fis.empresa add column if not exists nome_fantasia varchar(60);
alter table kardo_fis.empresa add column if not exists logotipo bytea;
-- tax number: CNPJ for a legal person (J), CPF for a natural person (F)
alter table kardo_fis.empresa add column if not exists tipo_pessoa char(1) not null default 'J'
  check (tipo_pessoa in ('J', 'F'));
alter table kardo_fis.empresa add column if not exists cgc varchar(18);
alter table kardo_fis.empresa add column if not exists inscricao_estadual varchar(20);
alter table kardo_fis.empresa add column if not exists inscricao_municipal varchar(20);
alter table kardo_fis.empresa add column if not exists uf char(2);
alter table kardo_fis.empresa add column if not exists cep varchar(9);
alter table kardo_fis.empresa add column if not exists endereco varchar(100);
alter table kardo_fis.empresa add column if not exists numero varchar(10);
alter table kardo_fis.empresa add column if not exists bairro varchar(60);
alter table kardo_fis.empresa add column if not exists fone varchar(20);
alter table kardo_fis.empresa add column if not exists fax varchar(20);
alter table kardo_fis.empresa add column if not exists e_mail varchar(100);
-- EFD profile A, B or C
alter table kardo_fis.empresa add column if not exists perfil_efd char(1);
alter table kardo_fis.empresa add column if not exists gera_bloco_1010 smallint not null default 0;
alter table kardo_fis.empresa add column if not exists gera_bloco_1010_efd_fiscal smallint not null default 0;
alter table kardo_fis.empresa add column if not exists gera_bloco_1400 smallint not null default 0;
alter table kardo_fis.empresa add column if not exists gerar_registro_1601 smallint not null default 0;
-- GIA layout
alter table kardo_fis.empresa add column if not exists versao_pref varchar(4);
-- start of block K for the company
alter table kardo_fis.empresa add column if not exists data_vigencia_bloco_k timestamp(0);

create index if not exists ix_empresa_cgc on kardo_fis.empresa (btrim(cgc));
