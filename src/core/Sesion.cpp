#include "core/Sesion.h"

#include "core/Auditoria.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "tables/ConsultaDatos.h"
#include "tables/EscrituraDatos.h"

#include <QCoreApplication>
#include <QDir>

EstadoSesión Sesión;

void FijoRutas(const QString& carpeta) {
    QString c = QDir::fromNativeSeparators(carpeta);
    while (c.size() > 1 && c.endsWith(QLatin1Char('/'))) c.chop(1);
    Sesión.RutaImpresión = c;
    Sesión.RutaPrograma = Sesión.RutaImpresión;
    Sesión.RutaBDPrincipal = Sesión.RutaPrograma + QStringLiteral("/Base de Datos.dba");
    Sesión.RutaBDTemporal = Sesión.RutaPrograma + QStringLiteral("/Temporal.dba");
    Sesión.RutaBDMódulo = Sesión.RutaPrograma + QStringLiteral("/dbMorlavia.dba");
    Sesión.RutaBDAuditoría = Sesión.RutaPrograma + QStringLiteral("/dbMorlaviaAudit.dba");
    FijoRutasBases(Sesión.RutaBDPrincipal, Sesión.RutaBDMódulo, Sesión.RutaBDAuditoría, Sesión.RutaBDTemporal);
    // The report engine and the data controls read the files through the
    // program's own cached connections.
    FijarAbridorBase([](const QString& ruta) { return Conexión(ruta); });
    // The data controls write their own rows through the table layer.
    FijarEscrituraDatos(std::make_shared<EscrituraDatosTablas>());
    FijarSentenciasFilas(std::make_shared<ConsultaDatosTablas>());
}

QString CarpetaPrograma() {
    const QString env = qEnvironmentVariable("HALVENDA_CARPETA");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void IniciarSesión(const QString& carpeta) {
    QDir::setCurrent(carpeta);
    FijoRutas(carpeta);
    Sesión.UsuarioActual = 0;
    Sesión.VendedorDefecto = 1;
    InicioAcciones();
}
