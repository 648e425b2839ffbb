-- What the children of C100 read beyond the notes: the delivery places of the orders (C115),
-- the withholdings of outbound notes (C130), the titles and instalments of the notes and the
-- supplier advances that pay them (C140, C141), the documents related to an inbound note
-- (C110, C113), the livestock settlements and their producer notes (C113), the NFC-e a note
-- typed by hand refers to (C113), the special regime of inbound items (VL_DOC of C100) and
-- the invalidated NFC-e numbers and the NF-e series settings (C100 of 015 and 016).
set client_min_messages = warning;

-- Delivery places and the orders that name one: the goods of the order go there, for the
-- note's participant (C115).
create sequence if not exists kardo_fin.sq_local_entrega;
create table if not exists kardo_fin.local_entrega (
  sequencial_local_entrega integer primary key default nextval('kardo_fin.sq_local_entrega'),
  endereco                 varchar(100),
  cep                      varchar(9) references kardo_fin.cep (cep)
);

create sequence if not exists kardo_ven.sq_pedido;
create table if not exists kardo_ven.pedido (
  sequencial_pedido        integer primary key default nextval('kardo_ven.sq_pedido'),
  codigo_empresa           integer not null references kardo_fis.empresa (codigo_empresa),
  id_entidade              integer references kardo_ven.entidade (id_entidade),
  sequencial_local_entrega integer references kardo_fin.local_entrega (sequencial_local_entrega)
);
alter table kardo_mat.nota_saida add column if not exists sequencial_pedido integer
  references kardo_ven.pedido (sequencial_pedido);
-- The NFC-e (model 65) a note typed by hand was issued for (C113).
alter table kardo_mat.nota_saida add column if not exists id_nota_fiscal_referencia integer
  references kardo_nfe.nota_fiscal (id_nota_fiscal);

-- Withholdings of an outbound note per tax type: 5 IRRF, 6 social security, 11 ISSQN (C130).
create sequence if not exists kardo_fis.sq_tributacao_saida;
create table if not exists kardo_fis.tributacao_saida (
  sequencial_tributacao_saida integer primary key default nextval('kardo_fis.sq_tributacao_saida'),
  sequencial_nota_saida       integer not null references kardo_mat.nota_saida (sequencial_nota_saida) on delete cascade,
  codigo_tipo_imposto         smallint not null,
  base_calculo                numeric(15,2) not null default 0,
  imposto_debitado            numeric(15,2) not null default 0
);
create index if not exists ix_tributacao_saida_nota on kardo_fis.tributacao_saida (sequencial_nota_saida);

-- Titles: their kinds, the receivables of outbound notes, the payables of inbound notes through
-- the notes' due dates, and the supplier advances that pay a payable (C140, C141).
create table if not exists kardo_fin.especie_titulo (
  codigo_especie varchar(5) primary key,
  descricao      varchar(60) not null
);

create sequence if not exists kardo_fin.sq_titulo_receber;
create table if not exists kardo_fin.titulo_receber (
  sequencial_titulo_receber integer primary key default nextval('kardo_fin.sq_titulo_receber'),
  codigo_empresa            integer not null references kardo_fis.empresa (codigo_empresa),
  codigo_especie            varchar(5) not null references kardo_fin.especie_titulo (codigo_especie),
  numero_titulo             varchar(20) not null,
  data_vencimento           timestamp(0) not null,
  valor                     numeric(15,2) not null
);

create table if not exists kardo_fin.relacionamento_titulo_receber (
  sequencial_titulo_receber integer not null references kardo_fin.titulo_receber (sequencial_titulo_receber) on delete cascade,
  sequencial_nota_saida     integer not null references kardo_mat.nota_saida (sequencial_nota_saida) on delete cascade,
  primary key (sequencial_titulo_receber, sequencial_nota_saida)
);
create index if not exists ix_relacionamento_titulo_receber_nota on kardo_fin.relacionamento_titulo_receber (sequencial_nota_saida);

-- The payables (kardo_fin.titulo_pagar, with their kind and number) load later, with the
-- partial assessments: the due dates and the advances name them without a reference.
create sequence if not exists kardo_mat.sq_vencimentos_nota;
create table if not exists kardo_mat.vencimentos_nota (
  sequencial_vencimento   integer primary key default nextval('kardo_mat.sq_vencimentos_nota'),
  sequencial_nota_entrada integer not null references kardo_mat.nota_entrada (sequencial_nota_entrada) on delete cascade,
  sequencial_titulo_pagar integer,
  data_vencimento         timestamp(0) not null,
  valor                   numeric(15,2) not null
);
create index if not exists ix_vencimentos_nota_nota on kardo_mat.vencimentos_nota (sequencial_nota_entrada);

create sequence if not exists kardo_fin.sq_adiantamento_fornecedor;
create table if not exists kardo_fin.adiantamento_fornecedor (
  sequencial_adiantamento integer primary key default nextval('kardo_fin.sq_adiantamento_fornecedor'),
  sequencial_titulo_pagar integer not null,
  data_adiantamento       timestamp(0) not null,
  valor                   numeric(15,2) not null
);
create index if not exists ix_adiantamento_fornecedor_titulo on kardo_fin.adiantamento_fornecedor (sequencial_titulo_pagar);

-- Outbound and inbound documents related to an inbound note (supplies notes; C110, C113, 0450).
create table if not exists kardo_mat.nota_entrada_documentos (
  sequencial_nota_entrada integer not null references kardo_mat.nota_entrada (sequencial_nota_entrada) on delete cascade,
  id_nota_fiscal          integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal),
  primary key (sequencial_nota_entrada, id_nota_fiscal)
);

-- Livestock settlements: the settlement of an entry note, the notes recorded in it (J the
-- settled note, C a complement note) and the rural producers' notes of the purchase (C113).
create sequence if not exists kardo_pec.sq_acerto;
create table if not exists kardo_pec.acerto (
  id_acerto      integer primary key default nextval('kardo_pec.sq_acerto'),
  codigo_empresa integer not null references kardo_fis.empresa (codigo_empresa),
  id_nota_fiscal integer references kardo_nfe.nota_fiscal (id_nota_fiscal)
);

create table if not exists kardo_pec.acerto_nota_fiscal (
  id_acerto      integer not null references kardo_pec.acerto (id_acerto) on delete cascade,
  id_nota_fiscal integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal),
  tipo           char(1) not null check (tipo in ('J', 'C')),
  primary key (id_acerto, id_nota_fiscal, tipo)
);
create index if not exists ix_acerto_nota_fiscal_nota on kardo_pec.acerto_nota_fiscal (id_nota_fiscal);

create sequence if not exists kardo_pec.sq_nota_fiscal_produtor;
create table if not exists kardo_pec.nota_fiscal_produtor (
  id_nota_fiscal_produtor     integer primary key default nextval('kardo_pec.sq_nota_fiscal_produtor'),
  id_acerto                   integer not null references kardo_pec.acerto (id_acerto) on delete cascade,
  id_entidade                 integer not null references kardo_ven.entidade (id_entidade),
  -- the producer's CPF or CNPJ, digits
  cpf_cnpj                    varchar(14),
  -- 1 and 4 paper models, 5 electronic (NF-e), 7 others
  modelo                      varchar(2),
  serie                       varchar(5),
  numero_nota_fiscal_produtor varchar(20) not null,
  data_emissao                timestamp(0) not null,
  cfop                        varchar(4) references kardo_mat.natureza_operacao (cfop),
  chave_acesso                varchar(44)
);
create index if not exists ix_nota_fiscal_produtor_acerto on kardo_pec.nota_fiscal_produtor (id_acerto);

-- Items of a special ICMS regime: with an exemption value, an item of CST 090 makes VL_DOC the
-- sum of the document's accounting values.
alter table kardo_mat.item_entrada add column if not exists regime_especial smallint not null default 0
  check (regime_especial in (0, 1));

-- Invalidated NFC-e numbers of a company and series (C100 of 015 and 016).
create sequence if not exists kardo_pdv.sq_inutilizacao_nfce;
create table if not exists kardo_pdv.inutilizacao_nfce (
  id_inutilizacao_nfce integer primary key default nextval('kardo_pdv.sq_inutilizacao_nfce'),
  codigo_empresa integer not null references kardo_fis.empresa (codigo_empresa),
  serie          varchar(3) not null,
  numero_inicial integer not null,
  numero_final   integer not null check (numero_final >= numero_inicial),
  data_criacao   timestamp(0) not null default kardo.sysdate()
);

-- The NF-e series whose invalidated numbers are inbound (IND_OPER 0): raw-material purchases
-- and returns of sales; every other series is outbound.
alter table kardo_ven.parametros add column if not exists serie_materia_prima varchar(3);
alter table kardo_ven.parametros add column if not exists serie_devolucao_saida varchar(3);

-- The items that carry the FCP (C191), which few notes have: the register finds them without
-- reading every item of the period.
create index if not exists ix_item_entrada_fcp on kardo_mat.item_entrada (sequencial_nota_entrada)
  where valor_fcp > 0;
create index if not exists ix_item_saida_produto_fcp on kardo_ven.item_saida_produto (sequencial_nota_saida)
  where valor_fcp > 0;
