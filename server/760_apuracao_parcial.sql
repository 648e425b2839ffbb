-- Partial assessments: the payables a partial's run may generate, with their
-- cost rows, and the removal of what a partial holds when it is deleted.
set client_min_messages = warning;

create sequence if not exists kardo_fin.sq_titulo_pagar;
create table if not exists kardo_fin.titulo_pagar (
  sequencial_titulo_pagar integer primary key default nextval('kardo_fin.sq_titulo_pagar'),
  codigo_empresa          integer not null references kardo_fis.empresa (codigo_empresa),
  id_apuracao_icms        integer references kardo_fis.apuracao_icms (id_apuracao_icms) on delete cascade,
  data_vencimento         timestamp(0),
  valor                   numeric(15, 2)
);
create index if not exists ix_titulo_pagar_apuracao on kardo_fin.titulo_pagar (id_apuracao_icms);
-- The payable of an inbound note has a kind and a number (register C140 of the EFD file).
alter table kardo_fin.titulo_pagar add column if not exists codigo_especie varchar(5)
  references kardo_fin.especie_titulo (codigo_especie);
alter table kardo_fin.titulo_pagar add column if not exists numero_titulo varchar(20);

create sequence if not exists kardo_fin.sq_custo_titulo_pagar;
create table if not exists kardo_fin.custo_titulo_pagar (
  sequencial_custo_titulo_pagar integer primary key default nextval('kardo_fin.sq_custo_titulo_pagar'),
  sequencial_titulo_pagar       integer not null
    references kardo_fin.titulo_pagar (sequencial_titulo_pagar) on delete cascade,
  valor                         numeric(15, 2)
);
create index if not exists ix_custo_titulo_pagar_titulo on kardo_fin.custo_titulo_pagar (sequencial_titulo_pagar);

-- Everything a partial assessment holds, before its row goes: its payables and
-- their costs, its entries and the main assessment's copies of them, its IPI,
-- ST and DIFAL/FCP results and its link. Runs in the caller's transaction.
create or replace function pkg_apuracao_icms.exclui_dependentes_parcial(p_id_parcial numeric,
                                                                       p_id_principal numeric)
  returns void
  language plpgsql
as $$
begin
  if not exists (select 1 from kardo_fis.relacionamento_apuracao_icms r
                  where r.id_apuracao_icms_parcial = p_id_parcial
                    and r.id_apuracao_icms_principal = p_id_principal) then
    raise exception 'A apuração % não é uma apuração parcial da apuração %.', p_id_parcial, p_id_principal;
  end if;
  delete from kardo_fin.custo_titulo_pagar c
   where c.sequencial_titulo_pagar in (select t.sequencial_titulo_pagar from kardo_fin.titulo_pagar t
                                        where t.id_apuracao_icms = p_id_parcial);
  delete from kardo_fin.titulo_pagar t where t.id_apuracao_icms = p_id_parcial;
  -- the main's copies of the partial's entries
  delete from kardo_fis.apuracao_icms_item m
   where m.id_apuracao_icms = p_id_principal
     and m.id_apuracao_icms_item_parcial in (select i.id_apuracao_icms_item from kardo_fis.apuracao_icms_item i
                                              where i.id_apuracao_icms = p_id_parcial);
  delete from kardo_fis.apuracao_icms_item i where i.id_apuracao_icms = p_id_parcial;
  delete from kardo_fis.apuracao_ipi_item i where i.id_apuracao_ipi = p_id_parcial;
  delete from kardo_fis.apuracao_ipi i where i.id_apuracao_ipi = p_id_parcial;
  delete from kardo_fis.apuracao_icms_st_item i
   where i.id_apuracao_icms_st in (select s.id_apuracao_icms_st from kardo_fis.apuracao_icms_st s
                                    where s.id_apuracao_icms = p_id_parcial);
  delete from kardo_fis.apuracao_icms_st s where s.id_apuracao_icms = p_id_parcial;
  delete from kardo_fis.apuracao_difal d where d.id_apuracao_icms = p_id_parcial;
  delete from kardo_fis.relacionamento_apuracao_icms r where r.id_apuracao_icms_parcial = p_id_parcial;
end
$$;
