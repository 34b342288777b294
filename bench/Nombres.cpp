/*
 * Builds random names, addresses, phone numbers, plates and product names by drawing entries from
 * fixed word lists with the Azar passed in and joining them into one upper-case string. Each
 * function draws in a fixed order, so reordering the draws changes what a given Azar state yields.
 * Feed names come from the species table, and NombreAlimento returns a 1-based species code that
 * NombreEspecie reads back, with CuantasEspecies giving the top of that range.
 */
#include "Nombres.h"

#include <cstdio>
#include <vector>

namespace {

using Lista = std::vector<std::string>;

// Surnames for people and for company names; NombrePersona and NombreEmpresa draw from it
// independently each time, so two surnames in one name may repeat.
const Lista kApellidos = {
    "RODRÍGUEZ", "PÉREZ", "GONZÁLEZ", "HERNÁNDEZ", "MARTÍNEZ", "GARCÍA", "LÓPEZ", "SÁNCHEZ", "RAMÍREZ",
    "DÍAZ", "PEÑA", "MUÑOZ", "ÁLVAREZ", "GÓMEZ", "FERNÁNDEZ", "JIMÉNEZ", "CASTAÑEDA", "NÚÑEZ", "BRICEÑO",
    "ORDÓÑEZ", "QUIÑONES", "TORRES", "ROJAS", "MEDINA", "MORALES", "CASTILLO", "VARGAS", "ROMERO", "SUÁREZ",
    "MENDOZA", "GUERRERO", "BLANCO", "MOLINA", "ORTIZ", "SILVA", "CONTRERAS", "FIGUEROA", "MARCANO",
    "VILLEGAS", "ARAUJO", "BRAVO", "CAMACHO", "CARDOZO", "COLMENARES", "DUARTE", "ESCALONA", "FARÍAS",
    "GIMÉNEZ", "LUGO", "MÁRQUEZ", "MONTILLA", "NAVAS", "OCHOA", "PAREDES", "PIÑA", "QUINTERO", "RIVAS",
    "SALAZAR", "TOVAR", "URDANETA", "VALERA", "YÉPEZ", "ZAMBRANO", "ACOSTA", "BARRIOS", "CHACÓN",
    "D'AMBROSIO", "ECHEVERRÍA", "FUENMAYOR", "GUZMÁN", "HIDALGO", "INFANTE", "LEÓN", "MATOS", "NIÑO",
    "OVALLES", "PACHECO", "RENDÓN", "SEQUERA", "TERÁN", "UZCÁTEGUI", "VELÁSQUEZ", "ZERPA"};

const Lista kNombres = {
    "JOSÉ", "LUIS", "CARLOS", "JESÚS", "MARÍA", "ANA", "JUAN", "PEDRO", "MIGUEL", "RAFAEL", "FRANCISCO",
    "ANTONIO", "MANUEL", "ÁNGEL", "RAMÓN", "JULIO", "VÍCTOR", "ANDRÉS", "NÉSTOR", "HÉCTOR", "OMAR",
    "YOLANDA", "CARMEN", "ROSA", "LUISA", "BEATRIZ", "MÓNICA", "SOFÍA", "ELENA", "NOHEMÍ", "YESENIA",
    "GREGORIO", "OSWALDO", "EDGAR", "RUBÉN", "DARÍO", "ELÍAS", "ISMAEL", "JOAQUÍN", "NICOLÁS", "TOMÁS",
    "FERNANDO", "GUILLERMO", "ORLANDO", "WILMER", "YONATHAN", "ENRIQUE", "ALBERTO", "EUGENIO", "ÑOÑO"};

const Lista kLugares = {
    "SAN JOSÉ", "LOS ÁLAMOS", "EL PEÑÓN", "LA CEIBA", "SANTA ROSA", "EL CARMEN", "LAS MERCEDES",
    "SAN JUAN", "BELLA VISTA", "EL RECREO", "LA ESPERANZA", "SANTA BÁRBARA", "EL MORICHAL", "LOS SAMANES",
    "LA CAÑADA", "EL PARAÍSO", "SAN RAFAEL", "LA VICTORIA", "EL TOCUYO", "LOS GUAYOS", "MARIARA",
    "TINAQUILLO", "ACARIGUA", "ARAURE", "GUANARE", "TUCUPIDO", "CALABOZO", "SAN CARLOS", "NIRGUA",
    "CHIVACOA", "YARITAGUA", "CABUDARE", "QUÍBOR", "CARORA", "VALLE DE LA PASCUA", "ZARAZA", "ALTAGRACIA",
    "EL SOMBRERO", "ORTIZ", "VILLA DE CURA", "SAN SEBASTIÁN", "BARBACOAS", "CAMATAGUA", "GÜIGÜE",
    "MONTALBÁN", "BEJUMA", "MIRANDA", "URAMA", "MORÓN", "PUERTO CABELLO", "TACARIGUA", "LA GUÁCIMA"};

// AGROPECUARIA is listed three times, so it takes three of the twenty slots a prefix pick can land
// on.
const Lista kPrefijos = {
    "AGROPECUARIA", "GRANJA", "HACIENDA", "INVERSIONES", "AVÍCOLA", "PORCINOS", "DISTRIBUIDORA",
    "COMERCIAL", "FINCA", "CRIADERO", "AGROINDUSTRIAS", "ALIMENTOS", "PROCESADORA", "GANADERÍA",
    "AGROPECUARIA", "GRANJA AVÍCOLA", "AGROCOMERCIAL", "COOPERATIVA", "ASOCIACIÓN CIVIL", "AGROPECUARIA"};

// Each suffix carries its own leading comma or space, or is empty, so NombreEmpresa appends it
// with no separator of its own.
const Lista kSufijos = {", C.A.", ", C.A.", ", C.A.", " S.A.", " S.R.L.", "", "", " DEL CENTRO, C.A.",
                        " 2000, C.A.", " R.L.", " DE OCCIDENTE, C.A.", " Y ASOCIADOS"};

const Lista kEstados = {"CARABOBO", "ARAGUA", "YARACUY", "LARA", "PORTUGUESA", "COJEDES", "GUÁRICO",
                        "FALCÓN", "MIRANDA", "BARINAS", "TÁCHIRA", "ZULIA", "TRUJILLO", "MÉRIDA"};

const Lista kVias = {"CARRETERA NACIONAL", "AV. PRINCIPAL", "CALLE", "AUTOPISTA REGIONAL DEL CENTRO KM",
                     "VÍA", "SECTOR", "CARRETERA VIEJA", "AV. BOLÍVAR", "AV. LIBERTADOR"};

// GANDOLA is listed twice, taking two of the nine slots.
const Lista kTiposVehiculo = {"GANDOLA", "GANDOLA", "CAMIÓN 750", "CAMIÓN 350", "TORONTO", "CHUTO", "CAMIÓN CAVA",
                              "VOLTEO", "GANDOLA GRANELERA"};

struct Marca {
    const char* marca;
    Lista modelos;
};
// Each brand keeps its own models, so MarcaVehiculo always pairs a model with the brand it belongs
// to.
const std::vector<Marca> kMarcas = {
    {"MACK", {"GRANITE", "VISION", "R600", "CH613"}},
    {"IVECO", {"EUROTRAKKER", "STRALIS", "TECTOR", "DAILY"}},
    {"FORD", {"F-350", "CARGO 1721", "F-750", "CARGO 815"}},
    {"CHEVROLET", {"KODIAK", "NPR", "C-70", "NHR"}},
    {"VOLVO", {"FH12", "FM", "NL12"}},
    {"INTERNATIONAL", {"9200", "4700", "PAYSTAR"}},
    {"FREIGHTLINER", {"FL80", "COLUMBIA", "M2 106"}},
    {"JAC", {"HFC 1134", "X200"}},
};

const Lista kColores = {"BLANCO", "ROJO", "AZUL", "VERDE", "GRIS", "AMARILLO", "NEGRO", "PLATA", "NARANJA"};
const Lista kBancos = {"BANESCO", "MERCANTIL", "PROVINCIAL", "VENEZUELA", "BICENTENARIO", "EXTERIOR",
                       "NACIONAL DE CRÉDITO", "VENEZOLANO DE CRÉDITO", "CARONÍ", "TESORO", "PLAZA", "BANCAMIGA"};

struct Especie {
    const char* nombre;
    Lista etapas;
};
// Fourteen species; position in this list plus one is the species code that NombreAlimento returns
// and NombreEspecie takes.
const std::vector<Especie> kEspecies = {
    {"POLLO ENGORDE", {"PRE-INICIADOR", "INICIADOR", "CRECIMIENTO", "ENGORDE", "FINALIZADOR"}},
    {"GALLINA PONEDORA", {"LEVANTE", "PRE-POSTURA", "POSTURA FASE 1", "POSTURA FASE 2", "POSTURA FASE 3"}},
    {"REPRODUCTORA", {"LEVANTE", "PRE-POSTURA", "POSTURA", "MACHOS"}},
    {"CERDO", {"PRE-INICIADOR", "INICIADOR", "LEVANTE", "ENGORDE", "GESTACIÓN", "LACTANCIA", "VERRACO"}},
    {"BOVINO", {"LECHERO 16%", "LECHERO 18%", "LECHERO 20%", "CEBA", "BECERRO", "NOVILLA", "SUPLEMENTO"}},
    {"EQUINO", {"MANTENIMIENTO", "TRABAJO", "CRÍA"}},
    {"TILAPIA", {"INICIO 45%", "LEVANTE 32%", "ENGORDE 28%"}},
    {"CACHAMA", {"INICIO 32%", "ENGORDE 28%", "ENGORDE 25%"}},
    {"CAMARÓN", {"INICIO 40%", "ENGORDE 35%"}},
    {"CONEJO", {"LEVANTE", "ENGORDE"}},
    {"CODORNIZ", {"INICIO", "POSTURA"}},
    {"CAPRINO Y OVINO", {"MANTENIMIENTO", "LACTANCIA"}},
    {"PERRO", {"CACHORRO", "ADULTO", "ADULTO RAZA GRANDE"}},
    {"GATO", {"ADULTO", "GATITO"}},
};
const Lista kFormas = {"HARINA", "MIGAJA", "PELLET", "PELLET", "EXTRUIDO", "MULTIPARTÍCULA"};
// Indexed by variante rather than drawn; the two empty entries add no line word.
const Lista kLineas = {"", "", "PREMIUM", "ECONÓMICO", "PLUS", "MAX", "TROPICAL", "ÉLITE", "SUPER", "BÁSICO",
                       "ESPECIAL", "FÓRMULA A", "FÓRMULA B", "FÓRMULA C"};

const Lista kMaterias = {
    "MAÍZ AMARILLO", "MAÍZ BLANCO", "HARINA DE SOYA 46%", "HARINA DE SOYA 48%", "SOYA INTEGRAL", "SORGO",
    "AFRECHO DE TRIGO", "HARINA DE PESCADO 60%", "HARINA DE CARNE Y HUESO", "CARBONATO DE CALCIO",
    "FOSFATO DICÁLCICO", "SAL", "MELAZA", "ACEITE DE PALMA", "ACEITE DE SOYA", "PREMEZCLA VITAMÍNICA",
    "PREMEZCLA MINERAL", "DL-METIONINA", "L-LISINA", "GLUTEN DE MAÍZ", "DDGS DE MAÍZ", "HARINA DE ARROZ",
    "PULIDURA DE ARROZ", "HARINA DE PLUMAS", "UREA", "BICARBONATO DE SODIO", "COLINA 60%", "ZEOLITA",
    "CASCARILLA DE SOYA", "HARINA DE GIRASOL", "TORTA DE PALMISTE", "TRIGO FORRAJERO", "CEBADA",
    "HARINA DE YUCA", "MAÍZ QUEBRADO", "HARINA DE SANGRE", "CONCHA MOLIDA", "ACIDIFICANTE", "ANTIMICÓTICO",
    "SECUESTRANTE DE MICOTOXINAS"};
const Lista kOrigenes = {"NACIONAL", "IMPORTADO USA", "IMPORTADO ARGENTINA", "IMPORTADO BRASIL", "IMPORTADO PARAGUAY",
                         "IMPORTADO BOLIVIA", "IMPORTADO CANADÁ", "NACIONAL PORTUGUESA", "NACIONAL GUÁRICO"};

// Draws each of the n digits separately, so a leading zero is possible, and n of zero or less
// gives an empty string.
std::string Digitos(Azar& a, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += static_cast<char>('0' + a.Entre(0, 9));
    return r;
}

}  // namespace

// Two surnames, then one given name, plus a second given name when Prob(0.4) holds, e.g. "PEÑA
// RODRÍGUEZ JOSÉ" or "PEÑA RODRÍGUEZ JOSÉ LUIS".
std::string NombrePersona(Azar& a) {
    std::string r = a.Uno(kApellidos) + " " + a.Uno(kApellidos) + " " + a.Uno(kNombres);
    if (a.Prob(0.4)) r += " " + a.Uno(kNombres);
    return r;
}

std::string NombreEmpresa(Azar& a) {
    const std::string& p = a.Uno(kPrefijos);
    std::string medio;
    // The default arm covers the fourth choice, giving names such as "GRANJA LOS PÉREZ S.R.L.".
    switch (a.Entre(0, 3)) {
    case 0: medio = a.Uno(kLugares); break;
    case 1: medio = a.Uno(kApellidos); break;
    case 2: medio = a.Uno(kApellidos) + " " + a.Uno(kApellidos); break;
    default: medio = "LOS " + a.Uno(kApellidos); break;
    }
    return p + " " + medio + a.Uno(kSufijos);
}

// Via, kilometre or number, sector, municipality and state; the sector and municipality come from
// the same list and may coincide.
std::string Direccion(Azar& a) {
    std::string v = a.Uno(kVias);
    char km[32];
    // The number is at most three digits, well inside the 32-byte buffer.
    std::snprintf(km, sizeof km, " %d", static_cast<int>(a.Entre(1, 120)));
    return v + km + ", SECTOR " + a.Uno(kLugares) + ", MUNICIPIO " + a.Uno(kLugares) + ", ESTADO " + a.Uno(kEstados);
}

// An area code, a dash and seven digits, always twelve characters, e.g. a mobile "0414-" followed
// by seven drawn digits.
std::string Telefono(Azar& a, bool movil) {
    static const Lista fijos = {"0241", "0243", "0251", "0254", "0255", "0258", "0244", "0245", "0246", "0212"};
    static const Lista moviles = {"0414", "0424", "0412", "0416", "0426"};
    return (movil ? a.Uno(moviles) : a.Uno(fijos)) + "-" + Digitos(a, 7);
}

// Always seven characters: letter, two digits, two letters, digit, letter.
std::string Placas(Azar& a) {
    std::string r;
    // Plates of cargo vehicles: letters and digits, e.g. "A12BC3D".
    r += static_cast<char>('A' + a.Entre(0, 25));
    r += Digitos(a, 2);
    r += static_cast<char>('A' + a.Entre(0, 25));
    r += static_cast<char>('A' + a.Entre(0, 25));
    r += Digitos(a, 1);
    r += static_cast<char>('A' + a.Entre(0, 25));
    return r;
}

std::string TipoVehiculo(Azar& a) { return a.Uno(kTiposVehiculo); }

// The model is written through the pointer, which must not be null, and the brand is drawn before
// the model.
std::string MarcaVehiculo(Azar& a, std::string* modelo) {
    const Marca& m = kMarcas[static_cast<std::size_t>(a.Entre(0, static_cast<std::int64_t>(kMarcas.size()) - 1))];
    *modelo = a.Uno(m.modelos);
    return m.marca;
}

std::string Color(Azar& a) { return a.Uno(kColores); }
std::string Banco(Azar& a) { return a.Uno(kBancos); }

int CuantasEspecies() { return static_cast<int>(kEspecies.size()); }
// especie is 1-based, from 1 to CuantasEspecies(); it is the code NombreAlimento returned.
std::string NombreEspecie(int especie) { return kEspecies[static_cast<std::size_t>(especie - 1)].nombre; }

// Species, stage and form are drawn; the line word comes from variante and the presentation from
// kilosSaco.
NombreProducto NombreAlimento(Azar& a, int variante, int kilosSaco) {
    const int e = static_cast<int>(a.Entre(0, static_cast<std::int64_t>(kEspecies.size()) - 1));
    const Especie& esp = kEspecies[static_cast<std::size_t>(e)];
    std::string n = "ALIMENTO " + std::string(esp.nombre) + " " + a.Uno(esp.etapas) + " " + a.Uno(kFormas);
    // variante picks the line by remainder over the fourteen entries: variante 15 gives remainder
    // 1, an empty entry, so no line word is added; 16 gives PREMIUM.
    const std::string& linea = kLineas[static_cast<std::size_t>(variante) % kLineas.size()];
    if (!linea.empty()) n += " " + linea;
    char sufijo[48];
    // Sacks over one kilo get their weight, e.g. 40 gives " 40KG"; 1, 0 or a negative value gives
    // " GRANEL".
    if (kilosSaco > 1) std::snprintf(sufijo, sizeof sufijo, " %dKG", kilosSaco);
    else std::snprintf(sufijo, sizeof sufijo, " GRANEL");
    n += sufijo;
    // Returns the 0-based index plus one, so the first species is code 1.
    return {n, e + 1};
}

// The material is fixed by variante over the forty materials, so 41 gives the second entry, MAÍZ
// BLANCO; only the origin is drawn.
std::string NombreMateriaPrima(Azar& a, int variante, bool* importado) {
    const std::string& m = kMaterias[static_cast<std::size_t>(variante) % kMaterias.size()];
    const std::string& o = a.Uno(kOrigenes);
    *importado = o.rfind("IMPORTADO", 0) == 0;
    return m + " " + o;
}
