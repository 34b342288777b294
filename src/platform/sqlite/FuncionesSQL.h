#pragma once
// The SQL functions the program registers on every connection beside SQLite's
// own, that take long over a long text and so ask the thread's stop
// (ParadaFunciones) as they go.
#include <QByteArray>
#include <QtGlobal>
#include <sqlite3.h>

#include <memory>
#include <optional>

namespace FuncionesSQL {

// Between two questions to the thread's stop, at most this many bytes are read.
inline constexpr qint64 kBytesEntrePreguntas = 64 * 1024;

// replace(texto, buscado, reemplazo), byte for byte as SQLite's own.
void Reemplazo(sqlite3_context* ctx, int, sqlite3_value** argv);

// like(patrón, texto [, escape]): SQLite's LIKE, but ignoring accents as well
// as case ("alv" finds "ÁLVAREZ", "pena" finds "PEÑA").
void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// The same LIKE outside any statement: a pattern (with its escape
// character) read once and matched against texts given as the bytes
// SQLite's LIKE reads of a value (sqlite3_value_text; a number's text, a
// blob's bytes), with the same result as like(patrón, texto, escape). Asks
// the thread's stop as the function does; std::nullopt when it said to
// stop. A pattern longer than `maximoPatron` bytes (the connection's
// SQLITE_LIMIT_LIKE_PATTERN_LENGTH) is refused as the function refuses it
// (ErrorBD).
class ComparadorLike {
public:
    ComparadorLike(const QByteArray& patron, char32_t escape, int maximoPatron);
    ~ComparadorLike();
    ComparadorLike(ComparadorLike&&) noexcept;
    ComparadorLike& operator=(ComparadorLike&&) noexcept;
    std::optional<bool> Coincide(const QByteArray& texto) const;

private:
    struct Patron;
    std::unique_ptr<Patron> p_;
};

}  // namespace FuncionesSQL
