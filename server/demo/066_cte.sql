-- The CT-e of company 1's own transport notes (outbound notes 36 and 64, model 57): São Paulo
-- to Rio de Janeiro, authorised.
set client_min_messages = warning;

insert into kardo_fis.cte (id_cte, id_nota_fiscal, chave_acesso, situacao, id_cidade_inicio, id_cidade_fim)
select v.id_cte, v.id_nota_fiscal, f.chave_acesso, 'A', 1, 15
  from (values (1, 64), (2, 107)) v (id_cte, id_nota_fiscal)
  join kardo_nfe.nota_fiscal f on f.id_nota_fiscal = v.id_nota_fiscal
on conflict do nothing;

select setval('kardo_fis.sq_cte', greatest((select max(id_cte) from kardo_fis.cte), (select last_value from kardo_fis.sq_cte)));
