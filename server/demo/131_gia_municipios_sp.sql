-- The GIA numbers of the São Paulo cities of the demonstration data (their DIPAM-B
-- municipalities).
set client_min_messages = warning;

update kardo_fin.cidade set codigo_gia = v.gia
  from (values (1, '7107'), (2, '6477'), (3, '6291'), (4, '6969'), (5, '6219')) as v (id, gia)
 where cidade.id_cidade = v.id and cidade.codigo_gia is null;
