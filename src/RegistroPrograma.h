#pragma once
// Registers the windows and operations of every subsystem by name, as the
// program does at start-up: the main menu and the windows that open another
// subsystem's find them there. The tests that walk the whole program call it
// too, so both register the same windows.
void RegistrarSubsistemas();
