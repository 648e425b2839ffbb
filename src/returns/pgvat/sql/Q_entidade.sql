-- The entity's current registration ("ISENTO" as a blank) and state.
SELECT CASE WHEN upper(btrim(E.RG_INSCRICAO)) = 'ISENTO' THEN ' '
            ELSE coalesce(translate(E.RG_INSCRICAO, '.-/', ''), ' ') END AS ID_ST,
       E.UF AS UF_ST
  FROM KARDO_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE = CAST(:id_entidade AS integer)
