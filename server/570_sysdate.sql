-- SYSDATE: the server's clock to the second, at the moment of the call (not the
-- start of the transaction, so a stamp written late in a long transaction
-- carries its own time).
set client_min_messages = warning;
create or replace function kardo.sysdate() returns timestamp(0)
  language sql volatile
as $$
  select date_trunc('second', clock_timestamp())::timestamp(0)
$$;
