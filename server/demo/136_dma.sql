-- The accounting office of company 5's accountant (Bahia), for its DMA.
set client_min_messages = warning;

update kardo_fis.configuracao_exercicio
   set end_escritorio_contabil = 'Avenida Sete de Setembro', num_escritorio_contabil = '1210',
       bairro_escritorio_contabil = 'Centro', fone_escritorio_contabil = '(71) 3012-4466'
 where id_configuracao_exercicio = 4 and end_escritorio_contabil is null;
