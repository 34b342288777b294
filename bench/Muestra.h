#pragma once
// The sample plant for trying the program: a month of a small plant made by
// the data generator, an office clerk's account with a password, and the
// scale set to reading method 1 on port 1 (HALVENDA_PUERTO points the
// program at a simulated scale).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace muestra {

// The account the sample is tried with: an order-entry, weighing and
// invoicing clerk (no settings, database tool, price adjuster or rights
// editor; no manual weights, annulments or deletions).
inline const QString kOficinista = QStringLiteral("MARÍA PEÑA");
inline const QString kSupervisor = QStringLiteral("Supervisa");

struct Cuenta {
    QString nombre;
    QString contraseña;
};

struct Muestra {
    Cuenta oficinista;
    Cuenta supervisor;      // the built-in first account, with every right after its first login
    std::uint64_t semilla = 0;
    long long pedidos = 0;
};

// The menu entries and operation rights of the clerk's rights row.
const QStringList& DerechosOficinista();

// Makes the sample in the folder, which must not hold the four files yet:
// thirty days of a small plant up to `hasta` (its day and hour), with orders
// in every state (see EstadosFaltantes). Tries the seeds from the first on
// until the month shows every state. Throws std::runtime_error; on failure
// the folder is left without the four files.
Muestra CrearMuestra(const QString& carpeta, const QDateTime& hasta);

// The two accounts of a sample made earlier. Throws std::runtime_error.
Muestra LeerMuestra(const QString& carpeta);

// The order states and documents a sample must show, by name, that the
// files in the folder lack; `hoy` is the sample's last day.
QStringList EstadosFaltantes(const QString& carpeta, const QDate& hoy);

}  // namespace muestra
