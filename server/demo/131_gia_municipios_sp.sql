-- The GIA number of the city of São Paulo, the DIPAM-B municipality where company 1's
-- transport services start.
set client_min_messages = warning;

update kardo_fin.cidade set codigo_gia = '7107' where id_cidade = 1 and codigo_gia is null;
