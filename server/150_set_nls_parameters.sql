-- Session formats: dates out in ISO form, ambiguous input dates read day first,
-- numbers with a decimal point. Only this session; calling again changes nothing.
set client_min_messages = warning;
create or replace function kardo.set_nls_parameters() returns void
  language plpgsql volatile
as $$
begin
  perform set_config('DateStyle', 'ISO, DMY', false);
  perform set_config('IntervalStyle', 'postgres', false);
  perform set_config('lc_numeric', 'C', false);
end
$$;
