-- The EFD sources' own functions: the text of a value, and the category switches of every
-- category at once.
\set QUIET on

-- (value, decimals, cut, rounded): the decimal comma, every decimal written, Null as zero, no
-- minus sign on a zero
do $$
declare
  r record;
begin
  for r in select * from (values
      (1234.5::numeric, 2, '1234,50', '1234,50'),
      (1.239, 2, '1,23', '1,24'),
      (-5.555, 2, '-5,55', '-5,56'),
      (-0.004, 2, '0,00', '0,00'),
      (0.00005, 4, '0,0000', '0,0001'),
      (7, 4, '7,0000', '7,0000'),
      (12345678901.125, 2, '12345678901,12', '12345678901,13'),
      (null, 2, '0,00', '0,00')) as t(valor, casas, cortado, arredondado)
  loop
    assert kardo_fis.efd_valor(r.valor, r.casas) = r.cortado,
           format('efd_valor(%s, %s) = %s', r.valor, r.casas, kardo_fis.efd_valor(r.valor, r.casas));
    assert kardo_fis.efd_valor_arredondado(r.valor, r.casas) = r.arredondado,
           format('efd_valor_arredondado(%s, %s) = %s', r.valor, r.casas,
                  kardo_fis.efd_valor_arredondado(r.valor, r.casas));
  end loop;
end $$;

-- registros_das_categorias gives each category of both kinds what registros_categoria gives it
-- (a category off the book included), and nothing else
do $$
begin
  update kardo_ven.categoria_pedido set livro_fiscal = 0
   where sequencial_categoria_pedido = (select min(sequencial_categoria_pedido) from kardo_ven.categoria_pedido);
  assert (select count(*) from kardo_fis.registros_das_categorias())
         = (select count(*) from kardo_mat.categoria_nota_entrada) + (select count(*) from kardo_ven.categoria_pedido),
         'one row per category';
  assert not exists (select 1 from kardo_fis.registros_das_categorias() r
                      where r.registros is distinct from kardo_fis.registros_categoria(r.tipo_documento, r.categoria)),
         'the switches of each category';
  assert exists (select 1 from kardo_fis.registros_das_categorias() r where r.registros = '{}' and r.tipo_documento = 1),
         'a category off the book switches nothing';
  assert exists (select 1 from kardo_fis.registros_das_categorias() r where r.registros @> array['C100']),
         'the demo switches C100 on';
  raise exception 'rollback';
exception when raise_exception then
  if sqlerrm <> 'rollback' then raise; end if;
end $$;

-- registros_nota finds a note by its id given as any numeric, through the index: an outbound
-- and an inbound note's category switches; a fractional or unknown id matches no note
do $$
declare
  v_saida kardo_mat.nota_saida;
  v_entrada kardo_mat.nota_entrada;
begin
  select * into v_saida from kardo_mat.nota_saida where id_nota_fiscal is not null order by 1 limit 1;
  select * into v_entrada from kardo_mat.nota_entrada where id_nota_fiscal is not null order by 1 limit 1;
  assert kardo_fis.registros_nota(v_saida.id_nota_fiscal::numeric)
         = kardo_fis.registros_categoria(1, v_saida.sequencial_categoria_pedido), 'outbound note';
  assert kardo_fis.registros_nota(v_entrada.id_nota_fiscal::numeric)
         = kardo_fis.registros_categoria(0, v_entrada.sequencial_categoria_entrada), 'inbound note';
  assert kardo_fis.registros_nota(v_saida.id_nota_fiscal + 0.5) = '{}', 'a fractional id';
  assert kardo_fis.registros_nota(-1) = '{}', 'an unknown id';
  assert kardo_fis.registros_nota(null) = '{}', 'no id';
end $$;
