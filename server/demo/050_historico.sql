-- History codes of the demonstration: ICMS (debit, credit, deduction and information, with and
-- without reversal) and IPI.
set client_min_messages = warning;

insert into kardo_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, codigo_subitem, descricao_fundamentacao_legal, extra_apuracao, efd_gia) values
  (1, 'Outros débitos - Ajuste das devoluções de vendas', 'D', 0, 2.99, 'Art. 4º do RICMS/SP (Decreto 45.490/2000)', 0, 1),
  (2, 'Outros débitos - Diferencial de alíquota de material de uso e consumo', 'D', 0, 2.98, 'Art. 117 do RICMS/SP (Decreto 45.490/2000)', 0, 1),
  (3, 'Estorno de débitos - Débito destacado indevidamente em documento fiscal', 'D', 1, 8.99, 'Art. 65 do RICMS/SP (Decreto 45.490/2000)', 0, 1),
  (4, 'Outros créditos - Crédito do ativo imobilizado (CIAP)', 'C', 0, 7.99, 'Art. 61, § 10, do RICMS/SP (Decreto 45.490/2000)', 0, 1),
  (5, 'Outros créditos - Crédito presumido', 'C', 0, 7.98, 'Anexo III do RICMS/SP (Decreto 45.490/2000)', 0, 1),
  (6, 'Estorno de créditos - Perecimento, deterioração ou extravio de mercadorias', 'C', 1, 3.99, 'Art. 67, inciso IV, do RICMS/SP (Decreto 45.490/2000)', 0, 1),
  (7, 'Estorno de créditos - Saídas isentas ou não tributadas', 'C', 1, 3.98, 'Art. 67, inciso I, do RICMS/SP (Decreto 45.490/2000)', 0, 1),
  (8, 'Dedução - Incentivo à cultura (ProAC ICMS)', 'E', 0, 14.99, 'Lei 12.268/2006 (SP)', 0, 1),
  (9, 'Recolhimento da contribuição destinada ao FUNDERSUL', 'D', 0, null, 'Lei 1.963/1999 (MS)', 1, 1),
  (10, 'Informação - Valores declaratórios do período', 'T', 0, null, null, 0, 0)
on conflict do nothing;

insert into kardo_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno, codigo_subitem, descricao_fundamentacao_legal, codigo_ajuste) values
  (1, 'Outros débitos de IPI', 'D', 0, null, 'Art. 251 do RIPI (Decreto 7.212/2010)', '199'),
  (2, 'Estorno de débitos de IPI', 'D', 1, null, 'Art. 251 do RIPI (Decreto 7.212/2010)', '001'),
  (3, 'Outros créditos de IPI - Devolução de produtos', 'C', 0, null, 'Art. 229 do RIPI (Decreto 7.212/2010)', '099'),
  (4, 'Estorno de créditos de IPI - Insumos aplicados em produtos não tributados', 'C', 1, null, 'Art. 254, inciso I, do RIPI (Decreto 7.212/2010)', '101'),
  (5, 'Dedução de IPI', 'E', 0, null, 'Art. 251 do RIPI (Decreto 7.212/2010)', null)
on conflict do nothing;
