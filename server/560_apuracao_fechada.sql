-- A closed assessment (data_fechamento set) and its child rows are read-only
-- for every client. Allowed on a closed row: an update that changes nothing;
-- the reopen (only the two stamps go back to null, the period starts in 2012
-- or later and no later main period of the company is closed); what the file
-- runs write (generation stamps, stored files, the DIEF settings, the
-- accounting account of EFD layouts 008/009); and everything inside the
-- transaction that closed the row (its totals and stamps, then the IPI, ST and
-- DIFAL rewrites and the partials' stamps). The owner of the schema, who loads
-- the scripts and the demo data, is exempt.
set client_min_messages = warning;

-- The transaction that closed the row, kept by the trigger below (a client
-- value is always overwritten).
alter table kardo_fis.apuracao_icms add column if not exists transacao_fechamento xid8;

create or replace function kardo_fis.dono_do_esquema() returns boolean
  language sql stable
as $$
  select pg_has_role(current_user, n.nspowner, 'MEMBER')
    from pg_catalog.pg_namespace n
   where n.nspname = 'kardo_fis'
$$;

-- True when the assessment exists, is closed, and was not closed by the
-- current transaction.
create or replace function kardo_fis.apuracao_bloqueada(p_id integer) returns boolean
  language sql stable
as $$
  select coalesce((select a.data_fechamento is not null
                          and a.transacao_fechamento is distinct from pg_current_xact_id()
                     from kardo_fis.apuracao_icms a
                    where a.id_apuracao_icms = p_id), false)
$$;

create or replace function kardo_fis.recusa_apuracao_fechada() returns void
  language plpgsql
as $$
begin
  raise exception 'Operação não permitida! A apuração está fechada.' using errcode = 'P0001';
end
$$;

create or replace function kardo_fis.tg_apuracao_icms_fechada() returns trigger
  language plpgsql
as $$
declare
  -- columns the file runs may write on a closed period
  v_arquivos constant text[] := array[
    'usuario_geracao_efd', 'data_geracao_efd', 'usuario_geracao_sintegra', 'data_geracao_sintegra',
    'usuario_geracao_gia', 'data_geracao_gia', 'usuario_geracao_dma', 'data_geracao_dma',
    'usuario_geracao_dime', 'data_geracao_dime', 'usuario_geracao_pgvat', 'data_geracao_pgvat',
    'usuario_geracao_dief', 'data_geracao_dief',
    'arquivo_efd_fiscal', 'arquivo_gia', 'arquivo_sintegra', 'arquivo_pgvat', 'arquivo_dief',
    'codigo_conta_contabil',
    'tipo_declaracao_dief', 'tipo_tributacao_imposto_dief', 'tipo_contribuinte_dief',
    'forma_tributacao_imposto_dief', 'troca_municipio_dief', 'nome_contador_dief', 'cpf_contador_dief',
    'crc_contador_dief', 'email_contador_dief', 'telefone_contador_dief', 'uf_contador_dief'];
  v_novo jsonb;
  v_antigo jsonb;
begin
  if tg_op = 'INSERT' then
    new.transacao_fechamento := case when new.data_fechamento is not null then pg_current_xact_id() end;
    return new;
  end if;
  if tg_op = 'UPDATE' then
    if old.data_fechamento is null then
      new.transacao_fechamento := case when new.data_fechamento is not null then pg_current_xact_id() end;
    else
      new.transacao_fechamento := case when new.data_fechamento is not null then old.transacao_fechamento end;
    end if;
  end if;
  if old.data_fechamento is null or kardo_fis.dono_do_esquema()
     or old.transacao_fechamento = pg_current_xact_id() then
    return case when tg_op = 'DELETE' then old else new end;
  end if;
  if tg_op = 'DELETE' then
    perform kardo_fis.recusa_apuracao_fechada();
  end if;
  v_novo := to_jsonb(new) - 'transacao_fechamento';
  v_antigo := to_jsonb(old) - 'transacao_fechamento';
  if v_novo = v_antigo then
    return new;
  end if;
  -- the file runs
  if (v_novo - v_arquivos) = (v_antigo - v_arquivos) then
    return new;
  end if;
  -- the reopen
  if new.data_fechamento is null and new.usuario_fechamento is null
     and (v_novo - 'data_fechamento' - 'usuario_fechamento') = (v_antigo - 'data_fechamento' - 'usuario_fechamento') then
    if extract(year from old.data_inicial) < 2012 then
      raise exception 'Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012.';
    end if;
    if exists (select 1
                 from kardo_fis.apuracao_icms p
                where p.codigo_empresa = old.codigo_empresa
                  and p.id_apuracao_icms <> old.id_apuracao_icms
                  and p.tipo = 'P'
                  and p.data_inicial > old.data_final
                  and p.data_fechamento is not null
                  and not exists (select 1 from kardo_fis.relacionamento_apuracao_icms r
                                   where r.id_apuracao_icms_parcial = p.id_apuracao_icms)) then
      raise exception 'Operação não permitida! Existem períodos de apuração posterior ao atual já fechados.';
    end if;
    return new;
  end if;
  perform kardo_fis.recusa_apuracao_fechada();
  return null;
end
$$;

create or replace trigger tg_apuracao_icms_fechada
  before insert or update or delete on kardo_fis.apuracao_icms
  for each row execute function kardo_fis.tg_apuracao_icms_fechada();

-- The assessments a child row belongs to.
create or replace function kardo_fis.apuracoes_do_registro(p_tabela text, p_linha jsonb) returns integer[]
  language sql stable
as $$
  select case p_tabela
    when 'apuracao_ipi' then array[(p_linha->>'id_apuracao_ipi')::integer]
    when 'apuracao_ipi_item' then array[(p_linha->>'id_apuracao_ipi')::integer]
    when 'apuracao_icms_st' then array[(p_linha->>'id_apuracao_icms')::integer]
    when 'apuracao_difal' then array[(p_linha->>'id_apuracao_icms')::integer]
    when 'apuracao_icms_item' then array[(p_linha->>'id_apuracao_icms')::integer]
    when 'apuracao_icms_st_item' then
      array[(p_linha->>'id_apuracao_icms')::integer,
            (select s.id_apuracao_icms from kardo_fis.apuracao_icms_st s
              where s.id_apuracao_icms_st = (p_linha->>'id_apuracao_icms_st')::integer)]
    when 'apuracao_difal_item' then
      array[(select d.id_apuracao_icms from kardo_fis.apuracao_difal d
              where d.id_apuracao_difal = (p_linha->>'id_apuracao_difal')::integer)]
    when 'historico_icms_doc_itens' then
      array[(select i.id_apuracao_icms
               from kardo_fis.historico_icms_doc d
               join kardo_fis.apuracao_icms_item i on i.id_apuracao_icms_item = d.id_apuracao_icms_item
              where d.id_historico_icms_doc = (p_linha->>'id_historico_icms_doc')::integer)]
    when 'relacionamento_apuracao_icms' then
      array[(p_linha->>'id_apuracao_icms_principal')::integer, (p_linha->>'id_apuracao_icms_parcial')::integer]
    else
      -- ressarcimento, historico_icms_inf_adicionais, historico_icms_doc
      array[(select i.id_apuracao_icms from kardo_fis.apuracao_icms_item i
              where i.id_apuracao_icms_item = (p_linha->>'id_apuracao_icms_item')::integer)]
  end
$$;

create or replace function kardo_fis.tg_filho_apuracao_fechada() returns trigger
  language plpgsql
as $$
declare
  v_ids integer[] := '{}';
begin
  if kardo_fis.dono_do_esquema() then
    return case when tg_op = 'DELETE' then old else new end;
  end if;
  if tg_op = 'UPDATE' and to_jsonb(new) = to_jsonb(old) then
    return new;
  end if;
  if tg_op in ('UPDATE', 'DELETE') then
    v_ids := v_ids || kardo_fis.apuracoes_do_registro(tg_table_name, to_jsonb(old));
  end if;
  if tg_op in ('UPDATE', 'INSERT') then
    v_ids := v_ids || kardo_fis.apuracoes_do_registro(tg_table_name, to_jsonb(new));
  end if;
  if exists (select 1 from unnest(v_ids) i where kardo_fis.apuracao_bloqueada(i)) then
    perform kardo_fis.recusa_apuracao_fechada();
  end if;
  return case when tg_op = 'DELETE' then old else new end;
end
$$;

do $$
declare
  v_tabela text;
begin
  foreach v_tabela in array array['apuracao_ipi', 'apuracao_ipi_item', 'apuracao_icms_st', 'apuracao_icms_st_item',
      'apuracao_difal', 'apuracao_difal_item', 'apuracao_icms_item', 'ressarcimento',
      'historico_icms_inf_adicionais', 'historico_icms_doc', 'historico_icms_doc_itens',
      'relacionamento_apuracao_icms'] loop
    execute format('create or replace trigger tg_%1$s_fechada before insert or update or delete on kardo_fis.%1$I '
                   'for each row execute function kardo_fis.tg_filho_apuracao_fechada()', v_tabela);
  end loop;
end
$$;
