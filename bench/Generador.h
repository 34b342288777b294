#pragma once
// The generator of five-year data: a simulated plant whose orders, loads,
// tickets, invoices, payments and receptions follow the program's own rules,
// written into freshly created files.
#include <QDate>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The size of the simulated plant: its masters and how much work its
// period brings. The defaults are a busy plant over five years.
struct TamanoPlanta {
    int clientes = 10000;
    int personas = 10000;           // drivers, and as many vehicles
    int proveedores = 300;
    long long pedidos = 300000;     // orders entered over the whole period
    long long recepciones = 100000; // trucks of raw material over the whole period
    long long producciones = 60000; // bagging runs recorded over the whole period
};

struct OpcionesGenerador {
    QString carpeta;                  // must not hold the four files yet
    std::uint64_t semilla = 20250630; // same seed, size and scale: the same files
    TamanoPlanta tamano;
    double escala = 1.0;              // multiplies every count of `tamaño` (at least 300 clients and persons)
    QString contrasena;               // first account's password; empty: nobody can log in
    // The period and size of the plant; left as they are, the five years up
    // to ÚltimoDíaDatos() of a busy plant.
    QDate primerDia, ultimoDia;
    int horaCorte = -1;               // the hour the last day stops; -1: HoraCorte()
    bool pequena = false;             // a small plant: a few dozen products, clients and people
    // The number of years of work up to the last day when `primerDía` is not
    // given; the orders, receptions and productions of `tamaño` are those of
    // five years and follow the number of years (the masters do not).
    int anos = 5;
};

// The last day of the default data and the hour the data stops ("now" for the
// benchmarks): orders of that morning are still in the pipeline.
QDate UltimoDiaDatos();
int HoraCorte();

// Creates the four files in the folder and fills them. Returns the row count
// of each table written. Throws std::runtime_error on failure.
std::vector<std::pair<std::string, long long>> GenerarDatos(const OpcionesGenerador& opciones);

// Checks that the written files hold together (order flags against tickets and
// invoices, invoice rows against their lines and payments). Returns the
// failed checks, empty when all hold.
std::vector<std::string> ComprobarDatos(const QString& carpeta);
