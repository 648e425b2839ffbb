-- What the fiscal book parameters module keeps besides the set itself
-- (kardo_fis.parametro_livros, 510): the register 1400 categories, the DIEF
-- expense and stock lines with their ledger accounts, the technical notes and
-- the ICMS credit-reversal lists, with the reference tables they point at.
-- Every list of a set goes with the set when it is deleted.
set client_min_messages = warning;

-- Order and entry categories: active, and the kind of order (D: return)
alter table kardo_ven.categoria_pedido add column if not exists operacao char(1);
alter table kardo_ven.categoria_pedido add column if not exists ativa smallint not null default 1
  check (ativa in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists ativa smallint not null default 1
  check (ativa in (0, 1));

-- Register 1400: the IPM code of an exit (order) or entry category, once per
-- category of a set
create sequence if not exists kardo_fis.sq_parametro_dipam;
create table if not exists kardo_fis.parametro_dipam (
  id_parametro_dipam           integer primary key default nextval('kardo_fis.sq_parametro_dipam'),
  id_parametro_livro           integer not null references kardo_fis.parametro_livros on delete cascade,
  sequencial_categoria_pedido  integer references kardo_ven.categoria_pedido,
  sequencial_categoria_entrada integer references kardo_mat.categoria_nota_entrada,
  codigo_ipm                   varchar(20) not null
);
create unique index if not exists uq_parametro_dipam_pedido
  on kardo_fis.parametro_dipam (id_parametro_livro, sequencial_categoria_pedido)
  where sequencial_categoria_pedido is not null;
create unique index if not exists uq_parametro_dipam_entrada
  on kardo_fis.parametro_dipam (id_parametro_livro, sequencial_categoria_entrada)
  where sequencial_categoria_entrada is not null;

-- The chart of accounts of each company (server/620) gains its tree (a leaf account has no
-- children), GRUPO_CONTAS (01 assets, 04 expenses) and TIPO_CLASSIFICACAO (A analytic (stock),
-- D debit, C credit).
alter table kardo_fis.conta_contabil add column if not exists codigo_conta_pai integer
  references kardo_fis.conta_contabil;
alter table kardo_fis.conta_contabil add column if not exists grupo_contas char(2);
alter table kardo_fis.conta_contabil add column if not exists tipo_classificacao char(1)
  check (tipo_classificacao in ('A', 'S', 'D', 'C'));
create unique index if not exists uq_conta_contabil_empresa_conta on kardo_fis.conta_contabil (codigo_empresa, conta);

create schema if not exists pkg_conta_contabil;
grant usage on schema pkg_conta_contabil to kardo_user;
-- 1 when some account hangs under the account, else 0
create or replace function pkg_conta_contabil.possui_filhos(p_codigo_conta_contabil numeric)
returns integer language sql stable as $$
  select case when exists (select 1 from kardo_fis.conta_contabil f
                            where f.codigo_conta_pai = p_codigo_conta_contabil) then 1 else 0 end
$$;

-- DIEF expense and stock codes of the return
create table if not exists kardo_fis.despesa_dief (
  id        integer primary key,
  descricao varchar(100) not null
);
insert into kardo_fis.despesa_dief (id, descricao) values
  (1, 'Água'),
  (2, 'Aluguéis'),
  (3, 'Combustíveis e lubrificantes'),
  (4, 'Comunicação'),
  (5, 'Energia elétrica'),
  (6, 'Fretes e carretos'),
  (7, 'Honorários'),
  (8, 'Salários e encargos'),
  (9, 'Serviços de terceiros'),
  (10, 'Outras despesas')
on conflict do nothing;
create or replace view kardo_fis.v_despesas_dief as
  select id, descricao as "Despesa" from kardo_fis.despesa_dief;

create table if not exists kardo_fis.estoque_dief (
  id        integer primary key,
  descricao varchar(100) not null
);
insert into kardo_fis.estoque_dief (id, descricao) values
  (1, 'Mercadorias para revenda'),
  (2, 'Matérias-primas'),
  (3, 'Produtos em elaboração'),
  (4, 'Produtos acabados'),
  (5, 'Material de embalagem'),
  (6, 'Outros estoques')
on conflict do nothing;
create or replace view kardo_fis.v_estoque_dief as
  select id, descricao as "Estoque" from kardo_fis.estoque_dief;

-- DIEF lines of a set: a code once per set, an account in one line of each kind
create sequence if not exists kardo_fis.sq_parametros_despesas_dief;
create table if not exists kardo_fis.parametros_despesas_dief (
  id_parametros_despesas_dief integer primary key default nextval('kardo_fis.sq_parametros_despesas_dief'),
  id_parametros               integer not null references kardo_fis.parametro_livros on delete cascade,
  codigo_despesa_dief         integer not null references kardo_fis.despesa_dief,
  unique (id_parametros, codigo_despesa_dief)
);
create sequence if not exists kardo_fis.sq_despesas_contas_dief;
create table if not exists kardo_fis.despesas_contas_dief (
  id_despesas_conta_dief      integer primary key default nextval('kardo_fis.sq_despesas_contas_dief'),
  id_parametros_despesas_dief integer not null references kardo_fis.parametros_despesas_dief on delete cascade,
  codigo_conta_contabil       integer not null unique references kardo_fis.conta_contabil
);
create sequence if not exists kardo_fis.sq_parametros_estoque_dief;
create table if not exists kardo_fis.parametros_estoque_dief (
  id_parametros_estoque_dief integer primary key default nextval('kardo_fis.sq_parametros_estoque_dief'),
  id_parametros              integer not null references kardo_fis.parametro_livros on delete cascade,
  codigo_estoque_dief        integer not null references kardo_fis.estoque_dief,
  unique (id_parametros, codigo_estoque_dief)
);
create sequence if not exists kardo_fis.sq_estoque_contas_dief;
create table if not exists kardo_fis.estoque_contas_dief (
  id_estoque_contas_dief     integer primary key default nextval('kardo_fis.sq_estoque_contas_dief'),
  id_parametros_estoque_dief integer not null references kardo_fis.parametros_estoque_dief on delete cascade,
  codigo_conta_contabil      integer not null unique references kardo_fis.conta_contabil
);

-- Technical notes of the electronic documents of a company
create sequence if not exists kardo_fis.sq_parametro_nota_tecnica;
create table if not exists kardo_fis.parametro_nota_tecnica (
  id_parametro       integer primary key default nextval('kardo_fis.sq_parametro_nota_tecnica'),
  codigo             varchar(8),
  nome               varchar(200),
  versao             numeric(10,2),
  modelo_doc         integer references kardo_fis.modelo_documento_efd,
  data_homologacao   timestamp(0),
  data_producao      timestamp(0),
  id_parametro_livro integer not null references kardo_fis.parametro_livros on delete cascade,
  codigo_empresa     integer not null references kardo_fis.empresa on delete cascade
);

-- ICMS groups of the order items: each item is a destination, an order
-- category, a CFOP and a tax situation with its rate and base reduction
create table if not exists kardo_fis.situacao_tributaria (
  codigo_situacao_tributaria varchar(3) primary key,
  descricao                  varchar(200) not null
);
insert into kardo_fis.situacao_tributaria (codigo_situacao_tributaria, descricao) values
  ('000', 'Tributada integralmente'),
  ('010', 'Tributada e com cobrança do ICMS por substituição tributária'),
  ('020', 'Com redução de base de cálculo'),
  ('030', 'Isenta ou não tributada e com cobrança do ICMS por substituição tributária'),
  ('040', 'Isenta'),
  ('041', 'Não tributada'),
  ('050', 'Suspensão'),
  ('051', 'Diferimento'),
  ('060', 'ICMS cobrado anteriormente por substituição tributária'),
  ('070', 'Com redução de base de cálculo e cobrança do ICMS por substituição tributária'),
  ('090', 'Outras')
on conflict do nothing;

create sequence if not exists kardo_ven.sq_grupo_icms;
create table if not exists kardo_ven.grupo_icms (
  sequencial_grupo_icms integer primary key default nextval('kardo_ven.sq_grupo_icms'),
  codigo_grupo_icms     varchar(10) not null unique,
  descricao             varchar(100) not null
);
create sequence if not exists kardo_ven.sq_item_grupo_icms;
create table if not exists kardo_ven.item_grupo_icms (
  sequencial_item_grupo_icms  integer primary key default nextval('kardo_ven.sq_item_grupo_icms'),
  sequencial_grupo_icms       integer not null references kardo_ven.grupo_icms on delete cascade,
  -- D inside the state, F outside it, E abroad
  destino                     char(1) not null check (destino in ('D', 'F', 'E')),
  sequencial_categoria_pedido integer not null references kardo_ven.categoria_pedido,
  codigo_natureza_operacao    varchar(4) not null references kardo_mat.natureza_operacao,
  codigo_situacao_tributaria  varchar(3) not null references kardo_fis.situacao_tributaria,
  aliquota                    numeric(7,4) not null default 0 check (aliquota >= 0),
  reducao                     numeric(7,4) not null default 0 check (reducao >= 0)
);

-- Credit-reversal lists of a set: an item or category once per list and set
do $$
declare
  v_lista record;
begin
  for v_lista in
    select * from (values
      ('estorno_consumo_proprio', 'id_estorno_consumo_proprio', 'sq_estorno_consumo_proprio',
       'sequencial_item_grupo_icms', 'kardo_ven.item_grupo_icms'),
      ('estorno_faturamento_efetivo', 'id_estorno_fat_efetivo', 'sq_estorno_faturamento_efetivo',
       'sequencial_item_grupo_icms', 'kardo_ven.item_grupo_icms'),
      ('estorno_categoria_devolucao', 'id_estorno_cat_devolucao', 'sq_estorno_categoria_devolucao',
       'sequencial_categoria_pedido', 'kardo_ven.categoria_pedido'),
      ('estorno_categoria_escriturada', 'id_estorno_cat_escriturada', 'sq_estorno_cat_escriturada',
       'sequencial_categoria_entrada', 'kardo_mat.categoria_nota_entrada'),
      ('estorno_saidas_sem_retorno', 'id_estorno_saidas_sem_retorno', 'sq_estorno_saidas_sem_retorno',
       'sequencial_item_grupo_icms', 'kardo_ven.item_grupo_icms'),
      ('estorno_benef_devolucao', 'id_estorno_benef_devolucao', 'sq_estorno_benef_devolucao',
       'sequencial_categoria_pedido', 'kardo_ven.categoria_pedido'),
      ('estorno_benef_escriturada', 'id_estorno_benef_escriturada', 'sq_estorno_benef_escriturada',
       'sequencial_categoria_entrada', 'kardo_mat.categoria_nota_entrada')
    ) as l (tabela, chave, sequencia, coluna, referencia)
  loop
    execute format('create sequence if not exists kardo_fis.%I', v_lista.sequencia);
    execute format('create table if not exists kardo_fis.%I ('
                   '  %I integer primary key default nextval(%L),'
                   '  id_parametro_livro integer not null references kardo_fis.parametro_livros on delete cascade,'
                   '  %I integer not null references %s,'
                   '  unique (id_parametro_livro, %I))',
                   v_lista.tabela, v_lista.chave, 'kardo_fis.' || v_lista.sequencia,
                   v_lista.coluna, v_lista.referencia, v_lista.coluna);
  end loop;
end
$$;

-- Materials left out of a benefited-exit reversal category, once per category row
create sequence if not exists kardo_fis.sq_est_material_escriturada;
create table if not exists kardo_fis.estorno_material_escriturada (
  id_est_material_escriturada  integer primary key default nextval('kardo_fis.sq_est_material_escriturada'),
  id_estorno_benef_escriturada integer not null references kardo_fis.estorno_benef_escriturada on delete cascade,
  codigo_material              integer not null references kardo_mat.material,
  unique (id_estorno_benef_escriturada, codigo_material)
);
create sequence if not exists kardo_fis.sq_estorno_material_devolucao;
create table if not exists kardo_fis.estorno_material_devolucao (
  id_est_material_devolucao  integer primary key default nextval('kardo_fis.sq_estorno_material_devolucao'),
  id_estorno_benef_devolucao integer not null references kardo_fis.estorno_benef_devolucao on delete cascade,
  codigo_material            integer not null references kardo_mat.material,
  unique (id_estorno_benef_devolucao, codigo_material)
);

-- Group and family of a material, shown where materials are picked
alter table kardo_mat.material add column if not exists codigo_grupo integer;
alter table kardo_mat.material add column if not exists codigo_familia integer;
