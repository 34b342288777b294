-- The file as the program of commit 23c79fc made it (halvenda --crear-bases), with a few rows
-- added by the sqlite3 shell; the text of its .dump.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE ConfiguraciónLocal (
    Registro INTEGER DEFAULT 0,
    Registro2 INTEGER DEFAULT 0,
    FacturaLocal INTEGER NOT NULL DEFAULT 0
);
INSERT INTO "ConfiguraciónLocal" VALUES(0,0,0);
CREATE TRIGGER "ConfiguraciónLocal una fila" BEFORE INSERT ON ConfiguraciónLocal
WHEN (SELECT count(*) FROM ConfiguraciónLocal) > 0
BEGIN SELECT RAISE(ABORT, 'La tabla ConfiguraciónLocal admite una sola fila.'); END;
COMMIT;
