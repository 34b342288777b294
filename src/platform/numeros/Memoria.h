#pragma once
// The allocator's settings of the process, made at start-up by the program
// and by the tools that measure it (the same settings, so that what they
// measure is what the clerk's session does).
//
// glibc maps a block of 128 KB or more apart, so that it goes back to the
// system whole when freed; but it raises that threshold to the largest such
// block freed (up to 32 MB), and the size of free top it leaves in a heap to
// twice that. After the first large list or PDF, the blocks under it come
// from the heaps, and what the PDF writer's threads free stays at the top
// of their heaps for the rest of the session (the trims the program makes
// give back the top of the main heap only). Set here at glibc's starting
// values, the thresholds no longer slide.
void FijarMemoriaPrograma();

// At the end of a thread of the program's own (the PDF writer's): the free
// memory at the top of the thread's heap goes back to the system. glibc
// gives it back only when a large block is freed there, and the trims the
// program makes give back the top of the main heap only: the small blocks a
// thread freed last would stay for the rest of the session.
void DevuelvoMemoriaHilo();

// A block this large or larger is mapped apart; a heap's free top this
// large goes back to the system.
inline constexpr int kUmbralMapeo = 128 * 1024;
inline constexpr int kUmbralRecorte = 128 * 1024;
