#pragma once
// Names, addresses, plates and product names for the generated plant, in
// the office's own style (upper case, accents and Ñ kept).
#include "Azar.h"

#include <string>

std::string NombrePersona(Azar& a);                // "PEÑA RODRÍGUEZ JOSÉ LUIS"
std::string NombreEmpresa(Azar& a);                // "AGROPECUARIA LOS ÁLAMOS, C.A."
std::string Direccion(Azar& a);
std::string Telefono(Azar& a, bool movil);
std::string Placas(Azar& a);
std::string TipoVehiculo(Azar& a);
std::string MarcaVehiculo(Azar& a, std::string* modelo);
std::string Color(Azar& a);
std::string Banco(Azar& a);

// Product names: a finished feed by species, stage, form and presentation,
// or a raw material with its origin. `variante` tells apart products that
// would otherwise share a name.
struct NombreProducto {
    std::string nombre;
    int especie;  // subcategory code
};
NombreProducto NombreAlimento(Azar& a, int variante, int kilosSaco);
std::string NombreMateriaPrima(Azar& a, int variante, bool* importado);
// Species and stages that name the subcategories.
int CuantasEspecies();
std::string NombreEspecie(int especie);
