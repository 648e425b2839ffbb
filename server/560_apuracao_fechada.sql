-- A closed assessment (data_fechamento set) and its child rows are read-only
-- for every client. Allowed on a closed row: an update that changes nothing;
-- the reopen (only the two stamps go back to null, the period starts in 2012
-- or later and no later main period of the company is closed); the settings
-- the file runs keep (the DIEF settings, the accounting account of EFD layouts
-- 008/009); and everything inside the transaction that closed the row (its
-- totals, then the IPI, ST and DIFAL rewrites and the partials' stamps). The
-- close stamps are the server's own (the session's user and the server's
-- clock, whatever the client sends), and every close and reopen writes an
-- audit row. A row is never inserted closed. The generation stamps and the
-- stored files are written only by kardo_fis.grava_arquivo_gerado, which audits
-- each of them. The owner
-- of the schema, who loads the scripts and the demo data, is exempt.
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

-- Who generated each kind of file and when, and the stored files.
create or replace function kardo_fis.colunas_geracao() returns text[]
  language sql immutable
as $$
  select array['usuario_geracao_efd', 'data_geracao_efd', 'usuario_geracao_sintegra', 'data_geracao_sintegra',
               'usuario_geracao_gia', 'data_geracao_gia', 'usuario_geracao_dma', 'data_geracao_dma',
               'usuario_geracao_dime', 'data_geracao_dime', 'usuario_geracao_pgvat', 'data_geracao_pgvat',
               'usuario_geracao_dief', 'data_geracao_dief',
               'arquivo_efd_fiscal', 'arquivo_gia', 'arquivo_sintegra', 'arquivo_pgvat', 'arquivo_dief']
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

create or replace function kardo_fis.recusa_geracao() returns void
  language plpgsql
as $$
begin
  raise exception 'Operação não permitida! O registro da geração dos arquivos é gravado somente pelo servidor.'
    using errcode = 'P0001';
end
$$;

-- The close stamps of an assessment and of its IPI row are the server's: a
-- close takes those of the assessment the row belongs to when that one is
-- closed (the IPI row of an assessment, a partial of a main one), else the
-- session's user and the server's clock; a closed row keeps its stamps; an
-- open row has none. Runs before the guards below.
create or replace function kardo_fis.tg_carimbo_fechamento() returns trigger
  language plpgsql
as $$
declare
  v_usuario varchar(63);
  v_data timestamp(0);
begin
  if kardo_fis.dono_do_esquema() then
    return new;
  end if;
  if new.data_fechamento is null then
    new.usuario_fechamento := null;
  elsif tg_op = 'UPDATE' and old.data_fechamento is not null then
    new.data_fechamento := old.data_fechamento;
    new.usuario_fechamento := old.usuario_fechamento;
  else
    select a.usuario_fechamento, a.data_fechamento into v_usuario, v_data
      from kardo_fis.apuracao_icms a
     where a.data_fechamento is not null
       and a.id_apuracao_icms = case tg_table_name
                                  when 'apuracao_ipi' then (to_jsonb(new)->>'id_apuracao_ipi')::integer
                                  else kardo_fis.principal_da_parcial((to_jsonb(new)->>'id_apuracao_icms')::integer)
                                end;
    new.usuario_fechamento := coalesce(v_usuario, upper(session_user));
    new.data_fechamento := coalesce(v_data, kardo.sysdate());
  end if;
  return new;
end
$$;

create or replace trigger tg_apuracao_icms_carimbo
  before insert or update on kardo_fis.apuracao_icms
  for each row execute function kardo_fis.tg_carimbo_fechamento();
create or replace trigger tg_apuracao_ipi_carimbo
  before insert or update on kardo_fis.apuracao_ipi
  for each row execute function kardo_fis.tg_carimbo_fechamento();

-- The named columns of a row.
create or replace function kardo_fis.colunas_da_linha(p_linha jsonb, p_colunas text[]) returns jsonb
  language sql immutable
as $$
  select coalesce(jsonb_object_agg(c.key, c.value), '{}') from jsonb_each(p_linha) c where c.key = any (p_colunas)
$$;

-- The assessment in an audit row: " Apuração: id Empresa: c Período: DD/MM/YYYY a DD/MM/YYYY".
create or replace function kardo_fis.descricao_auditoria(p_linha kardo_fis.apuracao_icms) returns text
  language sql stable
as $$
  select ' Apuração: ' || p_linha.id_apuracao_icms || ' Empresa: ' || p_linha.codigo_empresa
         || ' Período: ' || to_char(p_linha.data_inicial, 'DD/MM/YYYY') || ' a '
         || to_char(p_linha.data_final, 'DD/MM/YYYY')
$$;

-- One audit row of a close or a reopen.
create or replace function kardo_fis.registra_fechamento(p_acao text, p_linha kardo_fis.apuracao_icms) returns void
  language sql
as $$
  select kardo.grava_log_kardo('KARDO_FIS.APURACAO_ICMS', p_acao, kardo_fis.descricao_auditoria(p_linha))
$$;

create or replace function kardo_fis.tg_apuracao_icms_fechada() returns trigger
  language plpgsql
as $$
declare
  -- settings the file runs keep on a closed period
  v_arquivos constant text[] := array['codigo_conta_contabil',
    'tipo_declaracao_dief', 'tipo_tributacao_imposto_dief', 'tipo_contribuinte_dief',
    'forma_tributacao_imposto_dief', 'troca_municipio_dief', 'nome_contador_dief', 'cpf_contador_dief',
    'crc_contador_dief', 'email_contador_dief', 'telefone_contador_dief', 'uf_contador_dief',
    'gera_dados_ano_anterior'];
  v_geracao constant text[] := kardo_fis.colunas_geracao();
  v_dono constant boolean := kardo_fis.dono_do_esquema();
  v_novo jsonb;
  v_antigo jsonb;
begin
  if tg_op = 'INSERT' then
    new.transacao_fechamento := case when new.data_fechamento is not null then pg_current_xact_id() end;
    if not v_dono then
      if new.data_fechamento is not null then
        raise exception 'Operação não permitida! Uma apuração não pode ser incluída já fechada.';
      end if;
      if jsonb_strip_nulls(kardo_fis.colunas_da_linha(to_jsonb(new), v_geracao)) <> '{}' then
        perform kardo_fis.recusa_geracao();
      end if;
    end if;
    return new;
  end if;
  if tg_op = 'UPDATE' and not v_dono then
    if kardo_fis.colunas_da_linha(to_jsonb(new), v_geracao) <> kardo_fis.colunas_da_linha(to_jsonb(old), v_geracao) then
      perform kardo_fis.recusa_geracao();
    end if;
  end if;
  if tg_op = 'UPDATE' then
    if old.data_fechamento is null then
      new.transacao_fechamento := case when new.data_fechamento is not null then pg_current_xact_id() end;
    else
      new.transacao_fechamento := case when new.data_fechamento is not null then old.transacao_fechamento end;
    end if;
  end if;
  if v_dono then
    return case when tg_op = 'DELETE' then old else new end;
  end if;
  if old.data_fechamento is null then
    if tg_op = 'UPDATE' and new.data_fechamento is not null then
      perform kardo_fis.registra_fechamento('Fechamento', new);
    end if;
    return case when tg_op = 'DELETE' then old else new end;
  end if;
  if old.transacao_fechamento = pg_current_xact_id() then
    if tg_op = 'UPDATE' and new.data_fechamento is null then
      perform kardo_fis.registra_fechamento('Reabertura', new);
    end if;
    return case when tg_op = 'DELETE' then old else new end;
  end if;
  if tg_op = 'DELETE' then
    perform kardo_fis.recusa_apuracao_fechada();
  end if;
  -- what the triggers keep themselves
  v_novo := to_jsonb(new) - 'transacao_fechamento' - 'principal_do_periodo';
  v_antigo := to_jsonb(old) - 'transacao_fechamento' - 'principal_do_periodo';
  if v_novo = v_antigo then
    return new;
  end if;
  -- the file runs
  if (v_novo - v_arquivos) = (v_antigo - v_arquivos) then
    return new;
  end if;
  -- the reopen
  if new.data_fechamento is null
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
    perform kardo_fis.registra_fechamento('Reabertura', new);
    return new;
  end if;
  perform kardo_fis.recusa_apuracao_fechada();
  return null;
end
$$;

create or replace trigger tg_apuracao_icms_fechada
  before insert or update or delete on kardo_fis.apuracao_icms
  for each row execute function kardo_fis.tg_apuracao_icms_fechada();

-- Records a generated file of a closed assessment of a company the session may
-- use (kardo.permissao_empresa, as the windows list them): the session's user and
-- the server's time in the stamps of its kind, and the file's bytes in the row's
-- column of that kind (DMA and DIME keep none); a kind whose file is kept takes
-- no empty or missing file. Every call writes an audit row (form
-- KARDO_FIS.APURACAO_ICMS, action "Geração de Arquivo"), whatever the audit
-- setting: the assessment, the kind and, for a kept file, its size and the hex
-- SHA-256 of its bytes.
create or replace function kardo_fis.grava_arquivo_gerado(p_id_apuracao_icms integer, p_tipo text, p_arquivo bytea)
  returns void
  language plpgsql
  security definer
  set search_path = pg_catalog, pg_temp
as $$
declare
  v_tipo constant text := upper(btrim(p_tipo));
  v_coluna text;
  v_linha kardo_fis.apuracao_icms;
  v_observacao text;
begin
  if v_tipo is null or v_tipo not in ('EFD', 'SINTEGRA', 'GIA', 'DMA', 'DIME', 'PGVAT', 'DIEF') then
    raise exception 'Tipo de arquivo desconhecido: %.', p_tipo;
  end if;
  select a.* into v_linha
    from kardo_fis.apuracao_icms a
   where a.id_apuracao_icms = p_id_apuracao_icms
     for update;
  if not found then
    raise exception 'Apuração % não cadastrada.', p_id_apuracao_icms;
  end if;
  if kardo.permissao_empresa(v_linha.codigo_empresa) <> 1 then
    raise exception 'Operação não permitida! O usuário não tem permissão para a empresa %.', v_linha.codigo_empresa;
  end if;
  if v_linha.data_fechamento is null then
    raise exception 'Atenção! Para gerar o Arquivo % é necessário que a Apuração ICMS para este período esteja Fechada! Por favor, verifique! ',
      v_tipo;
  end if;
  v_coluna := case v_tipo when 'EFD' then 'arquivo_efd_fiscal' when 'GIA' then 'arquivo_gia'
                          when 'SINTEGRA' then 'arquivo_sintegra' when 'PGVAT' then 'arquivo_pgvat'
                          when 'DIEF' then 'arquivo_dief' end;
  v_observacao := kardo_fis.descricao_auditoria(v_linha) || ' Arquivo: ' || v_tipo;
  if v_coluna is not null then
    if coalesce(length(p_arquivo), 0) = 0 then
      raise exception 'O arquivo % gerado está vazio e não foi gravado na apuração.', v_tipo;
    end if;
    v_observacao := v_observacao || ' Tamanho: ' || length(p_arquivo) || ' bytes SHA-256: '
                    || encode(sha256(p_arquivo), 'hex');
  end if;
  execute format('update kardo_fis.apuracao_icms set usuario_geracao_%1$s = upper(session_user), '
                 'data_geracao_%1$s = kardo.sysdate()%2$s where id_apuracao_icms = $1',
                 lower(v_tipo),
                 case when v_coluna is not null then format(', %I = $2', v_coluna) else '' end)
    using p_id_apuracao_icms, p_arquivo;
  perform kardo.grava_log_kardo('KARDO_FIS.APURACAO_ICMS', 'Geração de Arquivo', v_observacao);
end
$$;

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
