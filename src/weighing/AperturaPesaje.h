#pragma once
// What the dispatch weighing window of an order is filled with, read without
// widgets: the order, its driver, vehicle and client, one row per line of the
// side being weighed (with the tickets of lines weighed earlier), the totals
// and, for sacks, the expected final weight. Nothing is written here.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The order picker's row as the weighing receives it.
struct FilaPedidoPesaje {
    qint64 codigo = 0;    // column 0, the order's Código
    QString fecha;        // column 1, the order date as text (dd/MM/yyyy)
    QString numero;       // column 2, "00000012" or "-00000012"
    QString cliente;      // column 4, the client's display name
    QString guia;         // column 11, the transport guide
};

// The values of one row of the weighing window, which the window keeps
// beside the texts it shows and hands to the writes.
struct ValoresPesaje {
    qint64 linea = 0;          // order line (or reception item) Código
    qint64 producto = 0;       // the line's product Código
    double kilos = 0;          // the kilograms ordered (or received)
    bool pesada = false;       // entrada and salida hold the truck's weights
    double entrada = 0;        // the truck before the line
    double salida = 0;         // the truck after the line
    qint64 ticket = 0;         // bulk: the Código of the line's ticket; 0 none
};

// One grid row and what the fill does with it.
struct FilaPesajeAbierta {
    QStringList celdas;   // the 14 texts
    bool pesada = false;  // bulk: a line weighed earlier (marker pictures)
    ValoresPesaje valores;
};

struct PesajeAbierto {
    QString error;                 // a message: no window opens

    qint64 pedido = 0;             // PedidoAutorizado
    qint64 cliente = 0;            // ElCliente
    bool noImprimir = false;       // the order's NoImprimir
    QString nombreRif;             // the Cliente box
    QString elChofer;              // the driver's Código as text
    QString chofer;                // the Chofer box
    QString elVehiculo;            // the vehicle's Código as text
    QString vehiculos;             // the Vehiculos box
    double pesoFinal = 0;          // the order's PesoFinal: the truck's weight now
    qint64 contadorItemPesado = 0;
    QDateTime horaFinal;           // the order's HoraFinal, or now when it has none
    qint64 cuentaItemsSacos = 0;   // CuentaItemsYaPEsadosSacos
    double pesoEsperado = 0;       // sacks: the truck's weight now plus every sack line's kilograms
    QVector<FilaPesajeAbierta> filas;
    QString kilosPedidos;          // totals as the labels show them; empty when nothing was added
    QString sacosPedidos;
    double kilosCargadosValor = 0; // the kilograms loaded, the value of kilosCargados
    QString kilosCargados;
    QString sacosCargados;
    QString pesoFinalCaja;         // the PesoFinal box (empty for sacks)
    QString pesoInicialCaja;       // the PesoInicial box
    bool esLocal = false;          // the order's Local, as stored
    QString numero;                // the order's number as the lists show it: "00000012", "-00000012"
    QDate fecha;                   // the order's date, as stored
    QString guia;                  // the order's GuiaTraslado, as stored
    QString pedidoCaja;            // the hidden Pedido box: "123", "-12"
    QString titulo;                // "Pesando Pedido " + number, + " (Local)"
};

// Reads the order of the row (by its Código; everything else as the order is
// stored now, not as the list showed it) for a bulk (esGranel) or sacks
// weighing. Throws ErrorBD when the files fail.
PesajeAbierto LeoPesajePedido(bool esGranel, const FilaPedidoPesaje& fila);
