-- Audit log.
set client_min_messages = warning;
create table if not exists kardo.log_kardo (
  usuario    varchar(63),
  data       timestamp(0),
  form       text,
  action     text,
  observacao text
);
create index if not exists ix_log_kardo_data on kardo.log_kardo (data);
-- Wide enough for any login, form name, action and observation (databases made before
-- held 30, 60, 30 and 4000 characters): no row is lost to a length.
alter table kardo.log_kardo alter column usuario type varchar(63);
alter table kardo.log_kardo alter column form type text;
alter table kardo.log_kardo alter column action type text;
alter table kardo.log_kardo alter column observacao type text;

-- Writes one audit row with the session's user and the server time. Its own
-- exception block undoes only this insert on an unforeseen failure: nothing is
-- raised, the caller's transaction goes on, and nothing is ever committed here.
create or replace function kardo.grava_log_kardo(p_form text, p_action text, p_observacao text)
  returns void
  language plpgsql
  security definer
  set search_path = pg_catalog, pg_temp
as $$
begin
  begin
    insert into kardo.log_kardo (usuario, data, form, action, observacao)
    values (upper(session_user), kardo.sysdate(), p_form, p_action, p_observacao);
  exception when others then
    null;
  end;
end
$$;
