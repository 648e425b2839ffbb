-- What two clerks at once must not break.
set client_min_messages = warning;

-- One main assessment of a company per period. Partial assessments have periods of their own
-- inside the main one (never equal to it), so the same start and end mean the same period.
create unique index if not exists apuracao_icms_periodo_principal
  on kardo_fis.apuracao_icms (codigo_empresa, (cast(data_inicial as date)), (cast(data_final as date)))
  where tipo = 'P';

-- The second session's save then gets the window's own period message.
insert into kardo.mensagem_erro (texto_servidor, mensagem) values
  ('duplicate key value violates unique constraint "apuracao_icms_periodo_principal"',
   'Existem apurações no período informado, Verifique!')
on conflict (texto_servidor) do nothing;
