-- KARDO_USER is enabled only with the stored password; the password never
-- appears in a message. Needs a superuser (creates a login role).
\set QUIET on
delete from kardo_privado.senha_papel;
do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'kardo_check_usuario') then
    create role kardo_check_usuario login noinherit;
  end if;
end $$;
grant kardo_user to kardo_check_usuario;

create function pg_temp.erro_de(p_comando text) returns text language plpgsql as $$
begin
  execute p_comando;
  return null;
exception when others then
  return sqlerrm;
end $$;

set session authorization kardo_check_usuario;
do $$
begin
  assert pg_temp.erro_de('select * from kardo_fis.empresa') like 'permission denied%', 'no rights before the role';
  assert pg_temp.erro_de('select kardo.habilita_papel(''Segredo#123'')')
         = 'Senha do papel KARDO_USER não cadastrada no servidor.', 'no password stored: refused';
  assert pg_temp.erro_de('select kardo.define_senha_papel(''outra'')') like 'permission denied%',
         'users cannot set the password';
  assert pg_temp.erro_de('select * from kardo_privado.senha_papel') like 'permission denied%', 'hash unreadable';
end $$;
reset session authorization;

select kardo.define_senha_papel('Segredo#123');
do $$
begin
  assert pg_temp.erro_de('select kardo.define_senha_papel('''')') = 'A senha do papel KARDO_USER não pode ser vazia.',
         'empty password refused';
  assert (select hash from kardo_privado.senha_papel) not like '%Segredo%', 'only a hash stored';
end $$;

do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'kardo_check_estranho') then
    create role kardo_check_estranho login;
  end if;
end $$;
set session authorization kardo_check_estranho;
do $$
begin
  assert pg_temp.erro_de('select kardo.habilita_papel(''Segredo#123'')')
         = 'O usuário KARDO_CHECK_ESTRANHO não é membro do papel KARDO_USER.', 'only members';
end $$;
reset session authorization;
drop role kardo_check_estranho;

set session authorization kardo_check_usuario;
do $$
begin
  assert pg_temp.erro_de('select kardo.habilita_papel(''Errada#456'')') = 'Senha do papel KARDO_USER inválida.',
         'wrong password refused, without the password';
  assert pg_temp.erro_de('select kardo.habilita_papel(null)') = 'Senha do papel KARDO_USER inválida.', 'Null refused';
  assert current_user = 'kardo_check_usuario', 'role not enabled by a refusal';
end $$;
select kardo.habilita_papel('Segredo#123');
do $$
begin
  assert current_user = 'kardo_user' and session_user = 'kardo_check_usuario', 'role enabled';
  assert (select count(*) from kardo_fis.empresa) >= 0, 'tables readable';
  insert into kardo.kardo_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '1', 1);
  delete from kardo.kardo_session;
  assert pg_temp.erro_de('select * from kardo_privado.kardo_session') like 'permission denied%',
         'per-session table only through its view';
  assert pg_temp.erro_de('insert into kardo.permissao_tela (usuario, tela) values (''X'', ''Y'')') like 'permission denied%',
         'permissions kept by the administrators';
  assert pg_temp.erro_de('delete from kardo.log_kardo') like 'permission denied%', 'audit rows not deleted';
end $$;
reset role;
reset session authorization;

delete from kardo_privado.senha_papel;
revoke kardo_user from kardo_check_usuario;
drop role kardo_check_usuario;
