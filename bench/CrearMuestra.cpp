// crear-muestra CARPETA
//
// Makes the sample plant in CARPETA when it does not hold the four files
// yet: the last thirty days of a small plant, up to 11 o'clock today (Saturday on a Sunday). Prints the
// two accounts, also for a sample made earlier (it is a plant for trying;
// its passwords guard nothing).
#include "Muestra.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || args[1].startsWith(QLatin1String("--"))) {
        err << "Uso: crear-muestra CARPETA\n";
        return 2;
    }
    const QString carpeta = QDir(args[1]).absolutePath();
    try {
        muestra::Muestra m;
        if (QFileInfo::exists(QDir(carpeta).filePath(NombreArchivo(BD::Principal)))) {
            m = muestra::LeerMuestra(carpeta);
            out << "Planta de muestra en " << carpeta << " (" << m.pedidos << " pedidos).\n";
        } else {
            // Today stops at 11 o'clock, with the morning's trucks still
            // between the scale and the invoice; on a Sunday, when the plant
            // is closed, Saturday does.
            QDate hoy = QDate::currentDate();
            if (hoy.dayOfWeek() == Qt::Sunday) hoy = hoy.addDays(-1);
            m = muestra::CrearMuestra(carpeta, QDateTime(hoy, QTime(11, 0)));
            out << "Planta de muestra creada en " << carpeta << ": " << m.pedidos << " pedidos de los últimos 30 días (semilla " << m.semilla << ").\n";
        }
        // Each account with what its rights really open: read from the
        // sample's rights rows, or what a first login creates.
        for (const muestra::Cuenta* c : {&m.oficinista, &m.supervisor}) {
            const muestra::DerechosCuenta d = muestra::LeerDerechos(carpeta, c->codigo);
            out << "Usuario \"" << c->nombre << "\", contraseña: " << c->contrasena << "\n";
            if (!d.filaCreada)
                out << "  Su primer ingreso crea sus derechos y deja los menús apagados: ingrese otra vez (\"Sistema\", "
                       "\"Cerrar Sesión\"). Desde el segundo ingreso abre:\n";
            for (const QString& linea : muestra::DescribirDerechos(d.campos)) out << linea << "\n";
        }
        CerrarConexiones();
    } catch (const std::exception& e) {
        err << "No se pudo crear la planta de muestra: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
