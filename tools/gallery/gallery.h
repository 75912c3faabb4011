#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

namespace kestrolan::gallery {

// Shows `widget` offscreen at `size` and saves what it draws as `name`.png in `folder`.
inline void save(QWidget& widget, QSize size, const QDir& folder, const QString& name)
{
    widget.resize(size);
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QApplication::processEvents();
    widget.grab().save(folder.filePath(name + QStringLiteral(".png")));
}

// Lets animations run to their end before a picture is taken.
inline void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The station screen at the sizes stations come in, its dialogs, the forklift terminal and the
// connect screen with its language button, in the light and the dark scheme.
void workScreens(const QDir& folder);

// The location, forklift (incoming and job) and sign-in screens at each text size, at a PC's,
// an upright tablet's and a wall's size, light and dark; with the destination dialog.
void textSizeScreens(const QDir& folder);

// The board with the simulator's demo plant at a tablet's, a PC's and a wall's size, in each
// layout, empty, offline and before its first snapshot.
void boardScreens(const QDir& folder);

// The diagnostics page of a forklift terminal, upright and wide, in two languages and both
// schemes, with the About page that leads to it.
void diagnosticsScreens(const QDir& folder);

} // namespace kestrolan::gallery
