// The master windows as the clerk opens them: the client, supplier, vehicle
// and driver windows built, shown (offscreen), activated (their first row
// current and selected in the list) and painted once, beside the bare SQL of
// the rows they read. The window is closed after each call, outside the time.
#include "Banco.h"

#include "core/Sesion.h"
#include "masterdata/Catalogos.h"
#include "masterdata/frmChoferes.h"
#include "masterdata/frmClientes.h"
#include "masterdata/frmProveedores.h"
#include "masterdata/frmVehiculos.h"
#include "platform/controles/ControlDatos.h"
#include "tables/TablaMaestros.h"

#include <QCoreApplication>
#include <QLabel>
#include <memory>

namespace {

std::unique_ptr<VentanaCatalogo>& Abierta() {
    static std::unique_ptr<VentanaCatalogo> v;
    return v;
}

// Shows the window and lets its first activation run (a zero-delay timer)
// and its first paint (the exposure of its window), as on the screen.
long long Muestro(VentanaCatalogo* v) {
    Abierta().reset(v);
    v->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    if (!MensajesMostrados().isEmpty()) FallaBanco(MensajesMostrados().join(QLatin1Char('\n')));
    return v->Data1->RecordCount();
}

void Cierro() { Abierta().reset(); }

// A fleet's vehicles: every vehicle of one type, make and model (their
// plates are of one format already), as the clerk of a plant that hauls
// with its own trucks has them. Written over the working copy before the
// call and put back after it, outside the time, so no other row sees them.
void VehiculosDeFlota() {
    SqlDesnudo& s = SqlDesnudo::Modulo();
    s.Ejecutar("CREATE TEMP TABLE IF NOT EXISTS vehiculos_antes (Código INTEGER PRIMARY KEY, Tipo, Marca, Modelo); "
               "INSERT OR IGNORE INTO vehiculos_antes SELECT Código, Tipo, Marca, Modelo FROM Vehículos");
    s.Ejecutar("UPDATE Vehículos SET Tipo = 'GANDOLA GRANELERA', Marca = 'MACK', Modelo = 'GRANITE'");
}
void VehiculosComoEran() {
    SqlDesnudo& s = SqlDesnudo::Modulo();
    s.Ejecutar("UPDATE Vehículos SET Tipo = a.Tipo, Marca = a.Marca, Modelo = a.Modelo FROM vehiculos_antes a "
               "WHERE a.Código = Vehículos.Código");
}

long long Desnudo(SqlDesnudo& s, const OrigenDatos& o) {
    std::vector<ValorSQL> v;
    for (const QVariant& x : o.valores) v.emplace_back(x.toString());
    return s.Leer(o.sql.toStdString(), v);
}

}  // namespace

void RegistrarVentanas() {
    const std::string nota =
        "the window built, shown offscreen, its first activation run (first row current and selected in its list) and "
        "its first paint; rows = its list's rows. The bare SQL runs the statements of the rows it reads.";
    Par("Client window (frmClientes): opening",
        {[] { return Muestro(new frmClientes); }, {}, Cierro},
        {[] {
            SqlDesnudo& s = SqlDesnudo::Principal();
            for (const QString& q : {TablaMaestros::FuentesCliente::FormasPago, TablaMaestros::FuentesCliente::Vendedores,
                                     TablaMaestros::FuentesCliente::Zonas, TablaMaestros::FuentesCliente::Grupos})
                s.Leer(q.toStdString());
            return Desnudo(s, OrigenClientes(QString()));
        }},
        nota + " Its list is every client (`OrigenClientes`), with the payment forms, sellers, zones and groups of its boxes.");
    Par("Supplier window (frmProveedores): opening",
        {[] { return Muestro(new frmProveedores); }, {}, Cierro},
        {[] { return Desnudo(SqlDesnudo::Principal(), OrigenProveedores(QString())); }},
        nota + " Its list is every supplier (`OrigenProveedores`).");
    Par("Vehicle window (frmVehiculos): opening",
        {[] { return Muestro(new frmVehiculos); }, {}, Cierro},
        {[] { return Desnudo(SqlDesnudo::Modulo(), OrigenVehiculosInicial()); }},
        nota + " Its list is every vehicle (`OrigenVehículosInicial`).");
    Par("Vehicle window (frmVehiculos): opening, a fleet's names",
        {[] { return Muestro(new frmVehiculos); }, VehiculosDeFlota, [] {
             Cierro();
             VehiculosComoEran();
         }},
        {[] { return Desnudo(SqlDesnudo::Modulo(), OrigenVehiculosInicial()); }, VehiculosDeFlota, VehiculosComoEran},
        nota + " Its list is every vehicle, each of one type, make and model (\"GANDOLA GRANELERA\", \"MACK\", "
               "\"GRANITE\") with plates of one format, as a fleet has them: every entry about as wide as the widest. "
               "The names are written before each call and put back after it, outside the time.");
    Par("Driver window (frmChoferes): opening",
        {[] {
             // As the menu opens it: the drivers' table, its caption and heading, then the search with no text.
             auto* v = new frmChoferes;
             v->Data1->SetDatabaseName(Sesion.RutaBDModulo);
             v->Tabla = QStringLiteral("Choferes");
             v->setWindowTitle(QStringLiteral("Gestión de Choferes"));
             v->lblLabels.value(11)->setText(QStringLiteral("Listado de Choferes Definidos"));
             v->Refrescar();
             return Muestro(v);
         },
         {}, Cierro},
        {[] { return Desnudo(SqlDesnudo::Modulo(), OrigenChoferes(QStringLiteral("Choferes"), QString())); }},
        nota + " Its list is every driver (`OrigenChoferes`).");
}
