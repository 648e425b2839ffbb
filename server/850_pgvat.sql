-- What the PGVAT file reads besides the invoice views: the document type of each EFD model and
-- the field rules of its registers.
set client_min_messages = warning;

-- The PGVAT document type of a model (5200 and 5400): the NF-e 31 and the CT-e 32, the two that
-- carry their access key; another model its own code.
alter table kardo_fis.modelo_documento_efd add column if not exists codigo_chave_pgvat varchar(2);
update kardo_fis.modelo_documento_efd
   set codigo_chave_pgvat = case codigo when '55' then '31' when '57' then '32' else codigo end
 where codigo_chave_pgvat is null;

-- A value of the file: truncated to two decimals, decimal comma, no thousands separator.
create or replace function kardo_fis.pgvat_valor(p_valor numeric) returns text
  language sql immutable parallel safe
as $$
  select replace(to_char(trunc(coalesce(p_valor, 0), 2), 'FM9999999999999990.00'), '.', ',')
$$;

-- A quantity: truncated to three decimals, then written with two.
create or replace function kardo_fis.pgvat_quantidade(p_quantidade numeric) returns text
  language sql immutable parallel safe
as $$
  select replace(to_char(trunc(coalesce(p_quantidade, 0), 3), 'FM9999999999999990.00'), '.', ',')
$$;

-- The goods code of 0300, 5220 and 5440: a material's code ("M...") as "99..."; without a code,
-- "99" and the material's code when there is one.
create or replace function kardo_fis.pgvat_codigo(p_produto text, p_material integer) returns text
  language sql immutable parallel safe
as $$
  select case when p_produto like 'M%' then '99' || substr(p_produto, 2)
              when nullif(btrim(p_produto), '') is not null then btrim(p_produto)
              when p_material is not null then '99' || p_material
         end
$$;

-- The CFOPs of transport and communication services, which 0300 and 5220 write without NCM,
-- unit or quantity.
create or replace function kardo_fis.pgvat_cfop_servico(p_cfop text) returns boolean
  language sql immutable parallel safe
as $$
  select coalesce(btrim(p_cfop) in ('1306', '1356', '2306', '2356', '3356'), false)
$$;
