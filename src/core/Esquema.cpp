// Creation of the four database files from the schema of EsquemaTablas.cpp
// and EsquemaConsultas.cpp.
#include "core/Esquema.h"
#include "core/ValoresAjenos.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/EsquemaInterno.h"
#include "core/PasosEsquema.h"
#include "platform/serie/Reloj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>

QString NombreArchivo(BD bd) {
    switch (bd) {
    case BD::Principal: return QStringLiteral("Base de Datos.dba");
    case BD::Modulo: return QStringLiteral("dbMorlavia.dba");
    case BD::Auditoria: return QStringLiteral("dbMorlaviaAudit.dba");
    case BD::Temporal: return QStringLiteral("Temporal.dba");
    }
    return {};
}

namespace {

// The base schema of a file at a revision, in creation order: tables with
// their indexes and triggers first, then the views. What the layout steps
// bring is left to them.
QStringList SentenciasDe(BD bd, int revision) {
    QStringList r;
    for (const auto* lista : {&SentenciasTablas(), &SentenciasConsultas()})
        for (const SentenciaEsquema& s : *lista) {
            if (s.archivo != bd || s.revision > revision || s.paso != 0) continue;
            if (bd == BD::Modulo && s.nombre == QLatin1String("Usuarios")) r << TablaPermisos(revision);
            else r << s.sql;
        }
    return r;
}

// A password for the first account. The login compares it without regard to
// letter case, so it is made of lower-case letters and digits, leaving out
// the ones easily mistaken for each other.
QString ContrasenaAleatoria() {
    static const QString alfabeto = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString r;
    for (int i = 0; i < 12; ++i) r += alfabeto[int(QRandomGenerator::system()->bounded(quint32(alfabeto.size())))];
    return r;
}

// The rows a fresh file needs.
void FilasIniciales(QSqlDatabase& db, BD bd, int revision, const QString& contrasena) {
    switch (bd) {
    case BD::Modulo:
        // Counters at zero; the scale on the first port with the usual
        // settings and no reading method chosen yet.
        Ejecutar(db, QStringLiteral("INSERT INTO ConfiguraciónMódulo (NúmeroPedido, NúmeroPedidoLocal, NúmeroTicketRomana, "
                                    "NúmeroTicketRomanaLocal, NúmeroControlPesado, NúmeroControlPesadoLocal, NúmeroRecepción, "
                                    "Puerto, Metodo, Baudios, BitDatos, BitParada, Paridad, Actualización) "
                                    "VALUES (0, 0, 0, 0, 0, 0, 0, 1, NULL, 9600, 8, 1, 'N', ?)"),
                 {revision});
        break;
    case BD::Principal: {
        const QString hoy = TextoDia(Hoy());
        Ejecutar(db, QStringLiteral("INSERT INTO Configuración (NúmeroGeneralFactura, NúmeroGeneralFacturaControl, "
                                    "NúmeroLocalFactura, NúmeroLocalFacturaControl, IVAdefecto, TasaMonedaEspecial, Inicio, Final, "
                                    "BrincoNC, BrincoND, CopiasFacturaGeneral, CopiasFacturalocal, DelayPosteriorFactGen, "
                                    "DelayAnteriorFactGen, VerCantidad, VerCantidadDecimal, UsarImpresiónFacturaInt) "
                                    "VALUES (0, 0, 0, 0, 16, 0, ?, ?, 0, 0, 1, 1, '0', '0', 1, 1, 0)"),
                 {hoy, hoy});
        Ejecutar(db, QStringLiteral("INSERT INTO Usuarios (Código, Nombre, Pasword, NegarAgregar, NegarModificar, NegarEliminar) "
                                    "VALUES (1, 'Supervisa', ?, 0, 0, 0)"),
                 {contrasena});
        // Seller 1 is the program's default seller; payment form 1 is the
        // one delivery notes take.
        Ejecutar(db, QStringLiteral("INSERT INTO Vendedor (Código, Nombre, COD_VEND, Inhabilitado) VALUES (1, 'OFICINA', '001', 0)"));
        Ejecutar(db, QStringLiteral("INSERT INTO Formas_Pago (Código, Nombre, DuraciónDías) VALUES (1, 'CONTADO', 0)"));
        Ejecutar(db, QStringLiteral("INSERT INTO Zonas (Código, Nombre) VALUES (1, 'GENERAL')"));
        Ejecutar(db, QStringLiteral("INSERT INTO GruposClientes (Código, Nombre) VALUES (1, 'GENERAL')"));
        break;
    }
    case BD::Temporal:
        Ejecutar(db, QStringLiteral("INSERT INTO ConfiguraciónLocal (Registro, Registro2, FacturaLocal) VALUES (0, 0, 0)"));
        break;
    case BD::Auditoria:
        break;
    }
}

// Makes one file that does not exist yet. Everything runs in one
// transaction; when anything fails the half-made file is removed.
void CrearArchivo(const QString& ruta, BD bd, int revision, const QString& contrasena) {
    {
        // NewOnly: a file that appeared meanwhile is never touched.
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw ErrorBD(QStringLiteral("No se pudo crear el archivo \"%1\": %2").arg(ruta, f.errorString()));
    }
    static int contador = 0;
    const QString conexion = QStringLiteral("halvenda-creación-%1").arg(++contador);
    try {
        {
            QSqlDatabase db = ConexionNueva(ruta, conexion);
            try {
                // Writes the file header even when the file holds no table yet.
                Ejecutar(db, QStringLiteral("PRAGMA user_version = 0"));
                Transaccion t(db);
                for (const QString& sql : SentenciasDe(bd, revision)) Ejecutar(db, sql);
                // Then every layout step, as an old file gets them.
                const ResultadoPasos pasos = AplicoPasos(db, bd);
                if (!pasos.avisos.isEmpty()) throw ErrorBD(pasos.avisos.join(QLatin1Char(' ')));
                // SQLite does not check a view's text when it is created.
                for (const QString& vista : ConsultasDe(bd))
                    Preparar(db, QStringLiteral("SELECT * FROM \"%1\"").arg(vista));
                FilasIniciales(db, bd, revision, contrasena);
                t.Confirmar();
            } catch (...) {
                db.close();
                throw;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conexion);
    } catch (...) {
        if (QSqlDatabase::contains(conexion)) QSqlDatabase::removeDatabase(conexion);
        QFile::remove(ruta);
        QFile::remove(ruta + QStringLiteral("-journal"));
        try {
            throw;
        } catch (const ErrorBD& e) {
            throw ErrorBD(QStringLiteral("No se pudo crear \"%1\": %2").arg(ruta, e.Descripcion()), e.Numero());
        }
    }
}

// An existing file gets the layout steps it lacks.
void PongoAlDia(const QString& ruta, BD bd, ResultadoCreacion& r) {
    if (bd != BD::Principal && bd != BD::Modulo) return;
    try {
        const ResultadoPasos pasos = AplicoPasos(Conexion(ruta), bd);
        if (!pasos.hechos.isEmpty()) {
            QStringList numeros;
            for (int n : pasos.hechos) numeros << QString::number(n);
            r.puestosAlDia << QStringLiteral("%1 (pasos %2)").arg(ruta, numeros.join(QStringLiteral(", ")));
        }
        for (const QString& a : pasos.avisos) r.avisos << QStringLiteral("%1: %2").arg(ruta, a);
    } catch (const ErrorBD& e) {
        r.avisos << e.Descripcion();
    }
}

}  // namespace

ResultadoCreacion CrearBases(const QString& carpeta, int revision) {
    if (revision != 7 && revision != kRevisionActual)
        throw ErrorBD(QStringLiteral("La revisión debe ser 7 u 8."));
    if (!QDir().mkpath(carpeta))
        throw ErrorBD(QStringLiteral("No se pudo crear la carpeta \"%1\".").arg(carpeta));
    ResultadoCreacion r;
    const QString base = QDir(carpeta).absolutePath();
    for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal}) {
        const QString ruta = base + QLatin1Char('/') + NombreArchivo(bd);
        if (QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink()) {
            r.existentes << ruta;
            PongoAlDia(ruta, bd, r);
            continue;
        }
        QString contrasena;
        if (bd == BD::Principal) contrasena = ContrasenaAleatoria();
        CrearArchivo(ruta, bd, revision, contrasena);
        r.creados << ruta;
        if (bd == BD::Principal) r.contrasena = contrasena;
    }
    return r;
}

QStringList TablasDe(BD bd, int revision) {
    QStringList r;
    for (const SentenciaEsquema& s : SentenciasTablas())
        if (s.archivo == bd && s.revision <= revision && !s.nombre.isEmpty()) r << s.nombre;
    return r;
}

QStringList ConsultasDe(BD bd) {
    QStringList r;
    for (const SentenciaEsquema& s : SentenciasConsultas())
        if (s.archivo == bd && !s.nombre.isEmpty()) r << s.nombre;
    return r;
}

QString DefinicionTabla(BD bd, const QString& tabla) {
    for (const SentenciaEsquema& s : SentenciasTablas())
        if (s.archivo == bd && s.nombre == tabla) return s.sql;
    return {};
}

// The one rule of a date another program stored, negated: the text is the
// one the indexes of those rows were made with.
QString CondicionSinFechaValida(const QString& columna) { return QStringLiteral("NOT ") + valores_ajenos::EsFecha(columna); }
