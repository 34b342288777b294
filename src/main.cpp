// Start-up: program folder, paths, session, main window.
#include "platform/sqlite/BaseDatos.h"
#include "RegistroPrograma.h"
#include "core/Esquema.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "platform/numeros/Idioma.h"
#include "platform/numeros/Memoria.h"
#include "platform/reportes/Pantalla.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// Handles "--crear-bases CARPETA [--revision N]" and returns the exit code: 2 for a usage error, 1
// when creation fails, 0 on success.
int CrearBasesDesdeLinea(const QStringList& args) {
    QTextStream out(stdout), err(stderr);
    const int i = args.indexOf(QStringLiteral("--crear-bases"));
    // The folder is the argument right after the flag; with the flag last, i + 1 equals the count
    // and usage is printed.
    if (i + 1 >= args.size()) {
        err << "Uso: halvenda --crear-bases CARPETA [--revision N]\n";
        return 2;
    }
    int revision = kRevisionActual;
    const int r = args.indexOf(QStringLiteral("--revision"));
    if (r >= 0) {
        bool ok = false;
        // A missing or non-numeric value leaves ok false; anything outside 7 through
        // kRevisionActual is refused too.
        revision = r + 1 < args.size() ? args[r + 1].toInt(&ok) : 0;
        if (!ok || revision < 7 || revision > kRevisionActual) {
            err << "La revisión debe ser 7 u 8.\n";
            return 2;
        }
    }
    try {
        ResultadoCreacion res = CrearBases(args[i + 1], revision);
        for (const QString& f : res.creados) out << "Creado: " << f << "\n";
        for (const QString& f : res.existentes) out << "Ya existe: " << f << "\n";
        for (const QString& f : res.puestosAlDia) out << "Puesto al día: " << f << "\n";
        for (const QString& a : res.avisos) out << "Aviso: " << a << "\n";
        CerrarConexiones();
        // The generated password is printed only when creation returned one.
        if (!res.contrasena.isEmpty())
            out << "Usuario \"Supervisa\", contraseña: " << res.contrasena << "\n"
                << "Anótela: no se volverá a mostrar.\n";
        return 0;
    } catch (const ErrorBD& e) {
        err << "No se pudieron crear las bases de datos: " << e.Descripcion() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // The allocator's thresholds, before anything takes memory.
    FijarMemoriaPrograma();
    // The creation command needs no window system (it runs on servers and in CI).
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--crear-bases") == 0) {
            QCoreApplication app(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Halvenda"));
            return CrearBasesDesdeLinea(QCoreApplication::arguments());
        }

    // Font sizes in points map to pixels at 96 per inch, as the twip layouts
    // (15 twips per pixel) assume, whatever the screen reports.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvenda"));
    InstaloPantalla();
    FijarLetraPrograma();

    FijarIdiomaPrograma();

    // The session is started from the program folder before subsystems register and the main
    // window is built.
    IniciarSesion(CarpetaPrograma());
    RegistrarSubsistemas();
    int codigo = 0;
    {
        auto principal = CrearVentanaPrincipal();
        principal->showMaximized();
        codigo = QApplication::exec();
    }
    CerrarConexiones();
    return codigo;
}
