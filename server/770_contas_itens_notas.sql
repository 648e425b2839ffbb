-- What the invoice grids of the assessment window read besides the invoice
-- views: the accounting account of a sale of a material, the account of an
-- inbound item (the entry category's, else the material's purchase account)
-- and the asset categories of inbound items.
set client_min_messages = warning;

alter table kardo_mat.material add column if not exists codigo_conta_contabil_venda integer
  references kardo_fis.conta_contabil (codigo_conta_contabil);
alter table kardo_mat.material add column if not exists codigo_conta_contabil_compra integer
  references kardo_fis.conta_contabil (codigo_conta_contabil);
alter table kardo_mat.categoria_nota_entrada add column if not exists codigo_conta_contabil integer
  references kardo_fis.conta_contabil (codigo_conta_contabil);

-- Asset categories (the acquisition account is the one the CIAP books use)
create table if not exists kardo_fis.categoria (
  id_categoria           integer primary key,
  descricao              varchar(100) not null,
  codigo_conta_aquisicao integer references kardo_fis.conta_contabil (codigo_conta_contabil)
);

-- An account as the grids show it: its code and description
create or replace function kardo_fis.descricao_conta_contabil(p_codigo_conta_contabil integer) returns text
  language sql stable parallel safe
as $$
  select concat(c.conta, ' - ', c.descricao)
    from kardo_fis.conta_contabil c
   where c.codigo_conta_contabil = p_codigo_conta_contabil
$$;

-- The sales account of a material; Null when it has none
create or replace function kardo_fis.conta_contabil_venda(p_codigo_material integer) returns text
  language sql stable parallel safe
as $$
  select kardo_fis.descricao_conta_contabil(m.codigo_conta_contabil_venda)
    from kardo_mat.material m
   where m.codigo_material = p_codigo_material
$$;

-- The account of a material entered by an inbound note: the note's entry
-- category's account, else the material's purchase account
create or replace function kardo_fis.conta_contabil_item(p_sequencial_nota_entrada integer, p_codigo_material integer)
  returns text
  language sql stable parallel safe
as $$
  select kardo_fis.descricao_conta_contabil(coalesce(
           (select c.codigo_conta_contabil
              from kardo_mat.nota_entrada ne
              join kardo_mat.categoria_nota_entrada c on c.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
             where ne.sequencial_nota_entrada = p_sequencial_nota_entrada),
           (select m.codigo_conta_contabil_compra
              from kardo_mat.material m
             where m.codigo_material = p_codigo_material)))
$$;
