-- The audit insert joins the caller's transaction, commits nothing, and keeps
-- every row whatever the length of its texts.
\set QUIET on
delete from kardo.log_kardo;

-- rolled back with the caller
begin;
select kardo.grava_log_kardo('F_ExportacaoEFD', 'Insert', 'desfeito');
rollback;

-- committed with the caller, with the session's user and the server time
begin;
select kardo.grava_log_kardo('F_ExportacaoEFD', 'Insert', 'gravado');
commit;

-- a long form name, action and observation are kept whole
begin;
insert into kardo.clausula_in (chave, numero) values (50, 1);
select kardo.grava_log_kardo(repeat('F', 200), repeat('A', 40), repeat('longo ', 1000));
insert into kardo.clausula_in (chave, numero) values (50, 2);
commit;

do $$
begin
  assert (select string_agg(left(observacao, 7), ',' order by observacao) from kardo.log_kardo) = 'gravado,longo l',
         'the committed rows';
  assert (select (length(form), length(action), length(observacao)) from kardo.log_kardo
           where observacao like 'longo%') = (200, 40, 6000), 'long texts kept whole';
  assert (select bool_and(usuario = upper(session_user)) from kardo.log_kardo), 'server user';
  assert (select bool_and(data between localtimestamp(0) - interval '1 minute' and localtimestamp(0))
            from kardo.log_kardo), 'server time';
  assert (select count(*) from kardo.clausula_in where chave = 50) = 2, 'caller''s transaction went on';
end $$;
delete from kardo.clausula_in where chave = 50;
