-- Reference data of the invoices: units, NCM codes, CFOPs (operation natures),
-- document models, EFD item types; materials and the products sold from them.
set client_min_messages = warning;

create table if not exists kardo_mat.unidade_medida (
  codigo_unidade_medida varchar(6) primary key,
  descricao             varchar(60) not null
);

-- Mercosur classification, written with its dots (0201.30.00)
create table if not exists kardo_mat.ncm (
  codigo_ncm  varchar(10) primary key check (codigo_ncm ~ '^[0-9]{4}\.[0-9]{2}\.[0-9]{2}$'),
  descricao   varchar(250) not null,
  -- IPI rate of the TIPI; Null for goods outside its scope (NT)
  aliquota_ipi numeric(7,4) check (aliquota_ipi >= 0)
);

-- CFOP table: code of four digits and the nature's name
create table if not exists kardo_mat.natureza_operacao (
  cfop varchar(4) primary key check (cfop ~ '^[1-7][0-9]{3}$'),
  nome varchar(250) not null
);

-- Fiscal document models (EFD table 4.1.1)
create table if not exists kardo_fis.modelo_documento_efd (
  id_modelo_documento_efd integer primary key,
  codigo                  varchar(2) not null unique,
  descricao               varchar(100) not null,
  -- 1: an electronic document with an access key
  eletronico              smallint not null default 0 check (eletronico in (0, 1))
);
insert into kardo_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao, eletronico) values
  (1, '01', 'Nota Fiscal', 0),
  (2, '1B', 'Nota Fiscal Avulsa', 0),
  (3, '02', 'Nota Fiscal de Venda a Consumidor', 0),
  (4, '2D', 'Cupom Fiscal emitido por ECF', 0),
  (5, '2E', 'Bilhete de Passagem emitido por ECF', 0),
  (6, '04', 'Nota Fiscal de Produtor', 0),
  (7, '06', 'Nota Fiscal/Conta de Energia Elétrica', 0),
  (8, '07', 'Nota Fiscal de Serviço de Transporte', 0),
  (9, '08', 'Conhecimento de Transporte Rodoviário de Cargas', 0),
  (10, '8B', 'Conhecimento de Transporte de Cargas Avulso', 0),
  (11, '09', 'Conhecimento de Transporte Aquaviário de Cargas', 0),
  (12, '10', 'Conhecimento Aéreo', 0),
  (13, '11', 'Conhecimento de Transporte Ferroviário de Cargas', 0),
  (14, '13', 'Bilhete de Passagem Rodoviário', 0),
  (15, '14', 'Bilhete de Passagem Aquaviário', 0),
  (16, '15', 'Bilhete de Passagem e Nota de Bagagem', 0),
  (17, '16', 'Bilhete de Passagem Ferroviário', 0),
  (18, '18', 'Resumo de Movimento Diário', 0),
  (19, '21', 'Nota Fiscal de Serviço de Comunicação', 0),
  (20, '22', 'Nota Fiscal de Serviço de Telecomunicação', 0),
  (21, '26', 'Conhecimento de Transporte Multimodal de Cargas', 0),
  (22, '27', 'Nota Fiscal de Transporte Ferroviário de Cargas', 0),
  (23, '28', 'Nota Fiscal/Conta de Fornecimento de Gás Canalizado', 0),
  (24, '29', 'Nota Fiscal/Conta de Fornecimento de Água Canalizada', 0),
  (25, '55', 'Nota Fiscal Eletrônica', 1),
  (26, '57', 'Conhecimento de Transporte Eletrônico', 1),
  (27, '59', 'Cupom Fiscal Eletrônico - SAT', 1),
  (28, '60', 'Cupom Fiscal Eletrônico - ECF', 1),
  (29, '62', 'Nota Fiscal Fatura Eletrônica de Serviços de Comunicação', 1),
  (30, '63', 'Bilhete de Passagem Eletrônico', 1),
  (31, '65', 'Nota Fiscal de Consumidor Eletrônica', 1),
  (32, '66', 'Nota Fiscal de Energia Elétrica Eletrônica', 1),
  (33, '67', 'Conhecimento de Transporte Eletrônico para Outros Serviços', 1)
on conflict do nothing;

-- Item types of EFD register 0200 (TIPO_ITEM)
create table if not exists kardo_fis.tipo_item_efd (
  id_tipo_item_efd integer primary key,
  codigo_tipo_efd  varchar(2) not null unique check (codigo_tipo_efd ~ '^[0-9]{2}$'),
  descricao        varchar(60) not null
);
insert into kardo_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd, descricao) values
  (1, '00', 'Mercadoria para Revenda'),
  (2, '01', 'Matéria-prima'),
  (3, '02', 'Embalagem'),
  (4, '03', 'Produto em Processo'),
  (5, '04', 'Produto Acabado'),
  (6, '05', 'Subproduto'),
  (7, '06', 'Produto Intermediário'),
  (8, '07', 'Material de Uso e Consumo'),
  (9, '08', 'Ativo Imobilizado'),
  (10, '09', 'Serviços'),
  (11, '10', 'Outros insumos'),
  (12, '99', 'Outras')
on conflict do nothing;

create sequence if not exists kardo_mat.sq_material;
create table if not exists kardo_mat.material (
  codigo_material       integer primary key default nextval('kardo_mat.sq_material'),
  nome                  varchar(120) not null,
  -- P sold as a product (kardo_ven.produto), M material, S service
  tipo_material         char(1) not null check (tipo_material in ('P', 'M', 'S')),
  codigo_unidade_medida varchar(6) not null references kardo_mat.unidade_medida,
  codigo_ncm            varchar(10) references kardo_mat.ncm,
  id_tipo_item_efd      integer references kardo_fis.tipo_item_efd,
  -- EFD genre code; the first two NCM digits when empty
  codigo_genero         varchar(2),
  cest                  varchar(9),
  -- internal ICMS rate of the item
  aliquota_icms_interna numeric(7,4) check (aliquota_icms_interna >= 0),
  -- UI: the bar code is internal, not a GTIN
  padrao_codigo_barras  varchar(3),
  aplicacao_direta      smallint not null default 0 check (aplicacao_direta in (0, 1)),
  custo_mercado         numeric(17,6),
  -- A active, B blocked
  situacao              char(1) not null default 'A' check (situacao in ('A', 'B')),
  data_cadastro         timestamp(0) not null default localtimestamp(0)
);

-- Units an item is bought or sold in besides its own: quantity in the
-- material's unit = quantity in this unit * fator_conversao
create table if not exists kardo_mat.conversao_unidade (
  codigo_material       integer not null references kardo_mat.material on delete cascade,
  codigo_unidade_medida varchar(6) not null references kardo_mat.unidade_medida,
  fator_conversao       numeric(15,6) not null check (fator_conversao > 0),
  primary key (codigo_material, codigo_unidade_medida)
);

create sequence if not exists kardo_ven.sq_produto;
create table if not exists kardo_ven.produto (
  codigo_produto        integer primary key default nextval('kardo_ven.sq_produto'),
  codigo_material       integer not null references kardo_mat.material,
  descricao             varchar(120) not null,
  descricao_faturamento varchar(120),
  descricao_exportacao  varchar(120),
  -- 1: the material's main product (stock and block K count it)
  principal             smallint not null default 1 check (principal in (0, 1)),
  codigo_barras         varchar(14),
  codigo_unidade_medida varchar(6) not null references kardo_mat.unidade_medida,
  codigo_ncm            varchar(10) references kardo_mat.ncm,
  cest                  varchar(9),
  peso_liquido          numeric(15,4),
  peso_bruto            numeric(15,4),
  data_cadastro         timestamp(0) not null default localtimestamp(0)
);
create unique index if not exists ux_produto_principal on kardo_ven.produto (codigo_material) where principal = 1;
create index if not exists ix_produto_material on kardo_ven.produto (codigo_material);
