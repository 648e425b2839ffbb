-- Schemas of the system, of the stored packages and of the private objects.
set client_min_messages = warning;
create schema if not exists kardo;
create schema if not exists kardo_fis;
create schema if not exists kardo_ven;
create schema if not exists kardo_mat;
create schema if not exists kardo_fin;
create schema if not exists kardo_pec;
create schema if not exists kardo_pcp;
create schema if not exists kardo_nfe;
create schema if not exists kardo_ger;
create schema if not exists kardo_pdv;
create schema if not exists kardo_coop;

-- One schema per stored package.
create schema if not exists pkg_kardo;
create schema if not exists pkg_erro;
create schema if not exists pkg_inconsistencia_contabil;
create schema if not exists pkg_apuracao_icms;
create schema if not exists pkg_apuracao_icms_st;
create schema if not exists pkg_apuracao_difal;
create schema if not exists pkg_inconsistencia_fiscal;

-- Tables behind the per-session views; never granted.
create schema if not exists kardo_privado;
revoke all on schema kardo_privado from public;

-- Server texts in English, so that the error translations match whatever the
-- cluster's locale, and the session formats of kardo.set_nls_parameters as the
-- database's defaults (both take effect on the next connection).
do $$
begin
  execute format('alter database %I set lc_messages = %L', current_database(), 'C');
  execute format('alter database %I set datestyle = %L', current_database(), 'ISO, DMY');
end
$$;
