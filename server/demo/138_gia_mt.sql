-- What the Mato Grosso GIA of company 6 declares besides its assessments: its bookkeeping and
-- registration dates, and the GIA class of the families it stocks (both bought for resale).
set client_min_messages = warning;

update kardo_fis.empresa set escrita_contabil_regular = 'S', data_jucemat = date '2015-03-10', data_sefaz = date '2015-04-02'
 where codigo_empresa = 6 and escrita_contabil_regular is null;

insert into kardo_fis.classificacao_material_gia (codigo_empresa, codigo_familia, tipo) values
  (6, 1, 'ME'),
  (6, 3, 'ME')
on conflict do nothing;
