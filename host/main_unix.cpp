/*
 * Takes every argument after the program name, decoded from the local encoding, and hands them to
 * run.
 */
#include "main.h"

#include <QStringList>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return kestrolan::run(arguments);
}
