-- Key of the server session: backend pid and start time, unique for the
-- cluster's lifetime, the same on every call of one session, and not settable
-- by the user. Parallel unsafe (the default): a worker has a pid of its own.
set client_min_messages = warning;
create or replace function kardo.session_key() returns text
  language sql stable
as $$
  select concat(a.pid, '.', to_char(a.backend_start at time zone 'UTC', 'YYYYMMDDHH24MISSUS'))
    from pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) a
$$;
