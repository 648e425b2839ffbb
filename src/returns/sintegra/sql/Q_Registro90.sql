-- The company of the totals record: the master record's.
SELECT translate(btrim(E.CGC), './-', '') AS CNPJ,
       translate(btrim(E.INSCRICAO_ESTADUAL), './-', '') AS INSCRICAO
  FROM KARDO_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = kardo_fis.empresa_principal_grupo(:codigo_empresa)
