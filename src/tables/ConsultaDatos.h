#pragma once
// The read statements of the data-bound grid (platform/sqlite/ModeloConsulta.h):
// its source wrapped in an outer query whose column names come from the
// source's metadata (quoted as identifiers), whose operators come from the
// program's list, and whose values are bound; pages read by offset or, in
// the order of an integer key, from a key beside them.
#include "platform/sqlite/ModeloConsulta.h"

class ConsultaDatosTablas : public SentenciasFilas {
public:
    QString Filas(const PedidoFilas& p) const override;
    QString Cuenta(const PedidoFilas& p) const override;
    QString Pagina(const PedidoFilas& p, PaginaFilas modo) const override;
    QString CuentaPorClave(const PedidoFilas& p, bool trasClave) const override;
    bool OrdenPropio(const QString& origen) const override;
};
