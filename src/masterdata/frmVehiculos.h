#pragma once
// The vehicles window: the trucks of the module database's `Vehículos`, a
// catalogue window whose text fields are stored in upper case and whose year
// and capacity take digits only. One window for the run.
#include "masterdata/VentanaCatalogo.h"

class frmVehiculos : public VentanaCatalogo {
public:
    explicit frmVehiculos(QWidget* parent = nullptr);

    // Lists the vehicles whose plates, kind, make or model hold the filter
    // text (every vehicle without a search text), by plates.
    void Refrescar() override;
    QString TablaReferida() const override { return QStringLiteral("Vehículos"); }
};
