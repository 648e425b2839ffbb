-- The payment forms of the invoices: a return settles no payment (2 other), a sale to a final
-- consumer is paid in cash (0), every other invoice on term (1). Only invoices without a form.
set client_min_messages = warning;

update kardo_nfe.nota_fiscal n
   set forma_pagamento = case
         when coalesce(s.origem, e.origem) in ('DS', 'DE') then 2
         when s.consumidor_final = 1 then 0
         else 1 end
  from kardo_fis.modelo_documento_efd m,
       kardo_nfe.nota_fiscal x
  left join kardo_mat.nota_saida s on s.id_nota_fiscal = x.id_nota_fiscal
  left join kardo_mat.nota_entrada e on e.id_nota_fiscal = x.id_nota_fiscal
 where x.id_nota_fiscal = n.id_nota_fiscal
   and m.id_modelo_documento_efd = n.id_modelo_documento_efd
   and m.codigo in ('01', '1B', '04', '55', '65')
   and n.forma_pagamento is null;
