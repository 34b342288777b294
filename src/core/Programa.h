#pragma once
// Ending the program at once ("Salir", the end of the database revision):
// no window runs its close handling, so no audit record is written.
#include <functional>

// Marks the program as ending and leaves every event loop.
void TerminarPrograma();
// True once TerminarPrograma ran.
bool ProgramaTerminado();
// Replaces what TerminarPrograma does after marking the end (tests record
// it instead of leaving the event loops); an empty function restores the
// real end. Also clears the mark.
void FijarTerminador(std::function<void()> terminador);
