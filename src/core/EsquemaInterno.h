#pragma once
// The schema as data: the statements that build each file. Only Esquema.cpp
// and the two definition files use this header.
#include "core/BaseDatos.h"

#include <QString>
#include <QStringList>
#include <vector>

// One statement of the schema: a table, an index, a trigger or a view.
// `revisión` is the first revision that has it; `nombre` is the table or
// view it creates (empty for indexes and triggers).
struct SentenciaEsquema {
    BD archivo;
    int revisión;
    QString nombre;
    QString sql;
};

// Tables, their indexes and triggers, in creation order.
const std::vector<SentenciaEsquema>& SentenciasTablas();
// The rights table `Usuarios` of the module file at a revision.
QString TablaPermisos(int revisión);
// Saved queries (views) and the triggers that make two of them updatable.
const std::vector<SentenciaEsquema>& SentenciasConsultas();
