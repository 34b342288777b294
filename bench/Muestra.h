#pragma once
// The sample plant for trying the program: a month of a small plant made by
// the data generator, an office clerk's account with a password, and the
// scale set to reading method 1 on port 1 (HALVENDA_PUERTO points the
// program at a simulated scale).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace muestra {

// The account the sample is tried with: an order-entry, weighing and
// invoicing clerk (no settings, database tool, price adjuster or rights
// editor; no manual weights, annulments or deletions).
inline const QString kOficinista = QStringLiteral("MARÍA PEÑA");
inline const QString kSupervisor = QStringLiteral("Supervisa");

struct Cuenta {
    QString nombre;
    QString contrasena;
    int codigo = 0;  // directory code
};

struct Muestra {
    Cuenta oficinista;
    Cuenta supervisor;      // the built-in first account: its first login gives it the first account's rights
    std::uint64_t semilla = 0;
    long long pedidos = 0;
};

// The menu entries and operation rights of the clerk's rights row.
const QStringList& DerechosOficinista();

// A menu entry that a rights field opens, as the main window shows it: the
// field, the caption of its menu on the menu bar and its own caption.
struct EntradaMenu {
    QString campo;
    QString menuPrincipal;
    QString titulo;
};
// The rights-controlled entries the menus show, menu by menu in the menu
// bar's order (hidden entries left out), and the operation rights with
// the editor's captions (their menú is empty).
const QVector<EntradaMenu>& EntradasDerechos();

// What an account really has, for the lines the sample command prints.
struct DerechosCuenta {
    bool filaCreada = false;  // false: its first login creates the row (and leaves the menus disabled)
    QStringList campos;       // the rights fields that are true (those the first login will give, when not created)
};
// The rights of the account with that directory code in the sample's
// module file: its row when it exists, else what its first login creates.
// Throws std::runtime_error.
DerechosCuenta LeerDerechos(const QString& carpeta, int codigo);

// The lines that say what the rights open: one per menu ("Archivos:
// Choferes, Vehiculos"), one with the operation rights, and one with what
// the account lacks, given in "Seguridad", "Gestión de Usuarios".
QStringList DescribirDerechos(const QStringList& campos);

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
