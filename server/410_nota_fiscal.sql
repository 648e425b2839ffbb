-- The fiscal document behind every inbound and outbound note (model, access
-- key, situation) and the item identity shared by the three item tables.
set client_min_messages = warning;

create sequence if not exists kardo_nfe.sq_nota_fiscal;
create table if not exists kardo_nfe.nota_fiscal (
  id_nota_fiscal          integer primary key default nextval('kardo_nfe.sq_nota_fiscal'),
  -- E inbound (kardo_mat.nota_entrada), S outbound (kardo_mat.nota_saida)
  tipo_nota               char(1) not null check (tipo_nota in ('E', 'S')),
  id_modelo_documento_efd integer not null references kardo_fis.modelo_documento_efd,
  chave_acesso            varchar(44) check (chave_acesso ~ '^[0-9]{44}$'),
  -- A authorised (or a paper document), C cancelled, G denied
  situacao_nfe            char(1) not null default 'A' check (situacao_nfe in ('A', 'C', 'G')),
  -- EFD situation code (COD_SIT)
  cod_sit                 char(2) not null default '00'
                          check (cod_sit in ('00', '01', '02', '03', '04', '05', '06', '07', '08')),
  forma_emissao           varchar(12) not null default 'Normal'
                          check (forma_emissao in ('Normal', 'Contigencia', 'SCAN', 'DPEC', 'FS-DA')),
  -- the other party's CNPJ/CPF (digits) and state registration as on the document
  cnpj_cpf_dest           varchar(14) check (cnpj_cpf_dest ~ '^[0-9]+$'),
  inscricao_estadual_dest varchar(20),
  unique (id_nota_fiscal, tipo_nota),
  unique (tipo_nota, chave_acesso),
  constraint ck_nota_fiscal_situacao check (
    (situacao_nfe = 'C') = (cod_sit in ('02', '03')) and (situacao_nfe = 'G') = (cod_sit = '04'))
);

-- Payment form of the invoice (the NF-e's indPag): 0 cash, 1 term, 2 other; empty when not given
alter table kardo_nfe.nota_fiscal add column if not exists forma_pagamento smallint
  check (forma_pagamento in (0, 1, 2));

-- One row per invoice item, whichever table holds it: E kardo_mat.item_entrada,
-- P kardo_ven.item_saida_produto, S kardo_mat.item_nota_servico.
create sequence if not exists kardo_nfe.sq_item_nota;
create table if not exists kardo_nfe.item_nota (
  id_item_nota      integer primary key default nextval('kardo_nfe.sq_item_nota'),
  tipo_item         char(1) not null check (tipo_item in ('E', 'P', 'S')),
  -- verification of the item against its document
  conferido         smallint not null default 0 check (conferido in (0, 1)),
  usuario_conferido varchar(30),
  data_conferido    timestamp(0),
  unique (id_item_nota, tipo_item)
);

-- Cash registers (ECF) and their Z reductions
create sequence if not exists kardo_fin.sq_pdv;
create table if not exists kardo_fin.pdv (
  sequencial_pdv           integer primary key default nextval('kardo_fin.sq_pdv'),
  codigo_empresa           integer not null references kardo_fis.empresa,
  codigo_pdv               varchar(3) not null,
  -- series of the notes the register prints
  serie_nota               varchar(5),
  id_modelo_documento_efd  integer references kardo_fis.modelo_documento_efd,
  modelo_equipamento       varchar(20),
  numero_serie_equipamento varchar(21),
  unique (codigo_empresa, codigo_pdv)
);

create sequence if not exists kardo_fis.sq_reducao_z;
create table if not exists kardo_fis.reducao_z (
  id_reducao_z       integer primary key default nextval('kardo_fis.sq_reducao_z'),
  sequencial_pdv     integer not null references kardo_fin.pdv,
  data_movimento     timestamp(0) not null,
  cro                integer not null,
  crz                integer not null,
  numero_coo_final   integer not null,
  grande_total_final numeric(17,2) not null,
  valor_venda_bruta  numeric(15,2) not null,
  unique (sequencial_pdv, crz)
);

-- Categories of the notes: inbound entry categories and outbound order categories
create table if not exists kardo_mat.categoria_nota_entrada (
  sequencial_categoria_entrada integer primary key,
  descricao                    varchar(100) not null,
  -- EFD adjustment code of the rate difference (DIFAL) of the category's items
  codigo_ajuste_dif_aliquota   varchar(10)
);

create table if not exists kardo_ven.categoria_pedido (
  sequencial_categoria_pedido integer primary key,
  descricao                   varchar(100) not null
);
