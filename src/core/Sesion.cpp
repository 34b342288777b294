/*
 * Holds the single session record and fills it at start-up. IniciarSesion makes the folder
 * current. FijoRutas then derives every database path from that folder and registers the
 * connection opener, row writer and row query that the data layer uses. The user is cleared after
 * that.
 */
#include "core/Sesion.h"

#include "core/Auditoria.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "tables/ConsultaDatos.h"
#include "tables/EscrituraDatos.h"

#include <QCoreApplication>
#include <QDir>

EstadoSesion Sesion;

void FijoRutas(const QString& carpeta) {
    // Backslashes become "/" and trailing slashes are dropped, but a lone "/" is kept: "C:\prog\"
    // gives "C:/prog", so the file paths never hold "//".
    QString c = QDir::fromNativeSeparators(carpeta);
    while (c.size() > 1 && c.endsWith(QLatin1Char('/'))) c.chop(1);
    Sesion.RutaImpresion = c;
    Sesion.RutaPrograma = Sesion.RutaImpresion;
    Sesion.RutaBDPrincipal = Sesion.RutaPrograma + QStringLiteral("/Base de Datos.dba");
    Sesion.RutaBDTemporal = Sesion.RutaPrograma + QStringLiteral("/Temporal.dba");
    Sesion.RutaBDModulo = Sesion.RutaPrograma + QStringLiteral("/dbMorlavia.dba");
    Sesion.RutaBDAuditoria = Sesion.RutaPrograma + QStringLiteral("/dbMorlaviaAudit.dba");
    FijoRutasBases(Sesion.RutaBDPrincipal, Sesion.RutaBDModulo, Sesion.RutaBDAuditoria, Sesion.RutaBDTemporal);
    // The report engine and the data controls read the files through the
    // program's own cached connections.
    FijarAbridorBase([](const QString& ruta) { return Conexion(ruta); });
    // The data controls write their own rows through the table layer.
    FijarEscrituraDatos(std::make_shared<EscrituraDatosTablas>());
    FijarSentenciasFilas(std::make_shared<ConsultaDatosTablas>());
}

QString CarpetaPrograma() {
    const QString env = qEnvironmentVariable("HALVENDA_CARPETA");
    // A relative folder in the variable is resolved against the current directory at this moment.
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void IniciarSesion(const QString& carpeta) {
    QDir::setCurrent(carpeta);
    FijoRutas(carpeta);
    Sesion.UsuarioActual = 0;
    Sesion.VendedorDefecto = 1;
    InicioAcciones();
}
