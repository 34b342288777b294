#pragma once
// The record sources of the master-data lists and the texts they share.
//
// A typed search text never becomes SQL: it goes in as a bound LIKE value
// that finds the text anywhere in the field, letter case and accents ignored, with "%",
// "_" and "\" taken literally. Table names come only from the lists below.
#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaMaestros.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>

// The prompt of every filter and finder box.
inline const QString kBuscar = QStringLiteral("Buscar...");
inline const QString kAyudaBuscar = QStringLiteral("Indique aquí el Identificador y presione ENTER");
inline const QString kDatosCompletos = QStringLiteral("Debe indicar los datos completos del registro antes de guardarlo.");
inline const QString kSoloNumeros = QStringLiteral("Inserte solo números en esta casilla.");
inline const QString kErrorEventoDatos = QStringLiteral("Data error event hit err:");
inline const QString kNoEncontrado = QStringLiteral("No se encontró un elemento con ese identificador.");

// An SQL text with its bound values.
struct OrigenDatos {
    QString sql;
    QVariantList valores;
    // The same rows as the filter reads them (Busqueda::Recorro).
    Busqueda::PorTramos tramos;
};

// Whether a filter text searches: it is none of "*", "Buscar..." and "".
bool EsTextoBusqueda(const QString& texto);

// Whether a catalogue field holds a name or the identity beside it
// ("Nombre", "Cédula", "Placas"): the save stores it with BlancosSimples.
bool CampoDeNombre(const QString& campo);

// The tables of the drivers-and-operators window and of the places-and-machines window.
const QStringList& TablasChoferes();   // "Choferes", "Operador"
const QStringList& TablasGenerico();   // "Lugares", "Máquinas"

// Drivers or operators, by name, with the list text Vista1 "NAME(ID)"; a
// search text is looked for in Nombre and in Cédula. Throws ErrorBD for a
// table outside TablasChoferes().
OrigenDatos OrigenChoferes(const QString& tabla, const QString& texto);
// Places or machines, by name; a search text is looked for in Nombre only.
// Throws ErrorBD for a table outside TablasGenérico().
OrigenDatos OrigenGenerico(const QString& tabla, const QString& texto);
// Vehicles by plates, as the window loads them: Vista1 is plates, kind, make
// and model with one blank between each.
OrigenDatos OrigenVehiculosInicial();
// Vehicles after Enter in the filter box: Vista1 has two blanks between make
// and model; a search text is looked for in Placas, Tipo, Marca and Modelo.
OrigenDatos OrigenVehiculos(const QString& texto);
// Clients by name; a search text is looked for in Nombre, COD_CLI, RIF, Nit and Dirección.
OrigenDatos OrigenClientes(const QString& texto);
// Suppliers of goods by name; a search text is looked for in Nombre, COD_PROV, RIF, Nit and Dirección.
OrigenDatos OrigenProveedores(const QString& texto);

// The message of the first record (orders, scale tickets, receptions,
// production) that names the driver, operator, vehicle, place or machine
// `código` of `tabla` ("Choferes", "Operador", "Vehículos", "Lugares",
// "Máquinas"), read from the module database as it is now; empty when none
// does, or for another table. Throws ErrorBD. With `db`, the joint
// connection, read inside the caller's transaction on it.
QString ReferenciaCatalogo(const QString& tabla, qint64 codigo, QSqlDatabase db = {});

// A record that names a master record and stops its deletion: the file and
// table of the record, the field that holds the master's code, and the
// refusal.
struct UsoRegistro {
    BD archivo;
    const char* tabla;
    const char* campo;
    QString mensaje;
};
// The refusal of a deletion while other records name the master row:
// "Existe <registros> a este <quién> por lo que no podrá eliminarse. Por favor verifique."
QString NoSeElimina(const QString& registros, const QString& quien);
// The refusal of the first use that names `código`, in the order given, read
// from the files as they are now; empty when none does. Throws ErrorBD.
// With `db`, the joint connection, read inside the caller's transaction on it.
QString PrimerUso(std::initializer_list<UsoRegistro> usos, qint64 codigo, QSqlDatabase db = {});

// Whether a tax id or code takes part in the uniqueness tests: "-" and the
// empty text stand for "not given".
bool Dado(const QString& valor);

// The uniqueness tests of a new client or supplier: its table, the field of
// its code and the message of each repeated field ("Disculpe, ya existe un
// cliente con ese RIF. Por favor verifique.").
struct PruebaRepetido {
    PruebaRepetido(const QString& tabla, const QString& quien, const QString& campoCodigo);
    QString tabla;
    QString campoCodigo;
    QString nombre, rif, nit, codigo;  // the messages
};
// The message of the first test another row fails (name unless
// `conNombre` is false, RIF, NIT, code; letter case ignored; name and RIF
// compared as BlancosSimples leaves them; tax ids and code only when Dado);
// empty when none does.
QString PrimerRepetido(QSqlDatabase db, const PruebaRepetido& prueba, const TablaMaestros::PersonaNueva& alta, bool conNombre = true);
