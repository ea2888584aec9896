-- The forms that show the community of a province read it as CODCA.

ALTER TABLE B_PROVINCIAS ADD COLUMN CODCA TEXT(2);
UPDATE B_PROVINCIAS SET CODCA = CODCOMUNIDAD;
