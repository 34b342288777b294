#include "masterdata/EscrituraMaestros.h"

#include "tables/Comparacion.h"
#include "tables/TablaMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Clientes.h"
#include "masterdata/Proveedores.h"
#include "platform/ConsultaSQLite.h"

#include <functional>

namespace {

class Reglas : public ReglasTablaDatos {
public:
    QVariant Alta(const QString& tabla, const QVariantMap& valores) override {
        QVariant r;
        Corro([&] { r = TablaMaestros::Alta(Maestro(tabla), valores); });
        return r;
    }
    void Cambio(const QString& tabla, const QVariant& clave, const QVariantMap& leída, const QVariantMap& cambios) override {
        Corro([&] { TablaMaestros::Cambio(Maestro(tabla), clave.toLongLong(), leída, cambios); });
    }
    void Baja(const QString& tabla, const QVariant& clave, const QVariantMap& leída) override {
        Corro([&] {
            TablaMaestros::Baja(Maestro(tabla), clave.toLongLong(), leída, [tabla](QSqlDatabase db, qint64 código) {
                if (tabla == QLatin1String("Clientes")) return ReferenciaCliente(código, db);
                if (tabla == QLatin1String("Proveedores")) return ReferenciaProveedor(código, db);
                return ReferenciaCatálogo(tabla, código, db);
            });
        });
    }

private:
    static TablaMaestros::Maestro Maestro(const QString& tabla) {
        const auto m = TablaMaestros::Buscar(tabla);
        if (!m) throw ErrorBD(QStringLiteral("La tabla \"%1\" no se edita en esta ventana.").arg(tabla));
        return *m;
    }
    // The data control takes its own kind of failure; a refusal carries the
    // row as stored now, which the control takes as its copy.
    static void Corro(const std::function<void()>& f) {
        try {
            f();
        } catch (const Comparacion::RegistroModificado& e) {
            const QVariantMap* actual = e.Actual<QVariantMap>();
            throw FilaCambiadaAfuera(e.Descripción(), actual && !e.Eliminado() ? std::optional<QVariantMap>(*actual) : std::nullopt);
        } catch (const ErrorBD& e) {
            throw ErrorDatos(kErrCambiadoAfuera, e.Descripción());
        }
    }
};

}  // namespace

std::shared_ptr<ReglasTablaDatos> ReglasMaestros() { return std::make_shared<Reglas>(); }
