#include "tables/TablaUsosMultiples.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/serie/Reloj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QStringList>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace TablaUsosMultiples {

namespace {

// "modulo.UsosMúltiples" -> modulo."UsosMúltiples"
QString Calificada(const QString& tabla) {
    const int punto = tabla.indexOf(QLatin1Char('.'));
    if (punto < 0) return IdentificadorSQL(tabla);
    return tabla.left(punto) + QLatin1Char('.') + IdentificadorSQL(tabla.mid(punto + 1));
}

// A key of this program's form: 32 hexadecimal digits.
bool EsClave(const QString& clave) {
    if (clave.size() != 32) return false;
    for (const QChar c : clave)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')))) return false;
    return true;
}

QString ArchivoArriendo(const QString& clave) { return CarpetaCorridas() + QLatin1Char('/') + clave + QStringLiteral(".corrida"); }
// A lease being taken: created and locked under this name, then renamed to
// its lease name, so no station ever finds a lease file before it is locked.
QString ArchivoTomandose(const QString& clave) { return CarpetaCorridas() + QLatin1Char('/') + clave + QStringLiteral(".tomando"); }

// Opens a lease file and tries to lock it exclusively, without waiting.
// SQLITE_OK: locked (the handle holds the lock in an open transaction);
// SQLITE_BUSY: another connection holds it; anything else: a failure.
int Bloqueo(const QString& archivo, bool crear, sqlite3** h) {
    *h = nullptr;
    const int banderas = SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(QFile::encodeName(archivo).constData(), h, banderas, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(*h, 0);
        // Rollback journal, so the lock is the file's own and ends with the
        // process; nothing is ever written in the file.
        rc = sqlite3_exec(*h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(*h);
        *h = nullptr;
    }
    return rc;
}

// What a failure to take a lease file was, in the clerk's words.
QString CausaArriendo(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("otro programa lo tiene bloqueado");
    case SQLITE_CANTOPEN: return QStringLiteral("no se pudo crear ni abrir el archivo (la carpeta no existe o no se puede escribir en ella)");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("no hay permiso para escribir en él");
    case SQLITE_IOERR: return QStringLiteral("falló la lectura o escritura del disco");
    case SQLITE_FULL: return QStringLiteral("el disco está lleno");
    case SQLITE_NOMEM: return QStringLiteral("no hay memoria suficiente");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return QStringLiteral("el archivo no es uno de los que el programa crea");
    default: return QStringLiteral("error %1 de SQLite").arg(rc);
    }
}

}  // namespace

bool OtraEnCurso(const QString& corrida) {
    bool alguna = false;
    const QStringList archivos = QDir(CarpetaCorridas()).entryList({QStringLiteral("*.corrida")}, QDir::Files | QDir::Hidden);
    for (const QString& a : archivos) {
        const QString clave = a.chopped(int(qstrlen(".corrida")));
        if (clave != corrida && EnCurso(clave)) alguna = true;
    }
    return alguna;
}

QString CarpetaCorridas() {
    return QFileInfo(RutaDe(BD::Modulo)).absolutePath() + QStringLiteral("/Corridas en curso");
}

CorridaEnCurso::CorridaEnCurso() {
    const QString carpeta = CarpetaCorridas();
    const QString nativa = QDir::toNativeSeparators(carpeta);
    if (!QDir().mkpath(carpeta))
        throw ErrorBD(QStringLiteral("No se pudo crear la carpeta \"%1\".").arg(nativa));
    const quint64 a = QRandomGenerator::system()->generate64(), b = QRandomGenerator::system()->generate64();
    clave_ = QStringLiteral("%1%2").arg(a, 16, 16, QLatin1Char('0')).arg(b, 16, 16, QLatin1Char('0'));
    archivo_ = ArchivoArriendo(clave_);
    const QString tomandose = ArchivoTomandose(clave_);
    // Created and locked under a name no station looks for, then given its
    // lease name in one step: a station that finds the lease finds it
    // locked. The lock is the file's (its inode's), so it stays through the
    // rename.
    const int rc = Bloqueo(tomandose, true, &arriendo_);
    if (rc != SQLITE_OK) {
        QFile::remove(tomandose);
        QString causa = CausaArriendo(rc);
        if (QFileInfo(carpeta).isDir() && !QFileInfo(carpeta).isWritable()) causa = QStringLiteral("no se puede escribir en la carpeta");
        throw ErrorBD(QStringLiteral("No se pudo tomar la marca de reporte en curso \"%1\" en la carpeta \"%2\": %3.")
                          .arg(QDir::toNativeSeparators(archivo_), nativa, causa),
                      rc);
    }
    if (std::rename(QFile::encodeName(tomandose).constData(), QFile::encodeName(archivo_).constData()) != 0) {
        const int error = errno;
        sqlite3_close_v2(arriendo_);
        arriendo_ = nullptr;
        QFile::remove(tomandose);
        throw ErrorBD(QStringLiteral("No se pudo tomar la marca de reporte en curso \"%1\" en la carpeta \"%2\": no se pudo renombrar "
                                     "el archivo (%3).")
                          .arg(QDir::toNativeSeparators(archivo_), nativa, QString::fromLocal8Bit(std::strerror(error))));
    }
}

CorridaEnCurso::~CorridaEnCurso() {
    // The file goes while it is still locked: no one finds it free first.
    QFile::remove(archivo_);
    sqlite3_close_v2(arriendo_);
}

bool EnCurso(const QString& clave) {
    if (!EsClave(clave)) return false;
    const QString archivo = ArchivoArriendo(clave);
    if (!QFileInfo::exists(archivo)) return false;
    sqlite3* h = nullptr;
    const int rc = Bloqueo(archivo, false, &h);
    if (rc == SQLITE_OK) {
        // Free: the run ended without removing its file (it crashed). With
        // its lock held here, what its taking left goes too (the file's
        // journal keeps the name the lease was locked under), then the file.
        for (const QString& resto : {ArchivoTomandose(clave) + QStringLiteral("-journal"), ArchivoTomandose(clave)}) QFile::remove(resto);
        QFile::remove(archivo);
        sqlite3_close_v2(h);
        return false;
    }
    // Held by a run, or the file cannot be opened (being removed, or not
    // ours to read): only a lease found free is an ended run.
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED || QFileInfo::exists(archivo);
}

CondicionRemplazo CondicionRemplazadas(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida) {
    const QString c = kColumnaCorrida;
    CondicionRemplazo k;
    k.condicion = QStringLiteral("%1 = ? AND (%2 IS NULL OR %2 = ?").arg(kColumnaEtiqueta, c);
    k.valores = {etiqueta, corrida};
    QStringList marcas;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? AND %1 IS NOT NULL AND %1 <> ?")
                                             .arg(c, Calificada(tabla), kColumnaEtiqueta),
                                     {etiqueta, corrida})) {
        const QString otra = f.value(0).toString();
        if (EnCurso(otra)) continue;
        marcas << QStringLiteral("?");
        k.valores << f.value(0);
    }
    if (!marcas.isEmpty()) k.condicion += QStringLiteral(" OR %1 IN (%2)").arg(c, marcas.join(QLatin1Char(',')));
    k.condicion += QLatin1Char(')');
    return k;
}

void BorroRemplazadas(QSqlDatabase db, const QString& etiqueta, const QString& corrida) {
    const CondicionRemplazo k = CondicionRemplazadas(db, QStringLiteral("UsosMúltiples"), etiqueta, corrida);
    Ejecutar(db, QStringLiteral("DELETE FROM UsosMúltiples WHERE ") + k.condicion, k.valores);
}

int CuentoDeCorrida(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida) {
    return Valor(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?").arg(Calificada(tabla), kColumnaEtiqueta, kColumnaCorrida),
                 {etiqueta, corrida})
        .toInt();
}

int BorroTerminadas(QSqlDatabase db, const QStringList& etiquetas) {
    QString donde;
    QVariantList valores;
    if (!etiquetas.isEmpty()) {
        QStringList marcas;
        for (const QString& e : etiquetas) {
            marcas << QStringLiteral("?");
            valores << e;
        }
        donde = QStringLiteral(" AND %1 IN (%2)").arg(kColumnaEtiqueta, marcas.join(QLatin1Char(',')));
    }
    // The removed rows are not overwritten with zeros (a staging's rows are
    // copies of what the files hold): the start-up does not write them out.
    const SinBorradoSeguro sinCeros(db, QStringLiteral("main"));
    // With no lease held anywhere every row in question belongs to a run
    // that ended: they go in one statement, without reading them (with no
    // condition SQLite frees the table's pages whole). The caller's write
    // lock is taken before the leases are looked at, so a run that takes
    // its lease after that cannot write its rows until these are gone.
    if (!OtraEnCurso({})) {
        if (etiquetas.isEmpty()) return Ejecutar(db, QStringLiteral("DELETE FROM UsosMúltiples"));
        return Ejecutar(db, QStringLiteral("DELETE FROM UsosMúltiples WHERE ") + donde.mid(5), valores);
    }
    QStringList terminadas;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT DISTINCT %1 FROM UsosMúltiples WHERE %1 IS NOT NULL%2").arg(kColumnaCorrida, donde),
                                     valores))
        if (!EnCurso(f.value(0).toString())) terminadas << f.value(0).toString();
    int borradas = Ejecutar(db, QStringLiteral("DELETE FROM UsosMúltiples WHERE %1 IS NULL%2").arg(kColumnaCorrida, donde), valores);
    for (const QString& t : std::as_const(terminadas))
        borradas += Ejecutar(db, QStringLiteral("DELETE FROM UsosMúltiples WHERE %1 = ?%2").arg(kColumnaCorrida, donde), QVariantList{t} + valores);
    return borradas;
}

void Inserto(QSqlDatabase db, const Fila& fila) {
    QStringList nombres, marcas;
    QVariantList valores;
    for (const auto& [columna, valor] : fila.Columnas()) {
        nombres << IdentificadorSQL(columna);
        marcas << QStringLiteral("?");
        valores << valor;
    }
    Ejecutar(db,
             QStringLiteral("INSERT INTO UsosMúltiples (%1) VALUES (%2)").arg(nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
             valores);
}

}  // namespace TablaUsosMultiples
