#include "masterdata/EscrituraMaestros.h"

#include "tables/Comparacion.h"
#include "tables/TablaMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Clientes.h"
#include "masterdata/Proveedores.h"
#include "platform/sqlite/ConsultaSQLite.h"

#include <functional>

namespace {

class Reglas : public ReglasTablaDatos {
public:
    QVariant Alta(const QString& tabla, const QVariantMap& valores) override {
        QVariant r;
        Corro([&] { r = TablaMaestros::Alta(Maestro(tabla), valores, Revision(tabla, valores)); });
        return r;
    }
    void Cambio(const QString& tabla, const QVariant& clave, const QVariantMap& leida, const QVariantMap& cambios) override {
        Corro([&] { TablaMaestros::Cambio(Maestro(tabla), clave.toLongLong(), leida, cambios); });
    }
    void Baja(const QString& tabla, const QVariant& clave, const QVariantMap& leida) override {
        Corro([&] {
            TablaMaestros::Baja(Maestro(tabla), clave.toLongLong(), leida, [tabla](QSqlDatabase db, qint64 codigo) {
                if (tabla == QLatin1String("Clientes")) return ReferenciaCliente(codigo, db);
                if (tabla == QLatin1String("Proveedores")) return ReferenciaProveedor(codigo, db);
                return ReferenciaCatalogo(tabla, codigo, db);
            });
        });
    }

private:
    // A new client or supplier is tested again for a repeated name, RIF,
    // NIT or code inside the insert's transaction: the window's test ran
    // before it, and another station may have added the same one since.
    static TablaMaestros::RevisionAlta Revision(const QString& tabla, const QVariantMap& v) {
        const auto m = TablaMaestros::Buscar(tabla);
        const auto p = m ? TablaMaestros::LeoPersonaNueva(*m, v) : std::nullopt;
        if (!p) return {};
        if (tabla == QLatin1String("Clientes")) return [c = *p](QSqlDatabase db) { return DuplicadoCliente(db, c); };
        return [n = *p](QSqlDatabase db) { return DuplicadoProveedor(db, n); };
    }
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
        } catch (const TablaMaestros::AltaRechazada& e) {
            throw ErrorDatos(kErrRepetido, e.Descripcion());
        } catch (const Comparacion::RegistroModificado& e) {
            const QVariantMap* actual = e.Actual<QVariantMap>();
            throw FilaCambiadaAfuera(e.Descripcion(), actual && !e.Eliminado() ? std::optional<QVariantMap>(*actual) : std::nullopt);
        } catch (const ErrorBD& e) {
            throw ErrorDatos(kErrCambiadoAfuera, e.Descripcion());
        }
    }
};

}  // namespace

std::shared_ptr<ReglasTablaDatos> ReglasMaestros() { return std::make_shared<Reglas>(); }
