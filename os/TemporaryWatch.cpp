#include "os/TemporaryWatch.h"

#ifdef _WIN32

namespace sorivant {

void RemoveTemporariesOnSignal() {}
void TemporaryWatch::Watch(const std::string&, const std::string&) {}
void TemporaryWatch::Arm() {}
void TemporaryWatch::Keep() {}
void TemporaryWatch::Forget() {}

}  // namespace sorivant

#else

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

void OnSignal(int signal) {
    for (Slot& slot : slots) {
        const int state = slot.state.load(std::memory_order_acquire);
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
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void TemporaryWatch::Watch(const std::string& path, const std::string& keptPath) {
    Forget();
    if (path.size() >= PATH_MAX || keptPath.size() >= PATH_MAX) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        std::memcpy(slots[i].kept, keptPath.c_str(), keptPath.size() + 1);
        slots[i].state.store(kKnown, std::memory_order_release);
        slot_ = i;
        return;
    }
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

}  // namespace sorivant

#endif
