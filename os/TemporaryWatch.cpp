#include "os/TemporaryWatch.h"

#ifdef _WIN32

namespace sorivant {

void RemoveTemporariesOnSignal() {}
bool TemporaryWatch::Watch(const std::string&, const std::string&) { return true; }
void TemporaryWatch::Arm() {}
void TemporaryWatch::Keep() {}
void TemporaryWatch::Forget() {}
HeldSignals::HeldSignals() = default;
HeldSignals::~HeldSignals() = default;

}  // namespace sorivant

#else

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace sorivant {
namespace {

// What a signal handler may touch: fixed storage, lock-free states.
enum State : int { kFree, kFilling, kKnown, kRemove, kKeep };
constexpr int kSlots = 128;
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX] = {};
    char kept[PATH_MAX] = {};
};
Slot slots[kSlots];
std::atomic<bool> installed{false};
std::atomic<bool> ending{false};
constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP};

// A slot still being filled or known belongs to a thread that holds the
// signals back while it makes its file: that takes it a moment, and is
// waited for (up to about two seconds, for a folder that does not answer),
// so the file is not left behind. A slot taken after `ending` is set makes no
// file: Watch sees the flag, as each side stores before it loads.
void OnSignal(int signal) {
    ending.store(true);
    for (Slot& slot : slots) {
        int state = slot.state.load();
        for (int wait = 0; (state == kFilling || state == kKnown) && wait < 2000; ++wait) {
            ::poll(nullptr, 0, 1);
            state = slot.state.load();
        }
        if (state == kRemove)
            ::unlink(slot.path);
        else if (state == kKeep)
            ::rename(slot.path, slot.kept);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void RemoveTemporariesOnSignal() {
    if (installed.exchange(true)) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kHandled) {
        struct sigaction old {};
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

bool TemporaryWatch::Watch(const std::string& path, const std::string& keptPath) {
    Forget();
    if (path.size() >= PATH_MAX || keptPath.size() >= PATH_MAX) return !ending.load();
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        std::memcpy(slots[i].kept, keptPath.c_str(), keptPath.size() + 1);
        slots[i].state.store(kKnown, std::memory_order_release);
        slot_ = i;
        if (!ending.load()) return true;
        Forget();
        return false;
    }
    return !ending.load();
}

void TemporaryWatch::Arm() {
    if (slot_ >= 0) slots[slot_].state.store(kRemove, std::memory_order_release);
}

void TemporaryWatch::Keep() {
    if (slot_ >= 0) slots[slot_].state.store(kKeep, std::memory_order_release);
}

void TemporaryWatch::Forget() {
    if (slot_ >= 0) slots[slot_].state.store(kFree, std::memory_order_release);
    slot_ = -1;
}

HeldSignals::HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kHandled) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &old_);
}

HeldSignals::~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace sorivant

#endif
