/*
 * Builds the vehicle catalogue window on top of VentanaCatalogo. It lays out the listing, the
 * search box, eight labelled field boxes, the buttons and the data control. It then points the
 * data control at the module database and loads the starting vehicle listing. Refrescar later
 * re-reads the listing through FiltroLista with OrigenVehiculos.
 */
#include "masterdata/frmVehiculos.h"

#include "core/Sesion.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/DisenoMaestros.h"
#include "platform/controles/ControlDatos.h"

#include <QLabel>

frmVehiculos::frmVehiculos(QWidget* parent)
    : VentanaCatalogo(QStringLiteral("frmVehiculos"), 7, QStringLiteral("Vista1"), parent) {
    AplicoEstiloMaestro(this, 6585, 9255);
    setWindowTitle(QStringLiteral(" Gestión de Vehículos"));
    Etiqueta(11, QStringLiteral(" Listado de Vehículos definidos"), Lugar(120, 120, 6375, 300), true);
    BuscarPalabra->setGeometry(Lugar(3120, 120, 3375, 285));
    DBList1->setGeometry(Lugar(120, 435, 6375, 5520));
    struct Campo {
        const char* campo;
        const char* etiqueta;
        int arriba;
    };
    const Campo campos[] = {
        {"Código", "Código:", 6060}, {"Placas", "Placas:", 6375}, {"Tipo", "Tipo:", 6705}, {"Marca", "Marca:", 7080},
        {"Modelo", "Modelo:", 7440}, {"Año", "Año:", 7800},       {"Color", "Color:", 8160}, {"Capacidad", "Capacidad:", 8520},
    };
    // Each index ties a label, its box and txtFields[i] together, so the year (5) and capacity (7)
    // indexes used below depend on the order of the campos array.
    for (int i = 0; i < 8; ++i) {
        Etiqueta(i, QString::fromUtf8(campos[i].etiqueta), Lugar(120, campos[i].arriba, 1815, 255));
        // Only the plates box (index 1) passes 255 as the third argument, and every other box
        // passes 0.
        NuevaCaja(i, QString::fromUtf8(campos[i].campo), i == 1 ? 255 : 0)->setGeometry(Lugar(1080, campos[i].arriba, 5415, 285));
    }
    EnlazoCodigo();
    // Year and capacity are typed as digits and show a stored number whole,
    // a fraction with its decimal comma.
    for (int i : {5, 7}) {
        FiltroCaja(txtFields[i], FiltroTeclas::Digitos);
        // The class is set only when the box really is a CajaEnlazada; otherwise only the key
        // filter applies.
        if (auto* c = dynamic_cast<CajaEnlazada*>(txtFields[i])) c->FijarClase(ClaseValor::Digitos);
    }
    ColocoBotones(120, 8880);
    Data1->setGeometry(Lugar(0, 9600, 1110, 345));

    // The load: the module database and the listing of every vehicle.
    Data1->SetDatabaseName(Sesion.RutaBDModulo);
    const OrigenDatos o = OrigenVehiculosInicial();
    Data1->SetRecordSource(o.sql, o.valores);
    Intento([this] { Data1->Refresh(); });
}

void frmVehiculos::Refrescar() {
    FiltroLista(OrigenVehiculos);
}
