#pragma once
// The schema as data: the statements that build each file. Only Esquema.cpp,
// PasosEsquema.cpp, the two definition files and the schema tests use this
// header.
#include "platform/sqlite/BaseDatos.h"

#include <QString>
#include <QStringList>
#include <vector>

// One statement of the schema: a table, an index, a trigger or a view.
// `revisión` is the first revision that has it; `nombre` is the table or
// view it creates (empty for indexes and triggers). `paso` is the layout step
// that brings it (PasosEsquema.h); 0 for the base schema every file has.
struct SentenciaEsquema {
    BD archivo;
    int revision;
    QString nombre;
    QString sql;
    int paso = 0;
};

// Tables, their indexes and triggers, in creation order.
const std::vector<SentenciaEsquema>& SentenciasTablas();
// The rights table `Usuarios` of the module file at a revision.
QString TablaPermisos(int revision);
// Saved queries (views) and the triggers that make two of them updatable.
const std::vector<SentenciaEsquema>& SentenciasConsultas();
