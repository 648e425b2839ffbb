-- Master record: the first company of the group that is not a branch.
SELECT '10' AS TIPO,
       left(translate(btrim(E.CGC), './-', ''), 14) AS CNPJ,
       CASE WHEN E.UF = 'RO' THEN lpad(left(translate(btrim(E.INSCRICAO_ESTADUAL), '.-', ''), 14), 14, '0')
            ELSE left(translate(btrim(E.INSCRICAO_ESTADUAL), '.-', ''), 14) END AS INSCRICAO,
       E.RAZAO_SOCIAL AS RAZAO_SOCIAL,
       C.NOME AS MUNICIPIO,
       E.UF AS UF,
       rpad(left(coalesce(nullif(kardo.so_numero(E.FAX), ''), '0'), 10), 10, '0') AS FAX,
       CAST(:data_inicial AS date) AS DATA_INICIAL,
       CAST(:data_final AS date) AS DATA_FINAL,
       '3' AS CONVENIO,
       CAST(:ident_natureza AS integer) AS NATUREZA,
       CAST(:finalidade AS integer) AS FINALIDADE
  FROM KARDO_FIS.EMPRESA E
  LEFT JOIN KARDO_FIS.V_CIDADE_EMPRESA C ON C.CODIGO_EMPRESA = E.CODIGO_EMPRESA
 WHERE E.CODIGO_EMPRESA = kardo_fis.empresa_principal_grupo(:codigo_empresa)
