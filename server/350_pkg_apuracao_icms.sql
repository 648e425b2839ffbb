-- Package PKG_APURACAO_ICMS: the file layouts in force for a period start.
set client_min_messages = warning;

-- EFD ICMS/IPI layout code in force on a date: each code with the first day
-- of its validity (the official table of layout versions). Dates from the
-- start of 017 on keep 017, the last layout written here; dates before 002,
-- and Null, give Null.
create or replace function pkg_apuracao_icms.buscaversaoefdfiscal(p_data timestamp) returns text
  language sql immutable
as $$
  select v.codigo
    from (values ('002', date '2009-01-01'),
                 ('003', date '2010-01-01'),
                 ('004', date '2011-01-01'),
                 ('005', date '2012-01-01'),
                 ('006', date '2012-07-01'),
                 ('007', date '2013-01-01'),
                 ('008', date '2014-01-01'),
                 ('009', date '2015-01-01'),
                 ('010', date '2016-01-01'),
                 ('011', date '2017-01-01'),
                 ('012', date '2018-01-01'),
                 ('013', date '2019-01-01'),
                 ('014', date '2020-01-01'),
                 ('015', date '2021-01-01'),
                 ('016', date '2022-01-01'),
                 ('017', date '2023-01-01')) as v(codigo, inicio)
   where v.inicio <= p_data::date
   order by v.inicio desc
   limit 1
$$;

-- PGVAT layout: "01", the only one; Null for a Null date.
create or replace function pkg_apuracao_icms.buscaversaopgvat(p_data timestamp) returns text
  language sql immutable
as $$
  select case when p_data is not null then '01' end
$$;

-- DIEF: the state publishes one program a year; the version is "DIEF" and the
-- year of the date (8 characters); Null for a Null date.
create or replace function pkg_apuracao_icms.buscaversaodief(p_data timestamp) returns text
  language sql immutable
as $$
  select 'DIEF' || lpad(extract(year from p_data)::integer::text, 4, '0')
$$;
