-- Block K of the EFD layouts 009 and 010: the block K package (the work table
-- of the period's production tables under their order numbers, and the
-- production orders it reports), the remittances of outsourced processing and
-- what K255 shares them by (the products' yields, the families' raw materials).
set client_min_messages = warning;

create schema if not exists pkg_bloco_k;
grant usage on schema pkg_bloco_k to kardo_user;

-- The outbound invoices that sent an outsourced processing order its inputs.
create table if not exists kardo_pcp.tabela_pcp_rem_beneficiamento (
  id_tabela_pcp         integer not null references kardo_pcp.tabela_pcp (id_tabela_pcp),
  sequencial_nota_saida integer not null references kardo_mat.nota_saida (sequencial_nota_saida),
  primary key (id_tabela_pcp, sequencial_nota_saida)
);
-- The share of its inputs a product keeps, in percent: the composite yield, else the standard one.
alter table kardo_ven.produto add column if not exists rendimento_composto numeric(7,3);
alter table kardo_ven.produto add column if not exists rendimento_padrao numeric(7,3);
-- The materials a family's production takes as raw material.
create table if not exists kardo_pcp.familia_materia_prima (
  codigo_familia  integer not null references kardo_mat.familia_material (codigo_familia),
  codigo_material integer not null references kardo_mat.material (codigo_material),
  primary key (codigo_familia, codigo_material)
);

-- The work table of the block K package: the production tables of the last
-- fill with the order number and product K230 reports them under. Private to
-- the session that filled it, like kardo.clausula_in.
create table if not exists kardo_privado.bloco_k230 (
  id             bigint generated always as identity primary key,
  sessao         text not null default kardo.session_key(),
  id_tabela_pcp  integer not null,
  numero_op      varchar(30) not null,
  codigo_produto integer not null
);
create index if not exists ix_bloco_k230_sessao on kardo_privado.bloco_k230 (sessao, numero_op, codigo_produto);
create or replace view kardo_fis.bloco_k230 with (security_barrier) as
  select id_tabela_pcp, numero_op, codigo_produto
    from kardo_privado.bloco_k230
   where sessao = (select kardo.session_key())
  with local check option;

-- The production of the period on the company's lines, one row per lot,
-- product account entry or carcass: its production table and product, the
-- quantity (the weight for a product kept in KG), the cost order of the
-- product's family (1 when none), the table's programming day and the day its
-- production ended (null when after the period), and whether it is offal (a lot
-- of slaughter origin).
create or replace function pkg_bloco_k.producao(p_data_inicial date, p_data_final date, p_codigo_empresa integer)
  returns table (id_tabela_pcp integer, codigo_produto integer, quantidade numeric, ordem_custo integer,
                 inicio date, fim date, miudos boolean)
  language sql stable
as $$
  select p.id_tabela_pcp, p.codigo_produto, p.quantidade, p.ordem_custo, cast(o.data_programacao as date),
         case when o.data_encerramento is null or o.data_encerramento >= p_data_final + 1 then null
              else cast(o.data_encerramento as date) end,
         p.miudos
    from (select l.id_tabela_pcp, l.codigo_produto,
                 case when pr.codigo_unidade_medida = 'KG' then l.peso else l.quantidade end as quantidade,
                 coalesce(f.ordem_custo, 1) as ordem_custo,
                 coalesce(pl.origem = 'M' and pl.rendimento = 1, false) as miudos
            from kardo_pcp.lote_entrada l
            join kardo_pcp.tabela_pcp o on o.id_tabela_pcp = l.id_tabela_pcp
            join kardo_pcp.linha_producao lp on lp.id_linha_producao = o.id_linha_producao
            join kardo_ven.produto pr on pr.codigo_produto = l.codigo_produto
            join kardo_mat.material m on m.codigo_material = pr.codigo_material
            left join kardo_mat.familia_material f on f.codigo_familia = m.codigo_familia
            left join kardo_pcp.parametro_lote pl on pl.id_parametro_lote = l.id_parametro_lote
           where l.especie_movimento = 'PRD'
             and l.data_producao >= p_data_inicial and l.data_producao < p_data_final + 1
             and coalesce(pr.movimentacao_producao, ' ') <> 'M'
             and lp.codigo_empresa = p_codigo_empresa
          union all
          select c.id_tabela_pcp, c.codigo_produto,
                 case when pr.codigo_unidade_medida = 'KG' then c.quantidade else c.quantidade2 end,
                 coalesce(f.ordem_custo, 1), false
            from kardo_ven.conta_corrente_produto c
            join kardo_pcp.tabela_pcp o on o.id_tabela_pcp = c.id_tabela_pcp
            join kardo_pcp.linha_producao lp on lp.id_linha_producao = o.id_linha_producao
            join kardo_ven.produto pr on pr.codigo_produto = c.codigo_produto
            join kardo_mat.material m on m.codigo_material = pr.codigo_material
            left join kardo_mat.familia_material f on f.codigo_familia = m.codigo_familia
           where o.operacao = 'P'
             and pr.movimentacao_producao = 'M'
             and c.data_saldo >= p_data_inicial and c.data_saldo < p_data_final + 1
             and lp.codigo_empresa = p_codigo_empresa
          union all
          -- A closed slaughter lot's carcasses go to the line's first order of the slaughter day.
          select o.id_tabela_pcp, e.codigo_produto,
                 case when pr.codigo_unidade_medida = 'KG' then cp.peso1 + cp.peso2 else 1 end,
                 coalesce(f.ordem_custo, 1), false
            from kardo_pec.carcaca_pesagem cp
            join kardo_pec.lote_abate la on la.id_lote_abate = cp.id_lote_abate
            join kardo_pec.especie e on e.codigo_especie = la.codigo_especie
            join kardo_ven.produto pr on pr.codigo_produto = e.codigo_produto
            left join kardo_ven.grupo_produto gp on gp.codigo_grupo = pr.codigo_grupo
            left join kardo_mat.familia_material f on f.codigo_familia = gp.codigo_familia
            join kardo_pcp.linha_producao lp on lp.id_linha_producao = la.id_linha_producao
            join lateral (select t.id_tabela_pcp from kardo_pcp.tabela_pcp t
                           where t.operacao = 'P' and t.origem = 'M'
                             and t.id_linha_producao = la.id_linha_producao
                             and cast(t.data_programacao as date) = cast(la.data_abate as date)
                           order by t.data_programacao, t.id_tabela_pcp limit 1) t on true
            join kardo_pcp.tabela_pcp o on o.id_tabela_pcp = t.id_tabela_pcp
           where la.data_fechamento is not null and la.usuario_fechamento is not null
             and la.data_abate >= p_data_inicial and la.data_abate < p_data_final + 1
             and lp.codigo_empresa = p_codigo_empresa) p
    join kardo_pcp.tabela_pcp o on o.id_tabela_pcp = p.id_tabela_pcp
$$;

-- The leftover of production per product and programming day: the lots of
-- production origin, counted in the yield and marked as leftovers, of products
-- whose group assesses the yield by production, weighed back into a deboning
-- programmed in the period.
create or replace function pkg_bloco_k.sobras(p_data_inicial date, p_data_final date, p_codigo_empresa integer)
  returns table (codigo_produto integer, programacao date, quantidade numeric)
  language sql stable
as $$
  select l.codigo_produto, cast(o.data_programacao as date),
         sum(case when pr.codigo_unidade_medida = 'KG' then l.peso else l.quantidade end)
    from kardo_pcp.lote_entrada l
    join kardo_pcp.parametro_lote pl on pl.id_parametro_lote = l.id_parametro_lote
    join kardo_pcp.tabela_pcp o on o.id_tabela_pcp = l.id_tabela_pcp
    join kardo_pcp.linha_producao lp on lp.id_linha_producao = o.id_linha_producao
    join kardo_ven.produto pr on pr.codigo_produto = l.codigo_produto
    left join kardo_ven.grupo_produto gp on gp.codigo_grupo = pr.codigo_grupo
   where pl.origem = 'P' and pl.rendimento = 1 and pl.sobra_producao = 1
     and coalesce(gp.apuracao_rendimento, 'P') = 'P'
     and lp.codigo_empresa = p_codigo_empresa
     and exists (select 1 from kardo_pec.pesagem_desossa pd
                   join kardo_pcp.tabela_pcp od on od.id_tabela_pcp = pd.id_tabela_pcp
                  where pd.id_lote_entrada = l.id_lote_entrada
                    and od.data_programacao >= p_data_inicial and od.data_programacao < p_data_final + 1)
   group by l.codigo_produto, cast(o.data_programacao as date)
$$;

-- The order number of a production row by the assessment's TIPO_DOC_BLOCO_K:
-- the cost order, "-" and the month (0), the day (1) or the production table (2).
create or replace function pkg_bloco_k.numero_op(p_ordem_custo integer, p_inicio date, p_id_tabela_pcp integer,
                                                 p_tipo_doc smallint)
  returns varchar
  language sql immutable
as $$
  select left(p_ordem_custo || '-' || case p_tipo_doc when 1 then to_char(p_inicio, 'YYYYMMDD')
                                                      when 2 then cast(p_id_tabela_pcp as text)
                                                      else to_char(p_inicio, 'YYYYMM') end, 30)
$$;

-- Fills the session's work table with the production tables of the period
-- under their order numbers, after emptying it; the assessment gives the
-- numbering and must be the company's.
create or replace function pkg_bloco_k.grava_tabela_pcp(p_data_inicial date, p_data_final date,
                                                        p_codigo_empresa integer, p_id_apuracao_icms integer)
  returns void
  language plpgsql
as $$
declare
  v_tipo_doc smallint;
begin
  select coalesce(a.tipo_doc_bloco_k, 0) into v_tipo_doc
    from kardo_fis.apuracao_icms a
   where a.id_apuracao_icms = p_id_apuracao_icms and a.codigo_empresa = p_codigo_empresa;
  if not found then
    raise exception 'Apuração % não encontrada para a empresa %.', p_id_apuracao_icms, p_codigo_empresa;
  end if;
  delete from kardo_fis.bloco_k230;
  insert into kardo_fis.bloco_k230 (id_tabela_pcp, numero_op, codigo_produto)
  select distinct p.id_tabela_pcp, pkg_bloco_k.numero_op(p.ordem_custo, p.inicio, p.id_tabela_pcp, v_tipo_doc),
         p.codigo_produto
    from pkg_bloco_k.producao(p_data_inicial, p_data_final, p_codigo_empresa) p;
end;
$$;

-- The production orders of the work table, offal or the others, per order
-- number, product and programming day: the production less the leftover of
-- the product on that day, so that no consumption line has to take it back.
create or replace function pkg_bloco_k.ordens(p_data_inicial date, p_data_final date, p_codigo_empresa integer,
                                              p_miudos boolean)
  returns table (reg text, dt_ini_op date, dt_fin_op date, nro_op varchar, cod_item varchar, qtde numeric,
                 codigo_produto integer)
  language sql stable
as $$
  select 'K230', g.inicio, g.fim, g.numero_op, cast(g.codigo_produto as varchar),
         g.quantidade - coalesce(s.quantidade, 0), g.codigo_produto
    from (select w.numero_op, p.codigo_produto, p.inicio, max(p.fim) as fim, sum(p.quantidade) as quantidade
            from pkg_bloco_k.producao(p_data_inicial, p_data_final, p_codigo_empresa) p
            join kardo_fis.bloco_k230 w on w.id_tabela_pcp = p.id_tabela_pcp and w.codigo_produto = p.codigo_produto
           where p.miudos = p_miudos
           group by w.numero_op, p.codigo_produto, p.inicio) g
    left join pkg_bloco_k.sobras(p_data_inicial, p_data_final, p_codigo_empresa) s
      on s.codigo_produto = g.codigo_produto and s.programacao = g.inicio
$$;

-- The deboning and carcass orders; the offal orders.
create or replace function pkg_bloco_k.ppl_k230(p_data_inicial date, p_data_final date, p_codigo_empresa integer)
  returns table (reg text, dt_ini_op date, dt_fin_op date, nro_op varchar, cod_item varchar, qtde numeric,
                 codigo_produto integer)
  language sql stable
as $$
  select * from pkg_bloco_k.ordens(p_data_inicial, p_data_final, p_codigo_empresa, false)
$$;
create or replace function pkg_bloco_k.ppl_k230_miudos(p_data_inicial date, p_data_final date, p_codigo_empresa integer)
  returns table (reg text, dt_ini_op date, dt_fin_op date, nro_op varchar, cod_item varchar, qtde numeric,
                 codigo_produto integer)
  language sql stable
as $$
  select * from pkg_bloco_k.ordens(p_data_inicial, p_data_final, p_codigo_empresa, true)
$$;
