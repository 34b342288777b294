-- The file as the program of commit 23c79fc made it (halvenda --crear-bases), with a few rows
-- added by the sqlite3 shell; the text of its .dump.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE Registros (
    Código INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER,
    Accion INTEGER,
    Momento TEXT,
    Registro INTEGER
);
DELETE FROM sqlite_sequence;
COMMIT;
