-- What the Sintegra file reads besides the invoice views: the per-record switches of the two
-- category tables, the stock price table and the stock of a material on a day, the unused
-- CT-e numbers of a period, and the field rules its records share.
set client_min_messages = warning;

-- Per-category switches of the Sintegra records not kept in the views (50, 54 and 88 GRF are):
-- invoices give records 51 (where the IPI applies, incide_ipi), 53 and 75 unless switched off; cash-register summaries (61),
-- transport documents (70, 71) and communication invoices (76, 77) only where switched on.
-- tipo_registro_75: the item type of record 75; tipo_registro_76/77: 1 for model 22, else 21.
alter table kardo_ven.categoria_pedido add column if not exists registro_51 smallint not null default 1
  check (registro_51 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists incide_ipi smallint not null default 0
  check (incide_ipi in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists registro_53 smallint not null default 1
  check (registro_53 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists registro_61 smallint not null default 0
  check (registro_61 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists registro_70 smallint not null default 0
  check (registro_70 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists registro_71 smallint not null default 0
  check (registro_71 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists registro_75 smallint not null default 1
  check (registro_75 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists tipo_registro_75 varchar(1) not null default 'I'
  check (tipo_registro_75 in ('I', 'C'));
alter table kardo_ven.categoria_pedido add column if not exists registro_76 smallint not null default 0
  check (registro_76 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists tipo_registro_76 smallint not null default 0
  check (tipo_registro_76 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists registro_77 smallint not null default 0
  check (registro_77 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists tipo_registro_77 smallint not null default 0
  check (tipo_registro_77 in (0, 1));

alter table kardo_mat.categoria_nota_entrada add column if not exists registro_51 smallint not null default 1
  check (registro_51 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists incide_ipi smallint not null default 0
  check (incide_ipi in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_53 smallint not null default 1
  check (registro_53 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_70 smallint not null default 0
  check (registro_70 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_75 smallint not null default 1
  check (registro_75 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists tipo_registro_75 varchar(1) not null default 'I'
  check (tipo_registro_75 in ('I', 'L', 'E', 'A'));
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_76 smallint not null default 0
  check (registro_76 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists tipo_registro_76 smallint not null default 0
  check (tipo_registro_76 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_77 smallint not null default 0
  check (registro_77 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists tipo_registro_77 smallint not null default 0
  check (tipo_registro_77 in (0, 1));

-- The company's address complement and the contact person of record 11.
alter table kardo_fis.empresa add column if not exists identificacao_empresa varchar(60);
alter table kardo_fis.empresa add column if not exists diretor varchar(60);

-- A complementary outbound note (its communication items repeat as item 997 in record 77).
alter table kardo_mat.nota_saida add column if not exists nota_complemento smallint not null default 0
  check (nota_complemento in (0, 1));

-- The price table that values a company's stock in record 74.
alter table kardo_ven.parametros add column if not exists tabela_preco_estoque integer
  references kardo_ven.tabela_preco (sequencial_tabela_preco);

-- The few items that carry accessory expenses or freight, which record 54 sums per invoice
-- (items 999 and 991): read without passing over every item.
create index if not exists ix_item_saida_produto_despesas on kardo_ven.item_saida_produto (sequencial_nota_saida)
  where despesas_acessorias <> 0;
create index if not exists ix_item_entrada_despesas on kardo_mat.item_entrada (sequencial_nota_entrada)
  where despesas_acessorias <> 0;
create index if not exists ix_item_entrada_frete on kardo_mat.item_entrada (sequencial_nota_entrada)
  where valor_frete <> 0;

-- How many distinct lines the inbound items' own columns make (record 75 sums the items per
-- line): without it the planner takes every item for a line of its own and sorts them all.
create statistics if not exists kardo_mat.st_item_entrada_linha (ndistinct)
  on codigo_produto, codigo_material, codigo_ncm, descricao, codigo_unidade_medida, aliquota_ipi, aliquota_icms,
     reducao_base_icms
  from kardo_mat.item_entrada;

-- The company's own stock of a material at the end of a day (its own locations and its goods
-- held by others; not the goods of others it holds).
create or replace function kardo_mat.estoque_atual(p_material integer, p_data timestamp, p_empresa integer)
  returns numeric
  language sql stable
as $$
  select coalesce(sum(m.quantidade), 0)
    from kardo_mat.movimento_estoque m
    join kardo_mat.almoxarifado a on a.codigo_almoxarifado = m.codigo_almoxarifado
   where a.codigo_empresa = p_empresa
     and coalesce(a.terceiros, 0) <> 2
     and m.codigo_material = p_material
     and m.data_movimento < cast(p_data as date) + 1
$$;

-- The CT-e numbers of the company's group voided in a period, one row per number.
create schema if not exists pkg_cte;
create or replace function pkg_cte.ppl_inutilizacao_cte(p_empresa integer, p_data_inicial timestamp,
                                                        p_data_final timestamp, p_tipo integer)
  returns table (data_criacao timestamp(0), serie varchar, numero varchar)
  language sql stable
as $$
  select i.data_criacao, i.serie, n::varchar
    from kardo_fis.cte_inutilizacao i
    cross join lateral generate_series(i.numero_inicial, i.numero_final) n
   where i.codigo_empresa in (select kardo_fis.empresas_grupo_cnpj(p_empresa))
     and i.data_criacao >= cast(p_data_inicial as date)
     and i.data_criacao < cast(p_data_final as date) + 1
     and p_tipo = 1
   order by i.data_criacao, i.serie, n
$$;
grant usage on schema pkg_cte to kardo_user;

-- Line ends and tabs out, blanks squeezed.
create or replace function kardo.retira_espacos_enter(p_texto text) returns text
  language sql immutable parallel safe
as $$
  select kardo.retira_espacos(translate(p_texto, E'\r\n\t', '   '))
$$;

-- Participant tax number of the Sintegra records: zero abroad, otherwise the digits of the CNPJ
-- or CPF (zero when none), read as a number.
create or replace function kardo_fis.sintegra_cnpj(p_uf text, p_cnpj text) returns numeric
  language sql immutable parallel safe
as $$
  select case when p_uf = 'EX' then 0
              else coalesce(cast(nullif(kardo.so_numero(replace(p_cnpj, 'CPF', '')), '') as numeric), 0) end
$$;

-- Participant state registration: "ISENTO" abroad and for a natural person, otherwise the
-- registration without the punctuation and the suffixes of identity cards.
create or replace function kardo_fis.sintegra_inscricao(p_uf text, p_tipo_entidade text, p_inscricao text)
  returns text
  language sql immutable parallel safe
as $$
  select case when p_uf = 'EX' or p_tipo_entidade = 'F' then 'ISENTO'
              else btrim(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(
                     btrim(p_inscricao), 'SSP/MS', ''), '.', ''), '-', ''), 'RG', ''), 'SSP/MT', ''),
                     'SSPMS', ''), 'SSP/PR', ''), 'SSP/SP', ''), 'SSP/RN', ''), 'I S E N T O', 'ISENTO')) end
$$;

-- A document number: its last six digits.
create or replace function kardo_fis.sintegra_numero(p_documento text) returns numeric
  language sql immutable parallel safe
as $$
  select coalesce(cast(nullif(right(kardo.so_numero(p_documento), 6), '') as numeric), 0)
$$;

create or replace function kardo_fis.sintegra_numero(p_documento numeric) returns numeric
  language sql immutable parallel safe
as $$
  select kardo_fis.sintegra_numero(cast(p_documento as text))
$$;

-- A document series: its digits, 1 when it has none.
create or replace function kardo_fis.sintegra_serie(p_serie text) returns text
  language sql immutable parallel safe
as $$
  select coalesce(nullif(kardo.so_numero(p_serie), ''), '1')
$$;

-- Situation of a document: "S" cancelled or denied, "N" otherwise.
create or replace function kardo_fis.sintegra_situacao(p_situacao_nfe text) returns text
  language sql immutable parallel safe
as $$
  select case when p_situacao_nfe in ('C', 'G') then 'S' else 'N' end
$$;

-- Whether a note of the company's group dated in the period, outbound ('S', by its issue date) or
-- inbound ('E', by its entry date), is of a category that gives record 76 or 77: the records ask
-- it first, so that a month no category of theirs gives reads none of its items.
create or replace function kardo_fis.sintegra_categoria_no_periodo(p_registro text, p_fluxo text, p_empresa integer,
                                                                   p_inicio timestamp, p_fim timestamp)
  returns boolean
  language sql stable
as $$
  select case p_fluxo
           when 'S' then exists (
             select 1
               from kardo_mat.nota_saida n
               join kardo_ven.categoria_pedido c on c.sequencial_categoria_pedido = n.sequencial_categoria_pedido
              where n.codigo_empresa in (select kardo_fis.empresas_grupo_cnpj(p_empresa))
                and date_trunc('day', n.data_emissao) between p_inicio and p_fim
                and case p_registro when '76' then c.registro_76 when '77' then c.registro_77 end = 1)
           when 'E' then exists (
             select 1
               from kardo_mat.nota_entrada n
               join kardo_mat.categoria_nota_entrada c on c.sequencial_categoria_entrada = n.sequencial_categoria_entrada
              where n.codigo_empresa in (select kardo_fis.empresas_grupo_cnpj(p_empresa))
                and date_trunc('day', n.data_saida_entrada) between p_inicio and p_fim
                and case p_registro when '76' then c.registro_76 when '77' then c.registro_77 end = 1)
         end
$$;
