/*
 * Adds a driver or a vehicle from a quick entry form. It cleans and checks the typed fields, then,
 * within one transaction on the joint connection, refuses a duplicate key (Cédula or Placas) and
 * otherwise inserts the row. On success it returns the new code and a display text built from the
 * upper-cased values. On a refusal only the message is set.
 */
#include "core/AltasRapidas.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "tables/TablaMaestros.h"

namespace {

// A whole number typed as digits only, within the 32-bit range.
bool Entero(const QString& t, int maximoDigitos, qint64& valor) {
    // The digit count is limited before conversion, so at most 10 digits can never overflow
    // qint64, and signs, spaces and decimal points fail the digit test. For example, "2024" gives
    // 2024, while "3000000000" passes the digit test but exceeds 2147483647 and fails.
    if (t.isEmpty() || t.size() > maximoDigitos) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    bool ok = false;
    valor = t.toLongLong(&ok);
    return ok && valor <= 2147483647LL;
}

}  // namespace

ResultadoAlta AgregoChofer(const QString& nombreEscrito, const QString& cedulaEscrita, const QString& telefono,
                           const QString& email) {
    const QString nombre = BlancosSimples(nombreEscrito), cedula = BlancosSimples(cedulaEscrita);
    ResultadoAlta r;
    // A box of blanks only is an empty box.
    if (nombre.trimmed().isEmpty() || cedula.trimmed().isEmpty()) {
        r.mensaje = kFaltanCampos;
        return r;
    }
    const TablaMaestros::Maestro choferes = *TablaMaestros::Buscar(QStringLiteral("Choferes"));
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    // The duplicate check runs in the same transaction as the insert, and a refusal returns before
    // Confirmar.
    if (TablaMaestros::Existe(db, choferes, QStringLiteral("Cédula"), cedula)) {
        r.mensaje = kChoferRegistrado;
        return r;
    }
    // The name and email are stored in upper case; the cédula and telephone are stored as typed.
    const QString nombreMayusculas = nombre.toUpper();
    const qint64 codigo = TablaMaestros::Inserto(db, choferes,
                                                 {{QStringLiteral("Nombre"), nombreMayusculas},
                                                  {QStringLiteral("Cédula"), cedula},
                                                  {QStringLiteral("Teléfono"), telefono},
                                                  {QStringLiteral("Email"), email.toUpper()}});
    t.Confirmar();
    r.codigo = std::int32_t(codigo);
    // For example, a name typed as "chofer uno" with cédula "v-1" gives "CHOFER UNO (V-1)".
    r.texto = nombreMayusculas + QStringLiteral(" (") + cedula.toUpper() + QStringLiteral(")");
    return r;
}

ResultadoAlta AgregoVehiculo(const VehiculoNuevo& escrito) {
    VehiculoNuevo d = escrito;
    // Only the plate goes through BlancosSimples; the other fields are checked and stored as
    // typed, apart from case.
    d.placas = BlancosSimples(d.placas);
    ResultadoAlta r;
    for (const QString* t : {&d.placas, &d.tipo, &d.marca, &d.modelo, &d.ano, &d.color, &d.capacidad}) {
        if (t->trimmed().isEmpty()) {
            r.mensaje = kFaltanCampos;
            return r;
        }
    }
    qint64 ano = 0;
    qint64 capacidad = 0;
    // The year may have up to 4 digits and the capacity up to 10, both digits only; a failure here
    // reports missing fields, just like an empty box.
    if (!Entero(d.ano, 4, ano) || !Entero(d.capacidad, 10, capacidad)) {
        r.mensaje = kFaltanCampos;
        return r;
    }
    const TablaMaestros::Maestro vehiculos = *TablaMaestros::Buscar(QStringLiteral("Vehículos"));
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    if (TablaMaestros::Existe(db, vehiculos, QStringLiteral("Placas"), d.placas)) {
        r.mensaje = kVehiculoRegistrado;
        return r;
    }
    // The color is stored as typed, while these four text fields are upper-cased for both the row
    // and the display text.
    const QString placas = d.placas.toUpper(), tipo = d.tipo.toUpper(), marca = d.marca.toUpper(),
                  modelo = d.modelo.toUpper();
    const qint64 codigo = TablaMaestros::Inserto(db, vehiculos,
                                                 {{QStringLiteral("Placas"), placas},
                                                  {QStringLiteral("Tipo"), tipo},
                                                  {QStringLiteral("Marca"), marca},
                                                  {QStringLiteral("Modelo"), modelo},
                                                  {QStringLiteral("Año"), ano},
                                                  {QStringLiteral("Color"), d.color},
                                                  {QStringLiteral("Capacidad"), capacidad}});
    t.Confirmar();
    r.codigo = std::int32_t(codigo);
    // For example, ABC12, CAMION, MARCA, MODELO and capacity 30000 give "ABC12 CAMION MARCA MODELO
    // CAP: 30000", with two spaces before CAP.
    r.texto = placas + QLatin1Char(' ') + tipo + QLatin1Char(' ') + marca + QLatin1Char(' ') + modelo +
              QStringLiteral("  CAP: ") + QString::number(capacidad);
    return r;
}
