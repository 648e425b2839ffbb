-- Application role. Roles are cluster-wide: several databases load this script.
set client_min_messages = warning;
do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'kardo_user') then
    create role kardo_user nologin;
  end if;
end
$$;
