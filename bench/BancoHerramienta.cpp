// The database tool on the five-year files: VACUUM and REINDEX of the main
// and the module file, run as the tool's window runs them (its own guarded
// connection, with the stop and the bounds), against the same statement on
// a bare connection. Each run leaves the file as compact as it found it, so
// every run does the whole work again. The window warns with the time these
// rows give (SegundosEstimados).
#include "Banco.h"

#include "admin/AdministradorBD.h"
#include "platform/BaseDatos.h"

#include <QFileInfo>
#include <utility>

void RegistrarHerramienta() {
    for (const auto& [bd, archivo] : {std::pair{BD::Módulo, "module"}, std::pair{BD::Principal, "main"}}) {
        for (const char* sentencia : {"VACUUM", "REINDEX"}) {
            const BD base = bd;
            const std::string texto = sentencia;
            Par(std::string("Database tool (frmAdministradorBaseDeDatos): ") + sentencia + " of the " + archivo + " file",
                Lado([base, texto] {
                    ControlSentencia control;
                    EjecutoSentencia(RutaDe(base), QString::fromStdString(texto), false, &control);
                    return QFileInfo(RutaDe(base)).size() / (1024 * 1024);
                }),
                Lado([base, texto] {
                    (base == BD::Módulo ? SqlDesnudo::Módulo() : SqlDesnudo::Principal()).Ejecutar(texto);
                    return QFileInfo(RutaDe(base)).size() / (1024 * 1024);
                }),
                "the whole statement, the other stations unable to write meanwhile; rows: the file's size in MB", 60000);
        }
    }
}
