SELECT CASE WHEN upper(btrim(E.RG_INSCRICAO)) = 'ISENTO' THEN ' '
            ELSE coalesce(translate(E.RG_INSCRICAO, '.-/', ''), ' ') END AS id_st,
       E.UF AS uf_st
  FROM KARDO_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE = CAST(:id_entidade AS integer)
