#pragma once
// The allocator's settings of the process, made once at start-up by the
// program and by the tools that measure it (the same settings, so that what
// they measure is what the clerk's session does).
//
// Every thread that allocates gets a heap of its own from glibc (an arena);
// what the program's own threads free there (the PDF writer's pages, the
// staging's commit) stays at the top of that heap for the rest of the
// session, since glibc's trim gives back the top of the main heap only. With
// one heap for every thread the trims that follow a report or a closed
// window give all of it back.
//
// Call before the program starts any thread (before the application object:
// the window system's threads take a heap of their own when they start).
void FijarMemoriaPrograma();
