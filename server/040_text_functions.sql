-- Blanks squeezed: leading and trailing blanks removed, every inner run of
-- blanks made one. Only the space character; a text left empty reads as Null.
set client_min_messages = warning;
create or replace function kardo.retira_espacos(p_texto text) returns text
  language sql immutable
as $$
  select nullif(regexp_replace(btrim(p_texto, ' '), ' {2,}', ' ', 'g'), '')
$$;

-- Accented letters of the Latin alphabet to their plain letter, cedilla to c,
-- ordinal signs to a and o. Everything else is kept. A text of plain ASCII is
-- returned as it is: translate compares each character with every accented one.
create or replace function kardo.tira_acento(p_texto text) returns text
  language sql immutable
as $$
  select case when p_texto ~ '[^\x01-\x7f]'
              then translate(p_texto,
                     'ÁÀÂÃÄÅáàâãäåÉÈÊËéèêëÍÌÎÏíìîïÓÒÔÕÖóòôõöÚÙÛÜúùûüÇçÑñÝýÿªº',
                     'AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyyao')
              else p_texto end
$$;
