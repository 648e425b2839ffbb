-- The chart of accounts of each company, which the accounting account of an invoice item and
-- the one the EFD layouts 008/009 keep on the assessment row refer to.
set client_min_messages = warning;

-- The chart of accounts: `conta` is the account's code as the accountant types
-- it; `codigo_conta_contabil` the key the rows refer to.
create table if not exists kardo_fis.conta_contabil (
  codigo_conta_contabil integer primary key,
  codigo_empresa        integer not null references kardo_fis.empresa (codigo_empresa),
  conta                 varchar(60) not null,
  descricao             varchar(200) not null,
  classificacao         varchar(60),
  -- 1 active
  ativa                 smallint not null default 1 check (ativa in (0, 1)),
  data_criacao          timestamp(0)
);
create index if not exists ix_conta_contabil_conta on kardo_fis.conta_contabil (codigo_empresa, conta);
