-- What the item sums kept per note (server/600_total_documento.sql) add to a single-item
-- write: :vezes times an outbound item inserted into a note of the month, updated and deleted,
-- one statement each, with the triggers of the sums and without them; the time of each
-- statement taken on the server. Nothing stays: the whole script is rolled back.
--
--   psql -X -v ON_ERROR_STOP=1 -d DB -f benchmarks/custo_escrita.sql [-v mes=2027-01-01] [-v vezes=500]
--
-- Needs a superuser or the tables' owner (it disables the triggers for the second half).
\set ON_ERROR_STOP on
\if :{?mes}
\else
\set mes 2027-01-01
\endif
\if :{?vezes}
\else
\set vezes 500
\endif
set client_min_messages = warning;

begin;

create temp table e_nota on commit drop as
select n.sequencial_nota_saida as nota, i.*
  from kardo_mat.nota_saida n
  join kardo_ven.item_saida_produto i on i.sequencial_nota_saida = n.sequencial_nota_saida
 where n.codigo_empresa = 1 and n.data_emissao >= date :'mes'
 order by n.sequencial_nota_saida, i.numero_item
 limit 1;

create temp table e_tempo (rodada integer, gatilhos boolean, operacao text, ms double precision) on commit drop;

create function pg_temp.mede(p_rodada integer, p_gatilhos boolean, p_vezes integer) returns void
  language plpgsql
as $$
declare
  v_id integer;
  t0   timestamptz;
  v_i  double precision := 0;
  v_u  double precision := 0;
  v_d  double precision := 0;
begin
  for k in 1 .. p_vezes loop
    v_id := nextval('kardo_nfe.sq_item_nota');
    t0 := clock_timestamp();
    insert into kardo_nfe.item_nota (id_item_nota, tipo_item) values (v_id, 'P');
    insert into kardo_ven.item_saida_produto (id_item_nota, sequencial_nota_saida, numero_item, codigo_produto,
                                              codigo_unidade_medida, quantidade, valor_unitario, valor_total,
                                              valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms,
                                              valor_icms)
    select v_id, e.nota, 900 + k % 100, e.codigo_produto, e.codigo_unidade_medida, 1, 10, 10, 10, e.cfop,
           e.cst_icms, 10, 18, 1.80
      from e_nota e;
    v_i := v_i + extract(epoch from clock_timestamp() - t0);
    t0 := clock_timestamp();
    update kardo_ven.item_saida_produto set valor_icms = 1.90 where id_item_nota = v_id;
    v_u := v_u + extract(epoch from clock_timestamp() - t0);
    t0 := clock_timestamp();
    delete from kardo_nfe.item_nota where id_item_nota = v_id;
    v_d := v_d + extract(epoch from clock_timestamp() - t0);
  end loop;
  insert into e_tempo values (p_rodada, p_gatilhos, 'insert', v_i * 1000 / p_vezes),
                             (p_rodada, p_gatilhos, 'update', v_u * 1000 / p_vezes),
                             (p_rodada, p_gatilhos, 'delete', v_d * 1000 / p_vezes);
end $$;

-- Alternating, so that both see the same caches.
select pg_temp.mede(1, true, :vezes);
alter table kardo_ven.item_saida_produto disable trigger tg_total_documento_insert,
  disable trigger tg_total_documento_update, disable trigger tg_total_documento_delete;
select pg_temp.mede(1, false, :vezes);
alter table kardo_ven.item_saida_produto enable trigger tg_total_documento_insert,
  enable trigger tg_total_documento_update, enable trigger tg_total_documento_delete;
select pg_temp.mede(2, true, :vezes);
alter table kardo_ven.item_saida_produto disable trigger tg_total_documento_insert,
  disable trigger tg_total_documento_update, disable trigger tg_total_documento_delete;
select pg_temp.mede(2, false, :vezes);

\echo Single-item write (one statement, mean of :vezes, best of two rounds), with and without the item sums per note:
select operacao as "write", round(min(ms) filter (where gatilhos)::numeric, 3) as "with sums ms",
       round(min(ms) filter (where not gatilhos)::numeric, 3) as "without ms",
       round((min(ms) filter (where gatilhos) - min(ms) filter (where not gatilhos))::numeric, 3) as "added ms"
  from e_tempo
 group by operacao
 order by case operacao when 'insert' then 1 when 'update' then 2 else 3 end;

rollback;
