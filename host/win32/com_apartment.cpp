#include "com_apartment.h"

#include <objbase.h>

namespace kestrolan::win32 {

ComApartment::ComApartment()
    : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))
{
}

ComApartment::~ComApartment()
{
    // Each successful initialisation, "already initialised" included, needs its own release;
    // a failed one must not be released.
    if (SUCCEEDED(m_result))
        CoUninitialize();
}

} // namespace kestrolan::win32
