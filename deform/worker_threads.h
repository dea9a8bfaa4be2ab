#pragma once
// Threads for the binding pass, and nothing else: started for one job and all
// joined before the job returns. Windows builds take them from the system
// (the module must need no runtime DLL beside it); elsewhere std::thread.

#include <functional>

// The threads a pass may use: the machine's processors, or the number in the
// environment variable FLEXMORPH_BINDING_THREADS (1 binds on the caller's
// thread alone, for comparison). At least 1.
int bindingThreadCount();

// Runs job(0) on the calling thread and job(1) ... job(count - 1) on threads of
// their own, and returns when every one has returned. A thread that cannot be
// started is left out: the job must share its work out dynamically, so that the
// threads that run finish it. job(0) may call the host; the others must not.
void runOnThreads(int count, const std::function<void(int)>& job);
