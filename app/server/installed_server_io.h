#pragma once

#include <QString>

#include <optional>

namespace kestrolan {

//! The trimmed content of `server.txt` in `directory`, with every byte order mark removed, or
//! nothing when the file is missing, unreadable, not UTF-8 or blank. Never fails.
std::optional<QString> readInstalledServer(const QString& directory);

//! The directory of the running executable, symbolic links resolved: where an installer puts
//! `server.txt`.
QString programDirectory();

} // namespace kestrolan
