#pragma once
// The company's US-dollar rate (`Configuración.TasaMonedaEspecial`, main
// file), its history (`HistoricoTasasUSD`, module file) and the audit of
// each change (action 3, "Cambia Tasa USD").
#include "tables/TablaConfiguracion.h"

#include <QString>
#include <cstdint>
#include <optional>

// The stored rate; nullopt when the settings row or its value is missing.
// Throws ErrorBD.
std::optional<double> LeoTasa();
// The stored rate as the window shows it and a change compares it (no
// value when the settings row is missing). Throws ErrorBD.
TablaConfiguracion::Tasa LeoTasaGuardada();

// The rate a typed text stands for: a number in the plant's format read by
// the box reader ("1.234,5", "36,125"), rounded to two decimals half away
// from zero. nullopt when the text is empty (*mensaje left empty) or
// refused ("36.5", "1,2,3", letters, a sign, a rate that rounds to 0,00
// without being 0, one that rounds beyond 99.999.999.999,99), with
// *mensaje naming the box.
std::optional<double> TasaDeTexto(const QString& texto, QString* mensaje = nullptr);

// Stores a new rate: the rate in the settings row and a history row (user,
// rate, moment) in one transaction over the main and module files, then
// audit action 3 whose record is the history row's `Código`. Returns that
// code. With a file in WAL, where one transaction does not commit both
// files together, the history row is committed first and the rate after it,
// each in a commit of its own (the start-up check completes a rate left
// behind, ReparacionTasa.h); the second compares the rate again, and when
// another station stored one between the two, that rate stands, this
// change's history row and note are removed and RegistroModificado says so. Every change drops the notes of earlier
// changes left half way, so that none of them is completed over it.
// The rate replaced must be the one the window showed (`mostrada`, as
// LeoTasaGuardada read it): when another station changed it since, nothing
// is stored and Comparacion::RegistroModificado (an ErrorBD) says so.
// Throws ErrorBD (nothing is stored when the settings row is missing).
qint64 CambioTasa(double tasa, std::int32_t usuario, const TablaConfiguracion::Tasa& mostrada);

// The rate shown, accepted as the clerk left it: the settings row keeps it
// byte for byte (12,345 is not rounded, nothing is written there) and the
// history row and audit record of a change are added with the rate as
// stored. Refused as CambioTasa refuses when another station changed the
// rate since it was shown. Returns the history row's code. Throws ErrorBD.
qint64 RepitoTasa(std::int32_t usuario, const TablaConfiguracion::Tasa& mostrada);
