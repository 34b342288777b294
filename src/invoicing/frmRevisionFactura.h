#pragma once
// "Revisión Factura": a read-only view of one invoice that whoever opens it
// fills through its methods and amount labels: a header grid, an item grid
// and five amounts.
#include "platform/controles/Ventana.h"

#include <QDate>

class Grilla;
class QLabel;

class frmRevisionFactura : public Ventana {
public:
    explicit frmRevisionFactura(QWidget* parent = nullptr);

    QString Cliente;

    Grilla* Grid1;        // header: 7 columns, 4 rows
    Grilla* Grid2;        // items: a header row and one row per item
    QLabel* SubTotal;
    QLabel* Exento;
    QLabel* BaseImponible;
    QLabel* Impuesto;
    QLabel* Total;

    void MontoGrids();
    // Each writes one blank and its text into its cell of the header grid.
    void MontoFecha(const QDate& fecha);
    void MontoFactura(const QString& texto);
    void MontoControl(const QString& texto);
    void MontoCodCli(const QString& texto);
    void MontoNombreCliente(const QString& texto);
    void MontoOrdComp(const QString& texto);
    void MontoObservacion(const QString& texto);
    void MontoStatus(const QString& texto);
    void MontoDescripcion(const QString& texto);
    // Appends an item: code, description and sacks after one blank each;
    // kilograms, price and line total as given.
    void AgregoItem(const QString& codProd, const QString& descripcion, const QString& sacos, const QString& cantidad,
                    const QString& precio, const QString& total);

private:
    void Celda(int fila, int columna, const QString& texto);
};
