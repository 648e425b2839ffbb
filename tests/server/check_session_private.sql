-- Session rows and code lists are private to the server session that wrote them.
\set QUIET on
insert into kardo.kardo_session (name, c_value, n_value) values
  ('*BDE*SERVER NAME', 'ABC', 2), ('*BDE*LANGUAGE', '3', 1), ('OUTRO', 'x', 3);
insert into kardo.clausula_in (chave, numero) values (2, 10), (2, 20);
insert into kardo.clausula_in (chave, caracter) values (7, 'SP');
insert into kardo.clausula_in (chave, data) values (9, '2024-05-31');
select kardo.session_key() as sessao_a \gset

do $$
begin
  assert (select string_agg(concat(replace(name, '*BDE*', ''), '=', c_value), ';' order by n_value)
            from kardo.kardo_session where name like '*BDE*%') = 'LANGUAGE=3;SERVER NAME=ABC',
         'own session rows in n_value order';
  assert (select sum(numero) from kardo.clausula_in where chave = 2) = 30, 'own code list';
  assert kardo.session_key() = kardo.session_key(), 'key stable within the session';
  assert kardo.session_key() like pg_backend_pid() || '.%', 'key carries the backend';
end $$;

-- a password is never a session row
do $$
begin
  insert into kardo.kardo_session (name, c_value, n_value) values ('*BDE*PASSWORD', 'x', 9);
  raise exception 'password row accepted';
exception when check_violation then null;
end $$;

\connect
\set QUIET on
select set_config('check.sessao_a', :'sessao_a', false) \g /dev/null
do $$
begin
  assert kardo.session_key() <> current_setting('check.sessao_a'), 'new session, new key';
  assert not exists (select 1 from kardo.kardo_session), 'other session''s rows not seen';
  assert not exists (select 1 from kardo.clausula_in), 'other session''s code list not seen';
  assert (select count(*) from kardo_privado.kardo_session where sessao = current_setting('check.sessao_a')) = 3,
         'rows of the first session still stored';
end $$;

insert into kardo.kardo_session (name, c_value, n_value) values ('*BDE*USER NAME', 'JOAO', 1);
insert into kardo.clausula_in (chave, numero) values (2, 5);
delete from kardo.kardo_session where name like '*BDE*%';
delete from kardo.clausula_in where chave = 2;
update kardo.clausula_in set numero = 0;

do $$
begin
  assert not exists (select 1 from kardo.kardo_session), 'own rows deleted';
  assert (select count(*) from kardo_privado.kardo_session where sessao = current_setting('check.sessao_a')) = 3,
         'delete left the other session''s rows';
  assert (select sum(numero) from kardo_privado.clausula_in where sessao = current_setting('check.sessao_a') and chave = 2) = 30,
         'delete and update left the other session''s code list';
  assert (select data from kardo_privado.clausula_in where sessao = current_setting('check.sessao_a') and chave = 9)
         = timestamp '2024-05-31', 'date value stored';
end $$;

-- rows of ended sessions can be cleared
do $$
begin
  assert kardo.limpa_sessoes_encerradas() >= 7, 'rows of the ended session deleted';
  assert not exists (select 1 from kardo_privado.clausula_in where sessao = current_setting('check.sessao_a')), 'none left';
end $$;
