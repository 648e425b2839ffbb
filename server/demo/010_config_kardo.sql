-- Configuration row of the demonstration installation.
set client_min_messages = warning;
insert into kardo.config_kardo (id_config_kardo, validar_inscricao_estadual, ativa_log_auditoria,
                                permite_alt_periodo_apuracao, numero_pagina_livro_entrada,
                                pagina_inicial_livro_entrada, inicio_vigencia_codigo_cest)
values (1, 1, 0, 0, 0, 2, timestamp '2017-01-01')
on conflict (id_config_kardo) do nothing;
