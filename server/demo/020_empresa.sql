-- Demonstration companies and the cities and postal codes of the demonstration data.
-- Companies 1 and 2 share one CNPJ (two codes of one establishment: the consolidated case).
set client_min_messages = warning;

insert into kardo_fin.cidade (id_cidade, nome, uf, codigo_municipio_ibge) values
  (1, 'SAO PAULO', 'SP', '3550308'),
  (2, 'GUARULHOS', 'SP', '3518800'),
  (3, 'CAMPINAS', 'SP', '3509502'),
  (4, 'RIBEIRAO PRETO', 'SP', '3543402'),
  (5, 'BARRETOS', 'SP', '3505500'),
  (6, 'CAMPO GRANDE', 'MS', '5002704'),
  (7, 'DOURADOS', 'MS', '5003702'),
  (8, 'TRES LAGOAS', 'MS', '5008305'),
  (9, 'AQUIDAUANA', 'MS', '5001102'),
  (10, 'JOINVILLE', 'SC', '4209102'),
  (11, 'CHAPECO', 'SC', '4204202'),
  (12, 'SALVADOR', 'BA', '2927408'),
  (13, 'FEIRA DE SANTANA', 'BA', '2910800'),
  (14, 'CAMACARI', 'BA', '2905701'),
  (15, 'RIO DE JANEIRO', 'RJ', '3304557'),
  (16, 'BELO HORIZONTE', 'MG', '3106200'),
  (17, 'UBERLANDIA', 'MG', '3170206'),
  (18, 'CURITIBA', 'PR', '4106902'),
  (19, 'PORTO ALEGRE', 'RS', '4314902'),
  (20, 'GOIANIA', 'GO', '5208707'),
  (21, 'MOSSORO', 'RN', '2408003'),
  (22, 'CUIABA', 'MT', '5103403'),
  (23, 'BELEM', 'PA', '1501402'),
  (24, 'ANANINDEUA', 'PA', '1500800'),
  (25, 'MACAPA', 'AP', '1600303')
on conflict do nothing;

insert into kardo_fin.cep (cep, codigo_cidade, logradouro, bairro) values
  ('01310-100', 1, 'AVENIDA PAULISTA', 'BELA VISTA'),
  ('01305-100', 1, 'RUA AUGUSTA', 'CONSOLACAO'),
  ('04010-100', 1, 'RUA DOMINGOS DE MORAIS', 'VILA MARIANA'),
  ('04101-000', 1, 'RUA VERGUEIRO', 'VILA MARIANA'),
  ('07090-000', 2, 'AVENIDA TIRADENTES', 'JARDIM MAIA'),
  ('13015-001', 3, 'RUA BARAO DE JAGUARA', 'CENTRO'),
  ('14020-260', 4, 'AVENIDA PRESIDENTE VARGAS', 'JARDIM AMERICA'),
  ('14783-010', 5, 'AVENIDA QUARENTA E TRES', 'CENTRO'),
  ('79072-000', 6, 'AVENIDA GURY MARQUES', 'UNIVERSITARIO'),
  ('79002-333', 6, 'RUA QUATORZE DE JULHO', 'CENTRO'),
  ('79100-400', 6, 'AVENIDA DUQUE DE CAXIAS', 'VILA ALBA'),
  ('79824-900', 7, 'RUA HAYEL BON FAKER', 'JARDIM CLIMAX'),
  ('79640-000', 8, 'RODOVIA BR-262', 'ZONA RURAL'),
  ('79200-000', 9, 'ESTRADA PARQUE', 'ZONA RURAL'),
  ('89219-600', 10, 'RUA DONA FRANCISCA', 'SANTO ANTONIO'),
  ('89812-000', 11, 'AVENIDA GETULIO DORNELES VARGAS', 'CENTRO'),
  ('41820-020', 12, 'AVENIDA TANCREDO NEVES', 'CAMINHO DAS ARVORES'),
  ('40060-001', 12, 'AVENIDA SETE DE SETEMBRO', 'CENTRO'),
  ('44025-010', 13, 'AVENIDA GETULIO VARGAS', 'CENTRO'),
  ('42810-000', 14, 'RUA ETENO', 'POLO PETROQUIMICO'),
  ('21040-361', 15, 'AVENIDA BRASIL', 'BONSUCESSO'),
  ('22040-002', 15, 'RUA BARATA RIBEIRO', 'COPACABANA'),
  ('30110-017', 16, 'AVENIDA DO CONTORNO', 'FUNCIONARIOS'),
  ('38408-343', 17, 'AVENIDA RONDON PACHECO', 'TIBERY'),
  ('80010-010', 18, 'RUA MARECHAL DEODORO', 'CENTRO'),
  ('90160-093', 19, 'AVENIDA IPIRANGA', 'AZENHA'),
  ('74043-011', 20, 'AVENIDA ANHANGUERA', 'SETOR CENTRAL'),
  ('59628-000', 21, 'RODOVIA RN-015', 'ZONA RURAL'),
  ('78005-000', 22, 'AVENIDA GETULIO VARGAS', 'CENTRO'),
  ('78043-000', 22, 'AVENIDA FERNANDO CORREA DA COSTA', 'COXIPO'),
  ('66010-000', 23, 'AVENIDA PRESIDENTE VARGAS', 'CAMPINA'),
  ('66035-000', 23, 'AVENIDA NAZARE', 'NAZARE'),
  ('67030-000', 24, 'RODOVIA BR-316', 'CENTRO'),
  ('68900-073', 25, 'AVENIDA FAB', 'CENTRAL')
on conflict do nothing;

insert into kardo_fis.empresa (codigo_empresa, razao_social, nome_fantasia, tipo_pessoa, cgc,
                               inscricao_estadual, inscricao_municipal, uf, cep, endereco, numero,
                               bairro, fone, e_mail, perfil_efd, versao_pref, data_vigencia_bloco_k)
values (1, 'Frigorífico Vale do Tietê Ltda', 'Frigorífico Vale do Tietê', 'J', '45723174000110',
        '148257369111', '45872310', 'SP', '01310-100', 'Avenida Paulista', '2064',
        'Bela Vista', '(11) 3251-4470', 'fiscal@valedotiete.com.br', 'A', '0210', timestamp '2022-01-01')
on conflict do nothing;

insert into kardo_fis.empresa (codigo_empresa, razao_social, nome_fantasia, tipo_pessoa, cgc, inscricao_estadual, inscricao_municipal, uf, cep, endereco, numero, bairro, fone, e_mail, perfil_efd, versao_pref, data_vigencia_bloco_k) values
  (2, 'Frigorífico Vale do Tietê Ltda - Divisão Comercial', 'Vale do Tietê Comercial', 'J', '45723174000110', '148257369111', '45872310', 'SP', '01310-100', 'Avenida Paulista', '2064', 'Bela Vista', '(11) 3251-4470', 'comercial@valedotiete.com.br', 'A', '0210', null),
  (3, 'Frigorífico Pantanal Sul Ltda', 'Frigorífico Pantanal Sul', 'J', '31845207000190', '283745193', '1120456', 'MS', '79072-000', 'Avenida Gury Marques', '7450', 'Universitário', '(67) 3388-1200', 'fiscal@pantanalsul.com.br', 'A', '0210', null),
  (4, 'Embalagens Dona Francisca Indústria de Plásticos Ltda', 'Embalagens Dona Francisca', 'J', '08291465000150', '255814372', '98214', 'SC', '89219-600', 'Rua Dona Francisca', '8300', 'Santo Antônio', '(47) 3461-7700', 'fiscal@donafrancisca.ind.br', 'A', null, null),
  (5, 'Distribuidora de Carnes Recôncavo Ltda', 'Recôncavo Carnes', 'J', '19604738000196', '136458247', '2847163', 'BA', '41820-020', 'Avenida Tancredo Neves', '1632', 'Caminho das Árvores', '(71) 3341-5080', 'fiscal@reconcavocarnes.com.br', 'B', null, null),
  (6, 'Grãos do Cerrado Ltda', 'Grãos do Cerrado', 'J', '05883571000135', '131245678', '4471203', 'MT', '78005-000', 'Avenida Getúlio Vargas', '1200', 'Centro', '(65) 3321-4455', 'fiscal@graosdocerrado.com.br', 'A', null, null),
  (7, 'Pescados do Guamá Ltda', 'Pescados do Guamá', 'J', '14392058000132', '152634878', '30912847', 'PA', '66010-000', 'Avenida Presidente Vargas', '640', 'Campina', '(91) 3224-5566', 'fiscal@pescadosguama.com.br', 'A', null, null)
on conflict do nothing;
