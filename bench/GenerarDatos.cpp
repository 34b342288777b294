// generar-datos CARPETA [--años N] [--semilla N] [--escala X] [--contraseña TEXTO]
//
// Creates the four database files in CARPETA (which must not hold them yet)
// and fills them with N years (five unless told) of a busy plant. The same seed and scale
// give the same files. The first account has no password unless one is
// given, so nobody logs into the generated files by accident.
#include "Generador.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = QCoreApplication::arguments();
    OpcionesGenerador o;
    bool comprobar = true;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto valor = [&]() -> QString {
            if (i + 1 >= args.size()) {
                err << "Falta el valor de " << a << "\n";
                std::exit(2);
            }
            return args[++i];
        };
        bool ok = true;
        if (a == QLatin1String("--semilla")) o.semilla = valor().toULongLong(&ok);
        else if (a == QLatin1String("--escala")) o.escala = valor().toDouble(&ok);
        else if (a == QStringLiteral("--años")) {
            o.anos = valor().toInt(&ok);
            ok = ok && o.anos >= 1 && o.anos <= 30;
        }
        else if (a == QStringLiteral("--contraseña")) o.contrasena = valor();
        else if (a == QLatin1String("--sin-comprobar")) comprobar = false;
        else if (!a.startsWith(QLatin1String("--")) && o.carpeta.isEmpty()) o.carpeta = a;
        else ok = false;
        if (!ok || o.escala <= 0 || o.escala > 10) {
            err << "Uso: generar-datos CARPETA [--años N] [--semilla N] [--escala X] [--contraseña TEXTO] [--sin-comprobar]\n";
            return 2;
        }
    }
    if (o.carpeta.isEmpty()) {
        err << "Uso: generar-datos CARPETA [--años N] [--semilla N] [--escala X] [--contraseña TEXTO] [--sin-comprobar]\n";
        return 2;
    }
    QElapsedTimer reloj;
    reloj.start();
    try {
        const auto filas = GenerarDatos(o);
        for (const auto& [tabla, n] : filas) out << qSetFieldWidth(24) << Qt::left << QString::fromStdString(tabla) << qSetFieldWidth(0) << n << "\n";
        out << "Datos hasta el " << UltimoDiaDatos().toString(QStringLiteral("dd/MM/yyyy")) << " a las " << HoraCorte()
            << ":00, en " << QString::number(reloj.elapsed() / 1000.0, 'f', 1) << " s.\n";
        if (comprobar) {
            out.flush();
            const auto fallas = ComprobarDatos(o.carpeta);
            for (const std::string& f : fallas) err << "Falla: " << QString::fromStdString(f) << "\n";
            if (!fallas.empty()) return 1;
            out << "Comprobado en " << QString::number(reloj.elapsed() / 1000.0, 'f', 1) << " s.\n";
        }
    } catch (const std::exception& e) {
        err << "No se pudieron generar los datos: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
