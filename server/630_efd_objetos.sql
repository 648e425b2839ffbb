-- What the EFD run of layouts 015 to 017 reads beyond the assessment: branches,
-- the saved inventory, book observations, the point-of-sale receipts with their
-- payments and the sale category's intermediary, bank agencies and movements
-- with the company's bank-history list, two check functions, the text of the
-- file's values, the two state-registration work tables and the file's items. The block scripts
-- add columns; none of these is redefined.
set client_min_messages = warning;

-- A value of the file's fields: cut (or, from 016, rounded) to its decimals, with the decimal comma,
-- none for Null. The numeric's own text: to_char is dearer and, being stable, keeps the function
-- from being inlined.
create or replace function kardo_fis.efd_valor(p_valor numeric, p_casas integer) returns text
  language sql immutable parallel safe
as $$
  select replace(trunc(coalesce(p_valor, 0), p_casas)::text, '.', ',')
$$;

create or replace function kardo_fis.efd_valor_arredondado(p_valor numeric, p_casas integer) returns text
  language sql immutable parallel safe
as $$
  select replace(round(coalesce(p_valor, 0), p_casas)::text, '.', ',')
$$;

-- Digits of a text, in order; Null for Null.
create or replace function kardo.so_numero(p_texto text) returns text
  language sql immutable parallel safe
as $$
  -- the text without its other characters (translate, far cheaper than a regular expression)
  select translate(p_texto, translate(p_texto, '0123456789', ''), '')
$$;

-- 'S' when the text holds a CNPJ with valid check digits (punctuation ignored), else 'N'.
create or replace function kardo_mat.cnpj(p_cnpj text) returns text
  language plpgsql immutable
as $$
declare
  v text := kardo.so_numero(p_cnpj);
  v_pesos1 int[] := array[5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2];
  v_pesos2 int[] := array[6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2];
  v_soma int;
  v_dv1 int;
  v_dv2 int;
begin
  if v is null or length(v) <> 14 or v ~ '^(.)\1*$' then
    return 'N';
  end if;
  v_soma := 0;
  for i in 1..12 loop v_soma := v_soma + substr(v, i, 1)::int * v_pesos1[i]; end loop;
  v_dv1 := case when v_soma % 11 < 2 then 0 else 11 - v_soma % 11 end;
  v_soma := 0;
  for i in 1..13 loop v_soma := v_soma + substr(v, i, 1)::int * v_pesos2[i]; end loop;
  v_dv2 := case when v_soma % 11 < 2 then 0 else 11 - v_soma % 11 end;
  return case when substr(v, 13, 1)::int = v_dv1 and substr(v, 14, 1)::int = v_dv2 then 'S' else 'N' end;
end
$$;

-- Branches: codigo_empresa_filial is a branch of codigo_empresa.
create table if not exists kardo_fis.filial (
  codigo_empresa        integer not null references kardo_fis.empresa (codigo_empresa),
  codigo_empresa_filial integer not null references kardo_fis.empresa (codigo_empresa),
  primary key (codigo_empresa, codigo_empresa_filial)
);

-- The saved inventory of block H (one row per item of a company, period and base date).
create sequence if not exists kardo_fis.sq_inventario_efd;
create table if not exists kardo_fis.inventario_efd (
  id_inventario_efd integer primary key default nextval('kardo_fis.sq_inventario_efd'),
  codigo_empresa    integer not null references kardo_fis.empresa (codigo_empresa),
  data_inicial      timestamp(0) not null,
  data_final        timestamp(0) not null,
  data_base         timestamp(0) not null,
  codigo_produto    integer,
  codigo_material   integer,
  unidade           varchar(6),
  quantidade        numeric(15,3) not null default 0,
  valor_unitario    numeric(17,6) not null default 0,
  valor_item        numeric(15,2) not null default 0,
  -- 0 own stock held by the company, 1 own held by others, 2 of others held by the company
  ind_prop          varchar(1) not null default '0',
  id_entidade       integer references kardo_ven.entidade (id_entidade),
  codigo_conta_contabil integer
);
create index if not exists ix_inventario_efd_periodo on kardo_fis.inventario_efd (codigo_empresa, data_base);
-- A saved row names a registered item and unit, a quantity, unit value and item value that
-- are not negative and an ownership of 0, 1 or 2.
do $$
declare
  r record;
begin
  for r in select * from (values
      ('fk_inventario_efd_produto', 'foreign key (codigo_produto) references kardo_ven.produto (codigo_produto)'),
      ('fk_inventario_efd_material', 'foreign key (codigo_material) references kardo_mat.material (codigo_material)'),
      ('fk_inventario_efd_unidade',
       'foreign key (unidade) references kardo_mat.unidade_medida (codigo_unidade_medida)'),
      ('ck_inventario_efd_quantidade', 'check (quantidade >= 0)'),
      ('ck_inventario_efd_valor_unitario', 'check (valor_unitario >= 0)'),
      ('ck_inventario_efd_valor_item', 'check (valor_item >= 0)'),
      ('ck_inventario_efd_ind_prop', 'check (ind_prop in (''0'', ''1'', ''2''))')) as t(nome, definicao)
  loop
    if not exists (select 1 from pg_catalog.pg_constraint
                    where conrelid = 'kardo_fis.inventario_efd'::regclass and conname = r.nome) then
      execute format('alter table kardo_fis.inventario_efd add constraint %I %s', r.nome, r.definicao);
    end if;
  end loop;
end
$$;

-- Book observations of an invoice (registers 0460 and C195/D195).
create sequence if not exists kardo_fis.sq_observacao_livro;
create table if not exists kardo_fis.observacao_livro (
  id_observacao_livro integer primary key default nextval('kardo_fis.sq_observacao_livro'),
  id_nota_fiscal      integer not null references kardo_nfe.nota_fiscal (id_nota_fiscal) on delete cascade,
  descricao           varchar(4000)
);
create index if not exists ix_observacao_livro_nota on kardo_fis.observacao_livro (id_nota_fiscal);

-- The intermediary of a sale category: a column of the landed sale category,
-- reached by the point-of-sale schema under its own name.
alter table kardo_ven.categoria_pedido add column if not exists cnpj_intermediador varchar(18);
create or replace view kardo_pdv.categoria_pedido as
  select c.sequencial_categoria_pedido, c.descricao, c.cnpj_intermediador
    from kardo_ven.categoria_pedido c;

-- Point-of-sale consumer receipts and how they were paid.
create sequence if not exists kardo_pdv.sq_cupom;
create table if not exists kardo_pdv.cupom (
  id_cupom                    integer primary key default nextval('kardo_pdv.sq_cupom'),
  codigo_empresa              integer not null references kardo_fis.empresa (codigo_empresa),
  data_emissao                timestamp(0) not null,
  -- A active, D cancelled
  situacao                    varchar(1) not null default 'A' check (situacao in ('A', 'D')),
  -- 1: issued in contingency
  tipo_contingencia           smallint not null default 0,
  sequencial_categoria_pedido integer references kardo_ven.categoria_pedido (sequencial_categoria_pedido),
  valor_total                 numeric(15,2) not null default 0
);
create index if not exists ix_cupom_emissao on kardo_pdv.cupom (codigo_empresa, data_emissao);

create sequence if not exists kardo_pdv.sq_cupom_recebimento;
create table if not exists kardo_pdv.cupom_recebimento (
  id_cupom_recebimento integer primary key default nextval('kardo_pdv.sq_cupom_recebimento'),
  id_cupom             integer not null references kardo_pdv.cupom (id_cupom) on delete cascade,
  -- the card fee of a card payment; Null for other payments
  id_cartao_tarifa     integer,
  valor                numeric(15,2) not null default 0
);
-- the card operator a card payment went through
alter table kardo_pdv.cupom_recebimento add column if not exists id_entidade_operadora integer
  references kardo_ven.entidade (id_entidade);

-- Bank agencies, current accounts and their movements.
create table if not exists kardo_fin.agencia (
  id_agencia     integer primary key,
  codigo_banco   varchar(3) not null,
  codigo_agencia integer not null,
  nome           varchar(60) not null,
  cnpj           varchar(18)
);
-- where the agency is, as for an entity
alter table kardo_fin.agencia add column if not exists cep varchar(9);
alter table kardo_fin.agencia add column if not exists endereco varchar(100);
alter table kardo_fin.agencia add column if not exists numero varchar(10);
alter table kardo_fin.agencia add column if not exists bairro varchar(60);
alter table kardo_fin.agencia add column if not exists codigo_cidade integer references kardo_fin.cidade (id_cidade);

create table if not exists kardo_fin.conta_corrente (
  id_conta_corrente integer primary key,
  id_agencia        integer not null references kardo_fin.agencia (id_agencia),
  codigo_empresa    integer not null references kardo_fis.empresa (codigo_empresa),
  numero_conta      varchar(20) not null
);

create table if not exists kardo_fin.tipo_movimento (
  id_tipo_movimento integer primary key,
  descricao         varchar(60) not null,
  -- C credit, D debit
  tipo              varchar(1) not null check (tipo in ('C', 'D'))
);

create sequence if not exists kardo_fin.sq_movimento_bancario;
create table if not exists kardo_fin.movimento_bancario (
  id_movimento_bancario integer primary key default nextval('kardo_fin.sq_movimento_bancario'),
  id_conta_corrente     integer not null references kardo_fin.conta_corrente (id_conta_corrente),
  codigo_empresa        integer not null references kardo_fis.empresa (codigo_empresa),
  data_movimento        timestamp(0) not null,
  -- R received (credit movements of sales)
  origem                varchar(1) not null,
  id_tipo_movimento     integer not null references kardo_fin.tipo_movimento (id_tipo_movimento),
  codigo_historico      integer not null,
  valor                 numeric(15,2) not null
);
create index if not exists ix_movimento_bancario_data on kardo_fin.movimento_bancario (codigo_empresa, data_movimento);

-- The bank-history codes whose movements the company reports in register 1601.
create table if not exists kardo_fis.empresa_historico_bancario_efd (
  codigo_empresa   integer not null references kardo_fis.empresa (codigo_empresa),
  codigo_historico integer not null,
  primary key (codigo_empresa, codigo_historico)
);

-- The state-registration work tables of registers 0015 and 0150: private to
-- the session that fills them, like kardo.clausula_in.
create table if not exists kardo_privado.temp_inscricao_estadual_0015 (
  id      bigint generated always as identity primary key,
  sessao  text not null default kardo.session_key(),
  uf_dest varchar(2),
  inscricao_estadual_dest varchar(20)
);
create index if not exists ix_temp_ie_0015_sessao on kardo_privado.temp_inscricao_estadual_0015 (sessao);
create or replace view kardo_nfe.temp_inscricao_estadual_0015 with (security_barrier) as
  select uf_dest, inscricao_estadual_dest
    from kardo_privado.temp_inscricao_estadual_0015
   where sessao = (select kardo.session_key())
  with local check option;

create table if not exists kardo_privado.temp_inscricao_estadual_0150 (
  id      bigint generated always as identity primary key,
  sessao  text not null default kardo.session_key(),
  inscricao_estadual_dest varchar(20),
  id_entidade_dest        bigint,
  tipo_dest               varchar(1),
  nome_dest               varchar(100),
  codigo_pais_dest        varchar(5),
  cnpj_dest               varchar(14),
  cpf_dest                varchar(11),
  codigo_municipio_dest   varchar(7),
  suframa_dest            varchar(9),
  logradouro_dest         varchar(60),
  numero_dest             varchar(60),
  bairro_dest             varchar(60),
  codigo_cliente          integer
);
create index if not exists ix_temp_ie_0150_sessao on kardo_privado.temp_inscricao_estadual_0150 (sessao);
create or replace view kardo_nfe.temp_inscricao_estadual_0150 with (security_barrier) as
  select inscricao_estadual_dest, id_entidade_dest, tipo_dest, nome_dest, codigo_pais_dest, cnpj_dest, cpf_dest,
         codigo_municipio_dest, suframa_dest, logradouro_dest, numero_dest, bairro_dest, codigo_cliente
    from kardo_privado.temp_inscricao_estadual_0150
   where sessao = (select kardo.session_key())
  with local check option;

-- The items of the file's documents that 0190, 0200 and 0220 read (from 011), read once per run by
-- Q_ItensArquivo: ORIGEM 'D' the documents' item lines, 'A' the C100 items behind C197. Private to
-- the session, like kardo.clausula_in.
create table if not exists kardo_privado.efd_itens_arquivo (
  id              bigint generated always as identity primary key,
  sessao          text not null default kardo.session_key(),
  origem          char(1) not null check (origem in ('D', 'A')),
  cod_item        text,
  codigo_produto  integer,
  codigo_material integer,
  ncm             varchar(10),
  unidade         varchar(6),
  aliquota_icms   numeric(7,4),
  descricao       varchar,
  cest            varchar(9),
  gtin            varchar(14)
);
create index if not exists ix_efd_itens_arquivo_sessao on kardo_privado.efd_itens_arquivo (sessao);
create or replace view kardo_fis.efd_itens_arquivo with (security_barrier) as
  select origem, cod_item, codigo_produto, codigo_material, ncm, unidade, aliquota_icms, descricao, cest, gtin
    from kardo_privado.efd_itens_arquivo
   where sessao = (select kardo.session_key())
  with local check option;
