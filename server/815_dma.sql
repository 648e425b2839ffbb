-- The DMA of Bahia: the accounting office's address, which its accountant records carry.
set client_min_messages = warning;

alter table kardo_fis.configuracao_exercicio add column if not exists end_escritorio_contabil varchar(60);
alter table kardo_fis.configuracao_exercicio add column if not exists num_escritorio_contabil varchar(10);
alter table kardo_fis.configuracao_exercicio add column if not exists bairro_escritorio_contabil varchar(60);
alter table kardo_fis.configuracao_exercicio add column if not exists fone_escritorio_contabil varchar(20);
