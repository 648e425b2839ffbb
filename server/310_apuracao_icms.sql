-- The assessment row: one per company and period (partial assessments are
-- rows of their own, linked in kardo_fis.relacionamento_apuracao_icms).
-- Keys from kardo_fis.sq_apuracao_icms.
set client_min_messages = warning;

create table if not exists kardo_fis.apuracao_icms (
  id_apuracao_icms integer primary key,
  codigo_empresa   integer not null references kardo_fis.empresa (codigo_empresa),
  -- P own operations (partial assessments too), S tax substitution
  tipo             char(1) not null check (tipo in ('P', 'S')),
  data_inicial     timestamp(0) not null,
  data_final       timestamp(0) not null,
  check (data_final >= data_inicial)
);
create index if not exists ix_apuracao_icms_empresa on kardo_fis.apuracao_icms (codigo_empresa, data_inicial);

-- year and month of data_inicial
alter table kardo_fis.apuracao_icms add column if not exists ano integer;
alter table kardo_fis.apuracao_icms add column if not exists mes integer check (mes between 1 and 12);
alter table kardo_fis.apuracao_icms add column if not exists uf varchar(2);
alter table kardo_fis.apuracao_icms add column if not exists tipo_escrituracao smallint;
alter table kardo_fis.apuracao_icms add column if not exists numero_recibo_anterior varchar(100);

-- accountant of the period
alter table kardo_fis.apuracao_icms add column if not exists nome_contador varchar(100);
alter table kardo_fis.apuracao_icms add column if not exists cpf_contador numeric(11);
alter table kardo_fis.apuracao_icms add column if not exists crc_contador varchar(30);
alter table kardo_fis.apuracao_icms add column if not exists id_entidade_escritorio integer
  references kardo_ven.entidade (id_entidade);

-- 0 industrial, 1 services, 2 trade, 3 financial, 4 real estate
alter table kardo_fis.apuracao_icms add column if not exists atividade_preponderante smallint
  check (atividade_preponderante between 0 and 4);
alter table kardo_fis.apuracao_icms add column if not exists efd_clas_estab_ind varchar(2)
  references kardo_fis.efd_clas_estabelecimento (codigo);

-- EFD switches
alter table kardo_fis.apuracao_icms add column if not exists gera_bloco_1400 varchar(1)
  check (gera_bloco_1400 in ('0', '1'));
alter table kardo_fis.apuracao_icms add column if not exists gera_bloco_k smallint check (gera_bloco_k in (0, 1));
-- 0 complete, 2 simplified, 1 balances only
alter table kardo_fis.apuracao_icms add column if not exists bloco_k_completo smallint
  check (bloco_k_completo in (0, 1, 2));
-- 0 period, 1 day, 2 production order
alter table kardo_fis.apuracao_icms add column if not exists tipo_doc_bloco_k smallint
  check (tipo_doc_bloco_k in (0, 1, 2));
-- register 1100: 0 bill-of-lading date, 1 clearance date
alter table kardo_fis.apuracao_icms add column if not exists utiliza_data_averbacao_1100 smallint
  check (utiliza_data_averbacao_1100 in (0, 1));
alter table kardo_fis.apuracao_icms add column if not exists considera_nota_cancelada_1100 smallint
  check (considera_nota_cancelada_1100 in (0, 1));
alter table kardo_fis.apuracao_icms add column if not exists gera_registro_c197 smallint
  check (gera_registro_c197 in (0, 1));

-- presumed credit of the outbound invoices and returns of outbound invoices
alter table kardo_fis.apuracao_icms add column if not exists saida_credito_registro_e110 smallint
  check (saida_credito_registro_e110 in (0, 1));
alter table kardo_fis.apuracao_icms add column if not exists saida_registro_e111 smallint
  check (saida_registro_e111 in (0, 1));
alter table kardo_fis.apuracao_icms add column if not exists devolucao_saida_debito_e110 smallint
  check (devolucao_saida_debito_e110 in (0, 1));
alter table kardo_fis.apuracao_icms add column if not exists devolucao_saida_credito_e110 smallint
  check (devolucao_saida_credito_e110 in (0, 1));
alter table kardo_fis.apuracao_icms add column if not exists devolucao_saida_e111 smallint
  check (devolucao_saida_e111 in (0, 1));
-- history code of the returns adjustments
alter table kardo_fis.apuracao_icms add column if not exists id_historico_icms integer
  references kardo_fis.historico_icms (id_historico_icms);

-- ICMS result of the period, written by the close
alter table kardo_fis.apuracao_icms add column if not exists total_debito numeric;
alter table kardo_fis.apuracao_icms add column if not exists total_credito numeric;
alter table kardo_fis.apuracao_icms add column if not exists saldo_devedor numeric;
alter table kardo_fis.apuracao_icms add column if not exists imposto_recolher numeric;
alter table kardo_fis.apuracao_icms add column if not exists deducao numeric;
alter table kardo_fis.apuracao_icms add column if not exists estorno_credito numeric;
alter table kardo_fis.apuracao_icms add column if not exists estorno_debito numeric;
alter table kardo_fis.apuracao_icms add column if not exists valor_saida numeric;
alter table kardo_fis.apuracao_icms add column if not exists valor_entrada numeric;
alter table kardo_fis.apuracao_icms add column if not exists saldo_credor_periodo_anterior numeric;
alter table kardo_fis.apuracao_icms add column if not exists saldo_credor_transportar numeric;
alter table kardo_fis.apuracao_icms add column if not exists valor_saida_subst numeric;
alter table kardo_fis.apuracao_icms add column if not exists valor_entrada_subst numeric;

-- payment of the own ICMS
alter table kardo_fis.apuracao_icms add column if not exists codigo_receita_efd varchar(20);
alter table kardo_fis.apuracao_icms add column if not exists data_vencimento_recolher timestamp(0);
alter table kardo_fis.apuracao_icms add column if not exists id_tabela_obrigacao_icms integer
  references kardo_fis.tabela_obrigacao_icms (id_tabela_obrigacao_icms);

-- last run and close
alter table kardo_fis.apuracao_icms add column if not exists usuario_apuracao varchar(63);
alter table kardo_fis.apuracao_icms add column if not exists data_apuracao timestamp(0);
alter table kardo_fis.apuracao_icms add column if not exists usuario_fechamento varchar(63);
alter table kardo_fis.apuracao_icms add column if not exists data_fechamento timestamp(0);

-- who generated each file and when
alter table kardo_fis.apuracao_icms add column if not exists usuario_geracao_efd varchar(63);
alter table kardo_fis.apuracao_icms add column if not exists data_geracao_efd timestamp(0);
alter table kardo_fis.apuracao_icms add column if not exists usuario_geracao_sintegra varchar(63);
alter table kardo_fis.apuracao_icms add column if not exists data_geracao_sintegra timestamp(0);
alter table kardo_fis.apuracao_icms add column if not exists usuario_geracao_gia varchar(63);
alter table kardo_fis.apuracao_icms add column if not exists data_geracao_gia timestamp(0);
alter table kardo_fis.apuracao_icms add column if not exists usuario_geracao_dma varchar(63);
alter table kardo_fis.apuracao_icms add column if not exists data_geracao_dma timestamp(0);
alter table kardo_fis.apuracao_icms add column if not exists usuario_geracao_dime varchar(63);
alter table kardo_fis.apuracao_icms add column if not exists data_geracao_dime timestamp(0);
alter table kardo_fis.apuracao_icms add column if not exists usuario_geracao_pgvat varchar(63);
alter table kardo_fis.apuracao_icms add column if not exists data_geracao_pgvat timestamp(0);
alter table kardo_fis.apuracao_icms add column if not exists usuario_geracao_dief varchar(63);
alter table kardo_fis.apuracao_icms add column if not exists data_geracao_dief timestamp(0);

-- the last generated file of each kind; accounting account of EFD layouts 008 and 009
alter table kardo_fis.apuracao_icms add column if not exists arquivo_efd_fiscal bytea;
alter table kardo_fis.apuracao_icms add column if not exists arquivo_gia bytea;
alter table kardo_fis.apuracao_icms add column if not exists arquivo_sintegra bytea;
alter table kardo_fis.apuracao_icms add column if not exists arquivo_pgvat bytea;
alter table kardo_fis.apuracao_icms add column if not exists arquivo_dief bytea;
alter table kardo_fis.apuracao_icms add column if not exists codigo_conta_contabil integer;

-- DIEF settings, kept by the DIEF export
alter table kardo_fis.apuracao_icms add column if not exists tipo_declaracao_dief varchar(2);
alter table kardo_fis.apuracao_icms add column if not exists tipo_tributacao_imposto_dief smallint;
alter table kardo_fis.apuracao_icms add column if not exists tipo_contribuinte_dief smallint;
alter table kardo_fis.apuracao_icms add column if not exists forma_tributacao_imposto_dief smallint;
alter table kardo_fis.apuracao_icms add column if not exists troca_municipio_dief smallint;
alter table kardo_fis.apuracao_icms add column if not exists nome_contador_dief varchar(100);
alter table kardo_fis.apuracao_icms add column if not exists cpf_contador_dief varchar(20);
alter table kardo_fis.apuracao_icms add column if not exists crc_contador_dief varchar(20);
alter table kardo_fis.apuracao_icms add column if not exists email_contador_dief varchar(100);
alter table kardo_fis.apuracao_icms add column if not exists telefone_contador_dief varchar(20);
alter table kardo_fis.apuracao_icms add column if not exists uf_contador_dief varchar(2);

-- Amounts are numeric(15,2): a value with more decimals is rounded to the
-- cent by the column type, and NaN (which numeric takes) is refused. Runs on
-- every table of the assessment; columns that already have a precision stay.
create or replace function kardo_fis.ajusta_colunas_valor(p_tabela text) returns void
  language plpgsql
as $$
declare
  v_coluna text;
begin
  for v_coluna in
    select a.attname
      from pg_catalog.pg_attribute a
     where a.attrelid = ('kardo_fis.' || p_tabela)::regclass
       and a.atttypid = 'numeric'::regtype and a.atttypmod = -1
       and a.attnum > 0 and not a.attisdropped
  loop
    execute format('alter table kardo_fis.%I alter column %I type numeric(15,2)', p_tabela, v_coluna);
  end loop;
  for v_coluna in
    select a.attname
      from pg_catalog.pg_attribute a
     where a.attrelid = ('kardo_fis.' || p_tabela)::regclass
       and a.atttypid = 'numeric'::regtype and a.atttypmod = ((15 << 16) | 2) + 4
       and a.attnum > 0 and not a.attisdropped
       and not exists (select 1 from pg_catalog.pg_constraint c
                        where c.conrelid = a.attrelid and c.conname = 'ck_' || a.attname || '_numero')
  loop
    execute format('alter table kardo_fis.%I add constraint %I check (%I <> ''NaN'')',
                   p_tabela, 'ck_' || v_coluna || '_numero', v_coluna);
  end loop;
end
$$;

select kardo_fis.ajusta_colunas_valor('apuracao_icms');
