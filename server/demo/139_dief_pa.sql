-- What the DIEF of company 7 (Pará) reads besides its assessments: the operation code of annex
-- II for the CFOPs of its substituted purchase and resale, and the revenue codes of the other
-- obligations that annex III and the taxes-due dialog choose from.
set client_min_messages = warning;

update kardo_mat.natureza_operacao set operacao_st_dief = '1' where cfop in ('1403', '5405') and operacao_st_dief is null;

-- The state's code as the Pará treasury publishes it: Instrução Normativa SEFA nº 3 de
-- 30/05/1997, art. 1º, "o código 1155-0 ICMS Compras Governamentais" (the digit after the
-- hyphen is the code's check digit, not part of the four-digit code the file carries).
insert into kardo_fis.dief_outras_obrigacoes (id_dief_outras_obrigacoes, codigo, descricao) values
  (1, 1155, 'ICMS Compras Governamentais')
on conflict do nothing;
select setval('kardo_fis.sq_dief_outras_obrigacoes',
              greatest((select max(id_dief_outras_obrigacoes) from kardo_fis.dief_outras_obrigacoes),
                       (select last_value from kardo_fis.sq_dief_outras_obrigacoes)));
