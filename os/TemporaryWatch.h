// Temporary files a running save holds, known to a signal handler, so that
// an interrupted program (Ctrl-C, kill) leaves none of them behind.
#pragma once

#include <string>

#ifndef _WIN32
#include <signal.h>
#endif

namespace sorivant {

// Makes SIGINT, SIGTERM and SIGHUP remove every watched temporary file (or
// keep it under its kept name, see Keep) before the program ends as the
// signal would end it. Installed once; later calls do nothing. POSIX only:
// elsewhere it does nothing.
void RemoveTemporariesOnSignal();

// One temporary file for as long as it is watched. Up to a fixed number are
// watched at once; past that a file is left to the next save's clean-up.
class TemporaryWatch {
  public:
    TemporaryWatch() = default;
    ~TemporaryWatch() { Forget(); }
    TemporaryWatch(const TemporaryWatch&) = delete;
    TemporaryWatch& operator=(const TemporaryWatch&) = delete;

    // Known, not yet removed on a signal: the name may still be another's.
    // Call it with HeldSignals until Arm or Forget: a signal handled in
    // another thread meanwhile waits for one of them. False when a signal is
    // already ending the program, and no file should be made.
    bool Watch(const std::string& path, const std::string& keptPath);
    // The file is ours now: a signal removes it.
    void Arm();
    // From now on a signal renames it to keptPath instead: it holds the only
    // whole copy of the new text while the old file is written over.
    void Keep();
    void Forget();

  private:
    int slot_ = -1;
};

// Holds SIGINT, SIGTERM and SIGHUP back from the calling thread while it
// lives; one that came meanwhile is handled when it ends.
class HeldSignals {
  public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

  private:
#ifndef _WIN32
    sigset_t old_{};
#endif
};

}  // namespace sorivant
