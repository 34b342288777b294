#pragma once
// The document lists of the invoicing windows and the control-number change,
// without widgets. Dates are compared on the stored day: a document dated on
// the last day of the range is listed, one dated the day after is not.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The series of the print window's list: its hidden options.
enum class SerieFacturas { General, Local, Todas };

struct FiltroFacturas {
    SerieFacturas serie = SerieFacturas::General;
    qint64 cliente = 0;  // 0: every client
    QDate desde;
    QDate hasta;
};

// One `Ventas` row of the print window's list ("Consulta VentasAct").
struct RegistroFactura {
    qint64 código = 0;
    QDate fecha;
    QVariant factura;
    QVariant control;
    QString nombreCliente;
    QVariant pedido;          // CampoTextoAdic01, Null when none
    qint64 cliente = 0;
    bool plantillaAuxiliar = false;
};

// The rows of the period, not annulled, newest date first and, within a
// date, the highest number first (the rows of a split document side by
// side, its first row first).
QVector<RegistroFactura> ListoFacturas(const FiltroFacturas& filtro);

// The invoices of the filter's series and client (not annulled) that no
// period can list because their date is missing or is not a date, as
// "Factura 123 (control 45)", by number.
QStringList FacturasSinFecha(const FiltroFacturas& filtro);

// The client whose "Consulta Clientes Completo".NombreRif is the text (the
// first in name order); 0 when none.
qint64 ClientePorNombreRif(const QString& nombreRif);

// A list query for a data control: its SQL (a program constant) and bound values.
struct ConsultaLista {
    QString sql;
    QVariantList valores;
};
// Debit notes of a period, not annulled, newest first, with their list text
// `VistaEspecial` ("31/12/2016: Nº 11 afectando a: 00000123  CLIENTE").
ConsultaLista ConsultaNotasDébito(const QDate& desde, const QDate& hasta);
// `Ventas` rows of a period for the replicator ("Consulta Ventas"), not annulled, newest first.
ConsultaLista ConsultaVentasPeríodo(const QDate& desde, const QDate& hasta);

// Gives the document of the `Ventas` row `código` the control number `nuevo`
// on all its rows and raises the general control counter to it when it is
// below, in one transaction. A row that no longer exists or was annulled is
// refused (ErrorBD) and nothing is changed, and so is a number another
// document holds, unless `repetidoAceptado` (the user was asked).
void CambioControl(qint64 código, qint64 nuevo, bool repetidoAceptado = false);
