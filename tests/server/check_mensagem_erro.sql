-- Server errors translated; unknown texts come back unchanged.
\set QUIET on
create temp table pai (id integer primary key, nome varchar(5) not null check (nome <> 'X'));
create temp table filho (id integer primary key, id_pai integer references pai);
insert into pai values (1, 'A');
insert into filho values (1, 1);

do $$
declare
  r record;
  v_erro text;
begin
  for r in select * from (values
      ('insert into pai values (1, ''B'')',        'Registro já cadastrado: já existe um registro com esta identificação.'),
      ('delete from pai',                          'O registro não pode ser excluído ou alterado: existem registros que dependem dele.'),
      ('insert into filho values (2, 9)',          'Registro relacionado não cadastrado: verifique os códigos informados.'),
      ('insert into pai values (2, null)',         'Campo obrigatório não preenchido.'),
      ('insert into pai values (3, ''ABCDEFG'')',  'Texto maior que o tamanho permitido para o campo.'),
      ('insert into pai values (4, ''X'')',        'Valor não permitido para o campo.'),
      ('select 1 / 0',                             'Divisão por zero.'),
      ('select ''abc''::integer',                  'Valor em formato inválido.'),
      ('select 12345::numeric(3)',                 'Valor numérico maior que o permitido para o campo.')) as t(comando, esperado)
  loop
    begin
      execute r.comando;
      raise exception 'no error from %', r.comando;
    exception when others then
      v_erro := sqlerrm;
    end;
    assert pkg_erro.mensagem_erro(v_erro) = r.esperado,
           format('%s: %s -> %s', r.comando, v_erro, pkg_erro.mensagem_erro(v_erro));
  end loop;

  assert pkg_erro.mensagem_erro('Período fechado não pode ser alterado.') = 'Período fechado não pode ser alterado.',
         'unknown text unchanged';
  assert pkg_erro.mensagem_erro(null) is null, 'Null in, Null out';
  assert pkg_erro.mensagem_erro('') is null, 'empty in, Null out';
  assert pkg_erro.mensagem_erro('ERROR: DUPLICATE KEY VALUE VIOLATES UNIQUE CONSTRAINT "x"')
         = 'Registro já cadastrado: já existe um registro com esta identificação.', 'case-insensitive, anywhere';
end $$;
