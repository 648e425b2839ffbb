-- The register switches of the demo's categories, as the files of layouts 002 to 004 read them:
-- each category enters the registers of the documents it holds and the codes they declare.
-- Every category goes to the books (livro_fiscal keeps its 1).
set client_min_messages = warning;

do $$
declare
  -- What the goods notes of either side enter: participants, units, items and their
  -- conversions, natures, texts, the documents with their children and analytic totals.
  v_mercadorias constant text[] := array['0015', '0150', '0190', '0200', '0220', '0400', '0450', '0460',
      'c100', 'c110', 'c113', 'c140', 'c141', 'c170', 'c190'];
  v_linha record;
  v_registro text;
begin
  for v_linha in
    select 'kardo_mat.categoria_nota_entrada' as tabela, 'sequencial_categoria_entrada' as chave, c.numero, c.registros
      from (values
        -- purchases of raw material, goods for resale (with the last entries of goods under
        -- substitution), packing; returns of sales; use and consumption
        (1, v_mercadorias || array['c120']), (2, v_mercadorias || array['c120', 'c176']), (3, v_mercadorias),
        (4, v_mercadorias), (6, v_mercadorias), (7, v_mercadorias || array['c500', 'c510', 'c590']),
        -- freight on purchases (CT-e taken) and communication services taken, with their remarks
        (5, array['0150', '0190', '0200', '0450', 'd100', 'd110', 'd190']),
        (8, array['0150', '0190', '0200', '0450', 'd500', 'd510', 'd590'])) c (numero, registros)
    union all
    select 'kardo_ven.categoria_pedido', 'sequencial_categoria_pedido', c.numero, c.registros
      from (values
        -- sales (retail and to final consumers also on consumer notes and ECF), purchase returns,
        -- exports with their export documents
        (1, v_mercadorias || array['c115', 'c160', '1400']), (2, v_mercadorias || array['c115', 'c160', 'c400', '1400']),
        (3, v_mercadorias || array['c115', 'c160', '1400']), (4, v_mercadorias || array['c115', 'c160', 'c400', '1400']),
        (5, v_mercadorias || array['c160']), (7, v_mercadorias || array['c160', '1105', '1400']),
        -- transport services given, with their value added
        (6, array['0150', '0190', '0200', '0450', 'd100', 'd110', 'd120', 'd130', 'd160', 'd162', 'd190', '1400'])) c (numero, registros)
  loop
    foreach v_registro in array v_linha.registros loop
      execute format('update %s set efd_registro%s = 1 where %I = $1', v_linha.tabela, v_registro, v_linha.chave)
        using v_linha.numero;
    end loop;
  end loop;
end
$$;
