-- Sequences read with nextval('schema.name').
set client_min_messages = warning;
create sequence if not exists kardo_fis.sq_apuracao_icms;
create sequence if not exists kardo_fis.sq_relaciona_apuracao_icms;
create sequence if not exists kardo_fis.sq_inventario_efd;
