#pragma once
// The record sources the main menu gives the drivers-and-operators window and
// the places-and-machines window (module file), as program constants.

namespace FuentesCatalogo {
inline constexpr char Choferes[] =
    "select *, ifnull(Nombre,'') || '(' || ifnull(Cédula,'') || ')' as Vista1 from [Choferes] "
    "order by Nombre COLLATE NOCASE, Código;";
inline constexpr char Operadores[] =
    "select *, ifnull(Nombre,'') || '(' || ifnull(Cédula,'') || ')' as Vista1 from [Operador] "
    "order by Nombre COLLATE NOCASE, Código;";
inline constexpr char Lugares[] = "select * from [Lugares] order by Nombre COLLATE NOCASE, Código;";
inline constexpr char Máquinas[] = "select * from [Máquinas] order by Nombre COLLATE NOCASE, Código;";
}  // namespace FuentesCatalogo
