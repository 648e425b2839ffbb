-- Participants of the demonstration: the group's own companies, suppliers, customers, the
-- accounting office (an active supplier), the accountant and an inactive supplier.
set client_min_messages = warning;

insert into kardo_ven.entidade (id_entidade, codigo_entidade, nome, nome_fantasia, tipo_pessoa, cpf_cnpj, rg_inscricao, simples_nacional, ramo_atividade, cep, endereco, numero, bairro, codigo_cidade, uf, fone, e_mail, data_cadastro) values
  (1, 101, 'Tietê Assessoria Contábil Ltda', 'Tietê Contábil', 'J', '27418536000188', 'ISENTO', 0, 'SERV', '01305-100', 'Rua Augusta', '1508', 'Consolação', 1, 'SP', '(11) 3287-9060', 'contato@tietecontabil.com.br', '2021-03-24 00:00:00'),
  (2, 102, 'Marcos Antônio Ferreira', null, 'F', '31827465964', null, 0, null, '04010-100', 'Rua Domingos de Morais', '2781', 'Vila Mariana', 1, 'SP', '(11) 98765-2210', 'marcos.ferreira@tietecontabil.com.br', '2021-04-16 00:00:00'),
  (3, 103, 'Transportes Rápido Barretense Ltda', 'Rápido Barretense', 'J', '15369284000165', '426173582046', 0, 'TRAN', '14783-010', 'Avenida Quarenta e Três', '915', 'Centro', 5, 'SP', '(17) 3322-4150', 'trafego@rapidobarretense.com.br', '2021-05-09 00:00:00'),
  (4, 104, 'Frigorífico Vale do Tietê Ltda', 'Frigorífico Vale do Tietê', 'J', '45723174000110', '148257369111', 0, 'IND', '01310-100', 'Avenida Paulista', '2064', 'Bela Vista', 1, 'SP', '(11) 3251-4470', 'fiscal@valedotiete.com.br', '2021-06-01 00:00:00'),
  (5, 105, 'Frigorífico Pantanal Sul Ltda', 'Frigorífico Pantanal Sul', 'J', '31845207000190', '283745193', 0, 'IND', '79072-000', 'Avenida Gury Marques', '7450', 'Universitário', 6, 'MS', '(67) 3388-1200', 'fiscal@pantanalsul.com.br', '2021-06-24 00:00:00'),
  (6, 106, 'Embalagens Dona Francisca Indústria de Plásticos Ltda', 'Embalagens Dona Francisca', 'J', '08291465000150', '255814372', 0, 'IND', '89219-600', 'Rua Dona Francisca', '8300', 'Santo Antônio', 10, 'SC', '(47) 3461-7700', 'fiscal@donafrancisca.ind.br', '2021-07-17 00:00:00'),
  (7, 107, 'Distribuidora de Carnes Recôncavo Ltda', 'Recôncavo Carnes', 'J', '19604738000196', '136458247', 0, 'COM', '41820-020', 'Avenida Tancredo Neves', '1632', 'Caminho das Árvores', 12, 'BA', '(71) 3341-5080', 'fiscal@reconcavocarnes.com.br', '2021-08-09 00:00:00'),
  (8, 108, 'Salina Costa Branca Indústria e Comércio de Sal Ltda', 'Sal Costa Branca', 'J', '08531627000180', '201745364', 0, 'IND', '59628-000', 'Rodovia RN-015', 'km 3', 'Zona Rural', 21, 'RN', '(84) 3318-2040', 'vendas@salcostabranca.com.br', '2021-09-01 00:00:00'),
  (9, 109, 'Temperos Campineiros Indústria e Comércio Ltda', 'Temperos Campineiros', 'J', '14385269000148', '244187631127', 0, 'IND', '13015-001', 'Rua Barão de Jaguara', '1280', 'Centro', 3, 'SP', '(19) 3231-6677', 'pedidos@temperoscampineiros.com.br', '2021-09-24 00:00:00'),
  (10, 110, 'Carvoaria Bom Fogo Comércio de Carvão Ltda', 'Bom Fogo', 'J', '21684073000110', '582304713360', 0, 'COM', '14020-260', 'Avenida Presidente Vargas', '2355', 'Jardim América', 4, 'SP', '(16) 3623-9011', 'comercial@carvaobomfogo.com.br', '2021-10-17 00:00:00'),
  (11, 111, 'Transportadora Guaporé Ltda', 'Guaporé Transportes', 'J', '09472635000166', '285193678', 0, 'TRAN', '79100-400', 'Avenida Duque de Caxias', '3120', 'Vila Alba', 6, 'MS', '(67) 3363-4400', 'cte@guaporetransportes.com.br', '2021-11-09 00:00:00'),
  (12, 112, 'Calçados de Segurança Iguaçu Ltda', 'Iguaçu EPI', 'J', '35281746000103', '9043781518', 0, 'IND', '80010-010', 'Rua Marechal Deodoro', '630', 'Centro', 18, 'PR', '(41) 3222-5810', 'vendas@iguacuepi.com.br', '2021-12-02 00:00:00'),
  (13, 113, 'Polímeros do Recôncavo S.A.', 'Polirecôncavo', 'J', '06371824000154', '047219313', 0, 'IND', '42810-000', 'Rua Eteno', '1561', 'Polo Petroquímico', 14, 'BA', '(71) 3634-2200', 'faturamento@polireconcavo.com.br', '2021-12-25 00:00:00'),
  (14, 114, 'José Carlos Mendonça', 'Fazenda Santa Helena', 'F', '40673182517', '284160938', 0, 'AGRO', '79640-000', 'Rodovia BR-262', 'km 58', 'Zona Rural', 8, 'MS', '(67) 99912-3345', null, '2022-01-17 00:00:00'),
  (15, 115, 'Maria Aparecida Nogueira Rezende', 'Fazenda Rio Negro', 'F', '21954830670', '286237512', 0, 'AGRO', '79200-000', 'Estrada Parque', 'km 21', 'Zona Rural', 9, 'MS', '(67) 99845-7102', null, '2022-02-09 00:00:00'),
  (16, 116, 'Agropecuária Três Barras Ltda', 'Fazenda Três Barras', 'J', '27190563000146', '287304825', 0, 'AGRO', '79640-000', 'Rodovia BR-262', 'km 112', 'Zona Rural', 8, 'MS', '(67) 3521-0870', 'gado@tresbarras.agr.br', '2022-03-04 00:00:00'),
  (17, 117, 'Supermercados Bandeirantes Ltda', 'Bandeirantes', 'J', '07326185000178', '112486303576', 0, 'COM', '04101-000', 'Rua Vergueiro', '3185', 'Vila Mariana', 1, 'SP', '(11) 5082-4400', 'nfe@superbandeirantes.com.br', '2022-03-27 00:00:00'),
  (18, 118, 'Casa de Carnes Boi Gordo Ltda', 'Açougue Boi Gordo', 'J', '30541872000128', '336719044283', 1, 'COM', '07090-000', 'Avenida Tiradentes', '1744', 'Jardim Maia', 2, 'SP', '(11) 2408-3316', 'boigordo.acougue@gmail.com', '2022-04-19 00:00:00'),
  (19, 119, 'Distribuidora Carioca de Alimentos Ltda', 'Carioca Alimentos', 'J', '12946358000190', '78419369', 0, 'COM', '21040-361', 'Avenida Brasil', '9850', 'Bonsucesso', 15, 'RJ', '(21) 2573-1900', 'fiscal@cariocaalimentos.com.br', '2022-05-12 00:00:00'),
  (20, 120, 'Mercantil Mineiro de Carnes Ltda', 'Mercantil Mineiro', 'J', '18630427000139', '0624175830153', 0, 'COM', '30110-017', 'Avenida do Contorno', '5351', 'Funcionários', 16, 'MG', '(31) 3221-8040', 'nfe@mercantilmineiro.com.br', '2022-06-04 00:00:00'),
  (21, 121, 'Comercial Paranaense de Frios Ltda', 'Paranaense Frios', 'J', '24159738000164', '1062841300', 0, 'COM', '80010-010', 'Rua Marechal Deodoro', '1177', 'Centro', 18, 'PR', '(41) 3233-7402', 'compras@paranaensefrios.com.br', '2022-06-27 00:00:00'),
  (22, 122, 'Churrascaria Querência Gaúcha Ltda', 'Querência Gaúcha', 'J', '32847016000120', '0962158372', 0, 'COM', '90160-093', 'Avenida Ipiranga', '4920', 'Azenha', 19, 'RS', '(51) 3223-6581', 'financeiro@querenciagaucha.com.br', '2022-07-20 00:00:00'),
  (23, 123, 'Ana Paula Siqueira Lopes', null, 'F', '18435672026', null, 0, null, '22040-002', 'Rua Barata Ribeiro', '502', 'Copacabana', 15, 'RJ', '(21) 99701-3328', 'anapaula.siqueira@gmail.com', '2022-08-12 00:00:00'),
  (24, 124, 'Roberto Lima de Castro', null, 'F', '59302714616', null, 0, null, '38408-343', 'Avenida Rondon Pacheco', '3100', 'Tibery', 17, 'MG', '(34) 99188-4205', 'robertolcastro@hotmail.com', '2022-09-04 00:00:00'),
  (25, 125, 'Supermercado Pantaneiro Ltda', 'Pantaneiro', 'J', '15360829000172', '283516941', 0, 'COM', '79002-333', 'Rua Quatorze de Julho', '2240', 'Centro', 6, 'MS', '(67) 3324-8810', 'nfe@superpantaneiro.com.br', '2022-09-27 00:00:00'),
  (26, 126, 'Casa de Carnes Douradense Ltda', 'Douradense Carnes', 'J', '40183675000138', '288241703', 1, 'COM', '79824-900', 'Rua Hayel Bon Faker', '1856', 'Jardim Climax', 7, 'MS', '(67) 3422-1937', 'douradensecarnes@gmail.com', '2022-10-20 00:00:00'),
  (27, 127, 'Atacadão Goiano de Carnes Ltda', 'Atacadão Goiano', 'J', '11739048000132', '105836273', 0, 'COM', '74043-011', 'Avenida Anhanguera', '5110', 'Setor Central', 20, 'GO', '(62) 3212-6400', 'fiscal@atacadaogoiano.com.br', '2022-11-12 00:00:00'),
  (28, 128, 'Alimentos Oeste Catarinense Ltda', 'Oeste Alimentos', 'J', '19875263000172', '256930180', 0, 'IND', '89812-000', 'Avenida Getúlio Dorneles Vargas', '2710', 'Centro', 11, 'SC', '(49) 3322-5100', 'suprimentos@oestealimentos.com.br', '2022-12-05 00:00:00'),
  (29, 129, 'Mercado Soteropolitano Ltda', 'Mercado Soteropolitano', 'J', '22361594000107', '147830638', 0, 'COM', '40060-001', 'Avenida Sete de Setembro', '845', 'Centro', 12, 'BA', '(71) 3321-4507', 'nfe@mercadosoteropolitano.com.br', '2022-12-28 00:00:00'),
  (30, 130, 'Restaurante Sabor da Feira Ltda', 'Sabor da Feira', 'J', '34612857000184', '158394262', 1, 'COM', '44025-010', 'Avenida Getúlio Vargas', '1903', 'Centro', 13, 'BA', '(75) 3221-0688', 'sabordafeira@outlook.com', '2023-01-20 00:00:00')
on conflict do nothing;

insert into kardo_fin.cliente (codigo_cliente, id_entidade, situacao) values
  (1, 4, 'A'),
  (2, 5, 'A'),
  (3, 7, 'A'),
  (4, 17, 'A'),
  (5, 18, 'A'),
  (6, 19, 'A'),
  (7, 20, 'A'),
  (8, 21, 'A'),
  (9, 22, 'A'),
  (10, 23, 'A'),
  (11, 24, 'A'),
  (12, 25, 'A'),
  (13, 26, 'A'),
  (14, 27, 'A'),
  (15, 28, 'A'),
  (16, 29, 'A'),
  (17, 30, 'A')
on conflict do nothing;

insert into kardo_mat.fornecedor (codigo_fornecedor, id_entidade, situacao) values
  (1, 1, 'A'),
  (2, 3, 'I'),
  (3, 4, 'A'),
  (4, 5, 'A'),
  (5, 6, 'A'),
  (6, 8, 'A'),
  (7, 9, 'A'),
  (8, 10, 'A'),
  (9, 11, 'A'),
  (10, 12, 'A'),
  (11, 13, 'A'),
  (12, 14, 'A'),
  (13, 15, 'A'),
  (14, 16, 'A')
on conflict do nothing;

select setval('kardo_ven.sq_entidade',
              greatest((select max(id_entidade) from kardo_ven.entidade),
                       (select last_value from kardo_ven.sq_entidade)));
