-- Deletes the rows that ended sessions left in the per-session tables (every
-- table of kardo_privado with a column sessao). For the administrators or a
-- scheduled job; returns the number of rows deleted.
set client_min_messages = warning;
create or replace function kardo.limpa_sessoes_encerradas() returns bigint
  language plpgsql volatile
  security definer
  set search_path = pg_catalog, pg_temp
as $$
declare
  v_tabela regclass;
  v_linhas bigint;
  v_total  bigint := 0;
begin
  for v_tabela in
    select c.oid::regclass
      from pg_class c
      join pg_namespace n on n.oid = c.relnamespace
      join pg_attribute a on a.attrelid = c.oid and a.attname = 'sessao' and not a.attisdropped
     where n.nspname = 'kardo_privado' and c.relkind = 'r'
  loop
    execute format(
      'delete from %s t where not exists (select 1 from pg_stat_get_activity(null) s
          where concat(s.pid, ''.'', to_char(s.backend_start at time zone ''UTC'', ''YYYYMMDDHH24MISSUS'')) = t.sessao)',
      v_tabela);
    get diagnostics v_linhas = row_count;
    v_total := v_total + v_linhas;
  end loop;
  return v_total;
end
$$;
revoke execute on function kardo.limpa_sessoes_encerradas() from public;
