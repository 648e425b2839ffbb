-- Package PKG_KARDO: the session's company and the permissions of the current screen.
set client_min_messages = warning;

-- Denials per user and screen; no row denies nothing.
create table if not exists kardo.permissao_tela (
  usuario   varchar(30)  not null,
  tela      varchar(100) not null,
  no_insert smallint not null default 0 check (no_insert in (0, 1)),
  no_update smallint not null default 0 check (no_update in (0, 1)),
  no_delete smallint not null default 0 check (no_delete in (0, 1)),
  primary key (usuario, tela)
);
create unique index if not exists ux_permissao_tela on kardo.permissao_tela (usuario, upper(tela));

create or replace function pkg_kardo.set_empresa(p_empresa numeric) returns void
  language plpgsql volatile
as $$
begin
  perform set_config('kardo.empresa', coalesce(round(p_empresa)::bigint::text, ''), false);
end
$$;

create or replace function pkg_kardo.get_empresa() returns integer
  language sql stable
as $$
  select nullif(current_setting('kardo.empresa', true), '')::integer
$$;

-- The screen whose permissions the get_no_ functions answer for.
create or replace function pkg_kardo.set_tela(p_tela text) returns void
  language plpgsql volatile
as $$
begin
  perform set_config('kardo.tela', coalesce(p_tela, ''), false);
end
$$;

create or replace function pkg_kardo.get_tela() returns text
  language sql stable
as $$
  select nullif(current_setting('kardo.tela', true), '')
$$;

-- The session user's permission row for the current screen, if any.
create or replace function pkg_kardo.permissao_atual() returns kardo.permissao_tela
  language sql stable security definer set search_path = pg_catalog, pg_temp
as $$
  select p from kardo.permissao_tela p
   where p.usuario = upper(session_user) and upper(p.tela) = upper(pkg_kardo.get_tela())
$$;

-- 1 = denied for the session's user on the current screen; 0 otherwise.
create or replace function pkg_kardo.get_no_insert() returns integer
  language sql stable
as $$ select coalesce((pkg_kardo.permissao_atual()).no_insert::integer, 0) $$;

create or replace function pkg_kardo.get_no_update() returns integer
  language sql stable
as $$ select coalesce((pkg_kardo.permissao_atual()).no_update::integer, 0) $$;

create or replace function pkg_kardo.get_no_delete() returns integer
  language sql stable
as $$ select coalesce((pkg_kardo.permissao_atual()).no_delete::integer, 0) $$;
