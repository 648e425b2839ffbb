-- The role KARDO_USER is enabled by membership alone (SET ROLE kardo_user):
-- the clerk's own login is the identity, and no statement carries a secret.
-- A database loaded before keeps nothing of the former role password.
set client_min_messages = warning;
drop function if exists kardo.habilita_papel(text);
drop function if exists kardo.confere_senha_papel(text);
drop function if exists kardo.define_senha_papel(text);
drop table if exists kardo_privado.senha_papel;
drop extension if exists pgcrypto;
