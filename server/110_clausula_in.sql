-- Scratch table of code lists (key CHAVE, one value per row in NUMERO,
-- CARACTER or DATA): private to the server session that fills it.
set client_min_messages = warning;
create table if not exists kardo_privado.clausula_in (
  id_clausula_in bigint generated always as identity primary key,
  sessao   text not null default kardo.session_key(),
  chave    integer not null,
  numero   numeric,
  caracter varchar(4000),
  data     timestamp(0)
);
create index if not exists ix_clausula_in_sessao on kardo_privado.clausula_in (sessao, chave);

create or replace view kardo.clausula_in with (security_barrier) as
  select chave, numero, caracter, data
    from kardo_privado.clausula_in
   where sessao = (select kardo.session_key())
  with local check option;
