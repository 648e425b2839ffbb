-- Assessment tables: a deleted assessment takes everything below it, its
-- partial assessments included; layout versions; company permissions; CNPJ
-- display; reference tables. Everything runs in one transaction, rolled back.
\set QUIET on
begin;

insert into kardo_fis.empresa (codigo_empresa, razao_social) values (9101, 'Apuração Um'), (9102, 'Apuração Dois');
insert into kardo_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) values (9101, 'Outros débitos', 'D', 0);
insert into kardo_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno) values (9101, 'Outros débitos', 'D', 0);

-- An assessment row with one row in every table below it. Its id is b; the
-- keys of its rows are b + 1, so every row tells its owner by key / 1000.
create function pg_temp.apuracao(b integer, inicio date, fim date) returns void
  language plpgsql as $$
begin
  insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final)
  values (b, 9101, 'P', inicio, fim);
  insert into kardo_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) values (b, 9101);
  insert into kardo_fis.apuracao_ipi_item (id_apuracao_ipi_item, id_apuracao_ipi, id_historico_ipi, valor)
  values (b + 1, b, 9101, 10);
  insert into kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) values (b + 1, b, 'SP');
  insert into kardo_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms,
                                               id_historico_icms, valor)
  values (b + 1, b + 1, b, 9101, 10);
  insert into kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem) values (b + 1, b, 'MG', 'D');
  insert into kardo_fis.apuracao_difal_item (id_apuracao_difal_item, id_apuracao_difal, id_historico_icms, valor)
  values (b + 1, b + 1, 9101, 10);
  insert into kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)
  values (b + 1, b, 9101, 10, 'M');
  insert into kardo_fis.ressarcimento (id_ressarcimento, id_apuracao_icms_item, tipo_tabela, valor)
  values (b + 1, b + 1, 'Q25', 10);
  insert into kardo_fis.historico_icms_inf_adicionais (id_hist_icms_adicionais, id_apuracao_icms_item, numero_processo)
  values (b + 1, b + 1, '123');
  insert into kardo_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item, numero_documento, tipo)
  values (b + 1, b + 1, 55, 'E');
  insert into kardo_fis.historico_icms_doc_itens (id_doc_item, id_historico_icms_doc, codigo_material, valor_ajuste)
  values (b + 1, b + 1, 7, 10);
end $$;

create function pg_temp.parcial(b integer, principal integer) returns void
  language sql as $$
  insert into kardo_fis.relacionamento_apuracao_icms
    (id_relacionamento_apuracao, id_apuracao_icms_parcial, id_apuracao_icms_principal)
  values (b, b, principal);
  -- the main assessment's copy of the partial's entry
  insert into kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor,
                                            origem, id_apuracao_icms_item_parcial)
  values (principal + 2, principal, 9101, 10, 'I', b + 1);
$$;

-- The owners (key / 1000) of the fixture's rows in each table: "table:owner,owner;..."
create function pg_temp.donos() returns text
  language plpgsql as $$
declare
  r record;
  v_donos text;
  v_resultado text := '';
begin
  for r in select * from (values
      ('apuracao_icms', 'id_apuracao_icms'), ('apuracao_ipi', 'id_apuracao_ipi'),
      ('apuracao_ipi_item', 'id_apuracao_ipi_item'), ('apuracao_icms_st', 'id_apuracao_icms_st'),
      ('apuracao_icms_st_item', 'id_apuracao_icms_st_item'), ('apuracao_difal', 'id_apuracao_difal'),
      ('apuracao_difal_item', 'id_apuracao_difal_item'), ('apuracao_icms_item', 'id_apuracao_icms_item'),
      ('ressarcimento', 'id_ressarcimento'), ('historico_icms_inf_adicionais', 'id_hist_icms_adicionais'),
      ('historico_icms_doc', 'id_historico_icms_doc'), ('historico_icms_doc_itens', 'id_doc_item'),
      ('relacionamento_apuracao_icms', 'id_relacionamento_apuracao')) as t(tabela, chave)
  loop
    execute format('select string_agg(d::text, '','' order by d) from (select %I / 1000 as d from kardo_fis.%I'
                   ' where %I between 91000000 and 91999999) x', r.chave, r.tabela, r.chave)
      into v_donos;
    v_resultado := v_resultado || r.tabela || ':' || coalesce(v_donos, '') || ';';
  end loop;
  return v_resultado;
end $$;

-- M with its partial P, and O with its partial Q.
select pg_temp.apuracao(91001000, '2025-03-01', '2025-03-31');
select pg_temp.apuracao(91002000, '2025-03-01', '2025-03-15');
select pg_temp.parcial(91002000, 91001000);
select pg_temp.apuracao(91003000, '2025-04-01', '2025-04-30');
select pg_temp.apuracao(91004000, '2025-04-01', '2025-04-15');
select pg_temp.parcial(91004000, 91003000);

-- Deleting M takes P and everything below both; O and Q stay whole.
delete from kardo_fis.apuracao_icms where id_apuracao_icms = 91001000;
do $$
begin
  assert pg_temp.donos() = 'apuracao_icms:91003,91004;apuracao_ipi:91003,91004;apuracao_ipi_item:91003,91004;'
         'apuracao_icms_st:91003,91004;apuracao_icms_st_item:91003,91004;apuracao_difal:91003,91004;'
         'apuracao_difal_item:91003,91004;apuracao_icms_item:91003,91003,91004;ressarcimento:91003,91004;'
         'historico_icms_inf_adicionais:91003,91004;historico_icms_doc:91003,91004;'
         'historico_icms_doc_itens:91003,91004;relacionamento_apuracao_icms:91004;',
         format('after deleting the main assessment: %s', pg_temp.donos());
end $$;

-- A partial deleted on its own: removing its link leaves its row to the
-- caller; removing the row takes its rows and the main's copy of its entry.
delete from kardo_fis.relacionamento_apuracao_icms where id_apuracao_icms_parcial = 91004000;
do $$
begin
  assert exists (select 1 from kardo_fis.apuracao_icms where id_apuracao_icms = 91004000),
         'the link alone went; the partial row stays while its main one exists';
end $$;
delete from kardo_fis.apuracao_icms where id_apuracao_icms = 91004000;
do $$
begin
  assert pg_temp.donos() = 'apuracao_icms:91003;apuracao_ipi:91003;apuracao_ipi_item:91003;'
         'apuracao_icms_st:91003;apuracao_icms_st_item:91003;apuracao_difal:91003;apuracao_difal_item:91003;'
         'apuracao_icms_item:91003;ressarcimento:91003;historico_icms_inf_adicionais:91003;'
         'historico_icms_doc:91003;historico_icms_doc_itens:91003;relacionamento_apuracao_icms:;',
         format('after deleting the partial assessment: %s', pg_temp.donos());
  assert (select id_apuracao_icms_item from kardo_fis.apuracao_icms_item
           where id_apuracao_icms = 91003000) = 91003001, 'the main keeps its own entry, not the copy';
end $$;

-- The partial's save writes its link first and its row afterwards, in one
-- transaction: the link's partial key is checked at commit.
do $$
begin
  insert into kardo_fis.relacionamento_apuracao_icms
    (id_relacionamento_apuracao, id_apuracao_icms_parcial, id_apuracao_icms_principal)
  values (91005000, 91005000, 91003000);
  begin
    set constraints all immediate;
    assert false, 'a link to a missing partial row was accepted';
  exception when foreign_key_violation then
    null;
  end;
  insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final)
  values (91005000, 9101, 'P', '2025-04-16', '2025-04-30');
  set constraints all immediate;
  set constraints all deferred;
end $$;

-- EFD layout codes: the day before and the first day of each code.
do $$
declare
  r record;
begin
  for r in select * from (values
      (timestamp '2008-12-31 23:59:59', null), ('2009-01-01', '002'), ('2009-12-31', '002'), ('2010-01-01', '003'),
      ('2010-12-31', '003'), ('2011-01-01', '004'), ('2011-12-31', '004'), ('2012-01-01', '005'),
      ('2012-06-30 23:59:59', '005'), ('2012-07-01', '006'), ('2012-12-31', '006'), ('2013-01-01', '007'),
      ('2013-12-31', '007'), ('2014-01-01', '008'), ('2014-12-31', '008'), ('2015-01-01', '009'),
      ('2015-12-31', '009'), ('2016-01-01', '010'), ('2016-12-31', '010'), ('2017-01-01', '011'),
      ('2017-12-31', '011'), ('2018-01-01', '012'), ('2018-12-31', '012'), ('2019-01-01', '013'),
      ('2019-12-31', '013'), ('2020-01-01', '014'), ('2020-12-31', '014'), ('2021-01-01', '015'),
      ('2021-12-31', '015'), ('2022-01-01', '016'), ('2022-12-31', '016'), ('2023-01-01 00:00:00', '017'),
      ('2026-05-01', '017'), (null, null)) as t(data, codigo)
  loop
    assert pkg_apuracao_icms.buscaversaoefdfiscal(r.data) is not distinct from r.codigo,
           format('EFD layout on %s: %s, expected %s', r.data, pkg_apuracao_icms.buscaversaoefdfiscal(r.data), r.codigo);
  end loop;
  -- as the list query calls them
  assert substr(pkg_apuracao_icms.BuscaVersaoPGVAT(timestamp '2024-03-01'), 1, 3) = '01', 'PGVAT layout';
  assert substr(pkg_apuracao_icms.BuscaVersaoDIEF(date_trunc('day', timestamp '2024-03-01 10:00')), 1, 8) = 'DIEF2024',
         'DIEF version';
  assert pkg_apuracao_icms.buscaversaopgvat(null) is null and pkg_apuracao_icms.buscaversaodief(null) is null,
         'no date, no version';
end $$;

-- kardo.formata_cnpj: (input, display)
do $$
declare
  r record;
begin
  for r in select * from (values
      ('45723174000110', '45.723.174/0001-10'), ('12345678909', '123.456.789-09'),
      ('4572317400011', '4572317400011'), ('457231740001100', '457231740001100'),
      ('45.723.174/0001-10', '45.723.174/0001-10'), (' 45723174000110', ' 45723174000110'),
      ('4572317400011X', '4572317400011X'), ('', ''), (null, null)) as t(entrada, saida)
  loop
    assert kardo.formata_cnpj(r.entrada) is not distinct from r.saida,
           format('formata_cnpj(%L) = %L', r.entrada, kardo.formata_cnpj(r.entrada));
  end loop;
end $$;

-- kardo.permissao_empresa: a user without rows sees every company, a user with
-- rows only those; other users' rows do not count.
do $$
begin
  delete from kardo.permissao_empresa_usuario;
  insert into kardo.permissao_empresa_usuario (usuario, codigo_empresa) values ('OUTRO_USUARIO', 9101);
  assert (kardo.permissao_empresa(9101), kardo.permissao_empresa(9102)) = (1, 1), 'no rows: every company';
  assert (kardo.permissao_empresa(9109), kardo.permissao_empresa(null)) = (0, 0), 'no such company';
  insert into kardo.permissao_empresa_usuario (usuario, codigo_empresa) values (upper(session_user), 9102);
  assert (kardo.permissao_empresa(9101), kardo.permissao_empresa(9102)) = (0, 1), 'only the listed company';
  -- Deleting the only company a user is limited to would widen the user to every company.
  begin
    delete from kardo_fis.empresa where codigo_empresa = 9102;
    assert false, 'a company that limits a user was deleted';
  exception when foreign_key_violation then
    null;
  end;
  assert kardo.permissao_empresa(9101) = 0, 'still limited';
end $$;

-- Reference tables: obligation codes with the ids the windows rely on
-- (0 reads as none, 90 is the FUNDERSUL default), the ten classifications.
do $$
begin
  assert (select string_agg(codigo_obrigacao || '=' || id_tabela_obrigacao_icms, ',' order by codigo_obrigacao)
            from kardo_fis.tabela_obrigacao_icms)
         = '000=1000,001=1,002=2,003=3,004=4,005=5,006=6,090=90,999=999', 'obligation codes';
  assert (select string_agg(codigo, ',' order by codigo) from kardo_fis.v_efd_clas_estabelecimento)
         = '00,01,02,03,04,05,06,07,08,09', 'classification codes';
end $$;

-- What the clerk's role may do.
do $$
declare
  r record;
begin
  for r in select * from (values
      ('kardo_fis.apuracao_icms', true), ('kardo_fis.apuracao_ipi_item', true),
      ('kardo_fis.relacionamento_apuracao_icms', true), ('kardo_fis.historico_icms_doc_itens', true),
      ('kardo_fis.tabela_obrigacao_icms', false), ('kardo_fis.v_efd_clas_estabelecimento', false),
      ('kardo.permissao_empresa_usuario', false)) as t(tabela, escreve)
  loop
    assert has_table_privilege('kardo_user', r.tabela, 'select'), r.tabela || ' readable';
    if r.escreve then
      assert has_table_privilege('kardo_user', r.tabela, 'insert') and has_table_privilege('kardo_user', r.tabela, 'update')
             and has_table_privilege('kardo_user', r.tabela, 'delete'), r.tabela || ' writable';
    else
      assert not has_table_privilege('kardo_user', r.tabela, 'insert, update, delete'), r.tabela || ' read only';
    end if;
  end loop;
  assert has_schema_privilege('kardo_user', 'pkg_apuracao_icms', 'usage'), 'package schema';
  assert has_sequence_privilege('kardo_user', 'kardo_fis.sq_apuracao_icms_item', 'usage'), 'entry keys';
end $$;

rollback;
