-- What block E of the EFD file reads besides the assessment tables: the company's switches of
-- the inbound DIFAL in E110 and E116, and the items with IPI that E510 sums.
set client_min_messages = warning;

-- The items with IPI (E510): the register reads them without reading every item of the period.
create index if not exists ix_item_entrada_ipi on kardo_mat.item_entrada (sequencial_nota_entrada)
  where valor_ipi > 0 and aliquota_ipi > 0;
create index if not exists ix_item_saida_produto_ipi on kardo_ven.item_saida_produto (sequencial_nota_saida)
  where valor_ipi > 0 and aliquota_ipi > 0;

-- CONS_DIF_ALIQUOTA_C197/D197: where C197/D197 carry the DIFAL, 'I' VL_ICMS (default), 'O'
-- VL_OUTROS; the E110 switches move it to the other credits or to the special debits.
alter table kardo_fis.empresa add column if not exists cons_dif_aliquota_c197 varchar(1) default 'I';
alter table kardo_fis.empresa add column if not exists cons_dif_aliquota_d197 varchar(1) default 'I';
alter table kardo_fis.empresa add column if not exists gera_ajuste_difal_e110 smallint default 0;
alter table kardo_fis.empresa add column if not exists gera_extra_apuracao_difal_e110 smallint default 0;
alter table kardo_fis.empresa add column if not exists gera_registro_e116_difal smallint default 0;
