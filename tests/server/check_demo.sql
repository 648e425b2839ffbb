-- The demonstration data: valid tax numbers and access keys, invoices whose items add up to their
-- headers, CFOPs that match the direction and the states, and assessments whose totals are those
-- of their invoices and entries.
\set QUIET on

create function pg_temp.cnpj_valido(p text) returns boolean
  language plpgsql immutable
as $$
declare
  v_pesos int[] := '{6,5,4,3,2,9,8,7,6,5,4,3,2}';
  v_soma  int;
  v_resto int;
begin
  if p is null or p !~ '^[0-9]{14}$' or p ~ '^(.)\1*$' then
    return false;
  end if;
  for v_digito in 13..14 loop
    v_soma := 0;
    for i in 1..v_digito - 1 loop
      v_soma := v_soma + substr(p, i, 1)::int * v_pesos[i + 14 - v_digito];
    end loop;
    v_resto := v_soma % 11;
    if substr(p, v_digito, 1)::int <> (case when v_resto < 2 then 0 else 11 - v_resto end) then
      return false;
    end if;
  end loop;
  return true;
end
$$;

create function pg_temp.cpf_valido(p text) returns boolean
  language plpgsql immutable
as $$
declare
  v_soma int;
begin
  if p is null or p !~ '^[0-9]{11}$' or p ~ '^(.)\1*$' then
    return false;
  end if;
  for v_digito in 10..11 loop
    v_soma := 0;
    for i in 1..v_digito - 1 loop
      v_soma := v_soma + substr(p, i, 1)::int * (v_digito + 1 - i);
    end loop;
    if substr(p, v_digito, 1)::int <> (v_soma * 10) % 11 % 10 then
      return false;
    end if;
  end loop;
  return true;
end
$$;

-- NF-e and CT-e access key: modulo 11 over the 43 digits, weights 2 to 9 from the right
create function pg_temp.chave_valida(p text) returns boolean
  language plpgsql immutable
as $$
declare
  v_soma int := 0;
  v_resto int;
begin
  if p is null or p !~ '^[0-9]{44}$' then
    return false;
  end if;
  for i in 0..42 loop
    v_soma := v_soma + substr(p, 43 - i, 1)::int * (2 + i % 8);
  end loop;
  v_resto := v_soma % 11;
  return substr(p, 44, 1)::int = case when v_resto < 2 then 0 else 11 - v_resto end;
end
$$;

create function pg_temp.ean13_valido(p text) returns boolean
  language sql immutable
as $$
  select p ~ '^[0-9]{13}$'
     and (select sum(substr(p, i, 1)::int * case when i % 2 = 0 then 3 else 1 end) from generate_series(1, 13) i)
         % 10 = 0
$$;

-- the check routines themselves: (number, cnpj, cpf)
do $$
declare
  r record;
begin
  for r in select * from (values
      ('45723174000110', true, false),
      ('45723174000120', false, false),
      ('45723174000111', false, false),
      ('11111111111111', false, false),
      ('4572317400011', false, false),
      ('52998224725', false, true),
      ('52998224715', false, false),
      ('52998224724', false, false),
      ('00000000000', false, false),
      ('5299822472X', false, false)) as t(numero, cnpj, cpf)
  loop
    assert pg_temp.cnpj_valido(r.numero) = r.cnpj, format('cnpj_valido(%s)', r.numero);
    assert pg_temp.cpf_valido(r.numero) = r.cpf, format('cpf_valido(%s)', r.numero);
  end loop;
  assert pg_temp.chave_valida('52060433009911002506550120000007800267301615'), 'the NF-e manual''s key';
  assert not pg_temp.chave_valida('52060433009911002506550120000007800267301614'), 'key with a wrong digit';
  assert not pg_temp.chave_valida('5206043300991100250655012000000780026730161'), 'key of 43 digits';
  assert pg_temp.ean13_valido('7891000315507'), 'a real EAN-13';
  assert not pg_temp.ean13_valido('7891000315508'), 'EAN-13 with a wrong digit';
end $$;

-- companies
do $$
declare
  v_erros text;
begin
  assert (select count(*) from kardo_fis.empresa) >= 7, 'seven demonstration companies';
  select string_agg(codigo_empresa || ' ' || coalesce(cgc, '-'), ', ') into v_erros
    from kardo_fis.empresa
   where not pg_temp.cnpj_valido(cgc);
  assert v_erros is null, 'company CNPJs: ' || v_erros;
  assert (select array_agg(uf order by codigo_empresa) from kardo_fis.empresa where codigo_empresa <= 7)
         = '{SP,SP,MS,SC,BA,MT,PA}', 'states of the companies';
  assert (select count(distinct btrim(cgc)) from kardo_fis.empresa where codigo_empresa in (1, 2)) = 1,
         'companies 1 and 2 share the CNPJ';
  assert (select count(*) from kardo_fis.empresa e
           where btrim(e.cgc) = (select btrim(cgc) from kardo_fis.empresa where codigo_empresa = 1)) = 2,
         'only companies 1 and 2 have that CNPJ';
  assert (select count(distinct btrim(cgc)) from kardo_fis.empresa where codigo_empresa between 3 and 7) = 5,
         'companies 3 to 7 each have a CNPJ of their own';
  assert (select data_vigencia_bloco_k from kardo_fis.empresa where codigo_empresa = 1) = '2022-01-01',
         'block K start of company 1';
  assert (select data_vigencia_bloco_k from kardo_fis.empresa where codigo_empresa = 3) is null,
         'company 3 without block K';
  -- every company has a city through its postal code, in its own state
  select string_agg(e.codigo_empresa::text, ', ') into v_erros
    from kardo_fis.empresa e
    left join kardo_fin.cep p on p.cep = e.cep
    left join kardo_fin.cidade c on c.id_cidade = p.codigo_cidade
   where c.uf is distinct from e.uf or c.codigo_municipio_ibge !~ '^[0-9]{7}$';
  assert v_erros is null, 'company city and state: ' || v_erros;
  select string_agg(nome, ', ') into v_erros
    from kardo_fin.cidade
   where substr(codigo_municipio_ibge, 1, 2) <> case uf
           when 'RN' then '24' when 'BA' then '29' when 'MG' then '31' when 'RJ' then '33'
           when 'SP' then '35' when 'PR' then '41' when 'SC' then '42' when 'RS' then '43'
           when 'MS' then '50' when 'GO' then '52' else substr(codigo_municipio_ibge, 1, 2) end;
  assert v_erros is null, 'IBGE code of another state: ' || v_erros;
end $$;

-- participants
do $$
declare
  v_erros text;
begin
  select string_agg(id_entidade || ' ' || coalesce(cpf_cnpj, '-'), ', ') into v_erros
    from kardo_ven.entidade
   where case tipo_pessoa when 'J' then not pg_temp.cnpj_valido(cpf_cnpj)
                          when 'F' then not pg_temp.cpf_valido(cpf_cnpj)
                          else false end;
  assert v_erros is null, 'entity CNPJ/CPF: ' || v_erros;
  select string_agg(e.id_entidade::text, ', ') into v_erros
    from kardo_ven.entidade e
    left join kardo_fin.cidade c on c.id_cidade = e.codigo_cidade
   where e.tipo_pessoa <> 'E' and c.uf is distinct from e.uf;
  assert v_erros is null, 'entity state differs from its city''s: ' || v_erros;
  select string_agg(e.codigo_empresa::text, ', ') into v_erros
    from kardo_fis.empresa e
   where not exists (select 1 from kardo_ven.entidade n where n.cpf_cnpj = btrim(e.cgc));
  assert v_erros is null, 'company without its entity: ' || v_erros;
  -- the accounting office of the assessments is an active supplier; one supplier is inactive
  assert (select count(*) from kardo_fis.apuracao_icms a
            join kardo_mat.fornecedor f on f.id_entidade = a.id_entidade_escritorio and f.situacao = 'A'
           where a.codigo_empresa = 1) = (select count(*) from kardo_fis.apuracao_icms where codigo_empresa = 1),
         'office of every assessment is an active supplier';
  assert exists (select 1 from kardo_mat.fornecedor where situacao = 'I'), 'an inactive supplier';
  -- customers and suppliers carry their entity's name and state
  assert not exists (select 1 from kardo_fin.cliente c join kardo_ven.entidade e using (id_entidade)
                      where (c.razao_social, c.uf) is distinct from (e.nome, e.uf)), 'customer copies';
  assert not exists (select 1 from kardo_mat.fornecedor f join kardo_ven.entidade e using (id_entidade)
                      where (f.razao_social, f.uf) is distinct from (e.nome, e.uf)), 'supplier copies';
  select string_agg(codigo_produto::text, ', ') into v_erros
    from kardo_ven.produto
   where codigo_barras is not null and not pg_temp.ean13_valido(codigo_barras);
  assert v_erros is null, 'product bar codes: ' || v_erros;
end $$;

-- invoices: one row per document of either direction, with its company, issuer and items
create temporary view notas as
  select 'E'::text as tipo, n.sequencial_nota_entrada as seq, n.id_nota_fiscal, n.codigo_empresa, n.id_entidade,
         n.emitente, n.nota_entrada as numero, n.serie, n.data_emissao, n.data_saida_entrada as data_livro,
         n.valor_produtos, n.valor_frete, n.valor_seguro, n.valor_outras_despesas, n.valor_desconto,
         n.base_calculo_icms, n.valor_icms, n.base_calculo_icms_st, n.valor_icms_st, n.valor_ipi, n.valor_total
    from kardo_mat.nota_entrada n
  union all
  select 'S', n.sequencial_nota_saida, n.id_nota_fiscal, n.codigo_empresa, n.id_entidade,
         0, n.nota_saida, n.serie, n.data_emissao, n.data_emissao,
         n.valor_produtos, n.valor_frete, n.valor_seguro, n.valor_outras_despesas, n.valor_desconto,
         n.base_calculo_icms, n.valor_icms, n.base_calculo_icms_st, n.valor_icms_st, n.valor_ipi, n.valor_total
    from kardo_mat.nota_saida n;

create temporary view itens as
  select 'E'::text as tipo, i.sequencial_nota_entrada as seq, i.id_item_nota, i.cfop, i.valor_total,
         i.valor_desconto, i.valor_frete, i.valor_seguro, i.despesas_acessorias, i.valor_contabil,
         i.base_calculo_icms, i.aliquota_icms, i.valor_icms, i.base_calculo_icms_st, i.valor_icms_st,
         i.base_calculo_ipi, i.aliquota_ipi, i.valor_ipi, i.quantidade, i.valor_unitario
    from kardo_mat.item_entrada i
  union all
  select 'S', i.sequencial_nota_saida, i.id_item_nota, i.cfop, i.valor_total, i.valor_desconto, i.valor_frete,
         i.valor_seguro, i.despesas_acessorias, i.valor_contabil, i.base_calculo_icms, i.aliquota_icms,
         i.valor_icms, i.base_calculo_icms_st, i.valor_icms_st, i.base_calculo_ipi, i.aliquota_ipi, i.valor_ipi,
         i.quantidade, i.valor_unitario
    from kardo_ven.item_saida_produto i
  union all
  select 'S', i.sequencial_nota_saida, i.id_item_nota, i.cfop, i.valor_total, i.valor_desconto, 0, 0, 0,
         i.valor_contabil, i.base_calculo_icms, i.aliquota_icms, i.valor_icms, i.base_calculo_icms_st,
         i.valor_icms_st, 0, 0, 0, i.quantidade, i.valor_unitario
    from kardo_mat.item_nota_servico i;

do $$
declare
  v_erros text;
begin
  assert (select count(*) from notas) >= 150, 'a few dozen invoices a month';
  -- the header totals are the sums of the items
  select string_agg(n.tipo || n.seq, ', ') into v_erros
    from notas n
    join (select tipo, seq, sum(valor_total) as produtos, sum(valor_frete) as frete, sum(valor_seguro) as seguro,
                 sum(despesas_acessorias) as despesas, sum(valor_desconto) as desconto,
                 sum(base_calculo_icms) as base, sum(valor_icms) as icms, sum(base_calculo_icms_st) as base_st,
                 sum(valor_icms_st) as st, sum(valor_ipi) as ipi, count(*) as itens
            from itens group by tipo, seq) i using (tipo, seq)
   where (n.valor_produtos, n.valor_frete, n.valor_seguro, n.valor_outras_despesas, n.valor_desconto,
          n.base_calculo_icms, n.valor_icms, n.base_calculo_icms_st, n.valor_icms_st, n.valor_ipi)
         is distinct from
         (i.produtos, i.frete, i.seguro, i.despesas, i.desconto, i.base, i.icms, i.base_st, i.st, i.ipi)
      or n.valor_total <> n.valor_produtos + n.valor_frete + n.valor_seguro + n.valor_outras_despesas
                          + n.valor_ipi + n.valor_icms_st - n.valor_desconto;
  assert v_erros is null, 'header totals differ from their items: ' || v_erros;
  assert not exists (select 1 from notas n where not exists (select 1 from itens i where (i.tipo, i.seq) = (n.tipo, n.seq))),
         'every invoice has items';
  -- each item: total = quantity * unit value, accounting value, ICMS and IPI from base and rate
  select string_agg(tipo || seq || '/' || id_item_nota, ', ') into v_erros
    from itens
   where valor_total <> round(quantidade * valor_unitario, 2)
      or valor_contabil <> valor_total - valor_desconto + valor_frete + valor_seguro + despesas_acessorias
                           + valor_ipi + valor_icms_st
      or valor_icms <> round(base_calculo_icms * aliquota_icms / 100, 2)
      or valor_ipi <> round(base_calculo_ipi * aliquota_ipi / 100, 2)
      or base_calculo_icms > valor_contabil;
  assert v_erros is null, 'item values do not add up: ' || v_erros;
  -- CFOP: 1/2/3 inbound, 5/6/7 outbound; the first digit of the same state (1, 5), of another
  -- (2, 6) or of abroad (3, 7)
  select string_agg(n.tipo || n.seq || ' ' || i.cfop, ', ') into v_erros
    from notas n
    join itens i using (tipo, seq)
    join kardo_fis.empresa e using (codigo_empresa)
    join kardo_ven.entidade p using (id_entidade)
   where left(i.cfop, 1) <> case when n.tipo = 'E' then (case when p.uf = e.uf then '1' when p.uf = 'EX' then '3' else '2' end)
                                 else (case when p.uf = e.uf then '5' when p.uf = 'EX' then '7' else '6' end) end;
  assert v_erros is null, 'CFOP of the wrong direction or state: ' || v_erros;
  -- interstate rates: 7 % from the South and Southeast (but ES) to the other regions, else 12 %
  select string_agg(n.tipo || n.seq, ', ') into v_erros
    from notas n
    join itens i using (tipo, seq)
    join kardo_fis.empresa e using (codigo_empresa)
    join kardo_ven.entidade p using (id_entidade)
   where p.uf <> e.uf and i.base_calculo_icms > 0
     and i.aliquota_icms <> case when (case when n.tipo = 'S' then e.uf else p.uf end) in ('SP', 'RJ', 'MG', 'PR', 'SC', 'RS')
                                  and (case when n.tipo = 'S' then p.uf else e.uf end) not in ('SP', 'RJ', 'MG', 'PR', 'SC', 'RS')
                                 then 7 else 12 end;
  assert v_erros is null, 'interstate ICMS rate: ' || v_erros;
  -- the same document seen by both sides (sales between the group's companies) has the same values
  select string_agg(fe.chave_acesso, ', ') into v_erros
    from kardo_nfe.nota_fiscal fe
    join kardo_nfe.nota_fiscal fs on fs.chave_acesso = fe.chave_acesso and fs.tipo_nota = 'S'
    join notas e on e.id_nota_fiscal = fe.id_nota_fiscal
    join notas s on s.id_nota_fiscal = fs.id_nota_fiscal
   where fe.tipo_nota = 'E'
     and ((e.numero, e.serie, e.data_emissao, e.valor_total, e.valor_icms, e.valor_ipi)
          is distinct from (s.numero, s.serie, s.data_emissao, s.valor_total, s.valor_icms, s.valor_ipi)
          or e.id_entidade <> (select id_entidade from kardo_ven.entidade x join kardo_fis.empresa y
                                 on x.cpf_cnpj = btrim(y.cgc) where y.codigo_empresa = s.codigo_empresa));
  assert v_erros is null, 'the two sides of a document differ: ' || v_erros;
  assert (select count(*) from kardo_nfe.nota_fiscal f1 join kardo_nfe.nota_fiscal f2
            on f1.chave_acesso = f2.chave_acesso and f1.tipo_nota = 'E' and f2.tipo_nota = 'S') >= 10,
         'sales between the group''s companies';
end $$;

-- documents: keys, participants' documents, situations
do $$
declare
  v_erros text;
begin
  -- the key holds the issuer's state, the month, the issuer's CNPJ, model, series and number
  select string_agg(n.tipo || n.seq, ', ') into v_erros
    from notas n
    join kardo_nfe.nota_fiscal f using (id_nota_fiscal)
    join kardo_fis.modelo_documento_efd m using (id_modelo_documento_efd)
    join kardo_fis.empresa e using (codigo_empresa)
    join kardo_ven.entidade p using (id_entidade)
    cross join lateral (select case when n.tipo = 'S' or n.emitente = 0 then btrim(e.cgc) else p.cpf_cnpj end as doc,
                               case when n.tipo = 'S' or n.emitente = 0 then e.uf else p.uf end as uf) emissor
   where m.eletronico = 1
     and (not pg_temp.chave_valida(f.chave_acesso)
          or substr(f.chave_acesso, 1, 2) <> case emissor.uf
               when 'RN' then '24' when 'BA' then '29' when 'MG' then '31' when 'RJ' then '33'
               when 'SP' then '35' when 'PR' then '41' when 'SC' then '42' when 'RS' then '43'
               when 'MS' then '50' when 'GO' then '52' end
          or substr(f.chave_acesso, 3, 4) <> to_char(n.data_emissao, 'YYMM')
          or substr(f.chave_acesso, 7, 14) <> lpad(emissor.doc, 14, '0')
          or substr(f.chave_acesso, 21, 2) <> m.codigo
          or substr(f.chave_acesso, 23, 3)::int <> n.serie::int
          or substr(f.chave_acesso, 26, 9)::int <> n.numero);
  assert v_erros is null, 'access keys: ' || v_erros;
  select string_agg(n.tipo || n.seq, ', ') into v_erros
    from notas n
    join kardo_nfe.nota_fiscal f using (id_nota_fiscal)
    join kardo_ven.entidade p using (id_entidade)
   where f.cnpj_cpf_dest is distinct from p.cpf_cnpj
      or f.tipo_nota <> n.tipo;
  assert v_erros is null, 'participant document on the invoice: ' || v_erros;
  -- own numbering runs with the issue date
  select string_agg(codigo_empresa || '/' || serie || '/' || numero, ', ') into v_erros
    from (select codigo_empresa, serie, numero, data_emissao,
                 lag(data_emissao) over (partition by codigo_empresa, serie, m.codigo order by numero) as anterior
            from notas n
            join kardo_nfe.nota_fiscal f using (id_nota_fiscal)
            join kardo_fis.modelo_documento_efd m using (id_modelo_documento_efd)
           where n.tipo = 'S' or n.emitente = 0) x
   where data_emissao < anterior;
  assert v_erros is null, 'numbers out of date order: ' || v_erros;
  -- a SAT coupon's key is a CF-e key: state, month, CNPJ, model 59, the equipment's serial number,
  -- the coupon number in 6 digits, a code, the check digit
  select string_agg(n.sequencial_nota_saida::text, ', ') into v_erros
    from kardo_mat.nota_saida n
    join kardo_nfe.nota_fiscal f using (id_nota_fiscal)
    join kardo_fis.modelo_documento_efd m using (id_modelo_documento_efd)
    join kardo_fis.empresa e using (codigo_empresa)
    left join kardo_fin.pdv p using (sequencial_pdv)
   where m.codigo = '59'
     and (not pg_temp.chave_valida(f.chave_acesso)
          or substr(f.chave_acesso, 1, 2) <> case e.uf when 'SP' then '35' when 'MS' then '50' when 'SC' then '42'
                                                         when 'BA' then '29' end
          or substr(f.chave_acesso, 3, 4) <> to_char(n.data_emissao, 'YYMM')
          or substr(f.chave_acesso, 7, 14) <> lpad(btrim(e.cgc), 14, '0')
          or substr(f.chave_acesso, 21, 2) <> '59'
          or substr(f.chave_acesso, 23, 9) is distinct from lpad(p.numero_serie_equipamento, 9, '0')
          or substr(f.chave_acesso, 32, 6) <> lpad(n.nota_saida::text, 6, '0'));
  assert v_erros is null, 'CF-e keys: ' || v_erros;
  -- models 07, 09, 10, 11, 26 and 27 were replaced by the CT-e in 2019
  select string_agg(n.tipo || n.seq, ', ') into v_erros
    from notas n
    join kardo_nfe.nota_fiscal f using (id_nota_fiscal)
    join kardo_fis.modelo_documento_efd m using (id_modelo_documento_efd)
   where m.codigo in ('07', '09', '10', '11', '26', '27') and n.data_emissao >= '2019-01-01';
  assert v_erros is null, 'transport documents of a model out of use: ' || v_erros;
  -- inbound origins: FT the transport documents taken, FE the purchases from rural producers
  select string_agg(n.sequencial_nota_entrada::text, ', ') into v_erros
    from kardo_mat.nota_entrada n
    join kardo_nfe.nota_fiscal f using (id_nota_fiscal)
    join kardo_fis.modelo_documento_efd m using (id_modelo_documento_efd)
    join kardo_ven.entidade p using (id_entidade)
   where (m.codigo in ('07', '08', '8B', '09', '10', '11', '26', '27', '57', '63', '67')) <> (n.origem = 'FT')
      or (n.origem = 'FE' and coalesce(p.ramo_atividade, ' ') <> 'AGRO');
  assert v_erros is null, 'origin of inbound notes: ' || v_erros;
  assert exists (select 1 from kardo_mat.nota_entrada where origem = 'FE'), 'producer notes';
  assert exists (select 1 from kardo_nfe.nota_fiscal where cod_sit = '02' and situacao_nfe = 'C'), 'a cancelled invoice';
  assert exists (select 1 from kardo_nfe.nota_fiscal where cod_sit = '04' and situacao_nfe = 'G'), 'a denied invoice';
  assert exists (select 1 from kardo_mat.item_nota_servico), 'a transport service issued';
  assert exists (select 1 from kardo_mat.nota_entrada n where n.codigo_empresa = 1
                    and date_trunc('month', n.data_saida_entrada) > date_trunc('month', n.data_emissao)),
         'an inbound note entered in the month after its issue';
  -- each item id belongs to one item table of its kind
  assert (select count(*) from kardo_nfe.item_nota) =
         (select count(*) from kardo_mat.item_entrada) + (select count(*) from kardo_ven.item_saida_produto)
         + (select count(*) from kardo_mat.item_nota_servico), 'one shared item row per item';
end $$;

-- assessments of companies 1 and 3 to 7: the closed totals are those of the invoices of the CNPJ
-- group (documents not cancelled, denied or unused), of the entries and of the previous period's
-- carried credit
do $$
declare
  r record;
  v_saldo numeric := 0;
  v_saldo_ipi numeric := 0;
  v_fechamento_anterior timestamp;
  v_empresa integer;
begin
  assert (select array_agg(codigo_empresa || ' ' || to_char(data_inicial, 'MM/YYYY') order by codigo_empresa, data_inicial)
            from kardo_fis.apuracao_icms where codigo_empresa between 3 and 7 and data_fechamento is not null)
         = array['3 09/2026', '3 10/2026', '4 09/2026', '4 10/2026', '5 09/2026', '5 10/2026', '6 09/2026',
                 '6 10/2026', '7 09/2026', '7 10/2026'],
         'companies 3 to 7: 09 and 10/2026 closed';
  assert (select count(*) from kardo_fis.apuracao_icms where codigo_empresa = 1 and data_fechamento is not null) = 2
     and (select count(*) from kardo_fis.apuracao_icms where codigo_empresa = 1 and data_fechamento is null) = 1,
         'two closed periods and one open';
  for r in
    select a.*, x.*,
           i.valor_saida as ipi_saida, i.valor_entrada as ipi_entrada, i.estorno_credito as ipi_estorno_credito,
           i.saldo_credor_periodo_anterior as ipi_saldo_anterior, i.saldo_credor_transportar as ipi_saldo_transportar,
           i.total_debito as ipi_total_debito, i.total_credito as ipi_total_credito,
           i.data_fechamento as ipi_data_fechamento, i.data_apuracao as ipi_data_apuracao,
           (select coalesce(sum(v.valor), 0) from kardo_fis.apuracao_ipi_item v
              join kardo_fis.historico_ipi h using (id_historico_ipi)
             where v.id_apuracao_ipi = a.id_apuracao_icms and (h.tipo, h.estorno) = ('C', 1)) as ipi_estornos,
           (select coalesce(sum(v.valor), 0) from kardo_fis.apuracao_ipi_item v
              join kardo_fis.historico_ipi h using (id_historico_ipi)
             where v.id_apuracao_ipi = a.id_apuracao_icms and (h.tipo, h.estorno) = ('C', 0)) as ipi_outros_creditos
      from kardo_fis.apuracao_icms a
      join kardo_fis.apuracao_ipi i on i.id_apuracao_ipi = a.id_apuracao_icms
      cross join lateral (select array_agg(e.codigo_empresa) as grupo from kardo_fis.empresa e
                           where btrim(e.cgc) = (select btrim(x.cgc) from kardo_fis.empresa x
                                                  where x.codigo_empresa = a.codigo_empresa)) g
      cross join lateral (
        select (select coalesce(sum(it.valor_icms), 0) from notas n join itens it using (tipo, seq)
                  join kardo_nfe.nota_fiscal f using (id_nota_fiscal)
                 where n.tipo = 'S' and n.codigo_empresa = any (g.grupo) and f.cod_sit not in ('02', '03', '04', '05')
                   and n.data_emissao::date between a.data_inicial and a.data_final) as debitos,
               (select coalesce(sum(it.valor_icms), 0) from notas n join itens it using (tipo, seq)
                  join kardo_nfe.nota_fiscal f using (id_nota_fiscal)
                 where n.tipo = 'E' and n.codigo_empresa = any (g.grupo) and f.cod_sit not in ('02', '03', '04', '05')
                   and n.data_livro::date between a.data_inicial and a.data_final) as creditos,
               (select coalesce(sum(it.valor_ipi), 0) from notas n join itens it using (tipo, seq)
                 where n.tipo = 'E' and n.codigo_empresa = any (g.grupo)
                   and n.data_livro::date between a.data_inicial and a.data_final) as creditos_ipi,
               (select coalesce(sum(it.valor_ipi), 0) from notas n join itens it using (tipo, seq)
                  join kardo_nfe.nota_fiscal f using (id_nota_fiscal)
                 where n.tipo = 'S' and n.codigo_empresa = any (g.grupo) and f.cod_sit not in ('02', '03', '04', '05')
                   and n.data_emissao::date between a.data_inicial and a.data_final) as debitos_ipi,
               (select coalesce(sum(it.valor) filter (where (h.tipo, h.estorno) = ('D', 0)), 0) from kardo_fis.apuracao_icms_item it
                  join kardo_fis.historico_icms h using (id_historico_icms) where it.id_apuracao_icms = a.id_apuracao_icms) as outros_debitos,
               (select coalesce(sum(it.valor) filter (where (h.tipo, h.estorno) = ('C', 1)), 0) from kardo_fis.apuracao_icms_item it
                  join kardo_fis.historico_icms h using (id_historico_icms) where it.id_apuracao_icms = a.id_apuracao_icms) as estornos_credito,
               (select coalesce(sum(it.valor) filter (where (h.tipo, h.estorno) = ('C', 0)), 0) from kardo_fis.apuracao_icms_item it
                  join kardo_fis.historico_icms h using (id_historico_icms) where it.id_apuracao_icms = a.id_apuracao_icms) as outros_creditos,
               (select coalesce(sum(it.valor) filter (where (h.tipo, h.estorno) = ('D', 1)), 0) from kardo_fis.apuracao_icms_item it
                  join kardo_fis.historico_icms h using (id_historico_icms) where it.id_apuracao_icms = a.id_apuracao_icms) as estornos_debito,
               (select coalesce(sum(it.valor) filter (where (h.tipo, h.estorno) = ('E', 0)), 0) from kardo_fis.apuracao_icms_item it
                  join kardo_fis.historico_icms h using (id_historico_icms) where it.id_apuracao_icms = a.id_apuracao_icms) as deducoes
      ) x
     where a.codigo_empresa in (1, 3, 4, 5, 6, 7)
     order by a.codigo_empresa, a.data_inicial
  loop
    if r.codigo_empresa is distinct from v_empresa then
      v_empresa := r.codigo_empresa;
      v_saldo := 0;
      v_saldo_ipi := 0;
      v_fechamento_anterior := null;
    end if;
    assert r.data_apuracao > coalesce(v_fechamento_anterior, '-infinity'),
           format('%s run after the previous close', r.id_apuracao_icms);
    assert r.ipi_data_apuracao = r.data_apuracao::date, format('%s IPI run date', r.id_apuracao_icms);
    assert r.ipi_entrada = r.creditos_ipi and r.ipi_saida = r.debitos_ipi,
           format('%s IPI of the invoices', r.id_apuracao_icms);
    assert r.ipi_estorno_credito = r.ipi_estornos and r.ipi_saldo_anterior = v_saldo_ipi
       and r.ipi_total_debito = r.ipi_saida + r.ipi_estornos
       and r.ipi_total_credito = r.ipi_entrada + r.ipi_outros_creditos + v_saldo_ipi
       and r.ipi_saldo_transportar = greatest(r.ipi_total_credito - r.ipi_total_debito, 0),
           format('%s IPI summary', r.id_apuracao_icms);
    if r.data_fechamento is null then
      assert r.usuario_fechamento is null and r.ipi_data_fechamento is null, 'open period without close stamps';
      assert (r.total_debito, r.total_credito, r.imposto_recolher) = (0, 0, 0), 'open period: totals still 0';
    else
      assert r.data_fechamento > r.data_apuracao and r.usuario_fechamento is not null
         and r.ipi_data_fechamento = r.data_fechamento, format('%s close stamps', r.id_apuracao_icms);
      assert r.valor_saida = r.debitos, format('%s debits %s, invoices %s', r.id_apuracao_icms, r.valor_saida, r.debitos);
      assert r.valor_entrada = r.creditos, format('%s credits %s, invoices %s', r.id_apuracao_icms, r.valor_entrada, r.creditos);
      assert r.estorno_credito = r.estornos_credito and r.estorno_debito = r.estornos_debito
         and r.deducao = r.deducoes, format('%s entries', r.id_apuracao_icms);
      assert r.saldo_credor_periodo_anterior = v_saldo, format('%s carried credit', r.id_apuracao_icms);
      assert r.total_debito = r.debitos + r.outros_debitos + r.estornos_credito
         and r.total_credito = r.creditos + r.outros_creditos + r.estornos_debito + v_saldo,
             format('%s total debit and credit', r.id_apuracao_icms);
      assert r.saldo_devedor = greatest(r.total_debito - r.total_credito, 0)
         and r.imposto_recolher = greatest(r.total_debito - r.total_credito - r.deducao, 0)
         and r.saldo_credor_transportar = case when r.total_debito - r.total_credito - r.deducao < 0
                                               then r.total_credito + r.deducao - r.total_debito else 0 end,
             format('%s balance', r.id_apuracao_icms);
      assert (r.imposto_recolher > 0) = (r.id_tabela_obrigacao_icms is not null and r.codigo_receita_efd is not null
                                         and r.data_vencimento_recolher is not null),
             format('%s payment fields exactly when there is tax to pay', r.id_apuracao_icms);
      v_saldo := r.saldo_credor_transportar;
      v_saldo_ipi := r.ipi_saldo_transportar;
      v_fechamento_anterior := r.data_fechamento;
    end if;
    -- the returns history of the row is a debit without reversal
    assert (select (tipo, estorno) = ('D', 0) from kardo_fis.historico_icms where id_historico_icms = r.id_historico_icms),
           format('%s returns history', r.id_apuracao_icms);
    assert pg_temp.cpf_valido(lpad(r.cpf_contador::text, 11, '0')), format('%s accountant CPF', r.id_apuracao_icms);
  end loop;
end $$;

-- history codes of every class the summaries tell apart
do $$
begin
  assert (select count(distinct (tipo, estorno)) from kardo_fis.historico_icms
           where (tipo, estorno) in (('D', 0), ('D', 1), ('C', 0), ('C', 1), ('E', 0))) = 5, 'ICMS history classes';
  assert (select count(distinct (tipo, estorno)) from kardo_fis.historico_ipi
           where (tipo, estorno) in (('D', 0), ('D', 1), ('C', 0), ('C', 1), ('E', 0))) = 5, 'IPI history classes';
end $$;

-- new rows get keys after the demonstration's fixed ones
do $$
declare
  r record;
  v_max bigint;
begin
  for r in select * from (values
      ('kardo_ven.sq_entidade', 'kardo_ven.entidade', 'id_entidade'),
      ('kardo_mat.sq_material', 'kardo_mat.material', 'codigo_material'),
      ('kardo_ven.sq_produto', 'kardo_ven.produto', 'codigo_produto'),
      ('kardo_nfe.sq_nota_fiscal', 'kardo_nfe.nota_fiscal', 'id_nota_fiscal'),
      ('kardo_nfe.sq_item_nota', 'kardo_nfe.item_nota', 'id_item_nota'),
      ('kardo_mat.sq_nota_entrada', 'kardo_mat.nota_entrada', 'sequencial_nota_entrada'),
      ('kardo_mat.sq_nota_saida', 'kardo_mat.nota_saida', 'sequencial_nota_saida'),
      ('kardo_fis.sq_apuracao_icms', 'kardo_fis.apuracao_icms', 'id_apuracao_icms'),
      ('kardo_fis.sq_apuracao_icms_item', 'kardo_fis.apuracao_icms_item', 'id_apuracao_icms_item'),
      ('kardo_fis.sq_apuracao_ipi_item', 'kardo_fis.apuracao_ipi_item', 'id_apuracao_ipi_item')) as t(seq, tab, col)
  loop
    execute format('select max(%I) from %s', r.col, r.tab) into v_max;
    assert nextval(r.seq) > v_max, format('%s after %s', r.seq, v_max);
  end loop;
end $$;
