-- Company and screen of the session, permissions, session formats, text routines.
\set QUIET on
do $$
begin
  assert pkg_kardo.get_empresa() is null, 'no company before set_empresa';
  perform pkg_kardo.set_empresa(7);
  assert pkg_kardo.get_empresa() = 7, 'company set';
  perform pkg_kardo.set_empresa(1.0);
  assert pkg_kardo.get_empresa() = 1, 'company from a float';
  perform pkg_kardo.set_empresa(null);
  assert pkg_kardo.get_empresa() is null, 'company cleared';
end $$;

insert into kardo.permissao_tela (usuario, tela, no_insert, no_update, no_delete)
values (upper(session_user), 'F_ApuracaoIcmsIPI', 1, 0, 1);
do $$
begin
  assert (pkg_kardo.get_no_insert(), pkg_kardo.get_no_update(), pkg_kardo.get_no_delete()) = (0, 0, 0),
         'no screen: nothing denied';
  perform pkg_kardo.set_tela('F_APURACAOICMSIPI');
  assert (pkg_kardo.get_no_insert(), pkg_kardo.get_no_update(), pkg_kardo.get_no_delete()) = (1, 0, 1),
         'denials of the screen, name in any case';
  perform pkg_kardo.set_tela('F_ParametroLivros');
  assert (pkg_kardo.get_no_insert(), pkg_kardo.get_no_update(), pkg_kardo.get_no_delete()) = (0, 0, 0),
         'screen without a row: nothing denied';
end $$;
delete from kardo.permissao_tela;

select kardo.set_nls_parameters();
select kardo.set_nls_parameters();
do $$
begin
  assert current_setting('DateStyle') = 'ISO, DMY', 'date style';
  assert '01/02/2024'::date = date '2024-02-01', 'day first';
  assert localtimestamp(0)::text ~ '^\d{4}-\d{2}-\d{2} ', 'ISO output';
end $$;

-- text routines: (input, retira_espacos, tira_acento)
do $$
declare
  r record;
begin
  for r in select * from (values
      ('  Vale   do  Tietê ', 'Vale do Tietê', '  Vale   do  Tiete '),
      ('SÃO JOSÉ Nº 1ª', 'SÃO JOSÉ Nº 1ª', 'SAO JOSE No 1a'),
      ('ação çÇ üÜ', 'ação çÇ üÜ', 'acao cC uU'),
      ('Straße 5€ Ü', 'Straße 5€ Ü', 'Straße 5€ U'),
      ('a' || chr(9) || ' b', 'a' || chr(9) || ' b', 'a' || chr(9) || ' b'),
      ('   ', null, '   '),
      (null, null, null)) as t(entrada, sem_espacos, sem_acento)
  loop
    assert kardo.retira_espacos(r.entrada) is not distinct from r.sem_espacos,
           format('retira_espacos(%L) = %L', r.entrada, kardo.retira_espacos(r.entrada));
    assert kardo.tira_acento(r.entrada) is not distinct from r.sem_acento,
           format('tira_acento(%L) = %L', r.entrada, kardo.tira_acento(r.entrada));
  end loop;
end $$;

-- configuration and company of the demonstration
do $$
begin
  assert (select count(*) from kardo.config_kardo) = 1, 'one configuration row';
  assert (select ativa_log_auditoria from kardo.config_kardo) = 0, 'audit on in the demo';
  assert (select cgc from kardo_fis.empresa where codigo_empresa = 1) = '45723174000110', 'demo company';
  assert (select c.codigo_municipio_ibge from kardo_fis.empresa e
            join kardo_fin.cep p on p.cep = e.cep join kardo_fin.cidade c on c.id_cidade = p.codigo_cidade
           where e.codigo_empresa = 1) = '3550308', 'city of the company';
  assert nextval('kardo_fis.sq_apuracao_icms') > 0, 'sequence';
end $$;
