-- What the PGVAT file reads besides the invoice views: the document type of each EFD model and
-- the field rules of its registers.
set client_min_messages = warning;

-- The PGVAT document type of a model (5200 and 5400): the NF-e 31 and the CT-e 32, the two that
-- carry their access key; another model its own code.
alter table kardo_fis.modelo_documento_efd add column if not exists codigo_chave_pgvat varchar(2);
update kardo_fis.modelo_documento_efd
   set codigo_chave_pgvat = case codigo when '55' then '31' when '57' then '32' else codigo end
 where codigo_chave_pgvat is null;

-- The field rules below are read once per item row: pgvat_valor, pgvat_quantidade and
-- pgvat_codigo are stable, as to_char and the || of a number are, so that the planner inlines
-- them into the query (an immutable SQL function over stable calls runs as a call per row).

-- A value of the file: truncated to two decimals, decimal comma, no thousands separator (the
-- EFD's value text).
create or replace function kardo_fis.pgvat_valor(p_valor numeric) returns text
  language sql immutable parallel safe
as $$
  select kardo_fis.efd_valor(p_valor, 2)
$$;

-- A quantity: truncated to three decimals, then written with two.
create or replace function kardo_fis.pgvat_quantidade(p_quantidade numeric) returns text
  language sql stable parallel safe
as $$
  select replace(to_char(trunc(coalesce(p_quantidade, 0), 3), 'FM9999999999999990.00'), '.', ',')
$$;

-- The goods code of 0300, 5220 and 5440: a material's code ("M...") as "99..."; without a code,
-- "99" and the material's code when there is one.
create or replace function kardo_fis.pgvat_codigo(p_produto text, p_material integer) returns text
  language sql stable parallel safe
as $$
  select case when p_produto like 'M%' then '99' || substr(p_produto, 2)
              when nullif(btrim(p_produto), '') is not null then btrim(p_produto)
              when p_material is not null then '99' || p_material
         end
$$;

-- The CFOPs of transport and communication services, which 0300 and 5220 write without NCM,
-- unit or quantity.
create or replace function kardo_fis.pgvat_cfop_servico(p_cfop text) returns boolean
  language sql immutable parallel safe
as $$
  select coalesce(btrim(p_cfop) in ('1306', '1356', '2306', '2356', '3356'), false)
$$;

-- The period's documents of 5200 (entries) and 5400 (exits) of the company's group, one row per
-- document with its fields formatted: a cancelled, denied or voided one (03 to 05) without its
-- issue date and participant, that and a regularisation (08) without its dates and values. The
-- access key as the document has it; which types carry it is the register's rule.
create or replace function kardo_fis.pgvat_documentos(p_empresa integer, p_inicio timestamp, p_fim timestamp,
                                                      p_saidas boolean)
  returns table (dt_doc text, tipo_doc text, ser text, num_doc text, cod_part text, dt_es text, vl_doc text,
                 vl_bc_icms text, vl_icms text, chave_acesso text, emitente smallint, id_nota_fiscal integer,
                 data_ordem timestamp, documento numeric)
  language sql stable
as $$
  select case when n.cod_sit in ('03', '04', '05') then ' ' else to_char(n.data_emissao, 'DDMMYYYY') end,
         lpad(n.codigo_chave, 2, '0'),
         lpad(substr(replace(coalesce(n.serie, ''), ' ', ''), 1, 3), 3, ' '),
         substr(cast(n.documento as text), 1, 9),
         case when n.cod_sit in ('03', '04', '05') then ' ' else cast(n.id_entidade as text) end,
         case when n.cod_sit in ('03', '04', '05', '08') then ' '
              when n.tipo_documento = 1 then to_char(n.data_emissao, 'DDMMYYYY')
              else to_char(greatest(n.data_saida_entrada, n.data_emissao), 'DDMMYYYY') end,
         case when n.cod_sit in ('03', '04', '05', '08') then ' ' else kardo_fis.pgvat_valor(n.valor) end,
         case when n.cod_sit in ('03', '04', '05', '08') then ' ' else kardo_fis.pgvat_valor(n.base) end,
         case when n.cod_sit in ('03', '04', '05', '08') then ' ' else kardo_fis.pgvat_valor(n.icms) end,
         coalesce(n.chave_acesso, ''), n.emitente, n.id_nota_fiscal, n.data_ordem, n.documento
    from (select v.id_nota_fiscal, min(v.documento) as documento, min(v.serie) as serie,
                 min(v.id_entidade) as id_entidade, min(coalesce(v.cod_sit, '00')) as cod_sit,
                 min(v.tipo_documento) as tipo_documento, min(v.emitente) as emitente,
                 min(v.chave_acesso) as chave_acesso, min(md.codigo_chave_pgvat) as codigo_chave,
                 min(v.data_emissao) as data_emissao, min(v.data_saida_entrada) as data_saida_entrada,
                 min(v.data_ordem) as data_ordem,
                 sum(coalesce(v.valor_contabil, 0)) as valor, sum(coalesce(v.base_calculo_icms, 0)) as base,
                 sum(coalesce(v.valor_icms, 0)) as icms
            from (select e.id_nota_fiscal, e.documento, e.serie, e.id_entidade, e.cod_sit, e.tipo_documento,
                         e.emitente, e.chave_acesso, e.id_modelo_documento_efd, e.data_emissao, e.data_saida_entrada,
                         e.data_saida_entrada as data_ordem, e.valor_contabil, e.base_calculo_icms, e.valor_icms,
                         e.registro_efd, e.codigo_empresa
                    from kardo_fis.v_nota_entrada_icms e
                   where not p_saidas
                     and e.data_saida_entrada between p_inicio and p_fim
                  union all
                  select s.id_nota_fiscal, s.documento, s.serie, s.id_entidade, s.cod_sit, s.tipo_documento,
                         s.emitente, s.chave_acesso, s.id_modelo_documento_efd, s.data_emissao, s.data_saida_entrada,
                         s.data_emissao, s.valor_contabil, s.base_calculo_icms, s.valor_icms,
                         s.registro_efd, s.codigo_empresa
                    from kardo_fis.v_nota_saida_icms s
                   where p_saidas
                     and s.data_emissao between p_inicio and p_fim) v
            join kardo_fis.modelo_documento_efd md on md.id_modelo_documento_efd = v.id_modelo_documento_efd
           where v.codigo_empresa in (select kardo_fis.empresas_grupo_cnpj(p_empresa))
             and v.registro_efd in ('C100', 'D100', 'C500', 'D500')
             and coalesce(v.cod_sit, '00') <> '02'
           group by v.id_nota_fiscal) n
$$;
