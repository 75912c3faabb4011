// The yardstick of the start-up bench: the least a Qt Widgets program can show, one label in a
// window of the client's size, with the same Qt on the same machine.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Kestrolan"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(1280, 800);
    label.show();
    return QApplication::exec();
}
