#include "com_apartment.h"
#include "command_line.h"
#include "console.h"
#include "desktop/watchdog.h"
#include "main.h"
#include "native_window_win.h"
#include "single_instance.h"

#include <QStringList>
#include <QWidget>

#include <windows.h>

// Qt's entry point calls this from WinMain; the arguments are read from the process's own
// command line, by the Windows rules, instead of from Qt's conversion.
int main(int, char**)
{
    using namespace kestrolan;
    // Before anything is made: a later copy only brings the session's window forward, or waits
    // for a hung copy's watchdog to end it.
    const win32::SingleInstance instance(win32::instanceMutexName,
        DWORD((Watchdog::defaultLimit + Watchdog::hungCopyMargin).count()));
    if (instance.claim() == win32::SingleInstance::Claim::anotherRuns)
        return 0;
    if (instance.claim() == win32::SingleInstance::Claim::hungCopyStays)
        return 1;
    win32::attachConsole();
    const win32::ComApartment apartment;

    QStringList arguments;
    for (const std::string& argument : win32::commandLineArguments(GetCommandLineW()))
        arguments.append(QString::fromStdString(argument));
    Host host;
    host.keepsOneCopy = true;
    host.prepareWindow = [](QWidget& window) { new NativeWindow(window); };
    return run(arguments, host);
}
