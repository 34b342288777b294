// halvenda-bench --datos CARPETA [--tabla ARCHIVO.md] [opciones de Google Benchmark]
//
// Runs the benchmarks over a working copy of the files generated in CARPETA
// (by generar-datos) and prints, after Google Benchmark's own table, the
// ratio of each operation to its bare SQL; with --tabla it also writes the
// results as a Markdown table.
#include "Banco.h"

#include <QApplication>
#include <QTextStream>
#include <vector>

void RegistrarComunes();
void RegistrarDocumentos();
void RegistrarPedidos();
void RegistrarSelector();
void RegistrarPesaje();
void RegistrarOficina();
void RegistrarInformes();
void RegistrarCuentas();
void RegistrarEscrituras();
void RegistrarEsquema();
void RegistrarVistaPreviaPdf();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QString datos, tabla;
    std::vector<char*> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if ((a == QLatin1String("--datos") || a == QLatin1String("--tabla")) && i + 1 < argc)
            (a == QLatin1String("--datos") ? datos : tabla) = QString::fromLocal8Bit(argv[++i]);
        else resto.push_back(argv[i]);
    }
    int n = static_cast<int>(resto.size());
    resto.push_back(nullptr);
    QApplication app(n, resto.data());
    if (datos.isEmpty()) {
        QTextStream(stderr) << "Uso: halvenda-bench --datos CARPETA [--tabla ARCHIVO.md] [--benchmark_filter=...]\n";
        return 2;
    }
    PreparoEntorno(datos, QStringLiteral(HALVENDA_PLANTILLAS));
    RegistrarSelector();
    RegistrarPedidos();
    RegistrarPesaje();
    RegistrarComunes();
    RegistrarDocumentos();
    RegistrarOficina();
    RegistrarInformes();
    RegistrarCuentas();
    RegistrarEscrituras();
    RegistrarEsquema();
    RegistrarVistaPreviaPdf();
    return CorroBancos(n, resto.data(), tabla, datos);
}
