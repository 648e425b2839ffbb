-- Package PKG_INCONSISTENCIA_FISCAL: the documents of a period that the books
-- and the EFD file cannot take as they stand.
set client_min_messages = warning;
-- The report reads the item sums per document of 600_total_documento.sql, which
-- runs later: its statement is checked when it first runs.
set check_function_bodies = off;

-- One row per document and fault (APURACAO 'ICMS/IPI'), over the inbound
-- notes entered and the outbound notes issued in the period by the company,
-- or by every company of its CNPJ with consolidation 1 (the default):
--   a header total (products, ICMS, ICMS ST, IPI) that is not the sum of the
--   document's items, or a document total that is not products + freight +
--   insurance + other expenses + IPI + ST - discount (documents not cancelled,
--   denied or unused);
--   an item without ICMS CST;
--   an item whose CFOP does not belong to the document's direction (inbound
--   1, 2, 3; outbound 5, 6, 7) or to the participant's state (1 and 5 inside
--   the company's state, 2 and 6 another state, 3 and 7 abroad);
--   an electronic document without access key;
--   a document issued in contingency (Contigencia, SCAN, DPEC, FS-DA), to be
--   checked against its authorisation.
create or replace function pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(
    p_codigo_empresa numeric, p_data_inicial timestamp, p_data_final timestamp,
    p_consolidar_empresa_cnpj numeric default 1)
  returns table (tipo text, origem text, codigo_empresa integer, bloco_efd text, pdv text, modelo text,
                 especie text, serie text, documento integer, forma_emissao text, data_emissao timestamp,
                 data_saida_entrada timestamp, situacao text, descricao_inconsistencia text, apuracao text)
  language plpgsql stable
  -- planned with the call's company and period, which a plan for any period
  -- cannot know (it would loop over every document it reads for each one)
  set plan_cache_mode = force_custom_plan
  -- the fiscal documents of the period's notes looked up by key, their pages
  -- in memory, instead of a scan of every month's (beside a long history)
  set random_page_cost = 1.1
as $$
#variable_conflict use_column
begin
  return query
  with empresas as (
    select g.codigo_empresa
      from pkg_apuracao_icms.empresas_consolidadas(p_codigo_empresa, p_consolidar_empresa_cnpj) g
  ), documentos as (
    -- each document with the sums of its items kept per document
    -- (600_total_documento.sql; a document without items sums to 0), its items
    -- under the CFOP of its direction and its participant's state among them
    select x.*,
           coalesce(case
                      when x.uf = 'EX' then case x.tipo when 'Entrada' then x.cfop_3 else x.cfop_7 end
                      when x.uf = x.uf_empresa then case x.tipo when 'Entrada' then x.cfop_1 else x.cfop_5 end
                      else case x.tipo when 'Entrada' then x.cfop_2 else x.cfop_6 end
                    end, 0) as cfop_certo
      from (select 'Entrada'::text as tipo, ne.origem::text as origem, ne.codigo_empresa,
                   ne.sequencial_nota_entrada as sequencial, md.codigo::text as modelo, md.eletronico,
                   ne.especie::text as especie, ne.serie::text as serie, ne.nota_entrada as documento,
                   nf.forma_emissao::text as forma_emissao,
                   date_trunc('day', ne.data_emissao)::timestamp(0) as data_emissao,
                   date_trunc('day', ne.data_saida_entrada)::timestamp(0) as data_saida_entrada,
                   nf.situacao_nfe::text as situacao, nf.cod_sit, nf.chave_acesso, null::text as pdv,
                   coalesce(ent.uf, emp.uf) as uf, emp.uf as uf_empresa,
                   ne.valor_produtos, ne.valor_icms, ne.valor_icms_st, ne.valor_ipi, ne.valor_frete, ne.valor_seguro,
                   ne.valor_outras_despesas, ne.valor_desconto, ne.valor_total,
                   coalesce(t.itens, 0) as itens, coalesce(t.valor_total, 0) as produtos,
                   coalesce(t.valor_icms, 0) as icms, coalesce(t.valor_icms_st, 0) as icms_st,
                   coalesce(t.valor_ipi, 0) as ipi, coalesce(t.itens_sem_cst, 0) as sem_cst,
                   t.itens_cfop_1 as cfop_1, t.itens_cfop_2 as cfop_2, t.itens_cfop_3 as cfop_3,
                   t.itens_cfop_5 as cfop_5, t.itens_cfop_6 as cfop_6, t.itens_cfop_7 as cfop_7
              from kardo_mat.nota_entrada ne
              join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = ne.id_nota_fiscal
              join kardo_fis.modelo_documento_efd md on md.id_modelo_documento_efd = nf.id_modelo_documento_efd
              join kardo_fis.empresa emp on emp.codigo_empresa = ne.codigo_empresa
              join kardo_ven.entidade ent on ent.id_entidade = ne.id_entidade
              left join kardo_fis.total_documento t
                on t.tipo_nota = 'E' and t.sequencial_nota = ne.sequencial_nota_entrada
               and t.codigo_empresa = any (array(select e.codigo_empresa from empresas e))
               and t.data_livro >= date_trunc('day', p_data_inicial)
               and t.data_livro <= date_trunc('day', p_data_final)
             where ne.codigo_empresa = any (array(select e.codigo_empresa from empresas e))
               and date_trunc('day', ne.data_saida_entrada) >= date_trunc('day', p_data_inicial)
               and date_trunc('day', ne.data_saida_entrada) <= date_trunc('day', p_data_final)
            union all
            select 'Saída', ns.origem, ns.codigo_empresa, ns.sequencial_nota_saida, md.codigo, md.eletronico,
                   ns.especie, ns.serie, ns.nota_saida, nf.forma_emissao,
                   date_trunc('day', ns.data_emissao)::timestamp(0),
                   date_trunc('day', coalesce(ns.data_saida_entrada, ns.data_emissao))::timestamp(0),
                   nf.situacao_nfe, nf.cod_sit, nf.chave_acesso, p.codigo_pdv,
                   coalesce(ent.uf, emp.uf), emp.uf,
                   ns.valor_produtos, ns.valor_icms, ns.valor_icms_st, ns.valor_ipi, ns.valor_frete, ns.valor_seguro,
                   ns.valor_outras_despesas, ns.valor_desconto, ns.valor_total,
                   coalesce(t.itens, 0), coalesce(t.valor_total, 0), coalesce(t.valor_icms, 0),
                   coalesce(t.valor_icms_st, 0), coalesce(t.valor_ipi, 0), coalesce(t.itens_sem_cst, 0),
                   t.itens_cfop_1, t.itens_cfop_2, t.itens_cfop_3, t.itens_cfop_5, t.itens_cfop_6, t.itens_cfop_7
              from kardo_mat.nota_saida ns
              join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = ns.id_nota_fiscal
              join kardo_fis.modelo_documento_efd md on md.id_modelo_documento_efd = nf.id_modelo_documento_efd
              join kardo_fis.empresa emp on emp.codigo_empresa = ns.codigo_empresa
              left join kardo_ven.entidade ent on ent.id_entidade = ns.id_entidade
              left join kardo_fin.pdv p on p.sequencial_pdv = ns.sequencial_pdv
              left join kardo_fis.total_documento t
                on t.tipo_nota = 'S' and t.sequencial_nota = ns.sequencial_nota_saida
               and t.codigo_empresa = any (array(select e.codigo_empresa from empresas e))
               and t.data_livro >= date_trunc('day', p_data_inicial)
               and t.data_livro <= date_trunc('day', p_data_final)
             where ns.codigo_empresa = any (array(select e.codigo_empresa from empresas e))
               and date_trunc('day', ns.data_emissao) >= date_trunc('day', p_data_inicial)
               and date_trunc('day', ns.data_emissao) <= date_trunc('day', p_data_final)) x
  ), suspeitos as (
    -- documents with an item without CST or under a CFOP of another direction or state
    select d.tipo, d.sequencial from documentos d where d.sem_cst > 0 or d.cfop_certo < d.itens
  ), itens as (
    select 'Entrada'::text as tipo, i.sequencial_nota_entrada as sequencial, i.numero_item, i.cfop, i.cst_icms
      from kardo_mat.item_entrada i
     where i.sequencial_nota_entrada in (select x.sequencial from suspeitos x where x.tipo = 'Entrada')
    union all
    select 'Saída', i.sequencial_nota_saida, i.numero_item, i.cfop, i.cst_icms
      from kardo_ven.item_saida_produto i
     where i.sequencial_nota_saida in (select x.sequencial from suspeitos x where x.tipo = 'Saída')
    union all
    select 'Saída', i.sequencial_nota_saida, i.numero_item, i.cfop, i.cst_icms
      from kardo_mat.item_nota_servico i
     where i.sequencial_nota_saida in (select x.sequencial from suspeitos x where x.tipo = 'Saída')
  ), falhas as (
    -- header totals against the items (a document whose four totals match has none)
    select d.tipo, d.sequencial,
           format('Total %s do documento (%s) difere da soma dos itens (%s).', t.nome,
                  pkg_apuracao_icms.formata_valor(t.documento), pkg_apuracao_icms.formata_valor(t.itens)) as descricao
      from documentos d
      cross join lateral (values (1, 'dos produtos', d.valor_produtos, d.produtos),
                                 (2, 'do ICMS', d.valor_icms, d.icms),
                                 (3, 'do ICMS ST', d.valor_icms_st, d.icms_st),
                                 (4, 'do IPI', d.valor_ipi, d.ipi)) as t(ordem, nome, documento, itens)
     where d.cod_sit not in ('02', '03', '04', '05')
       and (d.valor_produtos <> d.produtos or d.valor_icms <> d.icms or d.valor_icms_st <> d.icms_st
            or d.valor_ipi <> d.ipi)
       and t.documento <> t.itens
    union all
    select d.tipo, d.sequencial,
           format('Valor total do documento (%s) difere de produtos, frete, seguro, outras despesas, IPI e ST menos o desconto (%s).',
                  pkg_apuracao_icms.formata_valor(d.valor_total),
                  pkg_apuracao_icms.formata_valor(d.valor_produtos + d.valor_frete + d.valor_seguro
                                                  + d.valor_outras_despesas + d.valor_ipi + d.valor_icms_st
                                                  - d.valor_desconto))
      from documentos d
     where d.cod_sit not in ('02', '03', '04', '05')
       and d.valor_total <> d.valor_produtos + d.valor_frete + d.valor_seguro + d.valor_outras_despesas
                            + d.valor_ipi + d.valor_icms_st - d.valor_desconto
    union all
    -- the items
    select i.tipo, i.sequencial, format('Item %s sem CST do ICMS.', i.numero_item)
      from itens i
     where coalesce(btrim(i.cst_icms), '') = ''
    union all
    select i.tipo, i.sequencial,
           format('Item %s com CFOP %s incompatível com %s.', i.numero_item, i.cfop,
                  case when left(i.cfop, 1) not in (case i.tipo when 'Entrada' then '1' else '5' end,
                                                    case i.tipo when 'Entrada' then '2' else '6' end,
                                                    case i.tipo when 'Entrada' then '3' else '7' end)
                       then case i.tipo when 'Entrada' then 'um documento de entrada' else 'um documento de saída' end
                       else format('a UF do participante (%s)', d.uf) end)
      from itens i
      join documentos d on d.tipo = i.tipo and d.sequencial = i.sequencial
     where left(i.cfop, 1) <> case
             when d.uf = 'EX' then case i.tipo when 'Entrada' then '3' else '7' end
             when d.uf = d.uf_empresa then case i.tipo when 'Entrada' then '1' else '5' end
             else case i.tipo when 'Entrada' then '2' else '6' end
           end
    union all
    -- the document
    select d.tipo, d.sequencial, 'Documento eletrônico sem chave de acesso.'
      from documentos d
     where d.eletronico = 1 and coalesce(d.chave_acesso, '') = ''
    union all
    select d.tipo, d.sequencial, format('Documento emitido em contingência (%s).', d.forma_emissao)
      from documentos d
     where d.forma_emissao in ('Contigencia', 'SCAN', 'DPEC', 'FS-DA')
  )
  select d.tipo, d.origem, d.codigo_empresa, kardo_fis.registro_efd_modelo(d.modelo), d.pdv, d.modelo,
         d.especie, d.serie, d.documento, d.forma_emissao, d.data_emissao, d.data_saida_entrada, d.situacao,
         f.descricao, 'ICMS/IPI'::text
    from falhas f
    join documentos d on d.tipo = f.tipo and d.sequencial = f.sequencial
   order by d.codigo_empresa, d.tipo, d.data_emissao, d.documento, f.descricao;
end
$$;
