#pragma once
// The audit trail: an append-only list of events in the audit file.
#include <cstdint>

// Fills the names of the audit actions (0 to 19) in the session.
void InicioAcciones();

// Appends one row (user, action, moment from the program's clock, record).
// Failures (missing file, missing table) reach the caller as ErrorBD.
void RegistroAuditoria(std::int32_t usuario, std::int32_t accion, std::int32_t registro);
