-- Partial assessments: a row of kardo_fis.apuracao_icms is a partial one
-- exactly when it is listed here as id_apuracao_icms_parcial. Keys from
-- kardo_fis.sq_relaciona_apuracao_icms.
set client_min_messages = warning;

-- The link may be written before the partial row inside the same
-- transaction: the partial's key is checked at commit.
create table if not exists kardo_fis.relacionamento_apuracao_icms (
  id_relacionamento_apuracao integer primary key,
  id_apuracao_icms_parcial   integer not null unique
    references kardo_fis.apuracao_icms (id_apuracao_icms) on delete cascade deferrable initially deferred,
  id_apuracao_icms_principal integer not null
    references kardo_fis.apuracao_icms (id_apuracao_icms) on delete cascade,
  check (id_apuracao_icms_parcial <> id_apuracao_icms_principal)
);
create index if not exists ix_relacionamento_apuracao_principal
  on kardo_fis.relacionamento_apuracao_icms (id_apuracao_icms_principal);

-- A partial assessment lives inside its main one: when the main row is
-- deleted, its links go and each partial row goes with them, with all it
-- holds. A link deleted while its main row stays (the partial's own delete)
-- leaves the partial row to its caller.
create or replace function kardo_fis.exclui_apuracao_parcial() returns trigger
  language plpgsql
as $$
begin
  if not exists (select 1 from kardo_fis.apuracao_icms
                  where id_apuracao_icms = old.id_apuracao_icms_principal) then
    delete from kardo_fis.apuracao_icms where id_apuracao_icms = old.id_apuracao_icms_parcial;
  end if;
  return null;
end
$$;

create or replace trigger tg_relacionamento_apuracao_exclui
  after delete on kardo_fis.relacionamento_apuracao_icms
  for each row execute function kardo_fis.exclui_apuracao_parcial();

-- The main assessment of a partial one; Null for any other row.
create or replace function kardo_fis.principal_da_parcial(p_id integer) returns integer
  language sql stable
as $$
  select r.id_apuracao_icms_principal
    from kardo_fis.relacionamento_apuracao_icms r
   where r.id_apuracao_icms_parcial = p_id
$$;
