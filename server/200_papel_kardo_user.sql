-- Password of the role KARDO_USER, for a module that opens a connection of its
-- own. Only a salted bcrypt hash is kept, in a table that no user can read.
set client_min_messages = warning;
create table if not exists kardo_privado.senha_papel (
  papel      varchar(63) primary key,
  hash       text not null,
  alterado_em timestamp(0) not null default localtimestamp(0)
);
revoke all on kardo_privado.senha_papel from public;

-- Sets the password (administrators only). No password is built in.
create or replace function kardo.define_senha_papel(p_senha text) returns void
  language plpgsql volatile
  security definer
  set search_path = pg_catalog, pg_temp
  set log_min_error_statement = panic
as $$
begin
  if coalesce(p_senha, '') = '' then
    raise exception 'A senha do papel KARDO_USER não pode ser vazia.';
  end if;
  insert into kardo_privado.senha_papel (papel, hash)
  values ('kardo_user', kardo_privado.crypt(p_senha, kardo_privado.gen_salt('bf', 10)))
  on conflict (papel) do update set hash = excluded.hash, alterado_em = excluded.alterado_em;
end
$$;
revoke execute on function kardo.define_senha_papel(text) from public;

-- Refuses a wrong password, and any password while none is stored. The
-- messages never carry the password, and the server log leaves out the
-- statement of a refusal (it may hold the password as a literal).
create or replace function kardo.confere_senha_papel(p_senha text) returns void
  language plpgsql stable
  security definer
  set search_path = pg_catalog, pg_temp
  set log_min_error_statement = panic
as $$
declare
  v_hash text;
begin
  select s.hash into v_hash from kardo_privado.senha_papel s where s.papel = 'kardo_user';
  if v_hash is null then
    raise exception 'Senha do papel KARDO_USER não cadastrada no servidor.'
      using errcode = '28P01';
  end if;
  if not pg_has_role(session_user, 'kardo_user', 'MEMBER') then
    raise exception 'O usuário % não é membro do papel KARDO_USER.', upper(session_user)
      using errcode = '42501';
  end if;
  if p_senha is null or kardo_privado.crypt(p_senha, v_hash) <> v_hash then
    raise exception 'Senha do papel KARDO_USER inválida.'
      using errcode = '28P01';
  end if;
end
$$;

-- Checks the password and enables the role for the session. The caller binds
-- the password as a parameter, so that a failed statement's log shows "$1".
create or replace function kardo.habilita_papel(p_senha text) returns void
  language plpgsql volatile
as $$
begin
  perform kardo.confere_senha_papel(p_senha);
  set role kardo_user;
end
$$;
