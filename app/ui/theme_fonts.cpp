#include "ui/theme_fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace kestrolan {

namespace {

constexpr int bodyPixels = 16;

void registerFaces()
{
    static const bool registered = [] {
        for (const char* face : { "Regular", "Medium", "Bold", "Italic" })
            QFontDatabase::addApplicationFont(
                QStringLiteral(":/assets/fonts/Roboto-%1.ttf").arg(QLatin1String(face)));
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

void useRoboto()
{
    registerFaces();
    QFont body(QStringLiteral("Roboto"));
    body.setPixelSize(bodyPixels);
    QApplication::setFont(body);
    QFont label = body;
    label.setWeight(QFont::Medium);
    QApplication::setFont(label, "QPushButton");
    QApplication::setFont(label, "QToolButton");
}

} // namespace kestrolan
