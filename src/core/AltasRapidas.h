#pragma once
// Quick adds of a driver or a vehicle, without widgets.
#include <QString>
#include <cstdint>

// The outcome of a quick add: the new row's code and display text, or the
// message that refused it (código 0).
struct ResultadoAlta {
    std::int32_t codigo = 0;
    QString texto;
    QString mensaje;
    bool Agregado() const { return codigo > 0; }
};

inline const QString kFaltanCampos = QStringLiteral("Deberá indicar todos los campos.");
inline const QString kChoferRegistrado = QStringLiteral("No podrá agregar el Chofer. Ya se encuentra registrado.");
inline const QString kVehiculoRegistrado = QStringLiteral("No podrá agregar el Vehículo. Ya se encuentra registrado.");

// Adds a driver to Choferes of the module file: name and identity number are
// required (blanks alone count as empty); the identity number must not exist yet in any letter case. Name
// and identity are taken as BlancosSimples leaves them (Procedimientos.h). The
// name and the e-mail are stored in capitals, the rest as typed. The text is
// "NAME (IDENTITY)" in capitals. Throws ErrorBD when the database fails.
ResultadoAlta AgregoChofer(const QString& nombre, const QString& cedula, const QString& telefono,
                           const QString& email);

struct VehiculoNuevo {
    QString placas, tipo, marca, modelo, ano, color, capacidad;
};
// Adds a vehicle to Vehículos: every field required (blanks alone count as empty); year (at most 4 digits)
// and capacity are whole numbers; plates (as BlancosSimples leaves them)
// must not exist yet in any letter case. Plates, kind, make and model in capitals, colour as typed. The text
// is "PLATES KIND MAKE MODEL  CAP: capacity".
ResultadoAlta AgregoVehiculo(const VehiculoNuevo& datos);
