#pragma once
// What the client and supplier windows share over the catalogue pattern: a
// finder by the record's code, the list filter over the window's record
// source, the change that opens the edit, and the deletion refused while
// another record names the current one.
#include "masterdata/VentanaCatalogo.h"

#include <QSqlDatabase>

class CajaBuscar;

class VentanaPersona : public VentanaCatalogo {
public:
    CajaBuscar* Buscar = nullptr;  // the code finder; the window places it

    // The list filter (Enter in BuscarPalabra).
    void Refrescar() override;
    // Enter in the code finder.
    void Buscar_Enter();
    // The unbound controls follow the current record.
    virtual void RefrescoRegistro() = 0;

    void CmdModificar_Click() override;
    QString ReferenciaDe(qint64 codigo) const override;

protected:
    using Origen = OrigenDatos (*)(const QString& texto);
    using Referencia = QString (*)(qint64 codigo, QSqlDatabase db);
    // campoCódigo: the field the finder looks up; referencia: the message of
    // the first record that names the current one, empty when none does.
    VentanaPersona(const QString& nombre, int n, Origen origen, const QString& campoCodigo, Referencia referencia,
                   QWidget* parent);

    // Browse state (true) or edit state (false) of the controls the editor does not switch.
    virtual void EstadoControles(bool navegando) = 0;

private:
    Origen origen_;
    QString campoCodigo_;
    Referencia referencia_;
};
