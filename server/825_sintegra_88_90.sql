-- What the Sintegra's export records (85, 86), the Mato Grosso do Sul records 88 and the GRF
-- records 88 read besides the invoice views: the per-category switches, the approval date of an
-- export registration, the GRF product codes and the settings of the program's supplier (88SF).
set client_min_messages = warning;

-- Exit categories: their notes go to record 85 (export declarations) and 86 (export
-- registrations of remittances); record 88 of Mato Grosso do Sul, with its item type
-- (C, R or I) for 88-02.
alter table kardo_ven.categoria_pedido add column if not exists registro_85 smallint not null default 1
  check (registro_85 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists registro_86 smallint not null default 0
  check (registro_86 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists registro_88 smallint not null default 0
  check (registro_88 in (0, 1));
alter table kardo_ven.categoria_pedido add column if not exists tipo_registro_88 varchar(1) not null default 'I'
  check (tipo_registro_88 in ('C', 'R', 'I'));
-- Entry categories: record 88-01 with its item type (I, L, E or A), and 88ST, the cattle bought
-- from rural producers.
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_88 smallint not null default 0
  check (registro_88 in (0, 1));
alter table kardo_mat.categoria_nota_entrada add column if not exists tipo_registro_88 varchar(1) not null default 'I'
  check (tipo_registro_88 in ('I', 'L', 'E', 'A'));
alter table kardo_mat.categoria_nota_entrada add column if not exists registro_88st smallint not null default 0
  check (registro_88st in (0, 1));

-- The approval of an export registration (records 85 and 86).
alter table kardo_ven.invoice add column if not exists data_aprovacao_documento timestamp(0);

-- The product code the state's GRF table gives a material (record 88E).
create table if not exists kardo_fis.produto_sefaz_grf (
  codigo_material    integer primary key references kardo_mat.material (codigo_material),
  codigo_produto_grf varchar(14) not null
);

-- The supplier of the program and its technician, written in record 88SF of Mato Grosso do Sul.
alter table kardo.config_kardo add column if not exists sintegra_sf_nome_empresa varchar(35);
alter table kardo.config_kardo add column if not exists sintegra_sf_cnpj_empresa varchar(18);
alter table kardo.config_kardo add column if not exists sintegra_sf_cpf_tecnico varchar(14);
alter table kardo.config_kardo add column if not exists sintegra_sf_telefone varchar(20);
alter table kardo.config_kardo add column if not exists sintegra_sf_email varchar(50);
