#include "l10n/app_localizations.h"
#include "loading_splash.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

using namespace kestrolan;

namespace {

void save(QWidget& widget, QSize size, const QDir& folder, const QString& name)
{
    widget.resize(size);
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QApplication::processEvents();
    widget.grab().save(folder.filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QDir().mkpath(folder.path());
    QLocale::setDefault(QLocale(QStringLiteral("en")));

    LoadingSplash splash;
    save(splash, { 1280, 800 }, folder, QStringLiteral("splash"));
    splash.setOffline(true);
    save(splash, { 1280, 800 }, folder, QStringLiteral("splash_offline"));
    return 0;
}
