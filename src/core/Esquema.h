#pragma once
// The schema of the four database files and the command that creates them.
#include <QString>
#include <QStringList>

// The revision a complete schema has.
constexpr int kRevisiónActual = 8;

struct ResultadoCreación {
    QStringList creados;     // paths of the files made now
    QStringList existentes;  // files that were already there and were left alone
    QString contraseña;      // the first account's password; empty when the main file existed
};

// Creates the four files that are missing in the folder, with the whole
// schema of the given revision, the settings rows, the company rows a fresh
// plant needs and the first account "Supervisa" (code 1) with a random
// password. Never overwrites an existing file. Throws ErrorBD on failure.
ResultadoCreación CrearBases(const QString& carpeta, int revisión = kRevisiónActual);
