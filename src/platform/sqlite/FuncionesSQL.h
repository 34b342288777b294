#pragma once
// The SQL functions the program registers on every connection beside SQLite's
// own, that take long over a long text and so ask the thread's stop
// (ParadaFunciones) as they go.
#include <QtGlobal>
#include <sqlite3.h>

namespace FuncionesSQL {

// Between two questions to the thread's stop, at most this many bytes are read.
inline constexpr qint64 kBytesEntrePreguntas = 64 * 1024;

// replace(texto, buscado, reemplazo), byte for byte as SQLite's own.
void Reemplazo(sqlite3_context* ctx, int, sqlite3_value** argv);

// like(patrón, texto [, escape]): SQLite's LIKE, but ignoring accents as well
// as case ("alv" finds "ÁLVAREZ", "pena" finds "PEÑA").
void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv);

}  // namespace FuncionesSQL
