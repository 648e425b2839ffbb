-- Outbound notes (sales, returns of purchases, transport services) with their
-- product items and their service items.
set client_min_messages = warning;

create sequence if not exists kardo_mat.sq_nota_saida;
create table if not exists kardo_mat.nota_saida (
  sequencial_nota_saida       integer primary key default nextval('kardo_mat.sq_nota_saida'),
  id_nota_fiscal              integer not null unique,
  tipo_nota                   char(1) not null default 'S' check (tipo_nota = 'S'),
  codigo_empresa              integer not null references kardo_fis.empresa,
  -- the recipient; empty for a consumer without identification
  id_entidade                 integer references kardo_ven.entidade,
  -- number and series of the document
  nota_saida                  integer not null check (nota_saida > 0),
  serie                       varchar(5),
  especie                     varchar(5) not null,
  -- NS invoicing, DE return of a purchase, M typed by hand
  origem                      varchar(2) not null default 'NS' check (origem in ('NS', 'DE', 'M')),
  sequencial_categoria_pedido integer references kardo_ven.categoria_pedido,
  -- the cash register that printed the note
  sequencial_pdv              integer references kardo_fin.pdv,
  data_emissao                timestamp(0) not null,
  data_saida_entrada          timestamp(0),
  -- 1: sold to the final consumer (NF-e indFinal)
  consumidor_final            smallint not null default 0 check (consumidor_final in (0, 1)),
  -- totals of the document: valor_produtos is the sum of the items' valor_total (goods
  -- or services); valor_total = valor_produtos + valor_frete + valor_seguro
  -- + valor_outras_despesas + valor_ipi + valor_icms_st - valor_desconto
  valor_produtos              numeric(15,2) not null default 0,
  valor_frete                 numeric(15,2) not null default 0,
  valor_seguro                numeric(15,2) not null default 0,
  valor_outras_despesas       numeric(15,2) not null default 0,
  valor_desconto              numeric(15,2) not null default 0,
  base_calculo_icms           numeric(15,2) not null default 0,
  valor_icms                  numeric(15,2) not null default 0,
  base_calculo_icms_st        numeric(15,2) not null default 0,
  valor_icms_st               numeric(15,2) not null default 0,
  valor_ipi                   numeric(15,2) not null default 0,
  valor_total                 numeric(15,2) not null default 0,
  -- freight mode of the NF-e: 0 sender (CIF), 1 recipient (FOB), 2 third party, 9 none
  modalidade_frete            smallint not null default 9 check (modalidade_frete in (0, 1, 2, 3, 4, 9)),
  quantidade_volumes          numeric(15,3),
  peso_bruto                  numeric(15,3),
  peso_liquido                numeric(15,3),
  placa_veiculo               varchar(8),
  uf_veiculo                  char(2),
  -- transport service: IBGE codes of the transport's start and end
  codigo_municipio_origem     varchar(7) check (codigo_municipio_origem ~ '^[0-9]{7}$'),
  codigo_municipio_destino    varchar(7) check (codigo_municipio_destino ~ '^[0-9]{7}$'),
  observacao                  varchar(4000),
  foreign key (id_nota_fiscal, tipo_nota) references kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota),
  unique (codigo_empresa, especie, serie, nota_saida)
);
create index if not exists ix_nota_saida_data on kardo_mat.nota_saida (codigo_empresa, data_emissao);

create table if not exists kardo_ven.item_saida_produto (
  id_item_nota                  integer primary key,
  tipo_item                     char(1) not null default 'P' check (tipo_item = 'P'),
  sequencial_nota_saida         integer not null references kardo_mat.nota_saida on delete cascade,
  numero_item                   smallint not null check (numero_item > 0),
  codigo_produto                integer not null references kardo_ven.produto,
  -- description, NCM, GTIN and unit as on the document
  descricao                     varchar(250),
  codigo_ncm                    varchar(10) references kardo_mat.ncm,
  cest                          varchar(9),
  gtin                          varchar(14),
  codigo_unidade_medida         varchar(6) not null references kardo_mat.unidade_medida,
  quantidade                    numeric(15,4) not null check (quantidade >= 0),
  valor_unitario                numeric(17,6) not null default 0,
  -- quantity * unit value
  valor_total                   numeric(15,2) not null default 0,
  valor_desconto                numeric(15,2) not null default 0,
  valor_frete                   numeric(15,2) not null default 0,
  valor_seguro                  numeric(15,2) not null default 0,
  despesas_acessorias           numeric(15,2) not null default 0,
  -- valor_total - valor_desconto + freight, insurance, expenses, IPI and ST
  valor_contabil                numeric(15,2) not null default 0,
  cfop                          varchar(4) not null references kardo_mat.natureza_operacao,
  -- EFD IND_MOV: 0 physical movement, 1 none
  ind_mov                       smallint not null default 0 check (ind_mov in (0, 1)),
  -- ICMS: origin digit and CST (or CSOSN)
  cst_icms                      varchar(3) check (cst_icms ~ '^[0-9]{3}$'),
  base_calculo_icms             numeric(15,2) not null default 0,
  aliquota_icms                 numeric(7,4) not null default 0,
  -- value taken off the base
  reducao_base_icms             numeric(15,2) not null default 0,
  valor_icms                    numeric(15,2) not null default 0,
  valor_isentas_icms            numeric(15,2) not null default 0,
  valor_outras_icms             numeric(15,2) not null default 0,
  base_calculo_icms_st          numeric(15,2) not null default 0,
  aliquota_icms_st              numeric(7,4) not null default 0,
  reducao_base_icms_st          numeric(15,2) not null default 0,
  valor_icms_st                 numeric(15,2) not null default 0,
  valor_fcp                     numeric(15,2) not null default 0,
  cst_ipi                       varchar(2) check (cst_ipi ~ '^[0-9]{2}$'),
  base_calculo_ipi              numeric(15,2) not null default 0,
  aliquota_ipi                  numeric(7,4) not null default 0,
  valor_ipi                     numeric(15,2) not null default 0,
  valor_isentas_ipi             numeric(15,2) not null default 0,
  valor_outras_ipi              numeric(15,2) not null default 0,
  codigo_enquadramento_ipi      varchar(3),
  cst_pis                       varchar(2) check (cst_pis ~ '^[0-9]{2}$'),
  base_calculo_pis              numeric(15,2) not null default 0,
  aliquota_pis                  numeric(8,4) not null default 0,
  valor_pis                     numeric(15,2) not null default 0,
  cst_cofins                    varchar(2) check (cst_cofins ~ '^[0-9]{2}$'),
  base_calculo_cofins           numeric(15,2) not null default 0,
  aliquota_cofins               numeric(8,4) not null default 0,
  valor_cofins                  numeric(15,2) not null default 0,
  -- sale to a non-contributor of another state (EC 87/2015)
  base_calculo_icms_uf_destino  numeric(15,2) not null default 0,
  aliquota_interna_uf_destino   numeric(7,4) not null default 0,
  reducao_base_icms_uf_destino  numeric(15,2) not null default 0,
  aliquota_interestadual        numeric(7,4) not null default 0,
  aliquota_fcp_uf_destino       numeric(7,4) not null default 0,
  valor_icms_uf_remetente       numeric(15,2) not null default 0,
  valor_icms_uf_destino         numeric(15,2) not null default 0,
  valor_fcp_uf_destino          numeric(15,2) not null default 0,
  -- reversal of a debit charged unduly (1: the item generates one)
  gera_estorno_debito_indevido  smallint not null default 0 check (gera_estorno_debito_indevido in (0, 1)),
  valor_estorno_debito_indevido numeric(15,2) not null default 0,
  -- FUNDERSUL contribution of the item (MS)
  valor_fundersul               numeric(15,2) not null default 0,
  -- presumed or granted credit
  base_credito_presumido        numeric(15,2) not null default 0,
  aliquota_credito_presumido    numeric(7,4) not null default 0,
  valor_credito_presumido       numeric(15,2) not null default 0,
  cod_ajuste_credito_presumido  varchar(10),
  id_historico_cred_presumido   integer references kardo_fis.historico_icms,
  cod_ajuste_presumido_apuracao varchar(10),
  foreign key (id_item_nota, tipo_item) references kardo_nfe.item_nota (id_item_nota, tipo_item) on delete cascade,
  unique (sequencial_nota_saida, numero_item)
);
create index if not exists ix_item_saida_produto_produto on kardo_ven.item_saida_produto (codigo_produto);

create table if not exists kardo_mat.item_nota_servico (
  id_item_nota                  integer primary key,
  tipo_item                     char(1) not null default 'S' check (tipo_item = 'S'),
  sequencial_nota_saida         integer not null references kardo_mat.nota_saida on delete cascade,
  numero_item                   smallint not null check (numero_item > 0),
  -- the service, a material of type S
  codigo_material               integer not null references kardo_mat.material,
  descricao                     varchar(250),
  codigo_unidade_medida         varchar(6) not null references kardo_mat.unidade_medida,
  quantidade                    numeric(15,4) not null check (quantidade >= 0),
  valor_unitario                numeric(17,6) not null default 0,
  valor_total                   numeric(15,2) not null default 0,
  valor_desconto                numeric(15,2) not null default 0,
  valor_contabil                numeric(15,2) not null default 0,
  cfop                          varchar(4) not null references kardo_mat.natureza_operacao,
  cst_icms                      varchar(3) check (cst_icms ~ '^[0-9]{3}$'),
  base_calculo_icms             numeric(15,2) not null default 0,
  aliquota_icms                 numeric(7,4) not null default 0,
  reducao_base_icms             numeric(15,2) not null default 0,
  valor_icms                    numeric(15,2) not null default 0,
  valor_isentas_icms            numeric(15,2) not null default 0,
  valor_outras_icms             numeric(15,2) not null default 0,
  base_calculo_icms_st          numeric(15,2) not null default 0,
  aliquota_icms_st              numeric(7,4) not null default 0,
  valor_icms_st                 numeric(15,2) not null default 0,
  cst_pis                       varchar(2) check (cst_pis ~ '^[0-9]{2}$'),
  base_calculo_pis              numeric(15,2) not null default 0,
  aliquota_pis                  numeric(8,4) not null default 0,
  valor_pis                     numeric(15,2) not null default 0,
  cst_cofins                    varchar(2) check (cst_cofins ~ '^[0-9]{2}$'),
  base_calculo_cofins           numeric(15,2) not null default 0,
  aliquota_cofins               numeric(8,4) not null default 0,
  valor_cofins                  numeric(15,2) not null default 0,
  -- transport to a non-contributor of another state
  base_calculo_icms_uf_destino  numeric(15,2) not null default 0,
  aliquota_interna_uf_destino   numeric(7,4) not null default 0,
  aliquota_interestadual        numeric(7,4) not null default 0,
  aliquota_fcp_uf_destino       numeric(7,4) not null default 0,
  valor_icms_uf_remetente       numeric(15,2) not null default 0,
  valor_icms_uf_destino         numeric(15,2) not null default 0,
  valor_fcp_uf_destino          numeric(15,2) not null default 0,
  -- presumed or granted credit
  base_credito_presumido        numeric(15,2) not null default 0,
  aliquota_credito_presumido    numeric(7,4) not null default 0,
  valor_credito_presumido       numeric(15,2) not null default 0,
  cod_ajuste_credito_presumido  varchar(10),
  id_historico_cred_presumido   integer references kardo_fis.historico_icms,
  cod_ajuste_presumido_apuracao varchar(10),
  foreign key (id_item_nota, tipo_item) references kardo_nfe.item_nota (id_item_nota, tipo_item) on delete cascade,
  unique (sequencial_nota_saida, numero_item)
);
