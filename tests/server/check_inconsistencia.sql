-- Pending accounting inconsistencies outlive the "CTB_ONLINE" error that
-- announces them, and are private to the session.
\set QUIET on
create function pg_temp.contabiliza() returns void language plpgsql as $$
begin
  perform pkg_inconsistencia_contabil.adiciona_inconsistencia(
    1, timestamp '2024-05-10 08:30:00', '4711', 'NFE', '000123', 'Conta contábil não informada');
  perform pkg_inconsistencia_contabil.adiciona_inconsistencia(
    1, timestamp '2024-05-09', '4712', 'NFS', '000124', repeat('x', 300));
  raise exception 'CTB_ONLINE: inconsistências na contabilização';
end $$;

\set ON_ERROR_STOP off
begin;
select pg_temp.contabiliza();
rollback;
select pg_temp.contabiliza();
\set ON_ERROR_STOP on

select pkg_inconsistencia_contabil.grava_inconsistencia();
do $$
begin
  -- two failed calls: four pending rows
  assert (select count(*) from kardo_fis.inconsistencia_contabilizacao) = 4, 'recorded';
  assert (select string_agg(chave, ',' order by data, especie) from kardo_fis.inconsistencia_contabilizacao)
         = '4712,4712,4711,4711', 'ordered by data, especie';
  assert (select length(descricao_erro) from kardo_fis.inconsistencia_contabilizacao where chave = '4712' limit 1) = 300,
         'full description kept';
end $$;

select pkg_inconsistencia_contabil.zera_inconsistencia();
delete from kardo_fis.inconsistencia_contabilizacao;
select pkg_inconsistencia_contabil.grava_inconsistencia();
do $$
begin
  assert not exists (select 1 from kardo_fis.inconsistencia_contabilizacao), 'cleared';
  assert pkg_inconsistencia_contabil.pendentes() = '[]'::jsonb, 'nothing pending';
end $$;
-- clearing twice is harmless
select pkg_inconsistencia_contabil.zera_inconsistencia();

-- another session sees neither the pending nor the recorded rows
select pkg_inconsistencia_contabil.adiciona_inconsistencia(2, localtimestamp(0), '1', 'NFE', '1', 'x');
select pkg_inconsistencia_contabil.grava_inconsistencia();
\connect
\set QUIET on
do $$
begin
  assert pkg_inconsistencia_contabil.pendentes() = '[]'::jsonb, 'pending list is per session';
  assert not exists (select 1 from kardo_fis.inconsistencia_contabilizacao), 'recorded rows are per session';
end $$;
