-- Attachments of an ICMS adjustment entry: reimbursement rows of the GIA,
-- additional information and documents with their items (EFD registers E112
-- and E113). They go with their entry, and so with its assessment.
set client_min_messages = warning;

create sequence if not exists kardo_fis.sq_ressarcimento;
create sequence if not exists kardo_fis.sq_hist_icms_inf_adicional;
create sequence if not exists kardo_fis.sq_hist_icms_docs;
create sequence if not exists kardo_fis.sq_hist_icms_doc_itens;

-- GIA tables Q25 to Q28
create table if not exists kardo_fis.ressarcimento (
  id_ressarcimento      integer primary key,
  id_apuracao_icms_item integer not null
    references kardo_fis.apuracao_icms_item (id_apuracao_icms_item) on delete cascade
);
alter table kardo_fis.ressarcimento add column if not exists tipo_tabela varchar(3)
  check (tipo_tabela in ('Q25', 'Q26', 'Q27', 'Q28'));
alter table kardo_fis.ressarcimento add column if not exists ie varchar(20);
alter table kardo_fis.ressarcimento add column if not exists nota_fiscal varchar(6);
alter table kardo_fis.ressarcimento add column if not exists data_inicial timestamp(0);
alter table kardo_fis.ressarcimento add column if not exists data_final timestamp(0);
alter table kardo_fis.ressarcimento add column if not exists valor numeric;
alter table kardo_fis.ressarcimento add column if not exists codigo_autorizacao varchar(30);
create index if not exists ix_ressarcimento_item on kardo_fis.ressarcimento (id_apuracao_icms_item);

create table if not exists kardo_fis.historico_icms_inf_adicionais (
  id_hist_icms_adicionais integer primary key,
  id_apuracao_icms_item   integer not null
    references kardo_fis.apuracao_icms_item (id_apuracao_icms_item) on delete cascade
);
alter table kardo_fis.historico_icms_inf_adicionais add column if not exists documento_arrecadacao varchar(255);
alter table kardo_fis.historico_icms_inf_adicionais add column if not exists numero_processo varchar(60);
-- 0 Sefaz, 1 federal court, 2 state court, 9 other
alter table kardo_fis.historico_icms_inf_adicionais add column if not exists origem_processo smallint
  check (origem_processo in (0, 1, 2, 9));
alter table kardo_fis.historico_icms_inf_adicionais add column if not exists descricao varchar(255);
alter table kardo_fis.historico_icms_inf_adicionais add column if not exists descricao_complementar varchar(4000);
create index if not exists ix_historico_icms_inf_adicionais_item
  on kardo_fis.historico_icms_inf_adicionais (id_apuracao_icms_item);

-- TIPO E inbound, S outbound; MODELO is an id of kardo_fis.modelo_documento_efd
create table if not exists kardo_fis.historico_icms_doc (
  id_historico_icms_doc integer primary key,
  id_apuracao_icms_item integer not null
    references kardo_fis.apuracao_icms_item (id_apuracao_icms_item) on delete cascade
);
alter table kardo_fis.historico_icms_doc add column if not exists id_entidade_emitente integer
  references kardo_ven.entidade (id_entidade);
alter table kardo_fis.historico_icms_doc add column if not exists numero_documento numeric(9);
alter table kardo_fis.historico_icms_doc add column if not exists tipo char(1) check (tipo in ('E', 'S'));
alter table kardo_fis.historico_icms_doc add column if not exists serie varchar(4);
alter table kardo_fis.historico_icms_doc add column if not exists subserie varchar(3);
alter table kardo_fis.historico_icms_doc add column if not exists emissao timestamp(0);
alter table kardo_fis.historico_icms_doc add column if not exists chave_acesso varchar(44);
alter table kardo_fis.historico_icms_doc add column if not exists modelo integer;
create index if not exists ix_historico_icms_doc_item on kardo_fis.historico_icms_doc (id_apuracao_icms_item);

-- items of a document, each material once; CODIGO_MATERIAL of kardo_mat.material
create table if not exists kardo_fis.historico_icms_doc_itens (
  id_doc_item           integer primary key,
  id_historico_icms_doc integer not null
    references kardo_fis.historico_icms_doc (id_historico_icms_doc) on delete cascade,
  codigo_material       integer not null,
  unique (id_historico_icms_doc, codigo_material)
);
alter table kardo_fis.historico_icms_doc_itens add column if not exists valor_ajuste numeric;

select kardo_fis.ajusta_colunas_valor(t)
  from unnest(array['ressarcimento', 'historico_icms_doc_itens']) t;
