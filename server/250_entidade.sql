-- Participants: every person or company the system deals with is one entity;
-- customers and suppliers are roles of an entity.
set client_min_messages = warning;

create sequence if not exists kardo_ven.sq_entidade;
create table if not exists kardo_ven.entidade (
  id_entidade      integer primary key default nextval('kardo_ven.sq_entidade'),
  codigo_entidade  integer not null unique,
  -- razão social, or the person's full name
  nome             varchar(100) not null,
  nome_fantasia    varchar(60),
  -- J legal person, F natural person, E foreign (no CNPJ/CPF, no city)
  tipo_pessoa      char(1) not null default 'J' check (tipo_pessoa in ('J', 'F', 'E')),
  -- digits only: 14 for a CNPJ, 11 for a CPF
  cpf_cnpj         varchar(14) check (cpf_cnpj ~ '^[0-9]+$'),
  -- state registration (legal person, "ISENTO" when exempt) or identity card
  rg_inscricao     varchar(20),
  inscricao_municipal varchar(20),
  suframa          varchar(9),
  data_validade_suframa timestamp(0),
  -- 1: taxed under the Simples Nacional
  simples_nacional smallint not null default 0 check (simples_nacional in (0, 1)),
  -- line of business; TRAN for carriers
  ramo_atividade   varchar(4),
  -- BACEN country code
  codigo_pais      varchar(5) not null default '1058',
  cep              varchar(9),
  endereco         varchar(100),
  numero           varchar(10),
  complemento      varchar(60),
  bairro           varchar(60),
  codigo_cidade    integer references kardo_fin.cidade (id_cidade),
  -- EX for a foreign entity
  uf               char(2),
  fone             varchar(20),
  fax              varchar(20),
  e_mail           varchar(100),
  data_cadastro    timestamp(0) not null default localtimestamp(0),
  constraint ck_entidade_documento check (
    case tipo_pessoa
      when 'J' then cpf_cnpj is null or length(cpf_cnpj) = 14
      when 'F' then cpf_cnpj is null or length(cpf_cnpj) = 11
      else cpf_cnpj is null
    end),
  constraint ck_entidade_estrangeira check ((tipo_pessoa = 'E') = (uf is not distinct from 'EX'))
);
create index if not exists ix_entidade_cpf_cnpj on kardo_ven.entidade (cpf_cnpj);
create index if not exists ix_entidade_nome on kardo_ven.entidade (nome);

-- Customers and suppliers keep the entity's name and state as their own
-- columns (the searches read them there); the triggers keep them equal.
create table if not exists kardo_fin.cliente (
  codigo_cliente integer primary key,
  id_entidade    integer not null unique references kardo_ven.entidade (id_entidade),
  razao_social   varchar(100),
  uf             char(2),
  -- A active, I inactive
  situacao       char(1) not null default 'A' check (situacao in ('A', 'I'))
);

create table if not exists kardo_mat.fornecedor (
  codigo_fornecedor integer primary key,
  id_entidade       integer not null unique references kardo_ven.entidade (id_entidade),
  razao_social      varchar(100),
  uf                char(2),
  -- A active, I inactive
  situacao          char(1) not null default 'A' check (situacao in ('A', 'I'))
);

create or replace function kardo_ven.copia_dados_entidade() returns trigger
  language plpgsql
as $$
begin
  select e.nome, e.uf into new.razao_social, new.uf
    from kardo_ven.entidade e
   where e.id_entidade = new.id_entidade;
  return new;
end
$$;

create or replace function kardo_ven.propaga_dados_entidade() returns trigger
  language plpgsql
as $$
begin
  update kardo_fin.cliente set razao_social = new.nome, uf = new.uf where id_entidade = new.id_entidade;
  update kardo_mat.fornecedor set razao_social = new.nome, uf = new.uf where id_entidade = new.id_entidade;
  return null;
end
$$;

create or replace trigger tg_cliente_entidade
  before insert or update on kardo_fin.cliente
  for each row execute function kardo_ven.copia_dados_entidade();
create or replace trigger tg_fornecedor_entidade
  before insert or update on kardo_mat.fornecedor
  for each row execute function kardo_ven.copia_dados_entidade();
create or replace trigger tg_entidade_papeis
  after update of nome, uf on kardo_ven.entidade
  for each row when (old.nome is distinct from new.nome or old.uf is distinct from new.uf)
  execute function kardo_ven.propaga_dados_entidade();
