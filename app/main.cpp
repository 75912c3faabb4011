#include "main.h"

#include <QApplication>

namespace kestrolan {

int run(const QStringList& arguments)
{
    QByteArray program = QByteArrayLiteral("kestrolan");
    std::vector<QByteArray> storage { program };
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    int argc = int(argv.size());
    QApplication app(argc, argv.data());
    return app.exec();
}

} // namespace kestrolan
