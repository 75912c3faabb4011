#pragma once

#include <windows.h>

namespace kestrolan::win32 {

// COM for the calling thread as a single-threaded apartment, from construction to destruction:
// the window's thread, where the shell's dialogs and the credential store call COM.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_result;
};

} // namespace kestrolan::win32
