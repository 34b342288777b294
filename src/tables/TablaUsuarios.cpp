#include "tables/TablaUsuarios.h"
#include "tables/ValorGuardado.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/numeros/ValoresCaja.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace TablaUsuarios {

namespace {

// The rights table in the schema `esquema` of the connection.
QString Tabla(const QString& esquema) { return IdentificadorSQL(esquema) + QStringLiteral(".Usuarios"); }

// Whether the user has a row.
bool TieneFila(QSqlDatabase db, qint64 usuario, const QString& esquema) {
    return Valor(db, QStringLiteral("SELECT count(*) FROM %1 WHERE Usuario = ?").arg(Tabla(esquema)), {usuario}, 0).toInt() > 0;
}

// A stored flag as every box shows it (MarcaGuardada): set for any number
// but 0; a text that is no number shows neither, and grants nothing.
bool Si(const QVariant& v) { return MarcaGuardada(v).value_or(false); }

// The user's whole rights row; nothing when there is none.
std::optional<QSqlRecord> LeoRegistro(QSqlDatabase db, qint64 usuario, const QString& esquema = QStringLiteral("main")) {
    return ::Fila(db, QStringLiteral("SELECT * FROM %1 WHERE Usuario = ?").arg(Tabla(esquema)), {usuario});
}

SiNo CampoSiNo(const QSqlRecord& fila, const QString& campo) {
    const int i = fila.indexOf(campo);
    if (i < 0) return SiNo::Falta;
    if (fila.isNull(i)) return SiNo::SinValor;
    return Si(fila.value(i)) ? SiNo::Si : SiNo::No;
}

}  // namespace

Comparacion::Registro Registro(const QString& usuario) {
    return {QStringLiteral("La fila de permisos del usuario ") + usuario, true};
}

namespace {

// Field i of two rows: exactly as stored when both carry it, else as flags.
bool MismoDerecho(const Fila& a, const Fila& b, int i) {
    const auto guardado = [i](const Fila& f) { return i < f.guardados.size() ? std::optional(f.guardados[i]) : std::nullopt; };
    return ValorGuardado::MismoGuardado(guardado(a), guardado(b), a.derechos.value(i) == b.derechos.value(i));
}

// A right as a refusal names its value now: "sí", "no", or the value as stored.
QString TextoDerecho(const Fila& f, int i) {
    if (i < f.guardados.size()) {
        const QVariant& v = f.guardados[i];
        if (v.isNull()) return QStringLiteral("vacío");
        const bool uno = EsNumero(v) && v.toDouble() == 1, cero = EsNumero(v) && v.toDouble() == 0;
        if (!uno && !cero) return TextoDeValor(v, ClaseValor::Marca);
    }
    return f.derechos.value(i) ? QStringLiteral("sí") : QStringLiteral("no");
}

}  // namespace

const QVector<Comparacion::Columna<Fila>>& ColumnasCopia() {
    static const QVector<Comparacion::Columna<Fila>> c{
        {QStringLiteral("sus permisos"),
         [](const Fila& a, const Fila& b) {
             if (a.derechos.size() != b.derechos.size()) return false;
             for (int i = 0; i < a.derechos.size(); ++i)
                 if (!MismoDerecho(a, b, i)) return false;
             return true;
         },
         {}},
    };
    return c;
}

std::optional<Fila> Leo(QSqlDatabase db, qint64 usuario, const QStringList& campos, const QString& esquema) {
    // The fields by name, read by position: no record of the whole row. Each is qualified by the table, so a missing one is an
    // error (a bare quoted name that names no column would read as its own text).
    // The statement is made once for the fields asked last (the editor asks the same ones each time).
    thread_local QStringList camposSQL;
    thread_local QString esquemaSQL;
    thread_local QString sql;
    if (sql.isEmpty() || camposSQL != campos || esquemaSQL != esquema) {
        QStringList c;
        for (const QString& campo : campos) c << QStringLiteral("Usuarios.") + IdentificadorSQL(campo);
        sql = QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + Tabla(esquema) +
              QStringLiteral(" WHERE Usuario = ? LIMIT 1");
        camposSQL = campos;
        esquemaSQL = esquema;
    }
    Fila f;
    bool hay = false;
    try {
        RecorroFilas(db, sql, {usuario}, [&](const FilaSQL& q) {
            if (hay) return;
            hay = true;
            f.derechos.resize(campos.size());
            f.guardados.resize(campos.size());
            for (int i = 0; i < campos.size(); ++i) {
                f.guardados[i] = q.isNull(i) ? QVariant() : q.value(i);
                f.derechos[i] = Si(f.guardados[i]);
            }
        });
    } catch (const ErrorBD&) {
        // A file without one of the fields: read the whole row, which names the missing one.
        hay = false;
    }
    if (hay) return f;
    const auto fila = LeoRegistro(db, usuario, esquema);
    if (!fila) return std::nullopt;
    f = Fila{};
    f.derechos.resize(campos.size());
    f.guardados.resize(campos.size());
    for (int i = 0; i < campos.size(); ++i) {
        const int columna = fila->indexOf(campos[i]);
        if (columna < 0) throw ErrorBD(QStringLiteral("No se encontró el campo %1 en la tabla Usuarios.").arg(campos[i]));
        f.guardados[i] = fila->isNull(columna) ? QVariant() : fila->value(columna);
        f.derechos[i] = Si(f.guardados[i]);
    }
    return f;
}

std::optional<QVector<SiNo>> LeoSiNo(QSqlDatabase db, qint64 usuario, const QStringList& campos) {
    const auto fila = LeoRegistro(db, usuario);
    if (!fila) return std::nullopt;
    QVector<SiNo> r;
    for (const QString& c : campos) r << CampoSiNo(*fila, c);
    return r;
}

qint64 Creo(QSqlDatabase db, qint64 usuario, const QStringList& concedidos, const QString& esquema) {
    QStringList citados{QStringLiteral("Usuario"), QStringLiteral("Nivel")};
    QStringList marcas{QStringLiteral("?"), QStringLiteral("?")};
    QVariantList valores{usuario, 0};
    for (const QString& c : concedidos) {
        citados << IdentificadorSQL(c);
        marcas << QStringLiteral("?");
        valores << 1;
    }
    return Insertar(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla(esquema), citados.join(u", "), marcas.join(u", ")),
                    valores);
}

void Escribo(QSqlDatabase db, qint64 usuario, const QVector<QPair<QString, bool>>& cambios, const QString& esquema) {
    if (cambios.isEmpty()) return;
    QStringList asignaciones;
    QVariantList datos;
    for (const auto& c : cambios) {
        asignaciones << IdentificadorSQL(c.first) + QStringLiteral(" = ?");
        datos << (c.second ? 1 : 0);
    }
    datos << usuario;
    Ejecutar(db, QStringLiteral("UPDATE %1 SET %2 WHERE Usuario = ?").arg(Tabla(esquema), asignaciones.join(QStringLiteral(", "))), datos);
}

QVector<Comparacion::Columna<Fila>> ColumnasDerechos(const QStringList& etiquetas) {
    QVector<Comparacion::Columna<Fila>> r;
    for (int i = 0; i < etiquetas.size(); ++i)
        r.push_back({QStringLiteral("el permiso \"%1\"").arg(etiquetas[i]),
                     [i](const Fila& a, const Fila& b) { return MismoDerecho(a, b, i); },
                     [i](const Fila& f) { return TextoDerecho(f, i); }});
    return r;
}

void Guardo(QSqlDatabase db, qint64 usuario, const QStringList& campos, const Fila& leida,
            const QVector<QPair<QString, bool>>& cambios, const Comparacion::Registro& registro,
            const QVector<Comparacion::Columna<Fila>>& columnas, const QString& esquema) {
    const auto actual = Leo(db, usuario, campos, esquema);
    if (!actual) Comparacion::RefusoEliminado(registro);
    Comparacion::Compruebo(registro, columnas, leida, *actual);
    Escribo(db, usuario, cambios, esquema);
}

void Copio(QSqlDatabase db, qint64 origen, qint64 destino, const QStringList& campos, const Fila& leida,
           const Comparacion::Registro& registro, const QString& esquema) {
    const auto actual = Leo(db, origen, campos, esquema);
    if (!actual) Comparacion::RefusoEliminado(registro);
    Comparacion::Compruebo(registro, ColumnasCopia(), leida, *actual);
    QStringList citados{IdentificadorSQL(QStringLiteral("Nivel"))};
    for (const QString& c : campos) citados << IdentificadorSQL(c);
    const QString lista = citados.join(QStringLiteral(", "));
    const QString tabla = Tabla(esquema);
    if (TieneFila(db, destino, esquema)) {
        Ejecutar(db, QStringLiteral("UPDATE %2 SET (%1) = (SELECT %1 FROM %2 WHERE Usuario = ?) WHERE Usuario = ?").arg(lista, tabla),
                 {origen, destino});
    } else {
        Ejecutar(db, QStringLiteral("INSERT INTO %2 (Usuario, %1) SELECT ?, %1 FROM %2 WHERE Usuario = ?").arg(lista, tabla),
                 {destino, origen});
    }
}

namespace Directorio {

QVector<Cuenta> Cuentas(QSqlDatabase db) {
    QVector<Cuenta> r;
    RecorroFilas(db, QStringLiteral("SELECT Código, Nombre FROM Usuarios ORDER BY Nombre COLLATE NOCASE, Código"), {},
                 [&r](const FilaSQL& f) { r.push_back({f.value(0).toLongLong(), f.value(1).toString()}); });
    return r;
}

std::optional<Verificada> Verifico(QSqlDatabase db, const QString& nombre, const QString& clave) {
    // Both texts are bound values; the comparison ignores letter case for every letter.
    const auto f = ::Fila(db,
                          QStringLiteral("SELECT Código, NegarAgregar, NegarModificar, NegarEliminar FROM Usuarios "
                                         "WHERE Nombre = ? COLLATE NOCASE AND Pasword = ? COLLATE NOCASE ORDER BY Código LIMIT 1"),
                          {nombre, clave});
    if (!f) return std::nullopt;
    Verificada v;
    v.codigo = f->value(0).toLongLong();
    v.negarAgregar = Si(f->value(1));
    v.negarModificar = Si(f->value(2));
    v.negarEliminar = Si(f->value(3));
    return v;
}

std::optional<FichaCuenta> Leo(QSqlDatabase db, qint64 codigo) {
    const auto f = ::Fila(db, QStringLiteral("SELECT * FROM Usuarios WHERE Código = ?"), {codigo});
    if (!f) return std::nullopt;
    return FichaCuenta{f->value(QStringLiteral("Código")).toLongLong(), f->value(QStringLiteral("Nombre")).toString(),
                    CampoSiNo(*f, QStringLiteral("NegarAgregar")), CampoSiNo(*f, QStringLiteral("NegarModificar")),
                    CampoSiNo(*f, QStringLiteral("NegarEliminar"))};
}

}  // namespace Directorio

}  // namespace TablaUsuarios

// ---- The right to authorize a difference.
namespace TablaUsuarios {

bool PuedeAutorizarDiferencia(QSqlDatabase db, qint64 usuario) {
    return ::Fila(db, QStringLiteral("SELECT Código FROM Usuarios WHERE Usuario = ? "
                                     "AND PuedeAutorizarDiferencia <> 0 AND Inhabilitado = 0"),
                  {usuario})
        .has_value();
}

}  // namespace TablaUsuarios

// ---- A user's name as receipts and record cards print it.

namespace TablaUsuarios {

std::optional<QVariant> LeoNombre(QSqlDatabase db, qint64 codigo) {
    const auto u = ::Fila(db, QStringLiteral("SELECT Nombre FROM Usuarios WHERE Código = ?"), {codigo});
    if (!u) return std::nullopt;
    return u->value(0);
}

}  // namespace TablaUsuarios
