-- The GIA: the sources of the São Paulo file's records and, below, of the Mato Grosso do Sul
-- file's lines, as functions over the invoice views, one per record type, in the two layouts
-- (p_0210 false: the first; true: "0210"). Amounts come as numbers; the file's writer formats
-- them and refuses what its fields cannot take.
set client_min_messages = warning;

-- The recipient's tax domicile in the free-trade-zone tables (record 18).
alter table kardo_ven.entidade add column if not exists codigo_domicilio_tributario integer;

-- The companies of the return: the company alone (first layout) or its company group (0210).
create or replace function kardo_fis.gia_empresas(p_empresa integer, p_0210 boolean)
  returns setof integer
  language sql stable
as $$
  select g.codigo_empresa
    from kardo_fis.empresas_grupo_cnpj(p_empresa) g (codigo_empresa)
   where p_0210 or g.codigo_empresa = p_empresa
$$;

-- Whether a CFOP stays out of the operations: 1602 and 5602 always, 5927 in the first layout
-- and, in 0210, for documents of a company outside São Paulo.
create or replace function kardo_fis.gia_cfop_excluido(p_cfop integer, p_uf_empresa text, p_0210 boolean)
  returns boolean
  language sql immutable
as $$
  select p_cfop in (1602, 5602) or (p_cfop = 5927 and not (p_0210 and p_uf_empresa = 'SP'))
$$;

create or replace function kardo_fis.gia_cfop_interestadual(p_cfop integer) returns boolean
  language sql immutable
as $$
  select (p_cfop > 2000 and p_cfop < 3000) or (p_cfop > 6000 and p_cfop < 7000)
$$;

-- The document items of the operation records, both directions, with the GIA's values:
-- in 0210 the entries' "other" column leaves out the IPI it holds (the IPI that is not
-- credited), which goes to "other taxes", and the exits' IPI is "other taxes" too.
-- uf_gia is the document state's number; interestadual_valido whether an interstate CFOP
-- of that state has interstate details (not states 9, 11 and 26; 26 for an entry's CT-e of a
-- CFOP beginning with 6).
create or replace function kardo_fis.gia_itens(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (entrada boolean, cfop integer, uf_gia integer, interestadual_valido boolean,
                 valor_contabil numeric, base_calculo numeric, imposto numeric, isentas numeric, outras numeric,
                 icms_st numeric, icms_st_substituido numeric, outros_impostos numeric)
  language sql stable
as $$
  select x.entrada, x.cfop, x.uf_gia,
         kardo_fis.gia_cfop_interestadual(x.cfop) and x.uf_gia is not null
           and (x.uf_gia not in (9, 11, 26) or (x.entrada and p_0210 and x.uf_gia = 26 and x.cte and x.cfop / 1000 = 6)),
         x.valor_contabil, x.base_calculo, x.imposto, x.isentas, x.outras, x.icms_st, x.icms_st_substituido,
         x.outros_impostos
    from (select false as entrada, v.cfop::integer as cfop, es.codigo_uf_gia as uf_gia, false as cte, v.uf_empresa,
                 coalesce(v.valor_contabil, 0) as valor_contabil, coalesce(v.base_calculo_icms, 0) as base_calculo,
                 coalesce(v.valor_icms, 0) as imposto, coalesce(v.valor_icms_isentas, 0) as isentas,
                 coalesce(v.valor_icms_outras, 0) as outras, coalesce(v.valor_icms_st, 0) as icms_st,
                 0::numeric as icms_st_substituido,
                 case when p_0210 then coalesce(v.vlr_ipi_item, 0) else 0 end as outros_impostos,
                 coalesce(v.valor_contabil, 0) + coalesce(v.base_calculo_icms, 0) + coalesce(v.valor_icms, 0)
                   + coalesce(v.valor_icms_isentas, 0) + coalesce(v.valor_icms_outras, 0)
                   + coalesce(v.valor_icms_st, 0) as soma,
                 v.uf is not null and es.uf is null as sem_estado
            from kardo_fis.v_nota_saida_icms v
            left join kardo_mat.estado es on es.uf = v.uf
           where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
             and v.data_emissao between p_inicio and p_fim
             and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
             and v.isenta_valor_contabil <> 1
             and btrim(v.cfop) <> ''
          union all
          select true, v.cfop::integer, es.codigo_uf_gia, upper(v.especie) = 'CTE', v.uf_empresa,
                 coalesce(v.valor_contabil, 0), coalesce(v.base_calculo_icms, 0), coalesce(v.valor_icms, 0),
                 coalesce(v.valor_icms_isentas, 0),
                 case when p_0210 then coalesce(v.valor_icms_outras, 0) - i.ipi_outras else coalesce(v.valor_icms_outras, 0) end,
                 coalesce(v.valor_icms_st, 0), 0::numeric,
                 case when p_0210 then i.ipi_outras else 0 end,
                 coalesce(v.valor_contabil, 0) + coalesce(v.base_calculo_icms, 0) + coalesce(v.valor_icms, 0)
                   + coalesce(v.valor_icms_isentas, 0) + coalesce(v.valor_icms_outras, 0),
                 v.uf is not null and es.uf is null
            from kardo_fis.v_nota_entrada_icms v
            left join kardo_mat.estado es on es.uf = v.uf
           cross join lateral (select least(coalesce(v.vlr_ipi_item, 0), greatest(coalesce(v.valor_icms_outras, 0), 0)) as ipi_outras) i
           where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
             and v.data_saida_entrada between p_inicio and p_fim
             and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
             and btrim(v.cfop) <> '') x
   where x.soma <> 0
     and not kardo_fis.gia_cfop_excluido(x.cfop, x.uf_empresa, p_0210)
     and not (p_0210 and x.sem_estado)
$$;

-- Record 10: the operations by CFOP. In 0210 an interstate CFOP counts only the states that
-- have interstate details.
create or replace function kardo_fis.gia_operacoes(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (cfop integer, valor_contabil numeric, base_calculo numeric, imposto numeric, isentas numeric,
                 outras numeric, icms_st numeric, icms_st_substituido numeric, outros_impostos numeric)
  language sql stable
as $$
  select i.cfop, sum(i.valor_contabil), sum(i.base_calculo), sum(i.imposto), sum(i.isentas), sum(i.outras),
         sum(i.icms_st), sum(i.icms_st_substituido), sum(i.outros_impostos)
    from kardo_fis.gia_itens(p_empresa, p_inicio, p_fim, p_0210) i
   where not p_0210 or not kardo_fis.gia_cfop_interestadual(i.cfop) or i.interestadual_valido
   group by i.cfop
   order by i.cfop
$$;

-- Records 14: the interstate details of every CFOP by state, in one pass over the items, in
-- the order of the records 10 and, within a CFOP, of the states. Entries carry their ST as
-- "other products", exits as "charged by ST".
drop function if exists kardo_fis.gia_interestaduais(integer, date, date, boolean, integer);
create or replace function kardo_fis.gia_interestaduais(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (cfop integer, uf_gia integer, entrada boolean, valor_contabil numeric, base_calculo numeric,
                 imposto numeric, outras numeric, icms_cobrado_st numeric, outros_produtos numeric)
  language sql stable
as $$
  select i.cfop, i.uf_gia, i.entrada, sum(i.valor_contabil), sum(i.base_calculo), sum(i.imposto), sum(i.outras),
         case when i.entrada then 0 else sum(i.icms_st) end,
         case when i.entrada then sum(i.icms_st) else 0 end
    from kardo_fis.gia_itens(p_empresa, p_inicio, p_fim, p_0210) i
   where i.interestadual_valido
   group by i.cfop, i.uf_gia, i.entrada
   order by i.cfop, i.uf_gia
$$;

-- Records 18: the exit documents of the interstate lines to the free-trade zones (states 1, 3,
-- 4, 23 and 24) with exempt ICMS, to the listed tax domiciles; every line's in one pass, by CFOP
-- and state, each line's in document order.
drop function if exists kardo_fis.gia_zona_franca(integer, date, date, boolean, integer, integer);
create or replace function kardo_fis.gia_zonas_francas(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (cfop integer, uf_gia integer, documento integer, data_emissao timestamp, valor_total numeric, cnpj text,
                 municipio integer)
  language sql stable
as $$
  select d.cfop, d.uf_gia, d.documento, d.data_emissao, d.valor_total, d.cnpj, d.municipio
    from (select distinct on (v.cfop::integer, es.codigo_uf_gia, v.id_nota_fiscal)
                 v.cfop::integer as cfop, es.codigo_uf_gia as uf_gia, v.documento, v.data_emissao, v.valor_total,
                 regexp_replace(coalesce(v.cnpj_cpf, ''), '[.\-/]', '', 'g') as cnpj,
                 coalesce(en.codigo_domicilio_tributario, 0) as municipio
            from kardo_fis.v_nota_saida_icms v
            join kardo_mat.estado es on es.uf = v.uf
            left join kardo_ven.entidade en on en.id_entidade = v.id_entidade
           where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
             and v.data_emissao between p_inicio and p_fim
             and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
             and v.isenta_valor_contabil <> 1
             and v.cfop::integer > 6000 and v.cfop::integer < 7000
             and left(v.cfop, 4) not in ('6107', '6108')
             and es.codigo_uf_gia in (1, 3, 4, 23, 24)
             and en.codigo_domicilio_tributario in (1, 105, 107, 255, 307, 605, 615, 9841, 9843, 9847, 99998, 301, 99999)
             and v.valor_icms_isentas > 0
           order by v.cfop::integer, es.codigo_uf_gia, v.id_nota_fiscal) d
   order by d.cfop, d.uf_gia, d.documento
$$;

-- The sub-item code of a history: its digits when whole, else its value with two decimals and
-- no point; zero-filled to 5 (2.18 and 218 both give 00218).
create or replace function kardo_fis.gia_codigo_subitem(p_subitem numeric) returns text
  language sql immutable
as $$
  select lpad(case when p_subitem = trunc(p_subitem) then trunc(p_subitem)::text
                   else replace(to_char(p_subitem, 'FM999999990.00'), '.', '') end, 5, '0')
$$;

-- The sub-items whose entries carry reimbursement details (records 25 to 27, and 28).
create or replace function kardo_fis.gia_subitem_ressarcimento(p_codigo text) returns boolean
  language sql immutable
as $$
  select p_codigo in ('00218', '00219', '00704', '00705', '00706', '00707', '00729', '00730',
                      '00220', '00221', '00740', '00741', '00223', '00744', '00745')
$$;

-- The adjustment entries of positive value of the period's assessment, with their history
-- (dropped first: its columns grew).
drop function if exists kardo_fis.gia_lancamentos(integer, date, date, boolean);
create or replace function kardo_fis.gia_lancamentos(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (id_apuracao_icms_item integer, codigo_subitem text, valor numeric, propria_st text,
                 descricao text, fundamentacao_legal text, tipo_apuracao text, subitem numeric,
                 tipo_historico text, estorno smallint)
  language sql stable
as $$
  select it.id_apuracao_icms_item, kardo_fis.gia_codigo_subitem(h.codigo_subitem), it.valor,
         case a.tipo when 'S' then '1' else '0' end,
         btrim(h.descricao), btrim(h.descricao_fundamentacao_legal), a.tipo::text, h.codigo_subitem,
         h.tipo::text, h.estorno
    from kardo_fis.apuracao_icms a
    join kardo_fis.apuracao_icms_item it on it.id_apuracao_icms = a.id_apuracao_icms
    join kardo_fis.historico_icms h on h.id_historico_icms = it.id_historico_icms
   where a.codigo_empresa = p_empresa
     and a.data_inicial = p_inicio and a.data_final = p_fim
     and it.valor > 0
     and (not p_0210 or (h.efd_gia = 1 and h.dief = 0))
$$;

-- Record 20: the occurrences, one per entry (first layout) or per sub-item, own/ST flag and
-- texts (0210), in sub-item order. The texts only for a sub-item ending in 99: the legal
-- basis (FLegal) and the description (Ocorrência).
create or replace function kardo_fis.gia_ocorrencias(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (id_apuracao_icms_item integer, codigo_subitem text, valor numeric, propria_st text,
                 flegal text, ocorrencia text)
  language sql stable
as $$
  select max(l.id_apuracao_icms_item), l.codigo_subitem, sum(l.valor), l.propria_st,
         case when right(l.codigo_subitem, 2) = '99' then btrim(left(l.fundamentacao_legal, 100)) end,
         case when right(l.codigo_subitem, 2) = '99' then btrim(left(l.descricao, 300)) end
    from kardo_fis.gia_lancamentos(p_empresa, p_inicio, p_fim, p_0210) l
   group by l.codigo_subitem, l.propria_st, l.descricao, l.fundamentacao_legal,
            case when p_0210 then 0 else l.id_apuracao_icms_item end
   order by l.codigo_subitem, l.propria_st, max(l.id_apuracao_icms_item)
$$;

-- Records 25 to 28: the reimbursement rows of the entries of the sub-items that carry them,
-- with the entry and the sub-item, which the writer matches to each occurrence: by its entry
-- (first layout) or by its sub-item (0210).
create or replace function kardo_fis.gia_ressarcimentos(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (id_apuracao_icms_item integer, codigo_subitem text, registro text, ie text, nota_fiscal text,
                 codigo_autorizacao text, valor numeric)
  language sql stable
as $$
  select l.id_apuracao_icms_item, l.codigo_subitem, right(r.tipo_tabela, 2),
         nullif(regexp_replace(coalesce(r.ie, ''), '[^0-9]', '', 'g'), ''),
         btrim(r.nota_fiscal), btrim(r.codigo_autorizacao), coalesce(r.valor, 0)
    from kardo_fis.ressarcimento r
    join kardo_fis.gia_lancamentos(p_empresa, p_inicio, p_fim, p_0210) l
      on l.id_apuracao_icms_item = r.id_apuracao_icms_item
   where kardo_fis.gia_subitem_ressarcimento(l.codigo_subitem)
   order by l.codigo_subitem, r.tipo_tabela, r.ie, r.nota_fiscal, r.codigo_autorizacao, r.id_ressarcimento
$$;

-- The DIPAM-B document sets, each document once: 11 the purchases from producers (0210: in
-- the municipality of the rural property when known, not from producers of kinds A and C);
-- 23 the transport services of the period's transport documents (CFOP 5351-5399 and
-- 6351-6399) by where they start: the freights' collection city, else the CT-e's start city,
-- else (0210) the invoice's own city in São Paulo or the company's; 25 (0210) electric energy
-- and communication. A transport document enters once, whichever set brings it.
create or replace function kardo_fis.gia_dipam_documentos(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (codigo text, municipio text, cidade text, uf text, documento integer, valor numeric)
  language sql stable
as $$
  with entradas as (
    select distinct on (v.id_nota_fiscal) v.id_nota_fiscal, v.codigo_gia_dest, v.nome_municipio, v.uf,
           v.valor_total, v.id_entidade, pc.codigo_gia as gia_propriedade, pc.nome as cidade_propriedade,
           pc.uf as uf_propriedade
      from kardo_fis.v_nota_entrada_icms v
      join kardo_mat.nota_entrada ne on ne.sequencial_nota_entrada = v.sequencial_nota_entrada
      left join kardo_pec.propriedade_rural pr on pr.id_propriedade_rural = ne.id_propriedade_rural
      left join kardo_fin.cep cp on replace(btrim(cp.cep), '-', '') = replace(btrim(pr.cep), '-', '')
      left join kardo_fin.cidade pc on pc.id_cidade = cp.codigo_cidade
     where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
       and v.data_saida_entrada between p_inicio and p_fim
       and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
       and v.origem = 'FE'
       and btrim(v.codigo_gia) <> ''
     order by v.id_nota_fiscal
  ),
  saidas as (
    select distinct on (v.id_nota_fiscal) v.id_nota_fiscal, v.documento, v.cfop, v.uf, v.uf_empresa,
           v.codigo_gia, v.nome_municipio, v.valor_total, v.codigo_empresa
      from kardo_fis.v_nota_saida_icms v
     where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
       and v.data_emissao between p_inicio and p_fim
       and coalesce(v.situacao_nfe, 'A') in ('D', 'A')
     order by v.id_nota_fiscal
  ),
  transportes as (
    select s.*,
           (select c.id_cidade from kardo_pec.frete_ctrc f join kardo_fin.cidade c on c.id_cidade = f.id_cidade_coleta
             where f.id_nota_fiscal = s.id_nota_fiscal order by f.id_frete_ctrc limit 1) as cidade_frete,
           (select c.id_cidade from kardo_fis.cte t join kardo_fin.cidade c on c.id_cidade = t.id_cidade_inicio
             where t.id_nota_fiscal = s.id_nota_fiscal and t.situacao = 'A') as cidade_cte
      from saidas s
     where s.cfop::integer between 5351 and 5399 or s.cfop::integer between 6351 and 6399
  )
  select '11', case when p_0210 then coalesce(e.gia_propriedade, e.codigo_gia_dest) else e.codigo_gia_dest end,
         case when p_0210 and e.gia_propriedade is not null then e.cidade_propriedade else e.nome_municipio end,
         case when p_0210 and e.gia_propriedade is not null then e.uf_propriedade else e.uf end::text,
         0, e.valor_total
    from entradas e
   where not p_0210
      or (coalesce(e.gia_propriedade, e.codigo_gia_dest) is not null
          and not exists (select 1 from kardo_pec.pecuarista pe
                           where pe.id_entidade = e.id_entidade and pe.tipo_pessoa in ('A', 'C')))
  union all
  select '23', c.codigo_gia, c.nome, c.uf::text, t.documento, t.valor_total
    from transportes t
    join kardo_fin.cidade c on c.id_cidade = coalesce(t.cidade_frete, t.cidade_cte)
  union all
  select '23', case when t.uf = 'SP' then t.codigo_gia else ce.codigo_gia end,
         case when t.uf = 'SP' then t.nome_municipio else ce.nome end,
         case when t.uf = 'SP' then t.uf else t.uf_empresa end::text, t.documento, t.valor_total
    from transportes t
    left join kardo_fis.v_cidade_empresa ce on ce.codigo_empresa = t.codigo_empresa
   where p_0210 and t.cidade_frete is null and t.cidade_cte is null
     and (t.uf = 'SP' or t.uf_empresa = 'SP')
  union all
  select '25', s.codigo_gia, s.nome_municipio, s.uf::text, s.documento, s.valor_total
    from saidas s
   where p_0210
     and (left(s.cfop, 3) in ('542', '543', '544', '545', '546', '641', '642', '643', '644', '645', '646')
          or s.cfop::integer in (5153, 6153, 5251, 5299, 6251, 6299, 7251, 7299))
$$;

-- Record 30: DIPAM-B by code and municipality (the first layout also by document number), of
-- São Paulo only. A city without its GIA number comes with an empty municipality.
create or replace function kardo_fis.gia_dipam(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (codigo text, municipio text, cidade text, valor numeric)
  language sql stable
as $$
  select d.codigo, nullif(btrim(d.municipio), ''), d.cidade, sum(d.valor)
    from kardo_fis.gia_dipam_documentos(p_empresa, p_inicio, p_fim, p_0210) d
   where d.uf = 'SP'
   group by d.codigo, nullif(btrim(d.municipio), ''), d.cidade, case when p_0210 then 0 else d.documento end
   order by d.codigo, nullif(btrim(d.municipio), ''), d.cidade, case when p_0210 then 0 else d.documento end
$$;

-- Record 31: the export registrations of the period. First layout: the RE of the invoices
-- of the company's exits of the period, its part before the first character that is not a
-- digit (after "/", "-" and "." are removed). 0210: the export declarations of the invoices
-- by bill of lading date (or clearance date, by the assessment's switch) whose container
-- closed with a valid exit of the company scope, its digits ("0" when empty).
create or replace function kardo_fis.gia_exportacoes(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean,
                                                     p_apuracao integer)
  returns table (registro text)
  language sql stable
as $$
  select r.registro
    from (select distinct substring(translate(coalesce(i.numero_re, ''), '/-.', '') from '^[0-9]*') as registro
            from kardo_mat.nota_saida ns
            left join kardo_nfe.nota_fiscal nf on nf.id_nota_fiscal = ns.id_nota_fiscal
            join kardo_ven.container c on c.sequencial_nota_saida = ns.sequencial_nota_saida
            join kardo_ven.invoice i on i.id_invoice = c.id_invoice
           where not p_0210
             and ns.codigo_empresa = p_empresa
             and date_trunc('day', ns.data_emissao) between p_inicio and p_fim
             and coalesce(nf.situacao_nfe, 'A') not in ('C', 'G')
             and c.situacao not in ('C', 'D')
             and btrim(i.numero_re) <> ''
          union
          select distinct coalesce(nullif(regexp_replace(coalesce(i.numero_declaracao, ''), '[^0-9]', '', 'g'), ''), '0')
            from kardo_ven.invoice i
            join kardo_fis.apuracao_icms a on a.id_apuracao_icms = p_apuracao
           where p_0210
             and date_trunc('day', case when a.utiliza_data_averbacao_1100 = 1 then i.data_averbacao_sd else i.data_bl end)
                 between p_inicio and p_fim
             and exists (select 1
                           from kardo_ven.container c
                           join kardo_fis.v_nota_saida_icms v on v.sequencial_nota_saida = c.sequencial_nota_saida
                          where c.id_invoice = i.id_invoice
                            and c.situacao = 'F'
                            and v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
                            and coalesce(v.cod_sit, '00') not in ('02', '03', '04', '05'))) r
   where r.registro <> ''
   order by r.registro
$$;

-- The previous period's credit balance of record 05 (0210): of the assessments of the company
-- within the period, truncated to cents.
create or replace function kardo_fis.gia_saldo_credor_anterior(p_empresa integer, p_inicio date, p_fim date)
  returns numeric
  language sql stable
as $$
  select coalesce(trunc(sum(a.saldo_credor_periodo_anterior), 2), 0)
    from kardo_fis.apuracao_icms a
   where a.codigo_empresa = p_empresa
     and a.data_inicial >= p_inicio and a.data_final <= p_fim
$$;

-- The Mato Grosso do Sul GIA: its line sources.

-- Line 01: the operations by CFOP, state and rate; groups whose values add up to 0 stay out.
create or replace function kardo_fis.gia_ms_operacoes(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (cfop integer, aliquota numeric, uf text, valor_contabil numeric, base_calculo numeric,
                 imposto numeric, isentas numeric, outras numeric, base_st numeric, icms_st numeric)
  language sql stable
as $$
  select g.cfop, g.aliquota, g.uf, sum(g.valor_contabil), sum(g.base_calculo), sum(g.imposto), sum(g.isentas),
         sum(g.outras), sum(g.base_st), sum(g.icms_st)
    from (select x.cfop, x.aliquota, x.uf, sum(x.valor_contabil) as valor_contabil, sum(x.base_calculo) as base_calculo,
                 sum(x.imposto) as imposto, sum(x.isentas) as isentas, sum(x.outras) as outras,
                 sum(x.base_st) as base_st, sum(x.icms_st) as icms_st
            from (select v.cfop::integer as cfop, coalesce(v.aliquota_icms, 0) as aliquota, btrim(v.uf) as uf,
                         v.uf_empresa, coalesce(v.valor_contabil, 0) as valor_contabil,
                         coalesce(v.base_calculo_icms, 0) as base_calculo, coalesce(v.valor_icms, 0) as imposto,
                         coalesce(v.valor_icms_isentas, 0) as isentas, coalesce(v.valor_icms_outras, 0) as outras,
                         coalesce(v.base_calculo_st, 0) as base_st, coalesce(v.valor_icms_st, 0) as icms_st
                    from kardo_fis.v_nota_saida_icms v
                   where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
                     and v.data_emissao between p_inicio and p_fim
                     and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
                     and v.isenta_valor_contabil <> 1
                     and btrim(v.cfop) <> ''
                  union all
                  select v.cfop::integer, coalesce(v.aliquota_icms, 0), btrim(v.uf), v.uf_empresa,
                         coalesce(v.valor_contabil, 0), coalesce(v.base_calculo_icms, 0), coalesce(v.valor_icms, 0),
                         coalesce(v.valor_icms_isentas, 0), coalesce(v.valor_icms_outras, 0),
                         coalesce(v.base_calculo_st, 0), coalesce(v.valor_icms_st, 0)
                    from kardo_fis.v_nota_entrada_icms v
                   where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
                     and v.data_saida_entrada between p_inicio and p_fim
                     and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
                     and btrim(v.cfop) <> '') x
           where not kardo_fis.gia_cfop_excluido(x.cfop, x.uf_empresa, p_0210)
           group by x.cfop, x.uf, x.aliquota) g
   where g.valor_contabil + g.base_calculo + g.imposto + g.isentas + g.outras + g.icms_st <> 0
   group by g.cfop, g.aliquota, g.uf
   order by g.cfop, g.uf, g.aliquota
$$;

-- Sums of the period's adjustment entries of positive value by the history's kind.
create or replace function kardo_fis.gia_ms_lancamentos(p_apuracao integer, p_0210 boolean)
  returns table (outros_debitos numeric, estorno_creditos numeric, outros_creditos numeric, estorno_debitos numeric)
  language sql stable
as $$
  select coalesce(sum(it.valor) filter (where h.tipo = 'D' and h.estorno = 0), 0),
         coalesce(sum(it.valor) filter (where h.tipo = 'C' and h.estorno = 1), 0),
         coalesce(sum(it.valor) filter (where h.tipo = 'C' and h.estorno = 0), 0),
         coalesce(sum(it.valor) filter (where h.tipo = 'D' and h.estorno = 1), 0)
    from kardo_fis.apuracao_icms_item it
    join kardo_fis.historico_icms h on h.id_historico_icms = it.id_historico_icms
   where it.id_apuracao_icms = p_apuracao
     and it.valor > 0
     and (not p_0210 or (h.efd_gia = 1 and h.dief = 0))
$$;

-- Lines 02 and 03: the period's assessment (its own operations and, in Mato Grosso do Sul,
-- its ST), also without adjustment entries.
create or replace function kardo_fis.gia_ms_apuracao(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (valor_saida numeric, outros_debitos numeric, estorno_creditos numeric, total_debito numeric,
                 valor_entrada numeric, saldo_credor_anterior numeric, outros_creditos numeric,
                 estorno_debitos numeric, total_credito numeric, saldo_devedor numeric, deducao numeric,
                 imposto_recolher numeric, saldo_credor_transportar numeric,
                 st_base numeric, st_imposto numeric, st_saldo_credor_anterior numeric, st_devolucoes numeric,
                 st_imposto_recolher numeric, st_saldo_credor_transportar numeric, st_outros_creditos numeric)
  language sql stable
as $$
  select a.valor_saida, l.outros_debitos, l.estorno_creditos, a.total_debito, a.valor_entrada,
         a.saldo_credor_periodo_anterior, l.outros_creditos, l.estorno_debitos, a.total_credito, a.saldo_devedor,
         a.deducao, a.imposto_recolher, a.saldo_credor_transportar,
         (select coalesce(sum(v.base_calculo_st), 0)
            from kardo_fis.v_nota_saida_icms v
           where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
             and v.data_emissao between p_inicio and p_fim
             and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
             and v.uf = 'MS' and coalesce(v.valor_icms_st, 0) > 0),
         coalesce(st.valor_saida, 0), coalesce(st.saldo_credor_periodo_anterior, 0),
         coalesce(st.valor_devolucao_icms_st, 0), coalesce(st.imposto_recolher, 0),
         coalesce(st.saldo_credor_transportar, 0), coalesce(st.outro_credito, 0)
    from kardo_fis.apuracao_icms a
   cross join lateral kardo_fis.gia_ms_lancamentos(a.id_apuracao_icms, p_0210) l
    left join kardo_fis.apuracao_icms_st st on st.id_apuracao_icms = a.id_apuracao_icms and st.uf = 'MS'
   where a.codigo_empresa = p_empresa and a.tipo = 'P'
     and a.data_inicial = p_inicio and a.data_final = p_fim
   order by a.id_apuracao_icms
   limit 1
$$;

-- Line 04: the rate differential of the entries, from the South and Southeast (X) and the
-- other states (Y); no row without one.
create or replace function kardo_fis.gia_ms_diferencial(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (aliquota_x numeric, aliquota_y numeric, base_x numeric, base_y numeric, icms_x numeric, icms_y numeric)
  language sql stable
as $$
  select max(d.aliquota) filter (where d.x), max(d.aliquota) filter (where not d.x),
         coalesce(sum(d.base) filter (where d.x), 0), coalesce(sum(d.base) filter (where not d.x), 0),
         coalesce(sum(d.icms) filter (where d.x), 0), coalesce(sum(d.icms) filter (where not d.x), 0)
    from (select v.uf in ('RS', 'SC', 'PR', 'SP', 'RJ', 'MG') as x, v.aliquota_icms_diferencial as aliquota,
                 coalesce(v.base_calculo_icms_diferencial, 0) as base, coalesce(v.valor_icms_diferencial, 0) as icms
            from kardo_fis.v_nota_entrada_icms v
           where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
             and v.data_saida_entrada between p_inicio and p_fim
             and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
             and btrim(v.cfop) <> ''
             and not kardo_fis.gia_cfop_excluido(v.cfop::integer, v.uf_empresa, p_0210)
             and (v.base_calculo_icms_diferencial > 0 or v.valor_icms_diferencial > 0)) d
  having count(*) > 0
$$;

-- Line 51: the other credits by credit code (the sub-item's first two digits, or its whole
-- part below 100).
create or replace function kardo_fis.gia_ms_outros_creditos(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (codigo integer, valor numeric)
  language sql stable
as $$
  select c.codigo, coalesce(sum(c.valor) filter (where c.credito), 0)
    from (select case when l.subitem < 100 then trunc(l.subitem)::integer
                      else left(trunc(l.subitem)::text, 2)::integer end as codigo,
                 l.valor, l.tipo_historico = 'C' and l.estorno = 0 as credito
            from kardo_fis.gia_lancamentos(p_empresa, p_inicio, p_fim, p_0210) l
           where l.tipo_apuracao = 'P') c
   group by c.codigo
   order by c.codigo
$$;

-- The Mato Grosso GIA (an XML document). The company's columns it declares: whether its
-- bookkeeping is regular ('S'/'N') and its registration dates at the board of trade and at
-- the state's treasury.
alter table kardo_fis.empresa add column if not exists escrita_contabil_regular varchar(1);
alter table kardo_fis.empresa add column if not exists data_jucemat date;
alter table kardo_fis.empresa add column if not exists data_sefaz date;

-- The GIA class of a material family in a company's stock: PR raw material, ME goods, PA
-- finished and PE unfinished products, MC consumables, BA fixed assets.
create sequence if not exists kardo_fis.sq_classificacao_material_gia;
create table if not exists kardo_fis.classificacao_material_gia (
  id_classificacao_material_gia integer primary key default nextval('kardo_fis.sq_classificacao_material_gia'),
  codigo_empresa integer not null references kardo_fis.empresa (codigo_empresa),
  codigo_familia integer not null references kardo_mat.familia_material (codigo_familia),
  tipo           varchar(2) not null check (tipo in ('PR', 'ME', 'PA', 'PE', 'MC', 'BA')),
  unique (codigo_empresa, codigo_familia)
);

-- A value of the MT file: decimal point, two decimals, no group separator.
create or replace function kardo_fis.gia_mt_valor(p_valor numeric) returns text
  language sql immutable
as $$
  select to_char(coalesce(p_valor, 0), 'FM9999999999999990.00')
$$;

-- The general block: the company as a branch of its head (itself when it is no branch), the
-- head's accountant of the fiscal year of the period, the company's city through its CEP.
-- No row when any of them is missing.
create or replace function kardo_fis.gia_mt_geral(p_empresa integer, p_inicio date)
  returns table (inscricao_estadual text, razao_social text, tipo_contribuinte text, fone text,
                 escrita_contabil_regular text, data_jucemat text, data_sefaz text, municipio text, cnae text,
                 crc_contabilista text, versao_front_end text)
  language sql stable
as $$
  select kardo.so_numero(e.inscricao_estadual), e.razao_social::text, e.tipo_contribuinte::text,
         '(0XX)' || replace(replace(coalesce(e.fone, ''), '(', ''), ')', '-'), e.escrita_contabil_regular::text,
         to_char(e.data_jucemat, 'DD/MM/YYYY'), to_char(e.data_sefaz, 'DD/MM/YYYY'), c.codigo_gia::text,
         translate(coalesce(e.cnae, ''), ' .-/', ''),
         left(translate(coalesce(x.contador_crc, ''), '/-', ''), 11),
         e.versao_front_end::text
    from kardo_fis.empresa e
    join kardo_fis.v_cidade_empresa c on c.codigo_empresa = e.codigo_empresa
    join kardo_fis.configuracao_exercicio x
      on x.codigo_empresa = coalesce((select f.codigo_empresa from kardo_fis.filial f
                                       where f.codigo_empresa_filial = e.codigo_empresa and f.coligada = 0
                                       order by f.codigo_empresa limit 1), e.codigo_empresa)
     and p_inicio between x.data_inicio::date and x.data_final::date
   where e.codigo_empresa = p_empresa
   order by x.data_inicio, c.id_cidade
   limit 1
$$;

-- The stock block: per GIA class, the initial (documents before the period) and the final
-- stock (up to its last day) of the valid documents of the scope; entries add, exits take off.
create or replace function kardo_fis.gia_mt_estoque(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (tipo text, inicial_tributada text, inicial_isenta text, inicial_outras text,
                 final_tributada text, final_isenta text, final_outras text)
  language sql stable
as $$
  select d.tipo::text,
         kardo_fis.gia_mt_valor(sum(d.tributada) filter (where d.data < p_inicio)),
         kardo_fis.gia_mt_valor(sum(d.isenta) filter (where d.data < p_inicio)),
         kardo_fis.gia_mt_valor(sum(d.outras) filter (where d.data < p_inicio)),
         kardo_fis.gia_mt_valor(sum(d.tributada)), kardo_fis.gia_mt_valor(sum(d.isenta)),
         kardo_fis.gia_mt_valor(sum(d.outras))
    from (select g.tipo, v.data_saida_entrada::date as data,
                 coalesce(v.base_calculo_icms, 0) + coalesce(v.base_calculo_ipi, 0) as tributada,
                 coalesce(v.valor_icms_isentas, 0) + coalesce(v.valor_ipi_isentas, 0) as isenta,
                 coalesce(v.valor_icms_outras, 0) + coalesce(v.valor_ipi_outras, 0) as outras
            from kardo_fis.v_nota_entrada_icms v
            join kardo_mat.material m on m.codigo_material = v.codigo_material
            join kardo_fis.classificacao_material_gia g
              on g.codigo_familia = m.codigo_familia and g.codigo_empresa = p_empresa
           where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
             and v.data_saida_entrada::date <= p_fim
             and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
          union all
          select g.tipo, v.data_emissao::date, -coalesce(v.base_calculo_icms, 0), -coalesce(v.valor_icms_isentas, 0),
                 -coalesce(v.valor_icms_outras, 0)
            from kardo_fis.v_nota_saida_icms v
            join kardo_mat.material m on m.codigo_material = v.codigo_material
            join kardo_fis.classificacao_material_gia g
              on g.codigo_familia = m.codigo_familia and g.codigo_empresa = p_empresa
           where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
             and v.data_emissao::date <= p_fim
             and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')) d
   group by d.tipo
$$;

-- The assessment block: the assessment rows of the company and the exact period, whatever
-- their type, summed; no row without any.
create or replace function kardo_fis.gia_mt_apuracao(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (mes text, valor_saida text, valor_entrada text, outros_debitos text, outros_creditos text,
                 estorno_credito text, estorno_debito text, saldo_credor_anterior text, saldo_credor_transportar text,
                 saldo_devedor text)
  language sql stable
as $$
  select to_char(p_inicio, 'MM'), kardo_fis.gia_mt_valor(sum(a.valor_saida)),
         kardo_fis.gia_mt_valor(sum(a.valor_entrada)),
         kardo_fis.gia_mt_valor(sum(l.debitos)), kardo_fis.gia_mt_valor(sum(l.creditos)),
         kardo_fis.gia_mt_valor(sum(a.estorno_credito)), kardo_fis.gia_mt_valor(sum(a.estorno_debito)),
         kardo_fis.gia_mt_valor(sum(a.saldo_credor_periodo_anterior)),
         kardo_fis.gia_mt_valor(sum(a.saldo_credor_transportar)), kardo_fis.gia_mt_valor(sum(a.saldo_devedor))
    from kardo_fis.apuracao_icms a
   cross join lateral
         (select sum(it.valor) filter (where h.tipo = 'D') as debitos,
                 sum(it.valor) filter (where h.tipo = 'C') as creditos
            from kardo_fis.apuracao_icms_item it
            join kardo_fis.historico_icms h on h.id_historico_icms = it.id_historico_icms
           where it.id_apuracao_icms = a.id_apuracao_icms and h.estorno = 0
             and (not p_0210 or h.efd_gia = 1)) l
   where a.codigo_empresa = p_empresa and a.data_inicial = p_inicio and a.data_final = p_fim
  having count(*) > 0
$$;

-- The valid document items of the period in the scope, both directions, with the state's GIA
-- number; entries by entry date, exits by emission.
create or replace function kardo_fis.gia_mt_itens(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (entrada boolean, cfop text, uf_gia integer, isenta_valor_contabil integer, valor_contabil numeric,
                 base_calculo numeric, imposto numeric, isentas numeric, outras numeric, base_ipi numeric)
  language sql stable
as $$
  select true, btrim(v.cfop), s.codigo_uf_gia, coalesce(v.isenta_valor_contabil, 0)::integer, v.valor_contabil,
         v.base_calculo_icms, v.valor_icms, v.valor_icms_isentas, v.valor_icms_outras, v.base_calculo_ipi
    from kardo_fis.v_nota_entrada_icms v
    left join kardo_mat.estado s on s.uf = v.uf
   where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
     and v.data_saida_entrada::date between p_inicio and p_fim
     and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
  union all
  select false, btrim(v.cfop), s.codigo_uf_gia, coalesce(v.isenta_valor_contabil, 0)::integer, v.valor_contabil,
         v.base_calculo_icms, v.valor_icms, v.valor_icms_isentas, v.valor_icms_outras, v.base_calculo_ipi
    from kardo_fis.v_nota_saida_icms v
    left join kardo_mat.estado s on s.uf = v.uf
   where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
     and v.data_emissao::date between p_inicio and p_fim
     and coalesce(v.situacao_nfe, 'A') not in ('C', 'G')
$$;

-- The entries-and-exits blocks, one per CFOP in its text's order (a fractional CFOP with one
-- decimal).
create or replace function kardo_fis.gia_mt_entradas_saidas(p_empresa integer, p_inicio date, p_fim date,
                                                           p_0210 boolean)
  returns table (cfop text, valor_contabil text, base_calculo text, imposto text, isentas text, outras text, ipi text)
  language sql stable
as $$
  select case when i.cfop::numeric = trunc(i.cfop::numeric) then trunc(i.cfop::numeric)::text
              else to_char(i.cfop::numeric, 'FM9999990.0') end,
         kardo_fis.gia_mt_valor(sum(i.valor_contabil)), kardo_fis.gia_mt_valor(sum(i.base_calculo)),
         kardo_fis.gia_mt_valor(sum(i.imposto)), kardo_fis.gia_mt_valor(sum(i.isentas)),
         kardo_fis.gia_mt_valor(sum(i.outras)), kardo_fis.gia_mt_valor(sum(i.base_ipi))
    from kardo_fis.gia_mt_itens(p_empresa, p_inicio, p_fim, p_0210) i
   where coalesce(i.cfop, '') <> ''
   group by i.cfop
   order by i.cfop
$$;

-- Annex I: per GIA municipality, the exit invoices of the period (authorised, once each) that
-- carry a transport: a freight collected in a city of the municipality, or their own CT-e
-- with the invoice's municipality; the state of the region 'DE' either way.
create or replace function kardo_fis.gia_mt_anexo_i(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (municipio text, valor_contabil text)
  language sql stable
as $$
  select n.municipio, kardo_fis.gia_mt_valor(sum(n.valor_total))
    from (select distinct v.id_nota_fiscal, coalesce(cf.codigo_gia, ci.codigo_gia)::text as municipio, v.valor_total
            from kardo_fis.v_nota_saida_icms v
            left join lateral
                 (select c.codigo_gia
                    from kardo_pec.frete_ctrc f
                    join kardo_fin.cidade c on c.id_cidade = f.id_cidade_coleta
                    join kardo_mat.estado s on s.uf = c.uf
                   where f.sequencial_nota_saida = v.sequencial_nota and btrim(c.codigo_gia) <> ''
                     and s.codigo_regiao_uf = 'DE'
                   order by f.id_frete_ctrc
                   limit 1) cf on true
            left join lateral
                 (select v.codigo_gia
                    from kardo_fis.cte t
                    join kardo_mat.estado s on s.uf = v.uf
                   where t.id_nota_fiscal = v.id_nota_fiscal and btrim(v.codigo_gia) <> ''
                     and s.codigo_regiao_uf = 'DE'
                   limit 1) ci on true
           where v.codigo_empresa in (select kardo_fis.gia_empresas(p_empresa, p_0210))
             and v.data_emissao::date between p_inicio and p_fim
             and v.situacao_nfe = 'A'
             and coalesce(cf.codigo_gia, ci.codigo_gia) is not null) n
   group by n.municipio
   order by n.municipio
$$;

-- Annex III: interstate entries (CFOP 2001 to 2999) and exits (6001 to 6999, not exempt of
-- accounting value) per state; exits to non-contributors by their CFOPs.
create or replace function kardo_fis.gia_mt_anexo_iii(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean,
                                                      p_entrada boolean)
  returns table (uf_gia text, valor_contabil text, valor_contabil_nao_contribuinte text,
                 valor_contabil_contribuinte text, base_calculo text, base_nao_contribuinte text,
                 base_contribuinte text, outras text, isentas text)
  language sql stable
as $$
  select i.uf_gia::text, kardo_fis.gia_mt_valor(sum(i.valor_contabil)),
         kardo_fis.gia_mt_valor(sum(i.valor_contabil) filter (where i.nao_contribuinte)),
         kardo_fis.gia_mt_valor(sum(i.valor_contabil) filter (where not i.nao_contribuinte)),
         kardo_fis.gia_mt_valor(sum(i.base_calculo)),
         kardo_fis.gia_mt_valor(sum(i.base_calculo) filter (where i.nao_contribuinte)),
         kardo_fis.gia_mt_valor(sum(i.base_calculo) filter (where not i.nao_contribuinte)),
         kardo_fis.gia_mt_valor(sum(i.outras)), kardo_fis.gia_mt_valor(sum(i.isentas))
    from (select x.*, x.cfop::numeric::integer in (6107, 6108, 6258, 6307, 6357) as nao_contribuinte
            from kardo_fis.gia_mt_itens(p_empresa, p_inicio, p_fim, p_0210) x
           where x.entrada = p_entrada and coalesce(x.cfop, '') <> '') i
   where case when p_entrada then i.cfop::numeric > 2000 and i.cfop::numeric < 3000
              else i.cfop::numeric > 6000 and i.cfop::numeric < 7000 and i.isenta_valor_contabil <> 1 end
   group by i.uf_gia
   order by i.uf_gia
$$;

-- Annex VI: the other credits of the period's assessment rows by month and sub-item.
create or replace function kardo_fis.gia_mt_anexo_vi(p_empresa integer, p_inicio date, p_fim date, p_0210 boolean)
  returns table (mes text, codigo text, valor text)
  language sql stable
as $$
  select to_char(p_inicio, 'MM'), kardo_fis.gia_codigo_subitem(h.codigo_subitem),
         to_char(sum(it.valor), 'FM999999999990.00')
    from kardo_fis.apuracao_icms a
    join kardo_fis.apuracao_icms_item it on it.id_apuracao_icms = a.id_apuracao_icms
    join kardo_fis.historico_icms h on h.id_historico_icms = it.id_historico_icms
   where a.codigo_empresa = p_empresa and a.data_inicial = p_inicio and a.data_final = p_fim
     and it.valor > 0 and h.tipo = 'C' and h.estorno = 0
     and (not p_0210 or (h.efd_gia = 1 and h.dief = 0))
   group by h.codigo_subitem
   order by 2
$$;
