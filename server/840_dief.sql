-- What the DIEF of Pará reads and keeps besides the assessment row: the switch of the previous
-- year's data, the revenue codes of the other obligations and annex III (the taxes due in the
-- reference month), the assessment in the return's terms, the ledger balances of the expense
-- and stock accounts and the split of a company's street address.
set client_min_messages = warning;

-- 1: the file carries the previous year's expenses and stock (records 8813 to 8815). Kept
-- on a closed assessment like the other DIEF settings (560).
alter table kardo_fis.apuracao_icms add column if not exists gera_dados_ano_anterior smallint
  check (gera_dados_ano_anterior in (0, 1));

-- The state's revenue codes of the other obligations; kept by the administrators.
create sequence if not exists kardo_fis.sq_dief_outras_obrigacoes;
create table if not exists kardo_fis.dief_outras_obrigacoes (
  id_dief_outras_obrigacoes integer primary key default nextval('kardo_fis.sq_dief_outras_obrigacoes'),
  codigo                    integer not null unique check (codigo between 1 and 9999),
  descricao                 varchar(200) not null
);

-- Annex III: per assessment, the ICMS due per revenue code, the refund or compensation and
-- the total; a revenue code once per assessment. Written on a closed assessment too: the
-- DIEF is generated only for a closed period.
create sequence if not exists kardo_fis.sq_dief_anexo_iii;
create table if not exists kardo_fis.dief_anexo_iii (
  id_dief_anexo_iii         integer primary key default nextval('kardo_fis.sq_dief_anexo_iii'),
  id_apuracao_icms          integer not null references kardo_fis.apuracao_icms on delete cascade,
  id_dief_outras_obrigacoes integer not null references kardo_fis.dief_outras_obrigacoes,
  valor                     numeric(15,2) not null check (valor >= 0),
  ressarcimento             numeric(15,2) not null default 0 check (ressarcimento >= 0),
  valor_total               numeric(15,2) not null,
  constraint uq_dief_anexo_iii_receita unique (id_apuracao_icms, id_dief_outras_obrigacoes),
  constraint ck_dief_anexo_iii_total check (valor_total = valor - ressarcimento)
);
-- A refund above the value would give a negative total, which annex III cannot declare.
do $$
begin
  if not exists (select 1 from pg_constraint where conname = 'ck_dief_anexo_iii_total_positivo') then
    alter table kardo_fis.dief_anexo_iii add constraint ck_dief_anexo_iii_total_positivo check (valor_total >= 0);
  end if;
end
$$;

-- The ledger's movement per account, branch (0 or empty: the head office) and month.
create sequence if not exists kardo_fis.sq_saldo_conta;
create table if not exists kardo_fis.saldo_conta (
  id_saldo_conta        integer primary key default nextval('kardo_fis.sq_saldo_conta'),
  codigo_conta_contabil integer not null references kardo_fis.conta_contabil,
  id_filial             integer,
  data                  timestamp(0) not null,
  total_debito          numeric(15,2) not null default 0,
  total_credito         numeric(15,2) not null default 0
);
create index if not exists ix_saldo_conta_conta on kardo_fis.saldo_conta (codigo_conta_contabil, data);

-- The balance of an account before a date at one branch: index 1 is the head office, the
-- index of a branch is its id_filial + 1. The three further arguments are unused.
create or replace function pkg_conta_contabil.saldo_anterior(p_codigo_conta_contabil numeric, p_data timestamp,
                                                             p_indice_filial integer, p_a text default null,
                                                             p_b text default null, p_c text default null)
returns numeric language sql stable as $$
  select coalesce(sum(s.total_debito - s.total_credito), 0)
    from kardo_fis.saldo_conta s
   where s.codigo_conta_contabil = p_codigo_conta_contabil
     and coalesce(s.id_filial, 0) = p_indice_filial - 1
     and s.data < p_data
$$;

-- A street address split in its type ('T', abbreviated as the returns write it), its name
-- ('L') and its number ('N', after the last comma; empty when there is none).
create or replace function kardo_fis.formata_logradouro(p_endereco text, p_parte text) returns text
  language sql immutable
as $$
  with partes as (
    select btrim(case when strpos(e, ',') > 0 then left(e, length(e) - strpos(reverse(e), ',')) else e end) as rua,
           case when strpos(e, ',') > 0 then btrim(right(e, strpos(reverse(e), ',') - 1)) end as numero
      from (select btrim(coalesce(p_endereco, '')) as e) x
  ), tipo as (
    select p.*, split_part(p.rua, ' ', 1) as palavra,
           case upper(translate(split_part(p.rua, ' ', 1), 'ÁÂÃÀÉÊÍÓÔÕÚÇáâãàéêíóôõúç', 'AAAAEEIOOOUCAAAAEEIOOOUC'))
             when 'AVENIDA' then 'AV' when 'AV' then 'AV' when 'AV.' then 'AV'
             when 'RUA' then 'R' when 'R' then 'R' when 'R.' then 'R'
             when 'TRAVESSA' then 'TV' when 'ALAMEDA' then 'AL' when 'PRACA' then 'PC'
             when 'RODOVIA' then 'ROD' when 'ESTRADA' then 'EST' when 'PASSAGEM' then 'PSG'
             when 'VILA' then 'VL' when 'QUADRA' then 'QD'
           end as abreviado
      from partes p
  )
  select case upper(p_parte)
           when 'T' then coalesce(abreviado, '')
           when 'L' then case when abreviado is null then rua else btrim(substr(rua, length(palavra) + 1)) end
           when 'N' then coalesce(numero, '')
         end
    from tipo
$$;

-- The assessment in the DIEF's terms, one row per assessment, from its closed totals: the
-- other debits and credits are what the totals hold besides the invoices, the reversals and
-- the balance carried over.
create or replace view kardo_fis.v_apuracao_dief as
select a.id_apuracao_icms,
       coalesce(a.valor_saida, 0) as valor_imposto_icms_debito,
       coalesce(a.total_debito, 0) - coalesce(a.valor_saida, 0) - coalesce(a.estorno_credito, 0) as outros_debitos_icms,
       coalesce(a.estorno_credito, 0) as estornos_credito_icms,
       coalesce(a.total_debito, 0) as total_debito_imposto_icms,
       coalesce(a.valor_entrada, 0) as valor_imposto_icms_credito,
       coalesce(a.estorno_debito, 0) as estornos_debito_icms,
       coalesce(a.total_credito, 0) - coalesce(a.valor_entrada, 0) - coalesce(a.estorno_debito, 0)
         - coalesce(a.saldo_credor_periodo_anterior, 0) as outros_credito_icms,
       coalesce(a.total_credito, 0) - coalesce(a.valor_entrada, 0) - coalesce(a.estorno_debito, 0)
         - coalesce(a.saldo_credor_periodo_anterior, 0) as outros_credito_icms_anexoiii,
       coalesce(a.saldo_credor_periodo_anterior, 0) as saldo_credor_icms,
       coalesce(a.total_credito, 0) as total_credito_imposto_icms,
       coalesce(a.saldo_devedor, 0) as saldo_devedor_icms,
       coalesce(a.deducao, 0) as deducao_icms,
       coalesce(a.imposto_recolher, 0) as imposto_recolher_icms,
       coalesce(a.saldo_credor_transportar, 0) as saldocr_trans_seguinte_icms
  from kardo_fis.apuracao_icms a;
