-- The Sintegra switches of the demo's categories: transport documents go to records 70 and 71
-- (not 50, 54 or 75), communication services to records 76 and 77, the IPI of packaging
-- purchases to record 51; the contact of company 1's record 11.
set client_min_messages = warning;

update kardo_ven.categoria_pedido
   set registro_50 = 0, registro_54 = 0, registro_75 = 0, registro_70 = 1, registro_71 = 1
 where sequencial_categoria_pedido = 6;
update kardo_mat.categoria_nota_entrada
   set registro_50 = 0, registro_54 = 0, registro_75 = 0, registro_70 = 1
 where sequencial_categoria_entrada = 5;
update kardo_mat.categoria_nota_entrada
   set registro_50 = 0, registro_54 = 0, registro_75 = 0, registro_76 = 1, tipo_registro_76 = 1,
       registro_77 = 1, tipo_registro_77 = 1
 where sequencial_categoria_entrada = 8;
update kardo_mat.categoria_nota_entrada set incide_ipi = 1 where sequencial_categoria_entrada = 3;

update kardo_fis.empresa set diretor = 'Ricardo Almeida Prado' where codigo_empresa in (1, 2) and diretor is null;
