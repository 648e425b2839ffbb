-- What three or more of the state returns read alike: the states with their number in the GIA
-- tables and their region, the accountant of a company's fiscal year, the branch columns, the
-- company's return columns, its city through its postal code and its company group.
set client_min_messages = warning;

-- The states; uf 'EX' stands for abroad.
create table if not exists kardo_mat.estado (
  uf               varchar(2) primary key,
  nome             varchar(60) not null,
  codigo_uf_gia    integer,     -- the state's number in the GIA tables
  codigo_regiao_uf varchar(2),  -- the state's region code
  codigo_uf_ibge   varchar(2)
);

insert into kardo_mat.estado (uf, nome, codigo_uf_gia, codigo_regiao_uf, codigo_uf_ibge) values
  ('AC', 'ACRE', 1, 'N', '12'),
  ('AL', 'ALAGOAS', 2, 'NE', '27'),
  ('AP', 'AMAPA', 3, 'N', '16'),
  ('AM', 'AMAZONAS', 4, 'N', '13'),
  ('BA', 'BAHIA', 5, 'NE', '29'),
  ('CE', 'CEARA', 6, 'NE', '23'),
  ('DF', 'DISTRITO FEDERAL', 7, 'CO', '53'),
  ('ES', 'ESPIRITO SANTO', 8, 'SE', '32'),
  ('GO', 'GOIAS', 10, 'CO', '52'),
  ('MA', 'MARANHAO', 12, 'NE', '21'),
  ('MT', 'MATO GROSSO', 13, 'CO', '51'),
  ('MG', 'MINAS GERAIS', 14, 'SE', '31'),
  ('PA', 'PARA', 15, 'N', '15'),
  ('PB', 'PARAIBA', 16, 'NE', '25'),
  ('PR', 'PARANA', 17, 'S', '41'),
  ('PE', 'PERNAMBUCO', 18, 'NE', '26'),
  ('PI', 'PIAUI', 19, 'NE', '22'),
  ('RN', 'RIO GRANDE DO NORTE', 20, 'NE', '24'),
  ('RS', 'RIO GRANDE DO SUL', 21, 'S', '43'),
  ('RJ', 'RIO DE JANEIRO', 22, 'SE', '33'),
  ('RO', 'RONDONIA', 23, 'N', '11'),
  ('RR', 'RORAIMA', 24, 'N', '14'),
  ('SC', 'SANTA CATARINA', 25, 'S', '42'),
  ('SP', 'SAO PAULO', 26, 'SE', '35'),
  ('SE', 'SERGIPE', 27, 'NE', '28'),
  ('MS', 'MATO GROSSO DO SUL', 28, 'CO', '50'),
  ('TO', 'TOCANTINS', 29, 'N', '17'),
  ('EX', 'EXTERIOR', null, null, '99')
on conflict (uf) do nothing;

-- The fiscal-year settings of a company: the accountant who signs its returns in that year.
create sequence if not exists kardo_fis.sq_configuracao_exercicio;
create table if not exists kardo_fis.configuracao_exercicio (
  id_configuracao_exercicio integer primary key default nextval('kardo_fis.sq_configuracao_exercicio'),
  codigo_empresa            integer not null references kardo_fis.empresa (codigo_empresa),
  data_inicio               timestamp(0) not null,
  data_final                timestamp(0) not null,
  contador_nome             varchar(60),
  contador_cpf              varchar(14),
  contador_crc              varchar(20),
  contador_email            varchar(100),
  contador_fone             varchar(20),
  contador_uf               varchar(2),
  cep_escritorio_contabil   varchar(9),
  constraint ck_configuracao_exercicio_periodo check (data_final >= data_inicio)
);
create index if not exists ix_configuracao_exercicio_empresa
  on kardo_fis.configuracao_exercicio (codigo_empresa, data_inicio);

-- Branches: their number in the ledger and in the returns, and whether they count.
create sequence if not exists kardo_fis.sq_filial;
alter table kardo_fis.filial add column if not exists id_filial integer default nextval('kardo_fis.sq_filial');
alter table kardo_fis.filial add column if not exists codigo_filial integer;
alter table kardo_fis.filial add column if not exists ativo integer not null default 1;
alter table kardo_fis.filial add column if not exists coligada integer not null default 0;
do $$
begin
  if not exists (select 1 from pg_constraint where conname = 'uk_filial_id') then
    alter table kardo_fis.filial add constraint uk_filial_id unique (id_filial);
  end if;
end
$$;

-- The company's columns the returns write: the version of the state's program, the activity
-- code, the contributor type and the tax inspectorate.
alter table kardo_fis.empresa add column if not exists versao_front_end varchar(10);
alter table kardo_fis.empresa add column if not exists cnae varchar(10);
alter table kardo_fis.empresa add column if not exists tipo_contribuinte varchar(2);
alter table kardo_fis.empresa add column if not exists codigo_inspetoria varchar(4);

-- The company's city through its postal code (compared without the hyphen, trimmed).
create or replace view kardo_fis.v_cidade_empresa as
select e.codigo_empresa,
       c.id_cidade,
       c.nome,
       c.uf,
       c.codigo_gia,
       c.codigo_municipio_ibge
  from kardo_fis.empresa e
  join kardo_fin.cep p on replace(btrim(p.cep), '-', '') = replace(btrim(e.cep), '-', '')
  join kardo_fin.cidade c on c.id_cidade = p.codigo_cidade;

-- The company group of a company: the companies that are one establishment with it because
-- their trimmed CNPJ is its own. The company is always in its group; one without a CNPJ (null
-- or blank) stands alone. Nothing for a code that is not a company.
create or replace function kardo_fis.empresas_grupo_cnpj(p_empresa integer) returns setof integer
  language sql stable
as $$
  select g.codigo_empresa
    from kardo_fis.empresa x
    join kardo_fis.empresa g on g.codigo_empresa = x.codigo_empresa or btrim(g.cgc) = nullif(btrim(x.cgc), '')
   where x.codigo_empresa = p_empresa
$$;

-- The first company of the group that is not a branch of another.
create or replace function kardo_fis.empresa_principal_grupo(p_empresa integer) returns integer
  language sql stable
as $$
  select min(g.codigo_empresa)
    from kardo_fis.empresas_grupo_cnpj(p_empresa) g (codigo_empresa)
   where not exists (select 1 from kardo_fis.filial f where f.codigo_empresa_filial = g.codigo_empresa)
$$;
