-- Help paragraphs, captions and headings by code and order.

INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('AGUAcabFCE', 1, 'PUNTOS DE AGUA Y ZONAS ESPECÍFICAS');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('AGUAcabecera', 1, 'Puntos de captación de agua de la explotación');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('AGUApie', 1, 'Indique los puntos de agua utilizados para riego o para preparar caldos de tratamiento.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('FIRMARepte', 1, 'El titular o su representante declara que los datos de este cuaderno son ciertos.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('FIRMARepte', 2, 'Firma del titular o representante:');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('FichaUpHlp', 0, 'No se ha podido leer la agenda.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('FichaUpHlp', 1, 'Indique los usuarios profesionales de productos fitosanitarios de la explotación.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('HLPNewCapExpl', 1, 'Elija la campaña en la que buscar las explotaciones y marque las que quiera llevar a la nueva campaña.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('HLPNewCapExpl', 2, 'De cada explotación se copian el personal con carné de usuario profesional, los puntos de agua y las zonas específicas de su última campaña anterior a la nueva; lo que la nueva campaña ya tiene no se repite.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('HLPNewCapExpl', 3, 'La maquinaria propia de la explotación vale para todas las campañas y no se copia.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('HlpFichaAgua', 1, 'Registre cada punto de captación de agua de la explotación.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('HlpFichaAgua', 2, 'Marque las parcelas de la explotación a las que afecta el punto y anote la distancia de cada una al punto de extracción.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('MAQExplHLP', 1, 'Marque la maquinaria que se utiliza en la explotación.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('MAQExplHLP', 2, 'Las fichas de maquinaria se mantienen desde el registro de maquinaria.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('MsgExpVORN', 1, 'Se exportarán las parcelas con código de la red de alerta de la provincia elegida.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('MsgExpVORN2', 1, 'Envíe el fichero generado a la red de alerta de su provincia.');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('TitFicha1CE', 1, 'Datos de la explotación: asesores, aplicadores y equipos');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('ZONAcabecera', 1, 'Reducción del riesgo en zonas específicas');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('ZONAdesc', 1, 'Zona de protección de aguas');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('ZONAdesc', 2, 'Zona Red Natura 2000');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('ZONAdesc', 3, 'Espacio natural protegido');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('ZONAdesc', 4, 'Zona vulnerable a nitratos');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('ZONAdesc', 5, 'Zona de protección de aves');
INSERT INTO LITERALES2 (CODIGO, NoOrden, Descripcion) VALUES ('ZONApie', 1, 'Marque las zonas específicas que afectan a la explotación.');
