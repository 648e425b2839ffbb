-- What two clerks at once must not break.
set client_min_messages = warning;

-- One main assessment of a company per period. Partial assessments have periods of their own
-- inside the main one (never equal to it), so the same start and end mean the same period.
create unique index if not exists apuracao_icms_periodo_principal
  on kardo_fis.apuracao_icms (codigo_empresa, (cast(data_inicial as date)), (cast(data_final as date)))
  where tipo = 'P';

-- The second session's save then gets the window's own period message.
insert into kardo.mensagem_erro (texto_servidor, mensagem) values
  ('duplicate key value violates unique constraint "apuracao_icms_periodo_principal"',
   'Existem apurações no período informado, Verifique!')
on conflict (texto_servidor) do nothing;

-- No two main assessments of a company overlap, nor two partial ones of one main assessment.
-- principal_do_periodo is the main assessment of a partial row (Null for a main one), kept by
-- the triggers below from kardo_fis.relacionamento_apuracao_icms; the partial's link may come
-- before or after its row in the transaction, so the overlap is checked at commit.
create extension if not exists btree_gist with schema kardo_privado;
alter table kardo_fis.apuracao_icms add column if not exists principal_do_periodo integer;

create or replace function kardo_fis.tg_apuracao_icms_principal() returns trigger
  language plpgsql
as $$
begin
  new.principal_do_periodo := kardo_fis.principal_da_parcial(new.id_apuracao_icms);
  return new;
end
$$;

create or replace trigger tg_apuracao_icms_principal
  before insert or update on kardo_fis.apuracao_icms
  for each row execute function kardo_fis.tg_apuracao_icms_principal();

create or replace function kardo_fis.tg_relacionamento_apuracao_principal() returns trigger
  language plpgsql
as $$
begin
  update kardo_fis.apuracao_icms a
     set principal_do_periodo = kardo_fis.principal_da_parcial(a.id_apuracao_icms)
   where a.id_apuracao_icms in (case when tg_op <> 'INSERT' then old.id_apuracao_icms_parcial end,
                                case when tg_op <> 'DELETE' then new.id_apuracao_icms_parcial end)
     and a.principal_do_periodo is distinct from kardo_fis.principal_da_parcial(a.id_apuracao_icms);
  return null;
end
$$;

create or replace trigger tg_relacionamento_apuracao_principal
  after insert or update or delete on kardo_fis.relacionamento_apuracao_icms
  for each row execute function kardo_fis.tg_relacionamento_apuracao_principal();

update kardo_fis.apuracao_icms a
   set principal_do_periodo = kardo_fis.principal_da_parcial(a.id_apuracao_icms)
 where a.principal_do_periodo is distinct from kardo_fis.principal_da_parcial(a.id_apuracao_icms);

do $$
begin
  if not exists (select 1 from pg_catalog.pg_constraint
                  where conrelid = 'kardo_fis.apuracao_icms'::regclass and conname = 'apuracao_icms_periodo_sobreposto') then
    alter table kardo_fis.apuracao_icms add constraint apuracao_icms_periodo_sobreposto
      exclude using gist (codigo_empresa with =, (coalesce(principal_do_periodo, 0)) with =,
                          (daterange(cast(data_inicial as date), cast(data_final as date), '[]')) with &&)
      where (tipo = 'P') deferrable initially deferred;
  end if;
end
$$;

insert into kardo.mensagem_erro (texto_servidor, mensagem) values
  ('conflicting key value violates exclusion constraint "apuracao_icms_periodo_sobreposto"',
   'Existem apurações no período informado, Verifique!')
on conflict (texto_servidor) do nothing;
