-- Companies a user may see, and the display form of a CNPJ or CPF.
set client_min_messages = warning;

-- The companies each user may see, kept by the administrators. A user without
-- any row sees every company; a user with rows sees only those.
create table if not exists kardo.permissao_empresa_usuario (
  usuario        varchar(63) not null check (usuario = upper(usuario)),
  codigo_empresa integer not null,
  primary key (usuario, codigo_empresa)
);
-- A company cannot be deleted while users are limited to it: with its rows gone,
-- a user limited to deleted companies only would see every company.
alter table kardo.permissao_empresa_usuario
  drop constraint if exists permissao_empresa_usuario_codigo_empresa_fkey;
alter table kardo.permissao_empresa_usuario
  add constraint permissao_empresa_usuario_codigo_empresa_fkey
  foreign key (codigo_empresa) references kardo_fis.empresa (codigo_empresa);

-- 1 when the session's user may see the company, else 0 (also for a company
-- that does not exist, and for Null).
create or replace function kardo.permissao_empresa(p_codigo_empresa numeric) returns numeric
  language sql stable
as $$
  select case
           when exists (select 1 from kardo_fis.empresa e where e.codigo_empresa = p_codigo_empresa)
            and (not exists (select 1 from kardo.permissao_empresa_usuario p
                              where p.usuario = upper(session_user))
                 or exists (select 1 from kardo.permissao_empresa_usuario p
                             where p.usuario = upper(session_user) and p.codigo_empresa = p_codigo_empresa))
           then 1 else 0
         end
$$;

-- 14 digits as a CNPJ "99.999.999/9999-99", 11 digits as a CPF
-- "999.999.999-99"; anything else unchanged.
create or replace function kardo.formata_cnpj(p_numero text) returns text
  language sql immutable
as $$
  select case
           when p_numero ~ '^[0-9]{14}$' then
             substr(p_numero, 1, 2) || '.' || substr(p_numero, 3, 3) || '.' || substr(p_numero, 6, 3) || '/'
               || substr(p_numero, 9, 4) || '-' || substr(p_numero, 13, 2)
           when p_numero ~ '^[0-9]{11}$' then
             substr(p_numero, 1, 3) || '.' || substr(p_numero, 4, 3) || '.' || substr(p_numero, 7, 3) || '-'
               || substr(p_numero, 10, 2)
           else p_numero
         end
$$;
