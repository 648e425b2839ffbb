-- The Sintegra records 88 of the demo: the categories of company 3 (Mato Grosso do Sul) go to
-- records 88-01 and 88-02, its cattle purchases from producers to 88ST, each settled with the
-- producer's note; the supplier of the program for record 88SF.
set client_min_messages = warning;

update kardo_ven.categoria_pedido set registro_88 = 1, tipo_registro_88 = 'I'
 where sequencial_categoria_pedido in (1, 3);
update kardo_mat.categoria_nota_entrada set registro_88 = 1, tipo_registro_88 = 'I', registro_88st = 1
 where sequencial_categoria_entrada = 1;

update kardo.config_kardo
   set sintegra_sf_nome_empresa = 'Kardo Sistemas de Gestão Ltda', sintegra_sf_cnpj_empresa = '08.412.563/0001-27',
       sintegra_sf_cpf_tecnico = '318.274.659-04', sintegra_sf_telefone = '(67) 3042-1180',
       sintegra_sf_email = 'suporte@kardosistemas.com.br'
 where sintegra_sf_nome_empresa is null;

-- The settlements of company 3's cattle entries of 10/2026 with the producers' notes.
insert into kardo_pec.acerto (id_acerto, codigo_empresa, id_nota_fiscal) values
  (701, 3, 50), (702, 3, 68), (703, 3, 85)
on conflict do nothing;
insert into kardo_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_acerto, id_entidade, cpf_cnpj, modelo, serie,
                                            numero_nota_fiscal_produtor, data_emissao) values
  (701, 701, 14, '40673182517', '04', '1', '4182', '2026-10-01 00:00:00'),
  (702, 702, 15, '21954830670', '04', '1', '977', '2026-10-11 00:00:00'),
  (703, 703, 16, '27190563000146', '04', '2', '12044', '2026-10-19 00:00:00')
on conflict do nothing;
select setval('kardo_pec.sq_acerto', greatest((select max(id_acerto) from kardo_pec.acerto), (select last_value from kardo_pec.sq_acerto)));
select setval('kardo_pec.sq_nota_fiscal_produtor',
              greatest((select max(id_nota_fiscal_produtor) from kardo_pec.nota_fiscal_produtor),
                       (select last_value from kardo_pec.sq_nota_fiscal_produtor)));
