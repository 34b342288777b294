#pragma once
// The drivers-and-operators window (`frmChoferes`, tables "Choferes" and
// "Operador") and the places-and-machines window (`frmGenérico`, tables
// "Lugares" and "Máquinas"): catalogue windows over the module database
// whose text fields are stored in upper case. The opener sets `Tabla`, the
// caption and the heading lblLabels(11), then calls Refrescar.
#include "masterdata/VentanaCatalogo.h"

class frmChoferes : public VentanaCatalogo {
public:
    explicit frmChoferes(QWidget* parent = nullptr);

    // The table edited: "Choferes" or "Operador".
    QString Tabla;
    QString TablaReferida() const override { return Tabla; }
    // Lists the rows whose name or identity number holds the filter text
    // (every row without a search text), by name.
    void Refrescar() override;
};

class frmGenerico : public VentanaCatalogo {
public:
    explicit frmGenerico(QWidget* parent = nullptr);

    // The table edited: "Lugares" or "Máquinas".
    QString Tabla;
    QString TablaReferida() const override { return Tabla; }
    // Lists the rows whose name holds the filter text, by name.
    void Refrescar() override;
};
