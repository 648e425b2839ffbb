-- What the server refuses or stamps itself when the clerk's login, with KARDO_USER
-- enabled, sends plain SQL: the demo's 09/2026 (id 1) and 10/2026 (id 2) are
-- closed, 11/2026 (id 3) is open. Every case is undone after its outcome is read.
\set QUIET on
do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'kardo_check_escriturario') then
    create role kardo_check_escriturario login noinherit;
  end if;
end $$;
grant kardo_user to kardo_check_escriturario;

-- The login may use company 1 only (the demo's companies 3 to 5 have closed periods too).
insert into kardo.permissao_empresa_usuario (usuario, codigo_empresa) values ('KARDO_CHECK_ESCRITURARIO', 1);

-- A valid saved inventory row of the closed 10/2026, for the cases to spoil.
insert into kardo_fis.inventario_efd (id_inventario_efd, codigo_empresa, data_inicial, data_final, data_base,
                                      codigo_produto, codigo_material, unidade, quantidade, valor_unitario,
                                      valor_item, ind_prop)
values (9401, 1, '2026-10-01', '2026-10-31', '2026-10-31', 1001, 102, 'KG', 2, 5, 10, '0');

-- Runs the statements, then the check (or reads "aceito"), and undoes all of it: the
-- check's text, or the message of the refusal.
create function pg_temp.resultado(p_comandos text[], p_confere text) returns text
  language plpgsql as $$
declare
  v_comando text;
  v_resultado text := 'aceito';
begin
  begin
    foreach v_comando in array p_comandos loop
      execute v_comando;
    end loop;
    if p_confere is not null then
      execute p_confere into v_resultado;
    end if;
    raise exception using errcode = 'KC001', message = coalesce(v_resultado, 'nulo');
  exception when others then
    return sqlerrm;
  end;
end $$;

-- The close stamps and the audit rows of one assessment: "carimbado pelo servidor" when
-- the stamps are the login's and the server clock's and the rows are those named.
create function pg_temp.carimbo_fechamento(p_id integer, p_acoes text) returns text
  language sql as $$
  select case
           when a.usuario_fechamento = upper(session_user)
                and a.data_fechamento between localtimestamp(0) - interval '1 minute' and localtimestamp(0)
                and (select string_agg(l.action, ',' order by l.action) from kardo.log_kardo l
                      where l.observacao like ' Apuração: ' || p_id || ' %'
                        and l.usuario = upper(session_user)) = p_acoes
             then 'carimbado pelo servidor'
           else format('%s em %s, auditoria %s', a.usuario_fechamento, a.data_fechamento,
                       (select string_agg(l.action, ',' order by l.action) from kardo.log_kardo l
                         where l.observacao like ' Apuração: ' || p_id || ' %'))
         end
    from kardo_fis.apuracao_icms a
   where a.id_apuracao_icms = p_id
$$;

-- A partial assessment of 11/2026 (id 3) as its window saves it: the link, then the row.
create function pg_temp.parcial(p_id integer, p_inicio date, p_fim date) returns text[]
  language sql as $$
  select array[format('insert into kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, '
                      'id_apuracao_icms_parcial, id_apuracao_icms_principal) values (%1$s, %1$s, 3)', p_id),
               format('insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, '
                      'data_final) values (%s, 1, ''P'', %L, %L)', p_id, p_inicio, p_fim)]
$$;

set session authorization kardo_check_escriturario;
set role kardo_user;
do $$
declare
  c_fechada constant text := 'Operação não permitida! A apuração está fechada.';
  c_geracao constant text := 'Operação não permitida! O registro da geração dos arquivos é gravado somente pelo servidor.';
  c_sobreposta constant text :=
    'conflicting key value violates exclusion constraint "apuracao_icms_periodo_sobreposto"%';
  r record;
  v_obtido text;
begin
  -- the overlap at each statement's end, so that the case's refusal is its own
  set constraints kardo_fis.apuracao_icms_periodo_sobreposto immediate;
  for r in select * from (values
      -- close and reopen
      ('reopen, rewrite and close again with the old stamps',
       array['update kardo_fis.apuracao_icms set data_fechamento = null, usuario_fechamento = null '
             'where id_apuracao_icms = 2',
             'update kardo_fis.apuracao_icms_item set valor = 1 where id_apuracao_icms_item = 2',
             'update kardo_fis.apuracao_icms set total_debito = 1 where id_apuracao_icms = 2',
             'update kardo_fis.apuracao_icms set data_fechamento = ''2026-11-12 17:40:21'', '
             'usuario_fechamento = ''MCOSTA'' where id_apuracao_icms = 2'],
       'select pg_temp.carimbo_fechamento(2, ''Fechamento,Reabertura'')', 'carimbado pelo servidor'),
      ('close with stamps of its own',
       array['update kardo_fis.apuracao_icms set data_fechamento = ''2020-01-01'', usuario_fechamento = ''ADMIN'' '
             'where id_apuracao_icms = 3'],
       'select pg_temp.carimbo_fechamento(3, ''Fechamento'')', 'carimbado pelo servidor'),
      ('stamps rewritten in the closing transaction',
       array['update kardo_fis.apuracao_icms set data_fechamento = localtimestamp where id_apuracao_icms = 3',
             'update kardo_fis.apuracao_icms set data_fechamento = ''2020-01-01'', usuario_fechamento = ''ADMIN'' '
             'where id_apuracao_icms = 3'],
       'select pg_temp.carimbo_fechamento(3, ''Fechamento'')', 'carimbado pelo servidor'),
      ('IPI row closed with stamps of its own',
       array['update kardo_fis.apuracao_icms set data_fechamento = null where id_apuracao_icms = 2',
             'update kardo_fis.apuracao_ipi set data_fechamento = null where id_apuracao_ipi = 2',
             'update kardo_fis.apuracao_icms set data_fechamento = localtimestamp where id_apuracao_icms = 2',
             'update kardo_fis.apuracao_ipi set data_fechamento = ''2026-11-12 17:40:21'', '
             'usuario_fechamento = ''MCOSTA'' where id_apuracao_ipi = 2'],
       'select (i.usuario_fechamento, i.data_fechamento) = (a.usuario_fechamento, a.data_fechamento) '
       'and a.usuario_fechamento = upper(session_user) from kardo_fis.apuracao_ipi i '
       'join kardo_fis.apuracao_icms a on a.id_apuracao_icms = i.id_apuracao_ipi where i.id_apuracao_ipi = 2',
       'true'),
      ('partial closed with stamps of its own',
       pg_temp.parcial(9401, '2026-11-01', '2026-11-15')
         || 'update kardo_fis.apuracao_icms set data_fechamento = localtimestamp where id_apuracao_icms = 3'::text
         || 'update kardo_fis.apuracao_icms set data_fechamento = ''2020-01-01'', usuario_fechamento = ''ADMIN'' '
            'where id_apuracao_icms = 9401'::text,
       'select (p.usuario_fechamento, p.data_fechamento) = (a.usuario_fechamento, a.data_fechamento) '
       'and a.usuario_fechamento = upper(session_user) from kardo_fis.apuracao_icms p '
       'join kardo_fis.apuracao_icms a on a.id_apuracao_icms = 3 where p.id_apuracao_icms = 9401',
       'true'),
      ('stamps of a closed period rewritten',
       array['update kardo_fis.apuracao_icms set usuario_fechamento = ''ADMIN'' where id_apuracao_icms = 2'],
       'select usuario_fechamento from kardo_fis.apuracao_icms where id_apuracao_icms = 2', 'MCOSTA'),
      ('reopen with a change', array['update kardo_fis.apuracao_icms set data_fechamento = null, '
                                     'usuario_fechamento = null, total_debito = 1 where id_apuracao_icms = 2'],
       null, c_fechada),
      ('period inserted closed',
       array['insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, '
             'data_fechamento, usuario_fechamento) values (9401, 1, ''P'', ''2026-12-01'', ''2026-12-31'', '
             '''2026-12-31'', ''ADMIN'')'],
       null, 'Operação não permitida! Uma apuração não pode ser incluída já fechada.'),
      ('period inserted with only the closing user',
       array['insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, '
             'usuario_fechamento) values (9401, 1, ''P'', ''2026-12-01'', ''2026-12-31'', ''ADMIN'')'],
       'select coalesce(usuario_fechamento, ''sem carimbo'') from kardo_fis.apuracao_icms where id_apuracao_icms = 9401',
       'sem carimbo'),
      -- generation stamps and stored files
      ('forged EFD file of a closed period',
       array['update kardo_fis.apuracao_icms set arquivo_efd_fiscal = ''|0000|FORJADO|'', '
             'data_geracao_efd = ''2020-01-01'', usuario_geracao_efd = ''ADMIN'' where id_apuracao_icms = 2'],
       null, c_geracao),
      ('generation date alone', array['update kardo_fis.apuracao_icms set data_geracao_gia = localtimestamp '
                                      'where id_apuracao_icms = 2'], null, c_geracao),
      ('stored file of an open period', array['update kardo_fis.apuracao_icms set arquivo_sintegra = ''x'' '
                                              'where id_apuracao_icms = 3'], null, c_geracao),
      ('period inserted with a generation stamp',
       array['insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, '
             'usuario_geracao_dma) values (9401, 1, ''P'', ''2026-12-01'', ''2026-12-31'', ''ADMIN'')'],
       null, c_geracao),
      ('generated file through the server',
       array['select kardo_fis.grava_arquivo_gerado(2, ''efd'', ''\x7c30303030''::bytea)'],
       'select case when usuario_geracao_efd = upper(session_user) and data_geracao_efd > localtimestamp - '
       'interval ''1 minute'' and arquivo_efd_fiscal = ''\x7c30303030''::bytea and usuario_geracao_gia is null '
       'then ''carimbado pelo servidor'' end from kardo_fis.apuracao_icms where id_apuracao_icms = 2',
       'carimbado pelo servidor'),
      ('kind without a stored file',
       array['select kardo_fis.grava_arquivo_gerado(2, ''DMA'', ''\x7c''::bytea)'],
       'select usuario_geracao_dma = upper(session_user) from kardo_fis.apuracao_icms where id_apuracao_icms = 2',
       'true'),
      ('file of an open period through the server',
       array['select kardo_fis.grava_arquivo_gerado(3, ''GIA'', ''\x7c''::bytea)'], null,
       'Atenção! Para gerar o Arquivo GIA é necessário que a Apuração ICMS para este período esteja Fechada! '
       'Por favor, verifique! '),
      ('unknown kind', array['select kardo_fis.grava_arquivo_gerado(2, ''efd_fiscal = null, total_debito'', null)'],
       null, 'Tipo de arquivo desconhecido: efd_fiscal = null, total_debito.'),
      ('forged file of a company outside the session''s permissions',
       array['select kardo_fis.grava_arquivo_gerado(41, ''EFD'', convert_to(''|0000|FORJADO|'', ''LATIN1''))'], null,
       'Operação não permitida! O usuário não tem permissão para a empresa 3.'),
      ('stamp without its file', array['select kardo_fis.grava_arquivo_gerado(2, ''EFD'', null)'], null,
       'O arquivo EFD gerado está vazio e não foi gravado na apuração.'),
      ('empty file', array['select kardo_fis.grava_arquivo_gerado(2, ''pgvat'', ''''::bytea)'], null,
       'O arquivo PGVAT gerado está vazio e não foi gravado na apuração.'),
      -- the demo has the audit log off
      ('an audit row per generated file',
       array['select kardo_fis.grava_arquivo_gerado(2, ''efd'', ''\x7c30303030''::bytea)',
             'select kardo_fis.grava_arquivo_gerado(2, ''DIEF'', ''\x7c''::bytea)',
             'select kardo_fis.grava_arquivo_gerado(2, ''DMA'', ''\x7c''::bytea)'],
       'select string_agg(l.observacao, E''\n'' order by l.observacao) from kardo.log_kardo l '
       'where l.usuario = upper(session_user) and l.form = ''KARDO_FIS.APURACAO_ICMS'' '
       'and l.action = ''Geração de Arquivo'' and l.data > localtimestamp - interval ''1 minute''',
       ' Apuração: 2 Empresa: 1 Período: 01/10/2026 a 31/10/2026 Arquivo: DIEF Tamanho: 1 bytes SHA-256: '
       'cbe5cfdf7c2118a9c3d78ef1d684f3afa089201352886449a06a6511cfef74a7' || E'\n'
       ' Apuração: 2 Empresa: 1 Período: 01/10/2026 a 31/10/2026 Arquivo: DMA' || E'\n'
       ' Apuração: 2 Empresa: 1 Período: 01/10/2026 a 31/10/2026 Arquivo: EFD Tamanho: 5 bytes SHA-256: '
       '8975f4c31d0a91783667ad736beb5ee6f5c7866ff4c2ac7c9ba3e2387a95d05f'),
      -- the saved EFD inventory of the closed month
      ('inventory of an unknown product',
       array['insert into kardo_fis.inventario_efd (codigo_empresa, data_inicial, data_final, data_base, '
             'codigo_produto, unidade, quantidade, valor_unitario, valor_item, ind_prop) values (1, ''2026-10-01'', '
             '''2026-10-31'', ''2026-10-31'', 999999, ''KG'', 1, 1, 1, ''0'')'],
       null, '%violates foreign key constraint "fk_inventario_efd_produto"'),
      ('inventory of an unknown material', array['update kardo_fis.inventario_efd set codigo_material = 888888 '
                                                 'where id_inventario_efd = 9401'],
       null, '%violates foreign key constraint "fk_inventario_efd_material"'),
      ('inventory of an unknown unit', array['update kardo_fis.inventario_efd set unidade = ''XX'' '
                                             'where id_inventario_efd = 9401'],
       null, '%violates foreign key constraint "fk_inventario_efd_unidade"'),
      ('negative inventory quantity', array['update kardo_fis.inventario_efd set quantidade = -5 '
                                            'where id_inventario_efd = 9401'],
       null, '%violates check constraint "ck_inventario_efd_quantidade"'),
      ('negative inventory unit value', array['update kardo_fis.inventario_efd set valor_unitario = -0.000001 '
                                              'where id_inventario_efd = 9401'],
       null, '%violates check constraint "ck_inventario_efd_valor_unitario"'),
      ('negative inventory item value', array['update kardo_fis.inventario_efd set valor_item = -100 '
                                              'where id_inventario_efd = 9401'],
       null, '%violates check constraint "ck_inventario_efd_valor_item"'),
      ('inventory value NaN', array['update kardo_fis.inventario_efd set valor_unitario = ''NaN'' '
                                    'where id_inventario_efd = 9401'],
       null, '%violates check constraint "ck_valor_unitario_numero"'),
      ('unknown ownership', array['update kardo_fis.inventario_efd set ind_prop = ''9'' '
                                  'where id_inventario_efd = 9401'],
       null, '%violates check constraint "ck_inventario_efd_ind_prop"'),
      -- overlapping periods
      ('main period overlapping the next one',
       array['insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) '
             'values (9401, 1, ''P'', ''2026-11-15'', ''2026-12-14'')'], null, c_sobreposta),
      ('main period moved over another',
       array['update kardo_fis.apuracao_icms set data_inicial = ''2026-10-31'' where id_apuracao_icms = 3'],
       null, c_sobreposta),
      ('partial turned into a main period',
       pg_temp.parcial(9401, '2026-11-01', '2026-11-15')
         || 'delete from kardo_fis.relacionamento_apuracao_icms where id_apuracao_icms_parcial = 9401'::text,
       null, c_sobreposta),
      ('two partials that overlap',
       pg_temp.parcial(9401, '2026-11-01', '2026-11-15') || pg_temp.parcial(9402, '2026-11-10', '2026-11-20'),
       null, c_sobreposta),
      ('two partials side by side',
       pg_temp.parcial(9401, '2026-11-01', '2026-11-15') || pg_temp.parcial(9402, '2026-11-16', '2026-11-30'),
       null, 'aceito'),
      ('another company in the same period',
       array['insert into kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) '
             'values (9401, 2, ''P'', ''2026-11-15'', ''2026-12-14'')'], null, 'aceito'),
      -- NaN
      ('NaN accountant', array['update kardo_fis.apuracao_icms set cpf_contador = ''NaN'' where id_apuracao_icms = 3'],
       null, '%violates check constraint "ck_cpf_contador_numero"'))
    as t(caso, comandos, confere, esperado)
  loop
    v_obtido := pg_temp.resultado(r.comandos, r.confere);
    assert v_obtido like r.esperado, format('%s: %s', r.caso, v_obtido);
  end loop;
  assert pkg_erro.mensagem_erro(pg_temp.resultado(array['insert into kardo_fis.apuracao_icms (id_apuracao_icms, '
           'codigo_empresa, tipo, data_inicial, data_final) values (9401, 1, ''P'', ''2026-10-15'', ''2026-11-14'')'],
           null)) = 'Existem apurações no período informado, Verifique!', 'the overlap in the window''s words';
end $$;
reset role;
reset session authorization;

-- Every numeric column of the system's tables refuses NaN.
do $$
declare
  v_sem text;
begin
  select string_agg(format('%s.%s.%s', n.nspname, c.relname, a.attname), ', ') into v_sem
    from pg_catalog.pg_attribute a
    join pg_catalog.pg_class c on c.oid = a.attrelid
    join pg_catalog.pg_namespace n on n.oid = c.relnamespace
   where n.nspname like 'kardo%' and c.relkind in ('r', 'p')
     and a.atttypid = 'numeric'::regtype and a.attnum > 0 and not a.attisdropped
     and not exists (select 1 from pg_catalog.pg_constraint k
                      where k.conrelid = c.oid and k.contype = 'c' and k.conkey = array[a.attnum]
                        and pg_catalog.pg_get_constraintdef(k.oid) like '%<> ''NaN''::numeric%');
  assert v_sem is null, 'numeric columns that take NaN: ' || v_sem;
end $$;

delete from kardo_fis.inventario_efd where id_inventario_efd = 9401;
delete from kardo.permissao_empresa_usuario where usuario = 'KARDO_CHECK_ESCRITURARIO';
revoke kardo_user from kardo_check_escriturario;
drop role kardo_check_escriturario;
