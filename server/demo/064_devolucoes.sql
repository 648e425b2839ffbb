-- The notes that return notes of 10/2026 refer to: the sale return of 16/10 (note 75)
-- returns part of the sale of 14/10 (note 76). No amount changes.
set client_min_messages = warning;

insert into kardo_nfe.nota_fiscal_devolucao (id_nota_fiscal, id_nota_fiscal_referenciada) values
  (75, 76)
on conflict do nothing;
