#include "ui/theme_fonts.h"

#include "platform/log.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

namespace kestrolan {

namespace {

constexpr int bodyPixels = 16;

// The faces are read where they lie in the program (their resources are stored uncompressed):
// a copy would keep 1.3 MB on the heap for the life of the program.
void registerFaces()
{
    static const bool registered = [] {
        for (const char* face : { "Regular", "Medium", "Bold" }) {
            const QResource resource(
                QStringLiteral(":/assets/fonts/Roboto-%1.ttf").arg(QLatin1String(face)));
            const QByteArray bytes = resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(
                    reinterpret_cast<const char*>(resource.data()), resource.size())
                : resource.uncompressedData();
            if (QFontDatabase::addApplicationFontFromData(bytes) < 0)
                qCWarning(lcUi) << "The font face Roboto" << face
                                << "could not be loaded; the system's font stands in";
        }
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

void useRoboto(double sizeFactor)
{
    registerFaces();
    QFont body(QStringLiteral("Roboto"));
    body.setPixelSize(qRound(bodyPixels * sizeFactor));
    QApplication::setFont(body);
    QFont label = body;
    label.setWeight(QFont::Medium);
    QApplication::setFont(label, "QPushButton");
    QApplication::setFont(label, "QToolButton");
}

} // namespace kestrolan
