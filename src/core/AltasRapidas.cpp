#include "core/AltasRapidas.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "tables/TablaMaestros.h"

namespace {

// A whole number typed as digits only, within the 32-bit range.
bool Entero(const QString& t, int máximoDígitos, qint64& valor) {
    if (t.isEmpty() || t.size() > máximoDígitos) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    bool ok = false;
    valor = t.toLongLong(&ok);
    return ok && valor <= 2147483647LL;
}

}  // namespace

ResultadoAlta AgregoChofer(const QString& nombreEscrito, const QString& cédulaEscrita, const QString& teléfono,
                           const QString& email) {
    const QString nombre = BlancosSimples(nombreEscrito), cédula = BlancosSimples(cédulaEscrita);
    ResultadoAlta r;
    // A box of blanks only is an empty box.
    if (nombre.trimmed().isEmpty() || cédula.trimmed().isEmpty()) {
        r.mensaje = kFaltanCampos;
        return r;
    }
    const TablaMaestros::Maestro choferes = *TablaMaestros::Buscar(QStringLiteral("Choferes"));
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    if (TablaMaestros::Existe(db, choferes, QStringLiteral("Cédula"), cédula)) {
        r.mensaje = kChoferRegistrado;
        return r;
    }
    const QString nombreMayúsculas = nombre.toUpper();
    const qint64 código = TablaMaestros::Inserto(db, choferes,
                                                 {{QStringLiteral("Nombre"), nombreMayúsculas},
                                                  {QStringLiteral("Cédula"), cédula},
                                                  {QStringLiteral("Teléfono"), teléfono},
                                                  {QStringLiteral("Email"), email.toUpper()}});
    t.Confirmar();
    r.código = std::int32_t(código);
    r.texto = nombreMayúsculas + QStringLiteral(" (") + cédula.toUpper() + QStringLiteral(")");
    return r;
}

ResultadoAlta AgregoVehículo(const VehículoNuevo& escrito) {
    VehículoNuevo d = escrito;
    d.placas = BlancosSimples(d.placas);
    ResultadoAlta r;
    for (const QString* t : {&d.placas, &d.tipo, &d.marca, &d.modelo, &d.año, &d.color, &d.capacidad}) {
        if (t->trimmed().isEmpty()) {
            r.mensaje = kFaltanCampos;
            return r;
        }
    }
    qint64 año = 0;
    qint64 capacidad = 0;
    if (!Entero(d.año, 4, año) || !Entero(d.capacidad, 10, capacidad)) {
        r.mensaje = kFaltanCampos;
        return r;
    }
    const TablaMaestros::Maestro vehículos = *TablaMaestros::Buscar(QStringLiteral("Vehículos"));
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    if (TablaMaestros::Existe(db, vehículos, QStringLiteral("Placas"), d.placas)) {
        r.mensaje = kVehículoRegistrado;
        return r;
    }
    const QString placas = d.placas.toUpper(), tipo = d.tipo.toUpper(), marca = d.marca.toUpper(),
                  modelo = d.modelo.toUpper();
    const qint64 código = TablaMaestros::Inserto(db, vehículos,
                                                 {{QStringLiteral("Placas"), placas},
                                                  {QStringLiteral("Tipo"), tipo},
                                                  {QStringLiteral("Marca"), marca},
                                                  {QStringLiteral("Modelo"), modelo},
                                                  {QStringLiteral("Año"), año},
                                                  {QStringLiteral("Color"), d.color},
                                                  {QStringLiteral("Capacidad"), capacidad}});
    t.Confirmar();
    r.código = std::int32_t(código);
    r.texto = placas + QLatin1Char(' ') + tipo + QLatin1Char(' ') + marca + QLatin1Char(' ') + modelo +
              QStringLiteral("  CAP: ") + QString::number(capacidad);
    return r;
}
