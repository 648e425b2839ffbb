-- One generated month of invoices of a company (by default company 1, SP) for the benchmarks, on
-- a database loaded with the server scripts and the demo (scripts/lib/load-server DB --demo).
--
--   psql -X -v ON_ERROR_STOP=1 -d DB -f benchmarks/gera_mes.sql [-v empresa=1] [-v itens=100000] [-v mes=2027-01-01]
--        [-v documentos=N -v itens_max=N] [-v peso_entrada=F -v itens_entrada=F] [-v copias=N]
--        [-v quantidades=F]
--
-- Outbound and inbound notes of the month with :itens items in all, over the demo's
-- participants, products and materials: sales in the state (5101, 5102, 5405), to other
-- states (6101, ST retained on 6401), to final consumers of RJ and MG with DIFAL and FCP
-- (6108), transport services (CT-e, 6353); purchases in the state (1101, 1102, ST paid on
-- 1403), from other states (2101, packaging with IPI), for use with DIFAL (2556), freight
-- taken (2352) and returns of sales (1201). A few outbound notes are cancelled or denied.
-- Header totals are the sums of their items. The open assessment of the month is created
-- with the settings of the demo's assessment 3. Set-based; one transaction; the same seed
-- gives the same month.
--
-- With :documentos the month has that many documents instead of :itens items, with at most
-- :itens_max items each; :peso_entrada multiplies the share of the inbound notes and
-- :itens_entrada their items (transport services keep one); with :copias each participant and
-- article of the mix (but the transport service) gets that many copies with their own codes,
-- names and CNPJ or CPF, over which the documents spread (the EFD benchmark's month: its
-- inbound items are the file's item lines, its participants and articles a large block 0).
-- :quantidades multiplies every item's quantity (at least one), for a return whose fields
-- cannot hold the sums of a large month at the demo's quantities.
--
-- With :empresa the month is that company's: its CNPJ and state in the keys it issues, the open
-- assessment with the settings of its own last assessment (company 1: the demo's assessment 3).
-- The kinds of document stay those above, the CFOPs of a company of São Paulo: for a company
-- of another state the month is a load of the same size and shape, not a month that state's
-- rules would find consistent.
\set ON_ERROR_STOP on
\if :{?empresa}
\else
\set empresa 1
\endif
\if :{?itens}
\else
\set itens 100000
\endif
\if :{?mes}
\else
\set mes 2027-01-01
\endif
\if :{?documentos}
\else
\set documentos 0
\endif
\if :{?itens_max}
\else
\set itens_max 1000
\endif
\if :{?copias}
\else
\set copias 0
\endif
\if :{?peso_entrada}
\else
\set peso_entrada 1
\endif
\if :{?itens_entrada}
\else
\set itens_entrada 1
\endif
\if :{?quantidades}
\else
\set quantidades 1
\endif
set client_min_messages = warning;

select count(*) = 0 as sem_empresa from kardo_fis.empresa where codigo_empresa = :empresa \gset
\if :sem_empresa
\echo gera_mes: company :empresa does not exist
do $$ begin raise exception 'gera_mes: no such company'; end $$;
\endif
select s.codigo_uf_ibge as empresa_cuf, e.cgc as empresa_cnpj, e.uf = 'PA' as empresa_pa
  from kardo_fis.empresa e join kardo_mat.estado s on s.uf = e.uf
 where e.codigo_empresa = :empresa \gset

select exists (select 1
                 from kardo_mat.nota_saida
                where codigo_empresa = :empresa
                  and data_emissao >= date :'mes'
                  and data_emissao < date :'mes' + interval '1 month') as ja_gerado \gset
\if :ja_gerado
\echo gera_mes: company :empresa already has invoices in the month; nothing generated
\quit
\endif

begin;
select setseed(0.2027);

-- Check digit of an access key (modulus 11, weights 2 to 9 from the right).
create function pg_temp.dv_chave(p_chave text) returns text
  language sql immutable
as $$
  select case when r < 2 then '0' else (11 - r)::text end
    from (select sum(substr(p_chave, 44 - i, 1)::int * (2 + (i - 1) % 8)) % 11 as r
            from generate_series(1, 43) i) s
$$;

-- Code of a state in the access key.
create function pg_temp.cuf(p_uf text) returns text
  language sql immutable
as $$
  select case p_uf when 'SP' then '35' when 'MS' then '50' when 'SC' then '42' when 'RN' then '24'
                   when 'PR' then '41' when 'BA' then '29' when 'RJ' then '33' when 'MG' then '31'
                   when 'RS' then '43' when 'GO' then '52' else '35' end
$$;

-- The kinds of document of the month: direction, CFOP, share of the documents, items per
-- document, participants and articles (outbound: products, or the service material of a
-- CT-e; inbound: materials), and how the items are taxed.
create temp table g_mix (
  k            integer primary key,
  tipo         char(1) not null,      -- S outbound, E inbound
  cfop         varchar(4) not null,
  peso         numeric not null,
  itens_min    integer not null,
  itens_max    integer not null,
  entidades    integer[] not null,
  artigos      integer[] not null,
  especie      varchar(5) not null,
  modelo       integer not null,      -- 25 NF-e, 26 CT-e
  categoria    integer,
  origem       varchar(2) not null,
  cst_icms     varchar(3) not null,
  tributado    boolean not null,      -- ICMS on the item's base
  st           char(1),               -- R retained by the company, P paid before (inbound)
  ipi          numeric not null,      -- IPI rate of the item
  difal        char(1),               -- S sale to a final consumer, U purchase for use
  com_produto  boolean not null,      -- inbound: the material's product on the item
  consumidor   smallint not null
) on commit drop;

insert into g_mix values
  ( 1, 'S', '5101', 0.220,  5, 45, '{17,18}',                      '{1001,1002,1003,1004,1005,1006}', 'NFE', 25, 1, 'NS', '000', true,  null, 0,    null, false, 0),
  ( 2, 'S', '5102', 0.060,  1,  4, '{17,18}',                      '{1007}',                          'NFE', 25, 2, 'NS', '000', true,  null, 0,    null, false, 0),
  ( 3, 'S', '5405', 0.050,  1,  4, '{17,18}',                      '{1008}',                          'NFE', 25, 2, 'NS', '060', false, null, 0,    null, false, 0),
  ( 4, 'S', '6101', 0.220,  8, 60, '{19,20,21,22,25,26,27,28,29,30}', '{1001,1002,1003,1004,1005,1006}', 'NFE', 25, 3, 'NS', '000', true,  null, 0,    null, false, 0),
  ( 5, 'S', '6401', 0.030,  3, 15, '{21,22}',                      '{1005,1006}',                     'NFE', 25, 3, 'NS', '010', true,  'R',  0,    null, false, 0),
  ( 6, 'S', '6108', 0.040,  1,  4, '{23,24}',                      '{1003,1006,1007}',                'NFE', 25, 4, 'NS', '000', true,  null, 0,    'S',  false, 1),
  ( 7, 'S', '6353', 0.010,  1,  1, '{7,29}',                       '{114}',                           'CTE', 26, 6, 'NS', '000', true,  null, 0,    null, false, 0),
  ( 8, 'E', '1101', 0.060,  1,  3, '{9}',                          '{108}',                           'NFE', 25, 1, 'NE', '000', true,  null, 0,    null, false, 0),
  ( 9, 'E', '1102', 0.050,  1,  6, '{9}',                          '{108}',                           'NFE', 25, 2, 'NE', '000', true,  null, 0,    null, true,  0),
  (10, 'E', '1403', 0.050,  1,  4, '{10}',                         '{109}',                           'NFE', 25, 2, 'NE', '010', false, 'P',  0,    null, true,  0),
  (11, 'E', '2101', 0.070,  1,  2, '{14,15,16}',                   '{101}',                           'NFE', 25, 1, 'NE', '000', true,  null, 0,    null, false, 0),
  (12, 'E', '2101', 0.060,  2, 12, '{5}',                          '{102,103,104,105}',               'NFE', 25, 1, 'NE', '000', true,  null, 0,    null, false, 0),
  (13, 'E', '2101', 0.040,  1,  3, '{6}',                          '{110}',                           'NFE', 25, 3, 'NE', '000', true,  null, 9.75, null, false, 0),
  (14, 'E', '2101', 0.020,  1,  1, '{8}',                          '{111}',                           'NFE', 25, 1, 'NE', '000', true,  null, 0,    null, false, 0),
  (15, 'E', '2556', 0.010,  1,  3, '{12}',                         '{113}',                           'NFE', 25, 7, 'NE', '090', false, null, 0,    'U',  false, 0),
  (16, 'E', '1201', 0.010,  1,  5, '{17,18}',                      '{1002,1003,1004,1005}',           'NFE', 25, 4, 'DS', '000', true,  null, 0,    null, true,  0),
  (17, 'E', '2352', 0.030,  1,  1, '{11}',                         '{114}',                           'CTE', 26, 5, 'FE', '000', true,  null, 0,    null, false, 0);

update g_mix
   set peso = peso * :peso_entrada, itens_min = round(itens_min * :itens_entrada),
       itens_max = round(itens_max * :itens_entrada)
 where tipo = 'E' and artigos <> '{114}' and (:peso_entrada <> 1 or :itens_entrada <> 1);
update g_mix set peso = peso * :peso_entrada where tipo = 'E' and artigos = '{114}' and :peso_entrada <> 1;

-- Articles: product or material, its price and the quantities of one item.
create temp table g_artigo (
  codigo   integer primary key,
  material integer not null,
  produto  integer,
  preco    numeric not null,
  q_min    integer not null,
  q_max    integer not null
) on commit drop;

insert into g_artigo values
  (1001, 102, 1001, 21.00, 200, 3000), (1002, 103, 1002, 47.00, 10, 400), (1003, 104, 1003, 72.00, 5, 200),
  (1004, 105, 1004, 39.50, 20, 800),   (1005, 106, 1005, 19.60, 20, 600), (1006, 107, 1006, 95.00, 2, 80),
  (1007, 108, 1007, 24.90, 12, 240),   (1008, 109, 1008, 20.90, 20, 300),
  (101, 101, null, 12.20, 8000, 12000), (102, 102, 1001, 21.20, 3000, 8000), (103, 103, 1002, 44.00, 100, 600),
  (104, 104, 1003, 68.00, 50, 300),     (105, 105, 1004, 37.00, 200, 1000), (108, 108, 1007, 17.85, 100, 500),
  (109, 109, 1008, 14.20, 100, 500),    (110, 110, 1009, 310.00, 10, 60),   (111, 111, null, 0.85, 8000, 12000),
  (113, 113, null, 45.00, 10, 60),      (114, 114, null, 4800.00, 1, 1);

-- The one CFOP of the month the demo does not have.
insert into kardo_mat.natureza_operacao (cfop, nome)
values ('6401', 'Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto')
on conflict do nothing;

-- Another company's fiscal year of the month gets the configuration (the accountant) of its last
-- one when it has none (the GIA of MT reads it); company 1's month stays that of the earlier
-- benchmarks.
insert into kardo_fis.configuracao_exercicio (id_configuracao_exercicio, codigo_empresa, data_inicio, data_final,
                                              contador_nome, contador_cpf, contador_crc, contador_email,
                                              contador_fone, contador_uf, cep_escritorio_contabil)
select nextval('kardo_fis.sq_configuracao_exercicio'), c.codigo_empresa, date_trunc('year', date :'mes'),
       date_trunc('year', date :'mes') + interval '1 year' - interval '1 day', c.contador_nome, c.contador_cpf,
       c.contador_crc, c.contador_email, c.contador_fone, c.contador_uf, c.cep_escritorio_contabil
  from kardo_fis.configuracao_exercicio c
 where c.codigo_empresa = :empresa and :empresa <> 1
   and not exists (select 1 from kardo_fis.configuracao_exercicio x
                    where x.codigo_empresa = :empresa and date :'mes' between x.data_inicio and x.data_final)
 order by c.data_inicio desc
 limit 1;

-- The DIEF of Pará refuses a CFOP without its operation code whose participants have ST: the
-- interstate sales to the ST participants take the code the demo gives its ST operations.
\if :empresa_pa
update kardo_mat.natureza_operacao set operacao_st_dief = '1' where cfop in ('6101', '6401') and operacao_st_dief is null;
\endif

-- ST of the states of destination (6401) and DIFAL of the final consumers' states (6108).
create temp table g_uf (uf char(2) primary key, interna numeric not null, fcp numeric not null) on commit drop;
insert into g_uf values ('PR', 19.5, 0), ('RS', 17, 0), ('RJ', 20, 2), ('MG', 18, 0);

-- Copies of the participants and articles of the mix (:copias each), the documents spread over
-- them: codes, names and the CNPJ or CPF (with check digits) of their own, the rest as the
-- original's, so every CFOP still fits its participant's state.
create function pg_temp.dv_doc(p_base text) returns text
  language sql immutable
as $$
  -- the two check digits of a CNPJ (12 digits) or CPF (9 digits)
  with d1 as (
    select p_base || case when r < 2 then '0' else (11 - r)::text end as b
      from (select sum(substr(p_base, i, 1)::int
                       * case when length(p_base) = 12 then (array[5,4,3,2,9,8,7,6,5,4,3,2])[i] else 11 - i end) % 11 as r
              from generate_series(1, length(p_base)) i) s
  )
  select b || case when r < 2 then '0' else (11 - r)::text end
    from d1, lateral (select sum(substr(d1.b, i, 1)::int
                                 * case when length(d1.b) = 13 then (array[6,5,4,3,2,9,8,7,6,5,4,3,2])[i] else 12 - i end) % 11 as r
                        from generate_series(1, length(d1.b)) i) s
$$;

create temp table g_copia_entidade on commit drop as
select o.id_entidade as original, c.n as copia, nextval('kardo_ven.sq_entidade')::int as id_entidade
  from (select distinct unnest(entidades) as id_entidade from g_mix where :copias > 0) o
 cross join generate_series(1, :copias) c(n);

insert into kardo_ven.entidade
select (jsonb_populate_record(e, jsonb_build_object(
          'id_entidade', g.id_entidade,
          'codigo_entidade', 900000 + g.id_entidade,
          'nome', left(e.nome || ' ' || g.copia, 60),
          'cpf_cnpj', case e.tipo_pessoa
                        when 'J' then pg_temp.dv_doc(lpad((10000000 + g.id_entidade)::text, 8, '0') || '0001')
                        when 'F' then pg_temp.dv_doc(lpad((100000000 + g.id_entidade)::text, 9, '0'))
                      end))).*
  from g_copia_entidade g
  join kardo_ven.entidade e on e.id_entidade = g.original;

create temp table g_copia_artigo on commit drop as
select a.codigo as original, c.n as copia, 1000000 + c.n * 10000 + a.codigo as codigo,
       1000000 + c.n * 10000 + a.material as material,
       case when a.produto is not null then 1000000 + c.n * 10000 + a.produto end as produto
  from g_artigo a
 cross join generate_series(1, :copias) c(n)
 where a.material <> 114;

insert into kardo_mat.material
select (jsonb_populate_record(m, jsonb_build_object('codigo_material', x.material, 'nome', left(m.nome || ' ' || x.copia, 60)))).*
  from (select distinct a.material as original, g.material, g.copia
          from g_copia_artigo g join g_artigo a on a.codigo = g.original) x
  join kardo_mat.material m on m.codigo_material = x.original;

insert into kardo_mat.conversao_unidade
select (jsonb_populate_record(u, jsonb_build_object('codigo_material', x.material))).*
  from (select distinct a.material as original, g.material
          from g_copia_artigo g join g_artigo a on a.codigo = g.original) x
  join kardo_mat.conversao_unidade u on u.codigo_material = x.original;

insert into kardo_ven.produto
select (jsonb_populate_record(p, jsonb_build_object('codigo_produto', x.produto, 'codigo_material', x.material,
                                                    'descricao', left(p.descricao || ' ' || x.copia, 60)))).*
  from (select distinct a.produto as original, g.produto, g.material, g.copia
          from g_copia_artigo g join g_artigo a on a.codigo = g.original
         where g.produto is not null) x
  join kardo_ven.produto p on p.codigo_produto = x.original;

insert into g_artigo
select g.codigo, g.material, g.produto, a.preco, a.q_min, a.q_max
  from g_copia_artigo g join g_artigo a on a.codigo = g.original;

update g_mix m
   set entidades = m.entidades || array(select g.id_entidade from g_copia_entidade g
                                         where g.original = any (m.entidades) order by g.id_entidade),
       artigos = m.artigos || array(select g.codigo from g_copia_artigo g
                                     where g.original = any (m.artigos) order by g.codigo);

-- Candidate documents in random order with their kind; the first ones up to :itens items are kept.
create temp table g_doc on commit drop as
with candidatos as (
  select n, random() as r_tipo, random() as r_ent, random() as r_itens, random() as r_dia,
         random() as r_hora, random() as r_sit, random() as r_desc, random() as r_atraso
    from generate_series(1, case when :documentos > 0 then :documentos else greatest(:itens / 5, 1000) end) n
), acumulado as (
  select k, tipo, sum(peso) over (order by k) / sum(peso) over () as ate,
         coalesce(sum(peso) over (order by k rows between unbounded preceding and 1 preceding), 0)
           / sum(peso) over () as de
    from g_mix
), escolhidos as (
  select c.*, m.k, least(m.itens_min, :itens_max)
           + floor(c.r_itens * (least(m.itens_max, :itens_max) - least(m.itens_min, :itens_max) + 1))::int as itens
    from candidatos c
    join acumulado a on c.r_tipo >= a.de and c.r_tipo < a.ate
    join g_mix m on m.k = a.k
), cortados as (
  select e.*, coalesce(sum(itens) over (order by n rows between unbounded preceding and 1 preceding), 0) as antes
    from escolhidos e
)
select c.n, c.k, m.tipo,
       case when :documentos > 0 then c.itens else least(c.itens, :itens - c.antes) end::int as itens,
       m.entidades[1 + floor(c.r_ent * cardinality(m.entidades))::int] as id_entidade,
       -- the book date: outbound the issue, inbound the entry
       date :'mes' + floor(c.r_dia * extract(day from date :'mes' + interval '1 month' - interval '1 day'))::int
         + make_interval(secs => 25200 + floor(c.r_hora * 39600)) as data_livro,
       case when m.tipo = 'E' then floor(c.r_atraso * 4)::int else 0 end as atraso,
       case when m.tipo = 'S' and c.r_sit < 0.012 then 'C'
            when m.tipo = 'S' and c.r_sit < 0.015 then 'G'
            else 'A' end as situacao,
       m.tipo = 'S' and c.r_desc < 0.10 as com_desconto,
       nextval('kardo_nfe.sq_nota_fiscal')::int as id_nota_fiscal,
       case when m.tipo = 'S' then nextval('kardo_mat.sq_nota_saida') else nextval('kardo_mat.sq_nota_entrada') end::int as sequencial,
       (random() * 99999999)::int as cnf
  from cortados c
  join g_mix m on m.k = c.k
 where :documentos > 0 or c.antes < :itens;

alter table g_doc add primary key (n);
alter table g_doc add column numero integer, add column uf char(2), add column cpf_cnpj varchar(14),
                  add column ie varchar(20), add column chave varchar(44);

-- Numbers: outbound after the company's last of each kind, inbound per issuer.
update g_doc d
   set numero = x.numero
  from (select d2.n,
               case when d2.tipo = 'S'
                    then coalesce((select max(s.nota_saida) from kardo_mat.nota_saida s
                                    where s.codigo_empresa = :empresa and s.especie = m.especie and s.serie = '1'), 0)
                         + row_number() over (partition by d2.tipo, m.especie order by d2.n)
                    else 700000 + row_number() over (partition by d2.tipo, d2.id_entidade, m.especie order by d2.n)
               end as numero
          from g_doc d2 join g_mix m on m.k = d2.k) x
 where x.n = d.n;

update g_doc d
   set uf = e.uf, cpf_cnpj = e.cpf_cnpj, ie = nullif(e.rg_inscricao, 'ISENTO')
  from kardo_ven.entidade e
 where e.id_entidade = d.id_entidade;

-- Access keys: state, year and month of issue, issuer's CNPJ/CPF, model, series, number, form, code.
update g_doc d
   set chave = k.base || pg_temp.dv_chave(k.base)
  from (select d2.n,
               case when d2.tipo = 'S' then :'empresa_cuf' else pg_temp.cuf(d2.uf) end
               || to_char(d2.data_livro - make_interval(days => d2.atraso), 'YYMM')
               || case when d2.tipo = 'S' then :'empresa_cnpj' else lpad(d2.cpf_cnpj, 14, '0') end
               || case m.modelo when 26 then '57' else '55' end
               || '001' || lpad(d2.numero::text, 9, '0') || '1' || lpad(d2.cnf::text, 8, '0') as base
          from g_doc d2 join g_mix m on m.k = d2.k) k
 where k.n = d.n;

-- Items with their amounts.
create temp table g_item on commit drop as
with brutos as (
  select d.n, i as numero_item, d.k, d.tipo, d.uf, d.com_desconto,
         m.artigos[1 + floor(random() * cardinality(m.artigos))::int] as artigo,
         random()::numeric as r_q, random()::numeric as r_preco, random() as r_cp
    from g_doc d
    join g_mix m on m.k = d.k
   cross join lateral generate_series(1, d.itens) i
), valores as (
  select b.*, a.material, a.produto, a.q_min, a.q_max,
         -- times :quantidades, at least one
         greatest(1, round((a.q_min + floor(b.r_q * (a.q_max - a.q_min + 1)))::numeric * :quantidades)) as quantidade,
         round(a.preco * case when a.material = 114 then 0.6 + 0.8 * b.r_preco else 0.95 + 0.1 * b.r_preco end, 2)
           as valor_unitario
    from brutos b
    join g_artigo a on a.codigo = b.artigo
), totais as (
  select v.*, round(v.quantidade * v.valor_unitario, 2) as valor_total from valores v
), bases as (
  select t.*, case when t.com_desconto then round(t.valor_total * 0.02, 2) else 0 end as valor_desconto,
         case when m.cfop like '5%' or m.cfop like '1%' then 18
              when t.uf in ('RJ', 'MG', 'PR', 'RS', 'SC') or t.tipo = 'E' then 12
              else 7 end as aliquota
    from totais t
    join g_mix m on m.k = t.k
)
select b.n, b.numero_item, b.k, b.tipo, b.material, b.quantidade, b.valor_unitario, b.valor_total,
       b.valor_desconto, b.aliquota,
       case when m.tipo = 'S' or m.com_produto then b.produto end as codigo_produto,
       nextval('kardo_nfe.sq_item_nota')::int as id_item_nota,
       b.valor_total - b.valor_desconto as base,
       b.uf, b.r_cp
  from bases b
  join g_mix m on m.k = b.k;

alter table g_item add column base_icms numeric not null default 0, add column valor_icms numeric not null default 0,
                   add column base_st numeric not null default 0, add column aliquota_st numeric not null default 0,
                   add column valor_st numeric not null default 0, add column base_ipi numeric not null default 0,
                   add column valor_ipi numeric not null default 0, add column valor_contabil numeric not null default 0,
                   add column base_destino numeric not null default 0, add column interna_destino numeric not null default 0,
                   add column fcp_destino numeric not null default 0, add column icms_destino numeric not null default 0,
                   add column valor_fcp_destino numeric not null default 0, add column difal_uso numeric not null default 0,
                   add column base_difal_uso numeric not null default 0;

update g_item i
   set base_icms = case when m.tributado then i.base else 0 end,
       valor_icms = case when m.tributado then round(i.base * i.aliquota / 100, 2) else 0 end,
       base_ipi = case when m.ipi > 0 then i.base else 0 end,
       valor_ipi = case when m.ipi > 0 then round(i.base * m.ipi / 100, 2) else 0 end
  from g_mix m
 where m.k = i.k;

-- ST retained on the sale (margin 40 %, the destination's rate) and ST paid before the purchase.
update g_item i
   set base_st = round(i.base * 1.40, 2), aliquota_st = u.interna,
       valor_st = greatest(round(round(i.base * 1.40, 2) * u.interna / 100, 2) - i.valor_icms, 0)
  from g_mix m, g_uf u
 where m.k = i.k and m.st = 'R' and u.uf = i.uf;
update g_item i
   set base_st = round(i.base * 1.4513, 2), aliquota_st = 18,
       valor_st = round(round(i.base * 1.4513, 2) * 0.18, 2) - round(i.base * 0.18, 2)
  from g_mix m
 where m.k = i.k and m.st = 'P';

-- DIFAL and FCP of the sales to final consumers; DIFAL of the purchases for use.
update g_item i
   set base_destino = i.base, interna_destino = u.interna, fcp_destino = u.fcp,
       icms_destino = round(i.base * (u.interna - i.aliquota) / 100, 2),
       valor_fcp_destino = round(i.base * u.fcp / 100, 2)
  from g_mix m, g_uf u
 where m.k = i.k and m.difal = 'S' and u.uf = i.uf;
update g_item i
   set base_difal_uso = i.base, difal_uso = round(i.base * (18 - i.aliquota) / 100, 2)
  from g_mix m
 where m.k = i.k and m.difal = 'U';

update g_item set valor_contabil = base + valor_ipi + valor_st;

-- Documents and notes.
insert into kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, chave_acesso, situacao_nfe,
                                   cod_sit, forma_emissao, cnpj_cpf_dest, inscricao_estadual_dest)
select d.id_nota_fiscal, d.tipo, m.modelo, d.chave, d.situacao,
       case d.situacao when 'C' then '02' when 'G' then '04' else '00' end, 'Normal', d.cpf_cnpj, d.ie
  from g_doc d join g_mix m on m.k = d.k;

create temp table g_soma on commit drop as
select n, sum(valor_total) as produtos, sum(valor_desconto) as desconto, sum(base_icms) as base_icms,
       sum(valor_icms) as icms, sum(base_st) as base_st, sum(valor_st) as st, sum(valor_ipi) as ipi
  from g_item group by n;

insert into kardo_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, id_entidade, nota_saida, serie,
                                  especie, origem, sequencial_categoria_pedido, consumidor_final, data_emissao,
                                  data_saida_entrada, valor_produtos, valor_desconto, base_calculo_icms, valor_icms,
                                  base_calculo_icms_st, valor_icms_st, valor_ipi, valor_total, modalidade_frete,
                                  codigo_municipio_origem, codigo_municipio_destino)
select d.sequencial, d.id_nota_fiscal, :empresa, d.id_entidade, d.numero, '1', m.especie, m.origem, m.categoria,
       m.consumidor, d.data_livro, d.data_livro, s.produtos, s.desconto, s.base_icms, s.icms, s.base_st, s.st,
       s.ipi, s.produtos - s.desconto + s.ipi + s.st,
       case when m.modelo = 26 then 9 else 0 end,
       case when m.modelo = 26 then '3550308' end,
       case when m.modelo = 26 then (select c.codigo_municipio_ibge from kardo_ven.entidade e
                                       join kardo_fin.cidade c on c.id_cidade = e.codigo_cidade
                                      where e.id_entidade = d.id_entidade) end
  from g_doc d join g_mix m on m.k = d.k join g_soma s on s.n = d.n
 where d.tipo = 'S';

-- The CT-e of the transport services issued: São Paulo to the taker's city, in the note's situation.
insert into kardo_fis.cte (id_nota_fiscal, chave_acesso, situacao, id_cidade_inicio, id_cidade_fim)
select d.id_nota_fiscal, d.chave, d.situacao, 1, e.codigo_cidade
  from g_doc d
  join g_mix m on m.k = d.k
  join kardo_ven.entidade e on e.id_entidade = d.id_entidade
 where d.tipo = 'S' and m.modelo = 26;

insert into kardo_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, id_entidade, nota_entrada,
                                    serie, especie, emitente, origem, sequencial_categoria_entrada, data_emissao,
                                    data_saida_entrada, valor_produtos, valor_desconto, base_calculo_icms, valor_icms,
                                    base_calculo_icms_st, valor_icms_st, valor_ipi, valor_total, modalidade_frete,
                                    codigo_municipio_origem, codigo_municipio_destino)
select d.sequencial, d.id_nota_fiscal, :empresa, d.id_entidade, d.numero, '1', m.especie, 1, m.origem, m.categoria,
       d.data_livro - make_interval(days => d.atraso), d.data_livro, s.produtos, s.desconto, s.base_icms, s.icms,
       s.base_st, s.st, s.ipi, s.produtos - s.desconto + s.ipi + s.st, 9,
       case when m.modelo = 26 then '5002704' end, case when m.modelo = 26 then '3550308' end
  from g_doc d join g_mix m on m.k = d.k join g_soma s on s.n = d.n
 where d.tipo = 'E';

insert into kardo_nfe.item_nota (id_item_nota, tipo_item)
select i.id_item_nota, case when i.tipo = 'E' then 'E' when i.material = 114 then 'S' else 'P' end
  from g_item i;

insert into kardo_ven.item_saida_produto (
  id_item_nota, sequencial_nota_saida, numero_item, codigo_produto, descricao, codigo_ncm, gtin, codigo_unidade_medida,
  quantidade, valor_unitario, valor_total, valor_desconto, valor_contabil, cfop, cst_icms, base_calculo_icms,
  aliquota_icms, valor_icms, valor_isentas_icms, valor_outras_icms, base_calculo_icms_st, aliquota_icms_st,
  valor_icms_st, cst_ipi, valor_outras_ipi, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins,
  base_calculo_cofins, aliquota_cofins, valor_cofins, base_calculo_icms_uf_destino, aliquota_interna_uf_destino,
  aliquota_interestadual, aliquota_fcp_uf_destino, valor_icms_uf_destino, valor_fcp_uf_destino,
  base_credito_presumido, cod_ajuste_presumido_apuracao, id_historico_cred_presumido)
select i.id_item_nota, d.sequencial, i.numero_item, i.codigo_produto, p.descricao, p.codigo_ncm, p.codigo_barras,
       p.codigo_unidade_medida, i.quantidade, i.valor_unitario, i.valor_total, i.valor_desconto, i.valor_contabil,
       m.cfop, m.cst_icms, i.base_icms, case when m.tributado then i.aliquota else 0 end, i.valor_icms, 0,
       case when m.tributado then 0 else i.valor_contabil end, i.base_st, i.aliquota_st, i.valor_st, '53',
       i.valor_contabil,
       case when p.codigo_ncm like '02%' then '06' else '01' end,
       case when p.codigo_ncm like '02%' then 0 else i.base end,
       case when p.codigo_ncm like '02%' then 0 else 1.65 end,
       case when p.codigo_ncm like '02%' then 0 else round(i.base * 0.0165, 2) end,
       case when p.codigo_ncm like '02%' then '06' else '01' end,
       case when p.codigo_ncm like '02%' then 0 else i.base end,
       case when p.codigo_ncm like '02%' then 0 else 7.60 end,
       case when p.codigo_ncm like '02%' then 0 else round(i.base * 0.076, 2) end,
       i.base_destino, i.interna_destino, case when m.difal = 'S' then i.aliquota else 0 end, i.fcp_destino,
       i.icms_destino, i.valor_fcp_destino,
       -- a share of the carcass sales under a presumed credit of the assessment
       case when i.codigo_produto = 1001 and i.r_cp < 0.25 then i.base else 0 end,
       case when i.codigo_produto = 1001 and i.r_cp < 0.25 then 'SP020720' end,
       case when i.codigo_produto = 1001 and i.r_cp < 0.25 then 5 end
  from g_item i
  join g_doc d on d.n = i.n
  join g_mix m on m.k = i.k
  join kardo_ven.produto p on p.codigo_produto = i.codigo_produto
 where i.tipo = 'S' and i.material <> 114;

insert into kardo_mat.item_nota_servico (
  id_item_nota, sequencial_nota_saida, numero_item, codigo_material, descricao, codigo_unidade_medida, quantidade,
  valor_unitario, valor_total, valor_desconto, valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms,
  valor_icms, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins,
  valor_cofins)
select i.id_item_nota, d.sequencial, i.numero_item, i.material, mt.nome, mt.codigo_unidade_medida, i.quantidade,
       i.valor_unitario, i.valor_total, i.valor_desconto, i.valor_contabil, m.cfop, m.cst_icms, i.base_icms,
       i.aliquota, i.valor_icms, '01', i.base, 1.65, round(i.base * 0.0165, 2), '01', i.base, 7.60,
       round(i.base * 0.076, 2)
  from g_item i
  join g_doc d on d.n = i.n
  join g_mix m on m.k = i.k
  join kardo_mat.material mt on mt.codigo_material = i.material
 where i.tipo = 'S' and i.material = 114;

insert into kardo_mat.item_entrada (
  id_item_nota, sequencial_nota_entrada, numero_item, codigo_material, codigo_produto, descricao, codigo_ncm, gtin,
  codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_desconto, valor_contabil, cfop, cst_icms,
  base_calculo_icms, aliquota_icms, valor_icms, valor_isentas_icms, valor_outras_icms, base_calculo_icms_st,
  aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi, valor_isentas_ipi,
  valor_outras_ipi, cst_pis, base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins,
  aliquota_cofins, valor_cofins, diferencial_aliquota_icms, base_calculo_difal, valor_icms_diferencial)
select i.id_item_nota, d.sequencial, i.numero_item, i.material, i.codigo_produto, mt.nome, mt.codigo_ncm,
       coalesce(p.codigo_barras, case when mt.codigo_ncm is not null then 'SEM GTIN' end), mt.codigo_unidade_medida,
       i.quantidade, i.valor_unitario, i.valor_total, i.valor_desconto, i.valor_contabil, m.cfop, m.cst_icms,
       i.base_icms, case when m.tributado then i.aliquota else 0 end, i.valor_icms, 0,
       case when m.tributado then i.valor_ipi else i.valor_contabil end,
       i.base_st, i.aliquota_st, i.valor_st,
       case when mt.codigo_material = 114 then null when m.ipi > 0 then '00' else '03' end,
       i.base_ipi, m.ipi, i.valor_ipi, 0, case when m.ipi > 0 then 0 else i.valor_contabil end,
       case when mt.codigo_ncm like '01%' or mt.codigo_ncm like '02%' then '73' else '50' end,
       case when mt.codigo_ncm like '01%' or mt.codigo_ncm like '02%' then 0 else i.base end,
       case when mt.codigo_ncm like '01%' or mt.codigo_ncm like '02%' then 0 else 1.65 end,
       case when mt.codigo_ncm like '01%' or mt.codigo_ncm like '02%' then 0 else round(i.base * 0.0165, 2) end,
       case when mt.codigo_ncm like '01%' or mt.codigo_ncm like '02%' then '73' else '50' end,
       case when mt.codigo_ncm like '01%' or mt.codigo_ncm like '02%' then 0 else i.base end,
       case when mt.codigo_ncm like '01%' or mt.codigo_ncm like '02%' then 0 else 7.60 end,
       case when mt.codigo_ncm like '01%' or mt.codigo_ncm like '02%' then 0 else round(i.base * 0.076, 2) end,
       case when i.difal_uso > 0 then 18 - i.aliquota else 0 end, i.base_difal_uso, i.difal_uso
  from g_item i
  join g_doc d on d.n = i.n
  join g_mix m on m.k = i.k
  join kardo_mat.material mt on mt.codigo_material = i.material
  left join kardo_ven.produto p on p.codigo_produto = i.codigo_produto
 where i.tipo = 'E';

-- The rate of the presumed-credit code the carcass sales carry.
insert into kardo_fis.aliquota_credito_presumido (codigo_ajuste, data_inicio, aliquota, descricao)
values ('SP020720', '2023-01-01', 7, 'Crédito outorgado nas saídas de carne bovina')
on conflict do nothing;

-- The open assessment of the month, with the settings of assessment 3 (company 1) or of the
-- company's last one.
insert into kardo_fis.apuracao_icms (
  id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, ano, mes, tipo_escrituracao, nome_contador,
  cpf_contador, crc_contador, id_entidade_escritorio, atividade_preponderante, efd_clas_estab_ind, gera_bloco_1400,
  gera_bloco_k, bloco_k_completo, tipo_doc_bloco_k, utiliza_data_averbacao_1100, considera_nota_cancelada_1100,
  gera_registro_c197, saida_credito_registro_e110, saida_registro_e111, devolucao_saida_debito_e110,
  devolucao_saida_credito_e110, devolucao_saida_e111, id_historico_icms)
select nextval('kardo_fis.sq_apuracao_icms'), :empresa, a.tipo, date :'mes',
       date :'mes' + interval '1 month' - interval '1 day', extract(year from date :'mes'),
       extract(month from date :'mes'), a.tipo_escrituracao, a.nome_contador, a.cpf_contador, a.crc_contador,
       a.id_entidade_escritorio, a.atividade_preponderante, a.efd_clas_estab_ind, a.gera_bloco_1400, a.gera_bloco_k,
       a.bloco_k_completo, a.tipo_doc_bloco_k, a.utiliza_data_averbacao_1100, a.considera_nota_cancelada_1100,
       a.gera_registro_c197, a.saida_credito_registro_e110, a.saida_registro_e111, a.devolucao_saida_debito_e110,
       a.devolucao_saida_credito_e110, a.devolucao_saida_e111, a.id_historico_icms
  from kardo_fis.apuracao_icms a
 where a.id_apuracao_icms = case when :empresa = 1 then 3
                                   else (select max(y.id_apuracao_icms) from kardo_fis.apuracao_icms y
                                          where y.codigo_empresa = :empresa and y.tipo = 'P') end
   and not exists (select 1 from kardo_fis.apuracao_icms x
                    where x.codigo_empresa = :empresa and x.data_inicial = date :'mes');

select count(*) filter (where tipo = 'S') as notas_saida, count(*) filter (where tipo = 'E') as notas_entrada,
       sum(itens) filter (where tipo = 'S') as itens_saida, sum(itens) filter (where tipo = 'E') as itens_entrada,
       count(*) filter (where situacao <> 'A') as canceladas_denegadas
  from g_doc;

commit;

analyze kardo_nfe.nota_fiscal;
analyze kardo_nfe.item_nota;
analyze kardo_mat.nota_saida;
analyze kardo_mat.nota_entrada;
analyze kardo_ven.item_saida_produto;
analyze kardo_mat.item_nota_servico;
analyze kardo_mat.item_entrada;
analyze kardo_fis.total_documento;
