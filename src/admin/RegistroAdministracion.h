#pragma once
// Registers the windows and operations of this subsystem by name.
void RegistrarAdministracion();
