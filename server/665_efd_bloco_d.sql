-- What block D of the EFD file reads besides the invoice views: the CT-e of a transport note
-- and the freight records of the transport documents.
set client_min_messages = warning;

-- The CT-e of a fiscal document: its key, its situation (A authorised, C cancelled, G denied)
-- and the cities where the service starts and ends.
create sequence if not exists kardo_fis.sq_cte;
create table if not exists kardo_fis.cte (
  id_cte             integer primary key default nextval('kardo_fis.sq_cte'),
  id_nota_fiscal     integer not null unique references kardo_nfe.nota_fiscal (id_nota_fiscal) on delete cascade,
  chave_acesso       varchar(44),
  situacao           varchar(1) not null default 'A' check (situacao in ('A', 'C', 'G')),
  id_cidade_inicio   integer references kardo_fin.cidade (id_cidade),
  id_cidade_fim      integer references kardo_fin.cidade (id_cidade)
);

-- A freight record of a transport document: the goods note it carries, where it is collected
-- and delivered, the vehicle, who pays (0 the sender, 1 the recipient) and the amounts.
create sequence if not exists kardo_pec.sq_frete_ctrc;
create table if not exists kardo_pec.frete_ctrc (
  id_frete_ctrc            integer primary key default nextval('kardo_pec.sq_frete_ctrc'),
  id_nota_fiscal           integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal) on delete cascade,
  sequencial_nota_saida    integer references kardo_mat.nota_saida (sequencial_nota_saida),
  id_entidade_remetente    integer references kardo_ven.entidade (id_entidade),
  id_entidade_destinatario integer references kardo_ven.entidade (id_entidade),
  id_cidade_coleta         integer references kardo_fin.cidade (id_cidade),
  id_cidade_entrega        integer references kardo_fin.cidade (id_cidade),
  placa_veiculo            varchar(7),
  uf_veiculo               varchar(2),
  codigo_pagador_frete     smallint not null default 0,
  valor_frete              numeric(15,2) not null default 0,
  valor_sec_cat            numeric(15,2) not null default 0,
  valor_despacho           numeric(15,2) not null default 0,
  valor_pedagio            numeric(15,2) not null default 0,
  valor_outros             numeric(15,2) not null default 0
);
create index if not exists ix_frete_ctrc_nota on kardo_pec.frete_ctrc (id_nota_fiscal);
