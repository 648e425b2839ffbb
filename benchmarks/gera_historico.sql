-- History for the assessment-run benchmark: copies the invoices of the generated month
-- (benchmarks/gera_mes.sql) of company 1 into :meses earlier months that end before the
-- demo's first month, each with a closed assessment, as the months of a company with years
-- of books behind it.
--
--   psql -X -v ON_ERROR_STOP=1 -d DB -f benchmarks/gera_historico.sql [-v mes=2027-01-01] [-v meses=24]
--
-- Run it as a superuser, the schema owner, as the demo is loaded: closed periods take no
-- writes from anyone else. Each copy gets new ids, numbers and access keys (the month and
-- number in the key, a new check digit) and the dates of its own month. The copies are
-- written with the triggers off (session_replication_role): their keys are those of rows
-- that passed the checks already, and the item sums per note of the copied notes are copied
-- with them. One transaction.
\set ON_ERROR_STOP on
\if :{?mes}
\else
\set mes 2027-01-01
\endif
\if :{?meses}
\else
\set meses 24
\endif
set client_min_messages = warning;

begin;

create function pg_temp.dv_chave(p_chave text) returns text
  language sql immutable
as $$
  select case when r < 2 then '0' else (11 - r)::text end
    from (select sum(substr(p_chave, 44 - i, 1)::int * (2 + (i - 1) % 8)) % 11 as r
            from generate_series(1, 43) i) s
$$;

-- The month copied, and the months it is copied into: :meses months ending before the
-- company's first month of invoices.
create temp table h_mes on commit drop as
select k, mes,
       make_interval(months => ((extract(year from mes) - extract(year from date :'mes')) * 12
                                + extract(month from mes) - extract(month from date :'mes'))::int) as desloca
  from (select k, (p.primeiro - make_interval(months => k))::date as mes
          from (select date_trunc('month', min(data_emissao))::date as primeiro from kardo_mat.nota_saida
                 where codigo_empresa = 1) p
         cross join generate_series(1, :meses) k) x;

create temp table h_origem on commit drop as select date :'mes' as mes;
create temp table h_saida on commit drop as
select * from kardo_mat.nota_saida
 where codigo_empresa = 1 and data_emissao >= date :'mes' and data_emissao < date :'mes' + interval '1 month';
create temp table h_entrada on commit drop as
select * from kardo_mat.nota_entrada
 where codigo_empresa = 1 and data_saida_entrada >= date :'mes' and data_saida_entrada < date :'mes' + interval '1 month';

do $$
declare
  m          record;
  v_nf       integer := (select max(id_nota_fiscal) from kardo_nfe.nota_fiscal);
  v_saida    integer := (select max(sequencial_nota_saida) from kardo_mat.nota_saida);
  v_entrada  integer := (select max(sequencial_nota_entrada) from kardo_mat.nota_entrada);
  v_item     integer := (select max(id_item_nota) from kardo_nfe.item_nota);
  v_numero   constant integer := 1000000;
begin
  set local session_replication_role = replica;
  for m in select * from h_mes order by k loop
    -- documents: ids and numbers moved by the copy's index, dates into its month
    create temp table h_nf on commit drop as
    select nf.* from kardo_nfe.nota_fiscal nf
     where nf.id_nota_fiscal in (select id_nota_fiscal from h_saida union all select id_nota_fiscal from h_entrada);
    create temp table h_s on commit drop as select * from h_saida;
    create temp table h_e on commit drop as select * from h_entrada;
    update h_s set sequencial_nota_saida = sequencial_nota_saida + m.k * v_saida,
                   id_nota_fiscal = id_nota_fiscal + m.k * v_nf, nota_saida = nota_saida + m.k * v_numero,
                   data_emissao = data_emissao + m.desloca, data_saida_entrada = data_saida_entrada + m.desloca;
    update h_e set sequencial_nota_entrada = sequencial_nota_entrada + m.k * v_entrada,
                   id_nota_fiscal = id_nota_fiscal + m.k * v_nf, nota_entrada = nota_entrada + m.k * v_numero,
                   data_emissao = data_emissao + m.desloca, data_saida_entrada = data_saida_entrada + m.desloca;
    update h_nf set id_nota_fiscal = id_nota_fiscal + m.k * v_nf;
    update h_nf n
       set chave_acesso = x.base || pg_temp.dv_chave(x.base)
      from (select n2.id_nota_fiscal,
                   substr(n2.chave_acesso, 1, 2) || to_char(coalesce(s.data_emissao, e.data_emissao), 'YYMM')
                   || substr(n2.chave_acesso, 7, 19) || lpad(coalesce(s.nota_saida, e.nota_entrada)::text, 9, '0')
                   || substr(n2.chave_acesso, 35, 9) as base
              from h_nf n2
              left join h_s s on s.id_nota_fiscal = n2.id_nota_fiscal
              left join h_e e on e.id_nota_fiscal = n2.id_nota_fiscal
             where n2.chave_acesso is not null) x
     where x.id_nota_fiscal = n.id_nota_fiscal;
    insert into kardo_nfe.nota_fiscal select * from h_nf;
    insert into kardo_mat.nota_saida select * from h_s;
    insert into kardo_mat.nota_entrada select * from h_e;

    -- items
    create temp table h_isp on commit drop as
    select * from kardo_ven.item_saida_produto where sequencial_nota_saida in (select sequencial_nota_saida from h_saida);
    create temp table h_ins on commit drop as
    select * from kardo_mat.item_nota_servico where sequencial_nota_saida in (select sequencial_nota_saida from h_saida);
    create temp table h_ie on commit drop as
    select * from kardo_mat.item_entrada where sequencial_nota_entrada in (select sequencial_nota_entrada from h_entrada);
    update h_isp set id_item_nota = id_item_nota + m.k * v_item, sequencial_nota_saida = sequencial_nota_saida + m.k * v_saida;
    update h_ins set id_item_nota = id_item_nota + m.k * v_item, sequencial_nota_saida = sequencial_nota_saida + m.k * v_saida;
    update h_ie set id_item_nota = id_item_nota + m.k * v_item,
                    sequencial_nota_entrada = sequencial_nota_entrada + m.k * v_entrada;
    insert into kardo_nfe.item_nota (id_item_nota, tipo_item)
    select id_item_nota, 'P' from h_isp union all select id_item_nota, 'S' from h_ins
    union all select id_item_nota, 'E' from h_ie;
    insert into kardo_ven.item_saida_produto select * from h_isp;
    insert into kardo_mat.item_nota_servico select * from h_ins;
    insert into kardo_mat.item_entrada select * from h_ie;
    drop table h_nf, h_s, h_e, h_isp, h_ins, h_ie;
    insert into kardo_fis.total_documento
    select t.tipo_nota, t.sequencial_nota + m.k * case t.tipo_nota when 'S' then v_saida else v_entrada end,
           t.codigo_empresa, t.data_livro + m.desloca, t.cod_sit, t.itens, t.valor_total, t.valor_icms, t.valor_icms_st, t.valor_ipi, t.itens_sem_cst, t.itens_cfop_1,
           t.itens_cfop_2, t.itens_cfop_3, t.itens_cfop_5, t.itens_cfop_6, t.itens_cfop_7, t.itens_st, t.itens_cred_presumido,
           t.itens_difal
      from kardo_fis.total_documento t
     where (t.tipo_nota = 'S' and t.sequencial_nota in (select sequencial_nota_saida from h_saida))
        or (t.tipo_nota = 'E' and t.sequencial_nota in (select sequencial_nota_entrada from h_entrada));

    -- the month's assessment, run and closed
    insert into kardo_fis.apuracao_icms (
      id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, ano, mes, tipo_escrituracao, nome_contador,
      cpf_contador, crc_contador, id_entidade_escritorio, atividade_preponderante, id_historico_icms,
      usuario_apuracao, data_apuracao, usuario_fechamento, data_fechamento)
    select nextval('kardo_fis.sq_apuracao_icms'), a.codigo_empresa, a.tipo, m.mes,
           m.mes + interval '1 month' - interval '1 day', extract(year from m.mes), extract(month from m.mes),
           a.tipo_escrituracao, a.nome_contador, a.cpf_contador, a.crc_contador, a.id_entidade_escritorio,
           a.atividade_preponderante, a.id_historico_icms, current_user, m.mes + interval '1 month 5 days',
           current_user, m.mes + interval '1 month 6 days'
      from kardo_fis.apuracao_icms a
     where a.codigo_empresa = 1 and a.tipo = 'P' and a.data_inicial = (select o.mes from h_origem o);
  end loop;

  -- the sequences after the copies
  perform setval('kardo_nfe.sq_nota_fiscal', (select max(id_nota_fiscal) from kardo_nfe.nota_fiscal));
  perform setval('kardo_mat.sq_nota_saida', (select max(sequencial_nota_saida) from kardo_mat.nota_saida));
  perform setval('kardo_mat.sq_nota_entrada', (select max(sequencial_nota_entrada) from kardo_mat.nota_entrada));
  perform setval('kardo_nfe.sq_item_nota', (select max(id_item_nota) from kardo_nfe.item_nota));
  set local session_replication_role = origin;
end $$;

select count(*) as meses, min(mes) as de, max(mes) as ate from h_mes;

commit;

analyze kardo_nfe.nota_fiscal;
analyze kardo_nfe.item_nota;
analyze kardo_mat.nota_saida;
analyze kardo_mat.nota_entrada;
analyze kardo_ven.item_saida_produto;
analyze kardo_mat.item_nota_servico;
analyze kardo_mat.item_entrada;
analyze kardo_fis.total_documento;
analyze kardo_fis.apuracao_icms;
