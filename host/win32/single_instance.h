#pragma once

#include <windows.h>

namespace kestrolan::win32 {

// "Local\" keeps the name per Windows session: another user or a remote session runs a copy
// of its own.
inline constexpr wchar_t instanceMutexName[] = L"Local\\KestrolanClient";

// One copy of the program per Windows session. The first copy holds a named mutex for as long
// as it runs; a later copy finds it taken, brings the first copy's window forward and leaves.
// Qt names the window's class after its own version, which other Qt programs share, so the
// first copy marks its window with a property of this program's own name instead. A first copy
// whose shown window does not answer is hung: its watchdog ends it, and the later copy waits
// for the mutex meanwhile (an abandoned one is as good) and goes on as the only copy.
class SingleInstance {
public:
    enum class Claim {
        // This copy holds the mutex.
        first,
        // No mutex could be made: this copy goes on as if it were the only one.
        unguarded,
        // Another copy runs and was brought forward: this copy ends with 0.
        anotherRuns,
        // Another copy runs, its window does not answer, and it did not end in time: this copy
        // ends with a failure, so that its supervisor tries again.
        hungCopyStays,
    };

    // `hungCopyPatienceMs` is how long a later copy waits for a first copy whose window does
    // not answer to end.
    explicit SingleInstance(
        const wchar_t* mutexName = instanceMutexName, DWORD hungCopyPatienceMs = 0);
    // The first copy holds the mutex until here, the end of the process.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Claim claim() const { return m_claim; }

    // Marks `window` as the one a later copy brings forward; the mark is to be taken off
    // again before the window is destroyed.
    static void markWindow(HWND window);
    static void unmarkWindow(HWND window);

private:
    HANDLE m_mutex = nullptr;
    Claim m_claim = Claim::unguarded;
};

} // namespace kestrolan::win32
