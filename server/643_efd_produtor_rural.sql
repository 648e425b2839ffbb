-- Cattle farmers and their rural properties: a farmer who is not a legal person is declared in
-- register 0150 with the producer registration of one of its properties.
set client_min_messages = warning;

create table if not exists kardo_pec.pecuarista (
  id_entidade integer primary key references kardo_ven.entidade (id_entidade),
  -- the farmer's kind as the books tell them apart (J a legal person)
  tipo_pessoa char(1) not null default 'J',
  -- the farmer's CPF or CNPJ, digits
  cpf_cnpj    varchar(14)
);

create sequence if not exists kardo_pec.sq_propriedade_rural;
create table if not exists kardo_pec.propriedade_rural (
  id_propriedade_rural integer primary key default nextval('kardo_pec.sq_propriedade_rural'),
  id_entidade          integer not null references kardo_ven.entidade (id_entidade),
  nome                 varchar(100),
  -- the tax number the property is run under, digits
  cpf_cnpj             varchar(14),
  inscricao_produtor   varchar(20)
);
create index if not exists ix_propriedade_rural_entidade on kardo_pec.propriedade_rural (id_entidade);
-- The property's postal code: its municipality (GIA record 30) and its state (DIME).
alter table kardo_pec.propriedade_rural add column if not exists cep varchar(9) references kardo_fin.cep (cep);

-- The property a purchase from a farmer came from.
alter table kardo_mat.nota_entrada add column if not exists id_propriedade_rural integer
  references kardo_pec.propriedade_rural (id_propriedade_rural);
