-- The invoice views' columns the state returns read, through the clerk's login, on the demo:
-- the participant's GIA municipality and city, where the CFOP's operation takes place, the
-- export declaration of an exit, an item's ST amount and the categories' switches.
\set QUIET on
do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'kardo_check_declaracoes') then
    create role kardo_check_declaracoes login noinherit;
  end if;
end $$;
grant kardo_user to kardo_check_declaracoes;

set session authorization kardo_check_declaracoes;
set role kardo_user;
do $$
declare
  r        record;
  v_obtido text;
begin
  for r in
    select * from (values
      ('exit to a GIA municipality of MS', 'S', 4, 'codigo_gia, codigo_gia_dest, nome_municipio, tipo_natureza',
       '9001|9001|CAMPO GRANDE|DE'),
      ('exit to another state', 'S', 8, 'codigo_gia, nome_municipio, tipo_natureza, codigo_natureza_operacao',
       '3849|SALVADOR|FE|6101'),
      ('exit to a customer: tax number and registration', 'S', 4, 'cnpj_cpf, inscricao_estadual',
       '15360829000172|283516941'),
      ('export with its declaration', 'S', 1701, 'tipo_natureza, numero_declaracao_exp', 'EX|26BR0014728365'),
      ('exit without export', 'S', 4, 'coalesce(numero_declaracao_exp, ''-'')', '-'),
      ('purchase from a producer', 'E', 1, 'codigo_gia, nome_municipio, tipo_natureza', '9015|TRES LAGOAS|DE'),
      ('entry under ST', 'E', 6, 'sum(valor_icms_st_total)::text, coalesce(codigo_gia, ''-'')', '461.41|-'),
      ('entry without ST', 'E', 4, 'sum(valor_icms_st_total)::text', '0.00')
    ) as c (caso, lado, nota, colunas, esperado)
  loop
    execute format('select concat_ws(''|'', %s) from %s where sequencial_nota = %s group by codigo_gia, '
                   'codigo_gia_dest, nome_municipio, tipo_natureza, codigo_natureza_operacao, cnpj_cpf, '
                   'inscricao_estadual, numero_declaracao_exp',
                   r.colunas,
                   case r.lado when 'S' then 'kardo_fis.v_nota_saida_icms' else 'kardo_fis.v_nota_entrada_icms' end,
                   r.nota)
      into v_obtido;
    assert v_obtido is not distinct from r.esperado, format('%s: %s', r.caso, v_obtido);
  end loop;

  -- the landed columns under the returns' names, and the categories' defaults on every demo row
  -- (the transport and communication categories are kept out of Sintegra's records 50 and 54)
  select string_agg(distinct format('%s %s', lado, sequencial_nota), ', ') into v_obtido
    from (select 'S' as lado, sequencial_nota, cnpj_cpf, cpf_cnpj, inscricao_estadual, rg_inscricao, registro_50,
                 registro_54, tipo_registro_54, registro_88_grf, isenta_valor_contabil, valor_icms_st_total, valor_icms_st,
                 case when categoria = 6 then 0 else 1 end::smallint as padrao
            from kardo_fis.v_nota_saida_icms
          union all
          select 'E', sequencial_nota, cnpj_cpf, cpf_cnpj, inscricao_estadual, rg_inscricao, registro_50,
                 registro_54, tipo_registro_54, registro_88_grf, isenta_valor_contabil, valor_icms_st_total, valor_icms_st,
                 case when categoria in (5, 8) then 0 else 1 end::smallint
            from kardo_fis.v_nota_entrada_icms) v
   where cnpj_cpf is distinct from cpf_cnpj or inscricao_estadual is distinct from rg_inscricao
      or valor_icms_st_total is distinct from valor_icms_st
      or (registro_50, registro_54, tipo_registro_54, registro_88_grf, isenta_valor_contabil)
         is distinct from (padrao, padrao, 'I', 0::smallint, 0::smallint);
  assert v_obtido is null, 'rows off the landed columns or the defaults: ' || v_obtido;
end $$;
reset role;
reset session authorization;

-- A category's switches reach its notes; the operation code comes from the CFOP.
begin;
update kardo_ven.categoria_pedido set registro_54 = 0, isenta_valor_contabil = 1
 where sequencial_categoria_pedido = (select sequencial_categoria_pedido from kardo_mat.nota_saida
                                       where sequencial_nota_saida = 4);
update kardo_mat.categoria_nota_entrada set registro_88_grf = 1, tipo_registro_54 = 'E'
 where sequencial_categoria_entrada = (select sequencial_categoria_entrada from kardo_mat.nota_entrada
                                        where sequencial_nota_entrada = 6);
update kardo_mat.natureza_operacao set operacao_st_dief = '1' where cfop = '1403';
set session authorization kardo_check_declaracoes;
set role kardo_user;
do $$
begin
  assert (select array_agg(distinct (registro_54, isenta_valor_contabil)::text)
            from kardo_fis.v_nota_saida_icms where sequencial_nota = 4) = array['(0,1)'], 'exit category''s switches';
  assert (select array_agg(distinct (registro_88_grf, tipo_registro_54, operacao_st_dief)::text)
            from kardo_fis.v_nota_entrada_icms where sequencial_nota = 6) = array['(1,E,1)'], 'entry category''s switches';
end $$;
reset role;
reset session authorization;
rollback;

revoke kardo_user from kardo_check_declaracoes;
drop role kardo_check_declaracoes;
