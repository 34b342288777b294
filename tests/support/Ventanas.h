#pragma once
// The whole program's windows for a test that walks them: every subsystem's
// windows registered, a session with every right, and the scripted login.
class QDialog;

// Registers the windows and operations of every subsystem, as the program
// does at start-up (the registry emptied first).
void RegistrarTodasLasVentanas();

// The first account's session with every operation right.
void TodosLosDerechos();

// The login of the scripted dialogs: the first account enters. False for
// any other dialog.
bool EntraPrimerUsuario(QDialog& d);
