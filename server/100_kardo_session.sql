-- Session rows of the host: private to the server session that writes them.
-- The view has the host's columns; the session key fills itself from the default.
set client_min_messages = warning;
create table if not exists kardo_privado.kardo_session (
  id_kardo_session bigint generated always as identity primary key,
  sessao   text not null default kardo.session_key(),
  name     varchar(100) not null,
  c_value  varchar(4000),
  n_value  numeric,
  -- the connection's password is a local setting of the module, never a session row
  constraint ck_kardo_session_sem_senha check (upper(name) not like '%PASSWORD%')
);
create index if not exists ix_kardo_session_sessao on kardo_privado.kardo_session (sessao, name);

create or replace view kardo.kardo_session with (security_barrier) as
  select name, c_value, n_value
    from kardo_privado.kardo_session
   where sessao = (select kardo.session_key())
  with local check option;
