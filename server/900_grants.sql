-- Privileges of KARDO_USER on every object of the system's schemas. Runs last:
-- objects added by the scripts before it are covered. The schema
-- kardo_privado is never granted: its tables are reached only through the
-- per-session views and the functions.
set client_min_messages = warning;
do $$
declare
  v_schema text;
begin
  foreach v_schema in array array['kardo', 'kardo_fis', 'kardo_ven', 'kardo_mat', 'kardo_fin',
      'kardo_pec', 'kardo_pcp', 'kardo_nfe', 'kardo_ger', 'kardo_pdv', 'kardo_coop',
      'pkg_kardo', 'pkg_erro', 'pkg_inconsistencia_contabil',
      'pkg_apuracao_icms', 'pkg_apuracao_icms_st', 'pkg_apuracao_difal', 'pkg_inconsistencia_fiscal'] loop
    execute format('grant usage on schema %I to kardo_user', v_schema);
    execute format('grant select, insert, update, delete on all tables in schema %I to kardo_user', v_schema);
    execute format('grant usage, select on all sequences in schema %I to kardo_user', v_schema);
  end loop;
end
$$;

-- Kept by the administrators: users only read them.
revoke insert, update, delete on kardo.permissao_tela from kardo_user;
revoke insert, update, delete on kardo.mensagem_erro from kardo_user;
revoke insert, update, delete on kardo.permissao_empresa_usuario from kardo_user;
revoke insert, update, delete on kardo_fis.tabela_obrigacao_icms from kardo_user;
revoke insert, update, delete on kardo_fis.efd_clas_estabelecimento from kardo_user;
revoke insert, update, delete on kardo_fis.v_efd_clas_estabelecimento from kardo_user;
revoke insert, update, delete on kardo_fis.dief_outras_obrigacoes from kardo_user;
-- The ledger's movement and the assessment in the DIEF's terms are only read here.
revoke insert, update, delete on kardo_fis.saldo_conta from kardo_user;
revoke insert, update, delete on kardo_fis.v_apuracao_dief from kardo_user;
-- The audit log is only ever added to, and only through kardo.grava_log_kardo,
-- which writes the session's user and the server's time itself.
revoke insert, update, delete on kardo.log_kardo from kardo_user;
revoke execute on function kardo.grava_log_kardo(text, text, text) from public;
grant execute on function kardo.grava_log_kardo(text, text, text) to kardo_user;
-- Only the schema owner changes the installation's configuration.
revoke insert, update, delete on kardo.config_kardo from kardo_user;

-- A login reaches nothing of the system until it enables KARDO_USER.
revoke usage on schema kardo from public;
-- Kept by the triggers of the item tables.
revoke insert, update, delete on kardo_fis.total_documento from kardo_user;
-- The generation stamps and the stored files are written only through this function.
revoke execute on function kardo_fis.grava_arquivo_gerado(integer, text, bytea) from public;
grant execute on function kardo_fis.grava_arquivo_gerado(integer, text, bytea) to kardo_user;
