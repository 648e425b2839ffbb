-- NaN is never a stored number: every numeric column of the system's tables
-- refuses it. Runs after every script that adds a table or a column;
-- kardo_fis.ajusta_colunas_valor names its checks the same way.
set client_min_messages = warning;
do $$
declare
  r record;
begin
  for r in
    select n.nspname as esquema, c.relname as tabela, a.attname as coluna
      from pg_catalog.pg_attribute a
      join pg_catalog.pg_class c on c.oid = a.attrelid
      join pg_catalog.pg_namespace n on n.oid = c.relnamespace
     where n.nspname like 'kardo%'
       and c.relkind in ('r', 'p')
       and a.atttypid = 'numeric'::regtype
       and a.attnum > 0 and not a.attisdropped
       and not exists (select 1 from pg_catalog.pg_constraint k
                        where k.conrelid = c.oid and k.contype = 'c' and k.conkey = array[a.attnum]
                          and pg_catalog.pg_get_constraintdef(k.oid) like '%<> ''NaN''::numeric%')
     order by 1, 2, 3
  loop
    execute format('alter table %I.%I add constraint %I check (%I <> ''NaN'')',
                   r.esquema, r.tabela, left('ck_' || r.coluna || '_numero', 63), r.coluna);
  end loop;
end
$$;
