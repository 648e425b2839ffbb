-- Parameters the assessment run reads for the demonstration companies: the
-- fiscal book parameters (FUNDERSUL of company 3), the commercial parameters
-- (no company contributes to FUNDEINFRA) and the C197 switch of companies 1
-- and 3, whose assessments generate C197.
set client_min_messages = warning;

insert into kardo_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, codigo_subitem, descricao_fundamentacao_legal, extra_apuracao, efd_gia) values
  (11, 'Recolhimento do FEEF', 'D', 0, null, 'Lei Complementar 606/2017 (MT)', 1, 1),
  (12, 'Contribuição ao FUNDEINFRA', 'T', 0, null, 'Lei 21.670/2022 (GO)', 0, 1)
on conflict do nothing;

insert into kardo_fis.parametro_livros (id_parametro_livro, codigo_empresa, calcula_feef,
                                        id_tabela_obrigacao_fundersul, codigo_receita_fundersul,
                                        id_historico_fundersul, codigo_ajuste_fundersul,
                                        id_tabela_obrigacao_difal, codigo_receita_difal) values
  (1, 1, 0, null, null, null, null, null, null),
  (2, 2, 0, null, null, null, null, null, null),
  (3, 3, 0, 90, '910', 9, 'MS000002', 90, '310'),
  (4, 4, 0, null, null, null, null, null, null),
  (5, 5, 0, null, null, null, null, null, null),
  (6, 6, 0, null, null, null, null, null, null),
  (7, 7, 0, null, null, null, null, null, null)
on conflict do nothing;

select setval('kardo_fis.sq_parametro_livros',
              greatest((select max(id_parametro_livro) from kardo_fis.parametro_livros),
                       (select last_value from kardo_fis.sq_parametro_livros)));

insert into kardo_ven.parametros (codigo_empresa, gerar_contribuicao_fundeinfra, recolhimento_fundeinfra,
                                  dia_vencimento_fundeinfra) values
  (1, 0, 'A', 20),
  (2, 0, 'A', 20),
  (3, 0, 'A', 20),
  (4, 0, 'A', 20),
  (5, 0, 'A', 20),
  (6, 0, 'A', 20),
  (7, 0, 'A', 20)
on conflict do nothing;

update kardo_fis.empresa set gerar_registro_c197 = 1 where codigo_empresa in (1, 3) and gerar_registro_c197 = 0;
