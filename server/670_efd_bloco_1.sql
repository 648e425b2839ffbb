-- What block 1 of the EFD file reads: exports with their containers (1100, 1105, 1110), card
-- operators of the coupons (1601), the contingency parameters and number voids (1700, 1710).
set client_min_messages = warning;

-- Countries: the BACEN code the entities carry, the SISCOMEX code of the export declaration and
-- the country's own three-digit code in the register.
create table if not exists kardo_fin.pais (
  codigo_bacen    varchar(5) primary key,
  nome            varchar(60) not null,
  codigo_siscomex varchar(3),
  codigo_pais     varchar(3)
);
insert into kardo_fin.pais (codigo_bacen, nome, codigo_siscomex, codigo_pais) values
  ('1058', 'Brasil', '105', '105'), ('1600', 'China', '160', '160'), ('2496', 'Estados Unidos', '249', '249'),
  ('0639', 'Argentina', '063', '063'), ('3417', 'Hong Kong', null, '351')
on conflict do nothing;

-- An export order: the company that sells abroad.
create sequence if not exists kardo_ven.sq_ordem_venda;
create table if not exists kardo_ven.ordem_venda (
  id_ordem_venda integer primary key default nextval('kardo_ven.sq_ordem_venda'),
  codigo_empresa integer not null references kardo_fis.empresa (codigo_empresa)
);

-- An export invoice: its order, declaration, bill of lading and clearance.
create sequence if not exists kardo_ven.sq_invoice;
create table if not exists kardo_ven.invoice (
  id_invoice          integer primary key default nextval('kardo_ven.sq_invoice'),
  numero_invoice      varchar(20) not null,
  tipo_declaracao_exp smallint not null default 0 check (tipo_declaracao_exp in (0, 1, 2)),
  numero_declaracao   varchar(20),
  data_declaracao     timestamp(0),
  numero_re           varchar(20),
  numero_bl           varchar(20),
  data_bl             timestamp(0),
  data_averbacao_sd   timestamp(0),
  codigo_pais_destino varchar(5) references kardo_fin.pais (codigo_bacen),
  id_ordem_venda      integer references kardo_ven.ordem_venda (id_ordem_venda)
);

-- A container of an export invoice, loaded with the goods of one outbound note; an indirect
-- export names the trading company that bought for export.
create sequence if not exists kardo_ven.sq_container;
create table if not exists kardo_ven.container (
  id_container           integer primary key default nextval('kardo_ven.sq_container'),
  id_invoice             integer not null references kardo_ven.invoice (id_invoice) on delete cascade,
  numero_container       varchar(20),
  sequencial_nota_saida  integer not null references kardo_mat.nota_saida (sequencial_nota_saida),
  situacao               varchar(1) not null default 'A' check (situacao in ('A', 'F', 'C')),
  exportacao_indireta    smallint not null default 0 check (exportacao_indireta in (0, 1)),
  codigo_fornecedor_ind  integer references kardo_ven.entidade (id_entidade)
);
create index if not exists ix_container_invoice on kardo_ven.container (id_invoice);

-- The purchases for export a container carries (indirect exports).
create sequence if not exists kardo_ven.sq_container_export_indireta;
create table if not exists kardo_ven.container_export_indireta (
  id_container_export_indireta integer primary key default nextval('kardo_ven.sq_container_export_indireta'),
  id_container            integer not null references kardo_ven.container (id_container) on delete cascade,
  sequencial_nota_entrada integer not null references kardo_mat.nota_entrada (sequencial_nota_entrada),
  unique (id_container, sequencial_nota_entrada)
);

-- Card fees of the coupons' receipts: the operator and the kind (C credit, D debit).
create sequence if not exists kardo_pdv.sq_cartao_tarifa;
create table if not exists kardo_pdv.cartao_tarifa (
  id_cartao_tarifa       integer primary key default nextval('kardo_pdv.sq_cartao_tarifa'),
  descricao              varchar(60) not null,
  id_entidade_operadora  integer not null references kardo_ven.entidade (id_entidade),
  tipo                   varchar(1) not null check (tipo in ('C', 'D'))
);

-- Contingency of the NF-e: the authorisation of a series' numbers, and the voided numbers.
create sequence if not exists kardo_nfe.sq_parametro_contingencia;
create table if not exists kardo_nfe.parametro_contingencia (
  id_parametro_contingencia integer primary key default nextval('kardo_nfe.sq_parametro_contingencia'),
  codigo_empresa     integer not null references kardo_fis.empresa (codigo_empresa),
  serie              varchar(3) not null,
  numero_autorizacao varchar(20)
);
alter table kardo_nfe.nota_fiscal add column if not exists id_parametro_contingencia integer
  references kardo_nfe.parametro_contingencia (id_parametro_contingencia);

create sequence if not exists kardo_mat.sq_inutilizacao_nfe;
create table if not exists kardo_mat.inutilizacao_nfe (
  id_inutilizacao_nfe integer primary key default nextval('kardo_mat.sq_inutilizacao_nfe'),
  codigo_empresa  integer not null references kardo_fis.empresa (codigo_empresa),
  serie           varchar(3) not null,
  numero_inicial  integer not null,
  numero_final    integer not null check (numero_final >= numero_inicial),
  data_criacao    timestamp(0) not null default kardo.sysdate()
);

create sequence if not exists kardo_fis.sq_cte_inutilizacao;
create table if not exists kardo_fis.cte_inutilizacao (
  id_cte_inutilizacao integer primary key default nextval('kardo_fis.sq_cte_inutilizacao'),
  codigo_empresa  integer not null references kardo_fis.empresa (codigo_empresa),
  serie           varchar(3) not null,
  numero_inicial  integer not null,
  numero_final    integer not null check (numero_final >= numero_inicial),
  data_criacao    timestamp(0) not null default kardo.sysdate()
);

-- The last number of the run of consecutive contingency NF-e (forms 2 and 5) of the company's
-- series and parameter that starts at the number, within the period. A number of the series voided
-- in the period does not break the run when a contingency note follows it.
create or replace function kardo_nfe.sequencia_contingencia(p_data_inicial timestamp, p_data_final timestamp,
                                                           p_numero numeric, p_codigo_empresa numeric,
                                                           p_serie text, p_id_parametro numeric)
returns numeric language sql stable as $$
  with recursive notas as (
    select distinct n.documento::numeric as numero
      from kardo_fis.v_nota_saida_icms n
     where n.codigo_empresa = p_codigo_empresa and btrim(n.serie) = btrim(p_serie)
       and n.codigo_forma_emissao in (2, 5)
       and n.data_emissao >= p_data_inicial::date and n.data_emissao < p_data_final::date + 1
       and n.id_nota_fiscal in (select f.id_nota_fiscal from kardo_nfe.nota_fiscal f
                                 where f.id_parametro_contingencia is not distinct from p_id_parametro::integer)
  ), inutilizadas as (
    select i.numero_inicial, i.numero_final
      from kardo_mat.inutilizacao_nfe i
     where i.codigo_empresa = p_codigo_empresa and btrim(i.serie) = btrim(p_serie)
       and i.data_criacao >= p_data_inicial::date and i.data_criacao < p_data_final::date + 1
  ), corrida(numero) as (
    select p_numero
    union all
    select c.numero + 1 from corrida c
     where exists (select 1 from notas x where x.numero = c.numero + 1)
        or exists (select 1 from inutilizadas i where c.numero + 1 between i.numero_inicial and i.numero_final)
  )
  select max(c.numero) from corrida c
   where c.numero = p_numero or exists (select 1 from notas x where x.numero = c.numero)
$$;
