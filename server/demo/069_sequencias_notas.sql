-- The sequences of the invoice tables continue after the demonstration's fixed keys.
set client_min_messages = warning;

select setval('kardo_nfe.sq_nota_fiscal',
              greatest((select max(id_nota_fiscal) from kardo_nfe.nota_fiscal),
                       (select last_value from kardo_nfe.sq_nota_fiscal)));
select setval('kardo_nfe.sq_item_nota',
              greatest((select max(id_item_nota) from kardo_nfe.item_nota),
                       (select last_value from kardo_nfe.sq_item_nota)));
select setval('kardo_mat.sq_nota_entrada',
              greatest((select max(sequencial_nota_entrada) from kardo_mat.nota_entrada),
                       (select last_value from kardo_mat.sq_nota_entrada)));
select setval('kardo_mat.sq_nota_saida',
              greatest((select max(sequencial_nota_saida) from kardo_mat.nota_saida),
                       (select last_value from kardo_mat.sq_nota_saida)));
