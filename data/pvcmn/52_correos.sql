-- Alert-network addresses by province: SAMPLE addresses at the reserved
-- domain example.org, which the user replaces by the network's own. Where a
-- province takes a crop's files at an address of its own, the crop's column
-- (named by the crop key) holds it.
INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO, Horticolas) VALUES ('04', 'raif.almeria@example.org', 'raif.almeria.horticolas@example.org');
INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('11', 'raif.cadiz@example.org');
INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('14', 'raif.cordoba@example.org');
INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('18', 'raif.granada@example.org');
INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('21', 'raif.huelva@example.org');
INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('23', 'raif.jaen@example.org');
INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('29', 'raif.malaga@example.org');
INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO, Algodon, Olivo, Arroz, Remolacha) VALUES ('41', 'raif.sevilla@example.org', 'raif.sevilla.algodon@example.org', 'raif.sevilla.olivo@example.org', 'raif.sevilla.arroz@example.org', 'raif.sevilla.remolacha@example.org');
