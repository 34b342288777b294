#include "platform/sqlite/FuncionesSQL.h"

#include "platform/sqlite/BaseDatos.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace FuncionesSQL {

// replace(texto, buscado, reemplazo) as SQLite's own gives it, byte for
// byte (an index over it is read by connections that use either): Null when
// any argument is Null, the first argument itself when the searched text is
// empty or begins with a NUL, else a text with every occurrence replaced
// from left to right, refused as too big past the connection's length
// limit. Over a long text it asks the thread's stop every 64 kB and, told
// to stop, ends its statement as interrupted.
void Reemplazo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const unsigned char* texto = sqlite3_value_text(argv[0]);
    if (!texto) return;
    const qint64 n = sqlite3_value_bytes(argv[0]);
    const unsigned char* buscado = sqlite3_value_text(argv[1]);
    if (!buscado) return;
    if (buscado[0] == 0) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const qint64 nb = sqlite3_value_bytes(argv[1]);
    const unsigned char* reemplazo = sqlite3_value_text(argv[2]);
    if (!reemplazo) return;
    const qint64 nr = sqlite3_value_bytes(argv[2]);
    const qint64 limite = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    std::string salida;
    salida.reserve(std::size_t(n));
    qint64 largo = n;  // the result's length so far, counting what is still to copy
    qint64 i = 0, pregunta = kBytesEntrePreguntas;
    while (i <= n - nb) {
        if (i >= pregunta) {
            if (ParadaFunciones::Pedida()) {
                sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
                return;
            }
            pregunta = i + kBytesEntrePreguntas;
        }
        // The next place where the searched text's first byte stands, up to
        // the next question.
        const qint64 hasta = std::min(n - nb + 1, pregunta);
        const void* p = std::memchr(texto + i, buscado[0], std::size_t(hasta - i));
        const qint64 k = p ? static_cast<const unsigned char*>(p) - texto : hasta;
        salida.append(reinterpret_cast<const char*>(texto + i), std::size_t(k - i));
        i = k;
        if (!p) continue;
        if (std::memcmp(texto + i, buscado, std::size_t(nb)) != 0) {
            salida.push_back(char(texto[i++]));
            continue;
        }
        if (nr > nb) {
            largo += nr - nb;
            if (largo > limite) {
                sqlite3_result_error_toobig(ctx);
                return;
            }
        }
        salida.append(reinterpret_cast<const char*>(reemplazo), std::size_t(nr));
        i += nb;
    }
    salida.append(reinterpret_cast<const char*>(texto + i), std::size_t(n - i));
    sqlite3_result_text64(ctx, salida.data(), sqlite3_uint64(salida.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace FuncionesSQL
