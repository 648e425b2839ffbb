-- The item sums kept per document, with the note's company, book date and
-- situation, equal what the notes and their items say after inserts, updates
-- (an item moved to another note, values and CFOP changed; a note's date and
-- company, a document's situation), deletes and the delete of a whole note.
\set ON_ERROR_STOP on
set client_min_messages = warning;
begin;

create temp view recontagem as
select 'E'::char(1) as tipo_nota, i.sequencial_nota_entrada as sequencial_nota,
       (select n.codigo_empresa from kardo_mat.nota_entrada n where n.sequencial_nota_entrada = i.sequencial_nota_entrada) as codigo_empresa,
       (select date_trunc('day', n.data_saida_entrada) from kardo_mat.nota_entrada n
         where n.sequencial_nota_entrada = i.sequencial_nota_entrada) as data_livro,
       (select nf.cod_sit from kardo_mat.nota_entrada n join kardo_nfe.nota_fiscal nf using (id_nota_fiscal)
         where n.sequencial_nota_entrada = i.sequencial_nota_entrada) as cod_sit,
       count(*) as itens,
       sum(i.valor_total) as valor_total, sum(i.valor_icms) as valor_icms, sum(i.valor_icms_st) as valor_icms_st,
       sum(i.valor_ipi) as valor_ipi, count(*) filter (where coalesce(btrim(i.cst_icms), '') = '') as itens_sem_cst,
       count(*) filter (where left(i.cfop, 1) = '1') as c1, count(*) filter (where left(i.cfop, 1) = '2') as c2,
       count(*) filter (where left(i.cfop, 1) = '3') as c3, count(*) filter (where left(i.cfop, 1) = '5') as c5,
       count(*) filter (where left(i.cfop, 1) = '6') as c6, count(*) filter (where left(i.cfop, 1) = '7') as c7,
       count(*) filter (where i.valor_icms_st > 0) as st, count(*) filter (where i.id_historico_cred_presumido is not null) as cp,
       count(*) filter (where i.diferencial_aliquota_icms > 0) as difal
  from kardo_mat.item_entrada i group by 2
union all
select 'S', i.sequencial_nota_saida,
       (select n.codigo_empresa from kardo_mat.nota_saida n where n.sequencial_nota_saida = i.sequencial_nota_saida),
       (select date_trunc('day', n.data_emissao) from kardo_mat.nota_saida n where n.sequencial_nota_saida = i.sequencial_nota_saida),
       (select nf.cod_sit from kardo_mat.nota_saida n join kardo_nfe.nota_fiscal nf using (id_nota_fiscal)
         where n.sequencial_nota_saida = i.sequencial_nota_saida),
       count(*), sum(i.valor_total), sum(i.valor_icms), sum(i.valor_icms_st),
       sum(i.valor_ipi), count(*) filter (where coalesce(btrim(i.cst_icms), '') = ''),
       count(*) filter (where left(i.cfop, 1) = '1'), count(*) filter (where left(i.cfop, 1) = '2'),
       count(*) filter (where left(i.cfop, 1) = '3'), count(*) filter (where left(i.cfop, 1) = '5'),
       count(*) filter (where left(i.cfop, 1) = '6'), count(*) filter (where left(i.cfop, 1) = '7'),
       count(*) filter (where i.valor_icms_st > 0), count(*) filter (where i.id_historico_cred_presumido is not null), 0
  from (select sequencial_nota_saida, valor_total, valor_icms, valor_icms_st, valor_ipi, cst_icms, cfop, id_historico_cred_presumido
          from kardo_ven.item_saida_produto
        union all
        select sequencial_nota_saida, valor_total, valor_icms, valor_icms_st, 0, cst_icms, cfop, id_historico_cred_presumido
          from kardo_mat.item_nota_servico) i group by 2;

create function pg_temp.confere(p_caso text) returns void language plpgsql as $$
declare
  v_diferentes integer;
begin
  select count(*) into v_diferentes
    from recontagem r
    full join kardo_fis.total_documento t using (tipo_nota, sequencial_nota)
   where (r.codigo_empresa, r.data_livro, r.cod_sit, r.itens, r.valor_total, r.valor_icms, r.valor_icms_st, r.valor_ipi, r.itens_sem_cst, r.c1, r.c2, r.c3,
          r.c5, r.c6, r.c7, r.st, r.cp, r.difal)
         is distinct from
         (t.codigo_empresa, t.data_livro, t.cod_sit, t.itens, t.valor_total, t.valor_icms, t.valor_icms_st, t.valor_ipi, t.itens_sem_cst, t.itens_cfop_1,
          t.itens_cfop_2, t.itens_cfop_3, t.itens_cfop_5, t.itens_cfop_6, t.itens_cfop_7, t.itens_st, t.itens_cred_presumido,
          t.itens_difal);
  assert v_diferentes = 0, format('%s: %s documents whose kept sums differ from their items', p_caso, v_diferentes);
end $$;

select pg_temp.confere('demo');

-- values, CST, CFOP and presumed-credit history of some items; one item of each table moved to another note
update kardo_ven.item_saida_produto set valor_icms = valor_icms + 1.11, cst_icms = null, cfop = '6102',
       id_historico_cred_presumido = (select min(h.id_historico_icms) from kardo_fis.historico_icms h)
 where id_item_nota in (select id_item_nota from kardo_ven.item_saida_produto order by 1 limit 3);
update kardo_mat.item_entrada set valor_ipi = valor_ipi + 2.5, valor_icms_st = 0.01, diferencial_aliquota_icms = 6
 where id_item_nota in (select id_item_nota from kardo_mat.item_entrada order by 1 desc limit 4);
update kardo_ven.item_saida_produto
   set sequencial_nota_saida = (select max(sequencial_nota_saida) from kardo_mat.nota_saida), numero_item = 99
 where id_item_nota = (select min(id_item_nota) from kardo_ven.item_saida_produto);
update kardo_mat.item_nota_servico
   set sequencial_nota_saida = (select min(sequencial_nota_saida) from kardo_mat.nota_saida), numero_item = 98
 where id_item_nota = (select min(id_item_nota) from kardo_mat.item_nota_servico);
select pg_temp.confere('updates');

update kardo_mat.nota_saida set data_emissao = data_emissao + interval '3 days', codigo_empresa = 2
 where sequencial_nota_saida = (select min(sequencial_nota_saida) from kardo_mat.nota_saida);
update kardo_mat.nota_entrada set data_saida_entrada = data_saida_entrada - interval '1 month'
 where sequencial_nota_entrada = (select max(sequencial_nota_entrada) from kardo_mat.nota_entrada);
update kardo_nfe.nota_fiscal set situacao_nfe = 'C', cod_sit = '02'
 where id_nota_fiscal = (select max(id_nota_fiscal) from kardo_mat.nota_saida) and cod_sit = '00';
select pg_temp.confere('notes and documents');

-- a new item; items deleted; a whole note deleted with its items
insert into kardo_nfe.item_nota (id_item_nota, tipo_item) values (900001, 'E');
insert into kardo_mat.item_entrada (id_item_nota, sequencial_nota_entrada, numero_item, codigo_material,
                                    codigo_unidade_medida, quantidade, valor_total, valor_icms, cfop, cst_icms)
select 900001, i.sequencial_nota_entrada, 97, i.codigo_material, i.codigo_unidade_medida, 1, 10, 1.8, '1101', '000'
  from kardo_mat.item_entrada i order by i.id_item_nota limit 1;
delete from kardo_mat.item_entrada where id_item_nota in (select id_item_nota from kardo_mat.item_entrada order by 1 limit 2);
delete from kardo_mat.nota_saida where sequencial_nota_saida = (select max(sequencial_nota_saida) from kardo_mat.nota_saida);
select pg_temp.confere('inserts and deletes');

-- a note whose items are all gone keeps no row
delete from kardo_mat.item_entrada
 where sequencial_nota_entrada = (select min(sequencial_nota_entrada) from kardo_mat.item_entrada);
select pg_temp.confere('empty note');

rollback;
