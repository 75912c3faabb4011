/*
 * Reads the server address file an installer leaves beside the program and finds the program's
 * directory; any read or decoding failure gives nothing rather than an exception.
 */
#include "server/installed_server_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kestrolan {

std::optional<QString> readInstalledServer(const QString& directory)
{
    QFile file(QDir(directory).filePath(QStringLiteral("server.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // ConvertInitialBom keeps a leading mark in the text, so that one rule removes them all.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // Marks are removed anywhere in the text, not only at its start, and the surrounding
    // whitespace and line breaks are trimmed after.
    text = text.remove(QChar(0xFEFF)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString programDirectory()
{
    // Taking the canonical path first means a link to the executable yields the directory of the
    // real file.
    return QFileInfo(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        .absolutePath();
}

} // namespace kestrolan
