-- The audit insert joins the caller's transaction, commits nothing, and its own
-- failure neither raises nor aborts the caller's work.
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

-- an overlong form name fails inside the function only
begin;
insert into kardo.clausula_in (chave, numero) values (50, 1);
select kardo.grava_log_kardo(repeat('F', 200), 'Insert', 'longo');
insert into kardo.clausula_in (chave, numero) values (50, 2);
commit;

do $$
begin
  assert (select count(*) from kardo.log_kardo) = 1, 'only the committed row';
  assert (select observacao from kardo.log_kardo) = 'gravado', 'the committed row';
  assert (select usuario from kardo.log_kardo) = upper(session_user), 'server user';
  assert (select data from kardo.log_kardo) between localtimestamp(0) - interval '1 minute' and localtimestamp(0),
         'server time';
  assert (select count(*) from kardo.clausula_in where chave = 50) = 2, 'caller''s transaction went on';
end $$;
delete from kardo.clausula_in where chave = 50;
