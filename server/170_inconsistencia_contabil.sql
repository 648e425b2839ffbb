-- Accounting-posting inconsistencies, private to the server session: the
-- inconsistency window lists and then deletes every row it sees.
set client_min_messages = warning;
create table if not exists kardo_privado.inconsistencia_contabilizacao (
  id_inconsistencia bigint generated always as identity primary key,
  sessao          text not null default kardo.session_key(),
  codigo_empresa  integer,
  data            timestamp(0),
  chave           varchar(100),
  especie         varchar(60),
  documento       varchar(60),
  descricao_erro  text
);
create index if not exists ix_inconsistencia_sessao on kardo_privado.inconsistencia_contabilizacao (sessao);

create or replace view kardo_fis.inconsistencia_contabilizacao with (security_barrier) as
  select codigo_empresa, data, chave, especie, documento, descricao_erro
    from kardo_privado.inconsistencia_contabilizacao
   where sessao = (select kardo.session_key())
  with local check option;

-- Package PKG_INCONSISTENCIA_CONTABIL.
-- The pending list must outlive the error that announces it ("CTB_ONLINE"):
-- that error rolls back every table write of its transaction. A prepared
-- statement lives as long as the session and no rollback removes it, so the
-- list is kept as the jsonb value of one prepared statement of the session.
-- Security invoker on purpose: the statement runs with the caller's rights.

create or replace function pkg_inconsistencia_contabil.pendentes() returns jsonb
  language plpgsql volatile
as $$
declare
  v_lista jsonb;
begin
  if exists (select 1 from pg_catalog.pg_prepared_statements
              where name = 'pkg_inconsistencia_contabil_pendentes') then
    execute 'execute pkg_inconsistencia_contabil_pendentes' into v_lista;
  end if;
  return coalesce(v_lista, '[]'::jsonb);
end
$$;

-- Records one pending inconsistency of the session.
create or replace function pkg_inconsistencia_contabil.adiciona_inconsistencia(
    p_codigo_empresa numeric, p_data timestamp, p_chave text, p_especie text,
    p_documento text, p_descricao_erro text)
  returns void
  language plpgsql volatile
as $$
declare
  v_lista jsonb;
begin
  v_lista := pkg_inconsistencia_contabil.pendentes()
             || jsonb_build_array(jsonb_build_object(
                  'codigo_empresa', p_codigo_empresa, 'data', p_data::timestamp(0),
                  'chave', p_chave, 'especie', p_especie, 'documento', p_documento,
                  'descricao_erro', p_descricao_erro));
  perform pkg_inconsistencia_contabil.zera_inconsistencia();
  execute format('prepare pkg_inconsistencia_contabil_pendentes as select %L::jsonb', v_lista::text);
end
$$;

-- Writes the session's pending inconsistencies into INCONSISTENCIA_CONTABILIZACAO.
create or replace function pkg_inconsistencia_contabil.grava_inconsistencia() returns void
  language plpgsql volatile
as $$
begin
  insert into kardo_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  select i.codigo_empresa, i.data, i.chave, i.especie, i.documento, i.descricao_erro
    from jsonb_to_recordset(pkg_inconsistencia_contabil.pendentes())
         as i(codigo_empresa numeric, data timestamp(0), chave text, especie text,
              documento text, descricao_erro text);
end
$$;

-- Clears the session's pending inconsistencies.
create or replace function pkg_inconsistencia_contabil.zera_inconsistencia() returns void
  language plpgsql volatile
as $$
begin
  if exists (select 1 from pg_catalog.pg_prepared_statements
              where name = 'pkg_inconsistencia_contabil_pendentes') then
    execute 'deallocate pkg_inconsistencia_contabil_pendentes';
  end if;
end
$$;
