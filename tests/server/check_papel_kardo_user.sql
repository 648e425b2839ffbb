-- KARDO_USER is enabled by membership alone; a login outside it gets nothing,
-- and nothing of a role password is left. Needs a superuser (creates login roles).
\set QUIET on
do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'kardo_check_usuario') then
    create role kardo_check_usuario login noinherit;
  end if;
  if not exists (select 1 from pg_roles where rolname = 'kardo_check_estranho') then
    create role kardo_check_estranho login;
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

do $$
begin
  assert to_regproc('kardo.habilita_papel') is null and to_regproc('kardo.confere_senha_papel') is null
         and to_regproc('kardo.define_senha_papel') is null, 'no role password functions';
  assert to_regclass('kardo_privado.senha_papel') is null, 'no role password table';
end $$;

set session authorization kardo_check_estranho;
do $$
begin
  assert pg_temp.erro_de('set role kardo_user') like 'permission denied to set role%', 'only members';
  assert pg_temp.erro_de('select pkg_kardo.get_empresa()') like 'permission denied%', 'no package';
  assert pg_temp.erro_de('select kardo.sysdate()') like 'permission denied%', 'no schema kardo';
end $$;
reset session authorization;

set session authorization kardo_check_usuario;
do $$
begin
  assert pg_temp.erro_de('select * from kardo_fis.empresa') like 'permission denied%', 'no rights before the role';
  assert pg_temp.erro_de('select * from kardo.kardo_session') like 'permission denied%', 'no session rows before the role';
end $$;
set role kardo_user;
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

drop role kardo_check_estranho;
revoke kardo_user from kardo_check_usuario;
drop role kardo_check_usuario;
