-- Inbound notes (purchases, producer notes, returns of sales, freight and services taken) and
-- their items.
set client_min_messages = warning;

create sequence if not exists kardo_mat.sq_nota_entrada;
create table if not exists kardo_mat.nota_entrada (
  sequencial_nota_entrada      integer primary key default nextval('kardo_mat.sq_nota_entrada'),
  id_nota_fiscal               integer not null unique,
  tipo_nota                    char(1) not null default 'E' check (tipo_nota = 'E'),
  codigo_empresa               integer not null references kardo_fis.empresa,
  -- the issuer (a return of a sale: the customer)
  id_entidade                  integer not null references kardo_ven.entidade,
  -- number and series of the document
  nota_entrada                 integer not null check (nota_entrada > 0),
  serie                        varchar(5),
  especie                      varchar(5) not null,
  -- EFD IND_EMIT: 0 issued by the company, 1 by the other party
  emitente                     smallint not null default 1 check (emitente in (0, 1)),
  -- NE purchase, DS return of a sale, FE producer note (a purchase from a rural producer),
  -- FT freight taken, ES service taken
  origem                       varchar(2) not null default 'NE',
  sequencial_categoria_entrada integer references kardo_mat.categoria_nota_entrada,
  data_emissao                 timestamp(0) not null,
  -- entry date: the books take the note in this date's period
  data_saida_entrada           timestamp(0) not null,
  -- totals of the document: valor_produtos is the sum of the items' valor_total (goods
  -- or services); valor_total = valor_produtos + valor_frete + valor_seguro
  -- + valor_outras_despesas + valor_ipi + valor_icms_st - valor_desconto
  valor_produtos               numeric(15,2) not null default 0,
  valor_frete                  numeric(15,2) not null default 0,
  valor_seguro                 numeric(15,2) not null default 0,
  valor_outras_despesas        numeric(15,2) not null default 0,
  valor_desconto               numeric(15,2) not null default 0,
  base_calculo_icms            numeric(15,2) not null default 0,
  valor_icms                   numeric(15,2) not null default 0,
  base_calculo_icms_st         numeric(15,2) not null default 0,
  valor_icms_st                numeric(15,2) not null default 0,
  valor_ipi                    numeric(15,2) not null default 0,
  valor_total                  numeric(15,2) not null default 0,
  -- freight mode of the NF-e: 0 sender (CIF), 1 recipient (FOB), 2 third party, 9 none
  modalidade_frete             smallint not null default 9 check (modalidade_frete in (0, 1, 2, 3, 4, 9)),
  quantidade_volumes           numeric(15,3),
  peso_bruto                   numeric(15,3),
  peso_liquido                 numeric(15,3),
  placa_veiculo                varchar(8),
  uf_veiculo                   char(2),
  -- freight: IBGE codes of the transport's start and end
  codigo_municipio_origem      varchar(7) check (codigo_municipio_origem ~ '^[0-9]{7}$'),
  codigo_municipio_destino     varchar(7) check (codigo_municipio_destino ~ '^[0-9]{7}$'),
  -- 1: import of goods (the items carry the declaration)
  importacao                   smallint not null default 0 check (importacao in (0, 1)),
  observacao                   varchar(4000),
  foreign key (id_nota_fiscal, tipo_nota) references kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota),
  unique (codigo_empresa, id_entidade, especie, serie, nota_entrada)
);
alter table kardo_mat.nota_entrada drop constraint if exists nota_entrada_origem_check;
alter table kardo_mat.nota_entrada
  add constraint nota_entrada_origem_check check (origem in ('NE', 'DS', 'FE', 'FT', 'ES'));
create index if not exists ix_nota_entrada_data on kardo_mat.nota_entrada (codigo_empresa, data_saida_entrada);

create table if not exists kardo_mat.item_entrada (
  id_item_nota                  integer primary key,
  tipo_item                     char(1) not null default 'E' check (tipo_item = 'E'),
  sequencial_nota_entrada       integer not null references kardo_mat.nota_entrada on delete cascade,
  numero_item                   smallint not null check (numero_item > 0),
  codigo_material               integer not null references kardo_mat.material,
  -- a product coming back (returns) or entered as one
  codigo_produto                integer references kardo_ven.produto,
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
  valor_desoneracao_icms        numeric(15,2) not null default 0,
  base_isencao_icms             numeric(15,2) not null default 0,
  aliquota_isencao_icms         numeric(7,4) not null default 0,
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
  -- rate difference of an interstate purchase for use or fixed assets
  diferencial_aliquota_icms     numeric(7,4) not null default 0,
  base_calculo_difal            numeric(15,2) not null default 0,
  valor_icms_diferencial        numeric(15,2) not null default 0,
  -- EFD adjustment code of the DIFAL; the category's when empty
  cod_ajuste_difal              varchar(10),
  -- presumed or granted credit
  base_credito_presumido        numeric(15,2) not null default 0,
  aliquota_credito_presumido    numeric(7,4) not null default 0,
  valor_credito_presumido       numeric(15,2) not null default 0,
  cod_ajuste_credito_presumido  varchar(10),
  id_historico_cred_presumido   integer references kardo_fis.historico_icms,
  cod_ajuste_presumido_apuracao varchar(10),
  -- fixed asset (CIAP) the item entered as, and its category
  codigo_bem_inicial            integer,
  id_categoria_bem              integer,
  -- import declaration of the item (0 DI, 1 simplified declaration)
  tipo_declaracao_importacao    smallint check (tipo_declaracao_importacao in (0, 1)),
  numero_declaracao_importacao  varchar(15),
  numero_ato_drawback           varchar(20),
  foreign key (id_item_nota, tipo_item) references kardo_nfe.item_nota (id_item_nota, tipo_item) on delete cascade,
  unique (sequencial_nota_entrada, numero_item)
);
create index if not exists ix_item_entrada_material on kardo_mat.item_entrada (codigo_material);
