-- The acquisition accounts of the CIAP assets of block G (0500).
/*@inclui conta_0500 codigo=CLASSIFICACAO*/
 WHERE C.CODIGO_CONTA_CONTABIL IN (SELECT CT.CODIGO_CONTA_AQUISICAO
                                     FROM KARDO_FIS.BEM B
                                     JOIN KARDO_FIS.CATEGORIA CT ON CT.ID_CATEGORIA = B.ID_CATEGORIA
                                    WHERE B.ID_BEM IN (/*@inclui bens_ciap*/))
