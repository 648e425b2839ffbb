-- Invoice views of the books: KARDO_FIS.V_NOTA_ENTRADA_ICMS (inbound items) and
-- KARDO_FIS.V_NOTA_SAIDA_ICMS (outbound product and service items), one row per
-- item with its document, company and participant columns repeated. The dates
-- are whole days, so that "between start and end" takes the last day of a period.
-- Every table joined to the note and its item is reached by a foreign key that
-- cannot be empty, so the outer joins give the rows an inner join would, and
-- the planner leaves out those whose columns a query does not read.
set client_min_messages = warning;

-- Company switches the run and the EFD blocks read
alter table kardo_fis.empresa add column if not exists gerar_registro_c197 smallint not null default 0
  check (gerar_registro_c197 in (0, 1));
alter table kardo_fis.empresa add column if not exists gerar_registro_d197 smallint not null default 0
  check (gerar_registro_d197 in (0, 1));

-- The accounting account of an invoice item: the analytic account its value is posted to, which
-- the EFD's item registers write (COD_CTA) by the view's COD_CTA_ITEM, its classification.
alter table kardo_mat.item_entrada add column if not exists codigo_conta_contabil integer
  references kardo_fis.conta_contabil (codigo_conta_contabil);
alter table kardo_ven.item_saida_produto add column if not exists codigo_conta_contabil integer
  references kardo_fis.conta_contabil (codigo_conta_contabil);
alter table kardo_mat.item_nota_servico add column if not exists codigo_conta_contabil integer
  references kardo_fis.conta_contabil (codigo_conta_contabil);

-- Sub-operation of an order category ('exp': export), which block G reads
alter table kardo_ven.categoria_pedido add column if not exists sub_operacao varchar(10);

-- Per-category switches of the state returns: whether the category's notes give records 50,
-- 54 (with the item type of record 54) and 88 GRF, and whether an exit's accounting value
-- stays out of the returns' totals.
alter table kardo_ven.categoria_pedido add column if not exists registro_50 smallint not null default 1
  check (registro_50 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists registro_54 smallint not null default 1
  check (registro_54 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists tipo_registro_54 varchar(1) not null default 'I'
  check (tipo_registro_54 in ('I', 'C'));
alter table kardo_ven.categoria_pedido add column if not exists registro_88_grf smallint not null default 0
  check (registro_88_grf in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists isenta_valor_contabil smallint not null default 0
  check (isenta_valor_contabil in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_50 smallint not null default 1
  check (registro_50 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_54 smallint not null default 1
  check (registro_54 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists tipo_registro_54 varchar(1) not null default 'I'
  check (tipo_registro_54 in ('I', 'E', 'L', 'A'));
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_88_grf smallint not null default 0
  check (registro_88_grf in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists isenta_valor_contabil smallint not null default 0
  check (isenta_valor_contabil in (0, 1));

-- Operation code of a CFOP in record 88 of the DIEF (1 to 4; empty: not an ST operation)
alter table kardo_mat.natureza_operacao add column if not exists operacao_st_dief varchar(1)
  check (operacao_st_dief in ('1', '2', '3', '4'));

-- EFD register of a document model
create or replace function kardo_fis.registro_efd_modelo(p_modelo text) returns text
  language sql immutable parallel safe
as $$
  select case
           when p_modelo in ('01', '1B', '04', '55', '65') then 'C100'
           when p_modelo = '2D' then 'C400'
           when p_modelo in ('06', '28', '29', '66') then 'C500'
           when p_modelo = '59' then 'C800'
           when p_modelo in ('07', '08', '8B', '09', '10', '11', '26', '27', '57', '63', '67') then 'D100'
           when p_modelo in ('21', '22') then 'D500'
         end
$$;

-- Whether an item gets item registers (C170, C510, D510, 0200): not the items
-- of an electronic document of own issue, which the file leaves to the XML.
create or replace function kardo_fis.gera_registro_item(p_eletronico smallint, p_emitente smallint) returns smallint
  language sql immutable parallel safe
as $$
  select case when p_eletronico = 1 and p_emitente = 0 then 0 else 1 end::smallint
$$;

-- NF-e tpEmis of the emission form: 1 normal, 2 contingency on security paper
-- (FS-IA), 3 SCAN, 4 DPEC, 5 FS-DA
create or replace function kardo_fis.codigo_forma_emissao(p_forma text) returns smallint
  language sql immutable parallel safe
as $$
  select case p_forma
           when 'Normal' then 1 when 'Contigencia' then 2 when 'SCAN' then 3
           when 'DPEC' then 4 when 'FS-DA' then 5
         end::smallint
$$;

-- IND_PGTO of a payment form in the layouts up to 2012-06: 0 cash "0", 1 term "1", 2 other
-- "9" (no payment); empty for a form not given.
create or replace function kardo_fis.ind_pgto_forma(p_forma numeric) returns text
  language sql immutable parallel safe
as $$
  select case p_forma when 0 then '0' when 1 then '1' when 2 then '9' end
$$;

-- Where a CFOP's operation takes place: 'DE' inside the state, 'FE' in another state,
-- 'EX' abroad
create or replace function kardo_fis.tipo_natureza_cfop(p_cfop text) returns text
  language sql immutable parallel safe
as $$
  select case left(p_cfop, 1)
           when '1' then 'DE' when '5' then 'DE'
           when '2' then 'FE' when '6' then 'FE'
           when '3' then 'EX' when '7' then 'EX'
         end
$$;

-- Number of the export declaration of an outbound note: that of the export invoice of the
-- first container loaded with it (the export tables come in a later script)
create or replace function kardo_fis.numero_declaracao_exp(p_sequencial_nota_saida integer) returns varchar
  language plpgsql stable parallel safe
as $$
begin
  return (select i.numero_declaracao
            from kardo_ven.container c
            join kardo_ven.invoice i on i.id_invoice = c.id_invoice
           where c.sequencial_nota_saida = p_sequencial_nota_saida
           order by c.id_container
           limit 1);
end
$$;

-- GIA municipality of a city by its IBGE code
create or replace function kardo_fis.codigo_gia_municipio(p_codigo_ibge text) returns varchar
  language sql stable parallel safe
as $$
  select c.codigo_gia
    from kardo_fin.cidade c
   where c.codigo_municipio_ibge = p_codigo_ibge and c.codigo_gia is not null
   order by c.id_cidade
   limit 1
$$;

-- The periods filter on whole days
create index if not exists ix_nota_saida_dia
  on kardo_mat.nota_saida (codigo_empresa, date_trunc('day', data_emissao));
create index if not exists ix_nota_entrada_dia
  on kardo_mat.nota_entrada (codigo_empresa, date_trunc('day', data_saida_entrada));
create index if not exists ix_item_nota_servico_nota on kardo_mat.item_nota_servico (sequencial_nota_saida);

create or replace view kardo_fis.v_nota_saida_icms as
select
  -- document
  ns.codigo_empresa,
  emp.uf                                                 as uf_empresa,
  emp.cep                                                as cep_empresa,
  emp.perfil_efd                                         as ind_perfil,
  nf.id_nota_fiscal,
  ns.sequencial_nota_saida                               as sequencial_nota,
  ns.sequencial_nota_saida,
  1                                                      as tipo_documento,
  0::smallint                                            as emitente,
  nf.id_modelo_documento_efd,
  md.codigo                                              as modelo,
  kardo_fis.registro_efd_modelo(md.codigo)               as registro_efd,
  nf.cod_sit,
  nf.situacao_nfe,
  nf.situacao_nfe                                        as situacao,
  nf.forma_emissao,
  kardo_fis.codigo_forma_emissao(nf.forma_emissao)       as codigo_forma_emissao,
  nf.chave_acesso,
  ns.especie,
  ns.serie,
  ns.nota_saida                                          as documento,
  date_trunc('day', ns.data_emissao)       as data_emissao,
  date_trunc('day', coalesce(ns.data_saida_entrada, ns.data_emissao)) as data_saida_entrada,
  ns.origem,
  ns.sequencial_categoria_pedido                         as categoria,
  cp.sub_operacao                                        as sub_operacao_categoria,
  ns.sequencial_pdv,
  ns.consumidor_final,
  case ns.consumidor_final when 1 then 'Sim' else 'Não' end as descricao_consumidor_final,
  ns.modalidade_frete,
  ns.quantidade_volumes,
  ns.peso_bruto,
  ns.peso_liquido,
  ns.placa_veiculo,
  ns.uf_veiculo,
  ns.codigo_municipio_origem                             as municipio_origem_frete,
  ns.codigo_municipio_destino                            as municipio_destino_frete,
  ns.observacao                                          as observacoes,
  case when btrim(ns.observacao) <> '' then lpad(right(nf.id_nota_fiscal::text, 6), 6, '0') end as cod_obs,
  ns.valor_produtos                                      as total_produtos,
  ns.valor_total,
  -- participant
  ns.id_entidade,
  ns.id_entidade                                         as cod_part,
  ent.nome                                               as razao_social,
  coalesce(ent.cpf_cnpj, nf.cnpj_cpf_dest)               as cpf_cnpj,
  coalesce(nf.inscricao_estadual_dest, ent.rg_inscricao) as rg_inscricao,
  ent.tipo_pessoa,
  ent.tipo_pessoa                                        as tipo_entidade,
  coalesce(ent.uf, emp.uf)                               as uf,
  cid.codigo_municipio_ibge                              as codigo_municipio,
  ent.codigo_pais                                        as codigo_pais_dest,
  ent.suframa,
  ent.data_validade_suframa,
  ent.simples_nacional,
  ent.ramo_atividade,
  nf.cnpj_cpf_dest,
  nf.inscricao_estadual_dest,
  -- item
  it.id_item_nota,
  it.tipo_item,
  it.numero_item,
  it.codigo_produto,
  pr.codigo_material,
  it.codigo_produto::text                                as produto,
  coalesce(it.descricao, pr.descricao)                   as descricao,
  coalesce(it.codigo_ncm, pr.codigo_ncm)                 as ncm,
  coalesce(it.cest, pr.cest)                             as cest,
  it.gtin,
  it.codigo_unidade_medida                               as unidade,
  it.codigo_unidade_medida                               as unidade_medida,
  it.quantidade,
  it.valor_unitario,
  it.valor_total                                         as total_item,
  it.valor_total                                         as valor_total_produtos,
  it.valor_desconto,
  it.valor_frete,
  it.valor_seguro,
  it.despesas_acessorias                                 as valor_despesas_acessorias,
  it.valor_contabil,
  it.cfop,
  it.ind_mov,
  kardo_fis.gera_registro_item(md.eletronico, 0::smallint) as geraregistroitem,
  it.cst_icms,
  it.base_calculo_icms,
  it.aliquota_icms,
  it.reducao_base_icms                                   as reducao_icms,
  it.reducao_base_icms                                   as valor_reducao_base_calculo,
  it.valor_icms,
  it.valor_isentas_icms                                  as valor_icms_isentas,
  it.valor_outras_icms                                   as valor_icms_outras,
  it.base_calculo_icms_st                                as base_calculo_st,
  it.aliquota_icms_st                                    as aliquota_st,
  it.reducao_base_icms_st                                as reducao_st,
  it.valor_icms_st,
  it.valor_fcp,
  it.cst_ipi,
  it.base_calculo_ipi,
  it.aliquota_ipi,
  it.valor_ipi                                           as vlr_ipi_item,
  it.valor_isentas_ipi                                   as valor_ipi_isentas,
  it.valor_outras_ipi                                    as valor_ipi_outras,
  it.codigo_enquadramento_ipi,
  it.cst_pis,
  it.base_calculo_pis,
  it.aliquota_pis,
  it.valor_pis,
  it.cst_cofins,
  it.base_calculo_cofins,
  it.aliquota_cofins,
  it.valor_cofins,
  it.base_calculo_icms_uf_destino,
  it.aliquota_interna_uf_destino,
  it.aliquota_interna_uf_destino                         as aliq_icms_interna_uf_destino,
  it.reducao_base_icms_uf_destino                        as reducao_uf_destino,
  it.aliquota_interestadual                              as aliquota_icms_interestadual,
  it.aliquota_fcp_uf_destino,
  it.valor_icms_uf_remetente                             as valor_icms_inter_uf_rem,
  it.valor_icms_uf_destino                               as valor_icms_inter_uf_destino,
  it.valor_fcp_uf_destino,
  it.gera_estorno_debito_indevido,
  it.valor_estorno_debito_indevido,
  it.valor_fundersul,
  it.base_credito_presumido                              as base_calculo_credito_presumido,
  it.aliquota_credito_presumido,
  it.valor_credito_presumido,
  it.cod_ajuste_credito_presumido,
  it.id_historico_cred_presumido,
  hcp.descricao                                          as descricao_hist_cred_presumido,
  it.cod_ajuste_presumido_apuracao,
  inf.conferido,
  inf.usuario_conferido,
  inf.data_conferido,
  -- the state returns' columns
  coalesce(ent.cpf_cnpj, nf.cnpj_cpf_dest)               as cnpj_cpf,
  coalesce(nf.inscricao_estadual_dest, ent.rg_inscricao) as inscricao_estadual,
  coalesce(cp.isenta_valor_contabil, 0::smallint)        as isenta_valor_contabil,
  cid.codigo_gia,
  coalesce(kardo_fis.codigo_gia_municipio(ns.codigo_municipio_destino), cid.codigo_gia) as codigo_gia_dest,
  cid.nome                                               as nome_municipio,
  it.cfop                                                as codigo_natureza_operacao,
  kardo_fis.tipo_natureza_cfop(it.cfop)                  as tipo_natureza,
  coalesce(cp.registro_50, 1::smallint)                  as registro_50,
  coalesce(cp.registro_54, 1::smallint)                  as registro_54,
  coalesce(cp.tipo_registro_54, 'I')                     as tipo_registro_54,
  coalesce(cp.registro_88_grf, 0::smallint)              as registro_88_grf,
  it.valor_icms_st                                       as valor_icms_st_total,
  nat.operacao_st_dief,
  kardo_fis.numero_declaracao_exp(ns.sequencial_nota_saida) as numero_declaracao_exp,
  -- the payment form, and as IND_PGTO of the layouts up to 2012-06 (2 other: 9 no payment)
  nf.forma_pagamento,
  kardo_fis.ind_pgto_forma(nf.forma_pagamento)           as ind_pgto,
  -- the item's accounting account
  it.codigo_conta_contabil,
  cta.classificacao                                      as cod_cta_item
from kardo_mat.nota_saida ns
join kardo_ven.item_saida_produto it on it.sequencial_nota_saida = ns.sequencial_nota_saida
left join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = ns.id_nota_fiscal
left join kardo_fis.modelo_documento_efd md on md.id_modelo_documento_efd = nf.id_modelo_documento_efd
left join kardo_fis.empresa emp on emp.codigo_empresa = ns.codigo_empresa
left join kardo_nfe.item_nota inf on inf.id_item_nota = it.id_item_nota
left join kardo_ven.produto pr on pr.codigo_produto = it.codigo_produto
left join kardo_ven.categoria_pedido cp on cp.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
left join kardo_ven.entidade ent on ent.id_entidade = ns.id_entidade
left join kardo_fin.cidade cid on cid.id_cidade = ent.codigo_cidade
left join kardo_mat.natureza_operacao nat on nat.cfop = it.cfop
left join kardo_fis.historico_icms hcp on hcp.id_historico_icms = it.id_historico_cred_presumido
left join kardo_fis.conta_contabil cta on cta.codigo_conta_contabil = it.codigo_conta_contabil
union all
select
  ns.codigo_empresa,
  emp.uf,
  emp.cep,
  emp.perfil_efd,
  nf.id_nota_fiscal,
  ns.sequencial_nota_saida,
  ns.sequencial_nota_saida,
  1,
  0::smallint,
  nf.id_modelo_documento_efd,
  md.codigo,
  kardo_fis.registro_efd_modelo(md.codigo),
  nf.cod_sit,
  nf.situacao_nfe,
  nf.situacao_nfe,
  nf.forma_emissao,
  kardo_fis.codigo_forma_emissao(nf.forma_emissao),
  nf.chave_acesso,
  ns.especie,
  ns.serie,
  ns.nota_saida,
  date_trunc('day', ns.data_emissao),
  date_trunc('day', coalesce(ns.data_saida_entrada, ns.data_emissao)),
  ns.origem,
  ns.sequencial_categoria_pedido,
  cp.sub_operacao,
  ns.sequencial_pdv,
  ns.consumidor_final,
  case ns.consumidor_final when 1 then 'Sim' else 'Não' end,
  ns.modalidade_frete,
  ns.quantidade_volumes,
  ns.peso_bruto,
  ns.peso_liquido,
  ns.placa_veiculo,
  ns.uf_veiculo,
  ns.codigo_municipio_origem,
  ns.codigo_municipio_destino,
  ns.observacao,
  case when btrim(ns.observacao) <> '' then lpad(right(nf.id_nota_fiscal::text, 6), 6, '0') end,
  ns.valor_produtos,
  ns.valor_total,
  ns.id_entidade,
  ns.id_entidade,
  ent.nome,
  coalesce(ent.cpf_cnpj, nf.cnpj_cpf_dest),
  coalesce(nf.inscricao_estadual_dest, ent.rg_inscricao),
  ent.tipo_pessoa,
  ent.tipo_pessoa,
  coalesce(ent.uf, emp.uf),
  cid.codigo_municipio_ibge,
  ent.codigo_pais,
  ent.suframa,
  ent.data_validade_suframa,
  ent.simples_nacional,
  ent.ramo_atividade,
  nf.cnpj_cpf_dest,
  nf.inscricao_estadual_dest,
  -- a service: a material of type S, no product
  it.id_item_nota,
  it.tipo_item,
  it.numero_item,
  null::integer,
  it.codigo_material,
  'M' || it.codigo_material,
  coalesce(it.descricao, mt.nome),
  mt.codigo_ncm,
  mt.cest,
  null::varchar(14),
  it.codigo_unidade_medida,
  it.codigo_unidade_medida,
  it.quantidade,
  it.valor_unitario,
  it.valor_total,
  it.valor_total,
  it.valor_desconto,
  0::numeric(15,2),
  0::numeric(15,2),
  0::numeric(15,2),
  it.valor_contabil,
  it.cfop,
  1::smallint,
  kardo_fis.gera_registro_item(md.eletronico, 0::smallint),
  it.cst_icms,
  it.base_calculo_icms,
  it.aliquota_icms,
  it.reducao_base_icms,
  it.reducao_base_icms,
  it.valor_icms,
  it.valor_isentas_icms,
  it.valor_outras_icms,
  it.base_calculo_icms_st,
  it.aliquota_icms_st,
  0::numeric(15,2),
  it.valor_icms_st,
  0::numeric(15,2),
  null::varchar(2),
  0::numeric(15,2),
  0::numeric(7,4),
  0::numeric(15,2),
  0::numeric(15,2),
  0::numeric(15,2),
  null::varchar(3),
  it.cst_pis,
  it.base_calculo_pis,
  it.aliquota_pis,
  it.valor_pis,
  it.cst_cofins,
  it.base_calculo_cofins,
  it.aliquota_cofins,
  it.valor_cofins,
  it.base_calculo_icms_uf_destino,
  it.aliquota_interna_uf_destino,
  it.aliquota_interna_uf_destino,
  0::numeric(15,2),
  it.aliquota_interestadual,
  it.aliquota_fcp_uf_destino,
  it.valor_icms_uf_remetente,
  it.valor_icms_uf_destino,
  it.valor_fcp_uf_destino,
  0::smallint,
  0::numeric(15,2),
  0::numeric(15,2),
  it.base_credito_presumido,
  it.aliquota_credito_presumido,
  it.valor_credito_presumido,
  it.cod_ajuste_credito_presumido,
  it.id_historico_cred_presumido,
  hcp.descricao,
  it.cod_ajuste_presumido_apuracao,
  inf.conferido,
  inf.usuario_conferido,
  inf.data_conferido,
  coalesce(ent.cpf_cnpj, nf.cnpj_cpf_dest),
  coalesce(nf.inscricao_estadual_dest, ent.rg_inscricao),
  coalesce(cp.isenta_valor_contabil, 0::smallint),
  cid.codigo_gia,
  coalesce(kardo_fis.codigo_gia_municipio(ns.codigo_municipio_destino), cid.codigo_gia),
  cid.nome,
  it.cfop,
  kardo_fis.tipo_natureza_cfop(it.cfop),
  coalesce(cp.registro_50, 1::smallint),
  coalesce(cp.registro_54, 1::smallint),
  coalesce(cp.tipo_registro_54, 'I'),
  coalesce(cp.registro_88_grf, 0::smallint),
  it.valor_icms_st,
  nat.operacao_st_dief,
  kardo_fis.numero_declaracao_exp(ns.sequencial_nota_saida),
  nf.forma_pagamento,
  kardo_fis.ind_pgto_forma(nf.forma_pagamento),
  it.codigo_conta_contabil,
  cta.classificacao
from kardo_mat.nota_saida ns
join kardo_mat.item_nota_servico it on it.sequencial_nota_saida = ns.sequencial_nota_saida
left join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = ns.id_nota_fiscal
left join kardo_fis.modelo_documento_efd md on md.id_modelo_documento_efd = nf.id_modelo_documento_efd
left join kardo_fis.empresa emp on emp.codigo_empresa = ns.codigo_empresa
left join kardo_nfe.item_nota inf on inf.id_item_nota = it.id_item_nota
left join kardo_mat.material mt on mt.codigo_material = it.codigo_material
left join kardo_ven.categoria_pedido cp on cp.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
left join kardo_ven.entidade ent on ent.id_entidade = ns.id_entidade
left join kardo_fin.cidade cid on cid.id_cidade = ent.codigo_cidade
left join kardo_mat.natureza_operacao nat on nat.cfop = it.cfop
left join kardo_fis.historico_icms hcp on hcp.id_historico_icms = it.id_historico_cred_presumido
left join kardo_fis.conta_contabil cta on cta.codigo_conta_contabil = it.codigo_conta_contabil;

create or replace view kardo_fis.v_nota_entrada_icms as
select
  -- document
  ne.codigo_empresa,
  emp.uf                                                 as uf_empresa,
  emp.cep                                                as cep_empresa,
  emp.perfil_efd                                         as ind_perfil,
  nf.id_nota_fiscal,
  ne.sequencial_nota_entrada                             as sequencial_nota,
  ne.sequencial_nota_entrada,
  0                                                      as tipo_documento,
  ne.emitente,
  nf.id_modelo_documento_efd,
  md.codigo                                              as modelo,
  kardo_fis.registro_efd_modelo(md.codigo)               as registro_efd,
  nf.cod_sit,
  nf.situacao_nfe,
  nf.situacao_nfe                                        as situacao,
  nf.forma_emissao,
  kardo_fis.codigo_forma_emissao(nf.forma_emissao)       as codigo_forma_emissao,
  nf.chave_acesso,
  ne.especie,
  ne.serie,
  ne.nota_entrada                                        as documento,
  date_trunc('day', ne.data_emissao)       as data_emissao,
  date_trunc('day', ne.data_saida_entrada) as data_saida_entrada,
  ne.origem,
  ne.sequencial_categoria_entrada                        as categoria,
  cat.codigo_ajuste_dif_aliquota,
  ne.importacao,
  ne.modalidade_frete,
  ne.quantidade_volumes,
  ne.peso_bruto,
  ne.peso_liquido,
  ne.placa_veiculo,
  ne.uf_veiculo,
  ne.codigo_municipio_origem                             as municipio_origem_frete,
  ne.codigo_municipio_destino                            as municipio_destino_frete,
  ne.observacao                                          as observacoes,
  case when btrim(ne.observacao) <> '' then lpad(right(nf.id_nota_fiscal::text, 6), 6, '0') end as cod_obs,
  ne.valor_produtos                                      as total_produtos,
  ne.valor_total,
  -- participant (the issuer; for a return of a sale, the customer)
  ne.id_entidade,
  ne.id_entidade                                         as cod_part,
  ent.nome                                               as razao_social,
  coalesce(ent.cpf_cnpj, nf.cnpj_cpf_dest)               as cpf_cnpj,
  coalesce(nf.inscricao_estadual_dest, ent.rg_inscricao) as rg_inscricao,
  ent.tipo_pessoa,
  ent.tipo_pessoa                                        as tipo_entidade,
  coalesce(ent.uf, emp.uf)                               as uf,
  cid.codigo_municipio_ibge                              as codigo_municipio,
  ent.codigo_pais                                        as codigo_pais_dest,
  ent.suframa,
  ent.data_validade_suframa,
  ent.simples_nacional,
  ent.ramo_atividade,
  nf.cnpj_cpf_dest,
  nf.inscricao_estadual_dest,
  -- item
  it.id_item_nota,
  it.tipo_item,
  it.numero_item,
  it.codigo_produto,
  it.codigo_material,
  coalesce(it.codigo_produto::text, 'M' || it.codigo_material) as produto,
  coalesce(it.descricao, pr.descricao, mt.nome)          as descricao,
  coalesce(it.codigo_ncm, pr.codigo_ncm, mt.codigo_ncm)  as ncm,
  coalesce(it.cest, pr.cest, mt.cest)                    as cest,
  it.gtin,
  it.codigo_unidade_medida                               as unidade,
  it.codigo_unidade_medida                               as unidade_medida,
  it.quantidade,
  it.valor_unitario,
  it.valor_total                                         as total_item,
  it.valor_total                                         as valor_total_produtos,
  it.valor_desconto,
  it.valor_frete,
  it.valor_seguro,
  it.despesas_acessorias                                 as valor_despesas_acessorias,
  it.valor_contabil,
  it.cfop,
  it.ind_mov,
  kardo_fis.gera_registro_item(md.eletronico, ne.emitente) as geraregistroitem,
  it.cst_icms,
  it.base_calculo_icms,
  it.aliquota_icms,
  it.reducao_base_icms                                   as reducao_icms,
  it.reducao_base_icms                                   as valor_reducao_base_calculo,
  it.valor_icms,
  it.valor_isentas_icms                                  as valor_icms_isentas,
  it.valor_outras_icms                                   as valor_icms_outras,
  it.valor_desoneracao_icms,
  it.base_isencao_icms,
  it.aliquota_isencao_icms,
  it.base_calculo_icms_st                                as base_calculo_st,
  it.aliquota_icms_st                                    as aliquota_st,
  it.reducao_base_icms_st                                as reducao_st,
  it.valor_icms_st,
  it.valor_fcp,
  it.cst_ipi,
  it.base_calculo_ipi,
  it.aliquota_ipi,
  it.valor_ipi                                           as vlr_ipi_item,
  it.valor_isentas_ipi                                   as valor_ipi_isentas,
  it.valor_outras_ipi                                    as valor_ipi_outras,
  it.codigo_enquadramento_ipi,
  it.cst_pis,
  it.base_calculo_pis,
  it.aliquota_pis,
  it.valor_pis,
  it.cst_cofins,
  it.base_calculo_cofins,
  it.aliquota_cofins,
  it.valor_cofins,
  -- rate difference of a purchase for use or fixed assets
  it.diferencial_aliquota_icms,
  it.diferencial_aliquota_icms                           as aliquota_icms_diferencial,
  it.base_calculo_difal,
  it.base_calculo_difal                                  as base_calculo_icms_diferencial,
  it.valor_icms_diferencial,
  it.valor_icms_diferencial                              as valor_difal,
  it.cod_ajuste_difal,
  -- the DIFAL of a sale to a non-contributor of another state: none on inbound items
  0::numeric(15,2)                                       as valor_icms_inter_uf_destino,
  0::numeric(15,2)                                       as valor_icms_inter_uf_rem,
  it.base_credito_presumido                              as base_calculo_credito_presumido,
  it.aliquota_credito_presumido,
  it.valor_credito_presumido,
  it.cod_ajuste_credito_presumido,
  it.id_historico_cred_presumido,
  hcp.descricao                                          as descricao_hist_cred_presumido,
  it.cod_ajuste_presumido_apuracao,
  it.codigo_bem_inicial,
  it.id_categoria_bem,
  it.tipo_declaracao_importacao,
  it.numero_declaracao_importacao,
  it.numero_ato_drawback,
  inf.conferido,
  inf.usuario_conferido,
  inf.data_conferido,
  -- the state returns' columns
  coalesce(ent.cpf_cnpj, nf.cnpj_cpf_dest)               as cnpj_cpf,
  coalesce(nf.inscricao_estadual_dest, ent.rg_inscricao) as inscricao_estadual,
  coalesce(cat.isenta_valor_contabil, 0::smallint)       as isenta_valor_contabil,
  cid.codigo_gia,
  coalesce(kardo_fis.codigo_gia_municipio(ne.codigo_municipio_destino), cid.codigo_gia) as codigo_gia_dest,
  cid.nome                                               as nome_municipio,
  it.cfop                                                as codigo_natureza_operacao,
  kardo_fis.tipo_natureza_cfop(it.cfop)                  as tipo_natureza,
  coalesce(cat.registro_50, 1::smallint)                 as registro_50,
  coalesce(cat.registro_54, 1::smallint)                 as registro_54,
  coalesce(cat.tipo_registro_54, 'I')                    as tipo_registro_54,
  coalesce(cat.registro_88_grf, 0::smallint)             as registro_88_grf,
  it.valor_icms_st                                       as valor_icms_st_total,
  nat.operacao_st_dief,
  null::varchar                                          as numero_declaracao_exp,
  nf.forma_pagamento,
  kardo_fis.ind_pgto_forma(nf.forma_pagamento)           as ind_pgto,
  -- the item's accounting account
  it.codigo_conta_contabil,
  cta.classificacao                                      as cod_cta_item
from kardo_mat.nota_entrada ne
join kardo_mat.item_entrada it on it.sequencial_nota_entrada = ne.sequencial_nota_entrada
left join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = ne.id_nota_fiscal
left join kardo_fis.modelo_documento_efd md on md.id_modelo_documento_efd = nf.id_modelo_documento_efd
left join kardo_fis.empresa emp on emp.codigo_empresa = ne.codigo_empresa
left join kardo_nfe.item_nota inf on inf.id_item_nota = it.id_item_nota
left join kardo_mat.material mt on mt.codigo_material = it.codigo_material
left join kardo_ven.entidade ent on ent.id_entidade = ne.id_entidade
left join kardo_ven.produto pr on pr.codigo_produto = it.codigo_produto
left join kardo_fin.cidade cid on cid.id_cidade = ent.codigo_cidade
left join kardo_mat.natureza_operacao nat on nat.cfop = it.cfop
left join kardo_mat.categoria_nota_entrada cat on cat.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
left join kardo_fis.historico_icms hcp on hcp.id_historico_icms = it.id_historico_cred_presumido
left join kardo_fis.conta_contabil cta on cta.codigo_conta_contabil = it.codigo_conta_contabil;
