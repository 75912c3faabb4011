#pragma once

#include <QObject>

#include <memory>

namespace kestrolan {

// Whether the operating system asks applications for a dark look.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    virtual bool dark() const = 0;

Q_SIGNALS:
    // The setting may have changed; read dark() again.
    void changed();
};

// The appearance of this platform: the Windows "app mode" setting, followed live; elsewhere
// the lightness of the palette that the platform theme hands out at start.
std::unique_ptr<SystemAppearance> platformAppearance();

// An appearance set by hand: for tests, and for rendering screens in both schemes.
class ManualAppearance : public SystemAppearance {
    Q_OBJECT
public:
    explicit ManualAppearance(bool dark = false);

    bool dark() const override { return m_dark; }
    void setDark(bool dark);

private:
    bool m_dark;
};

} // namespace kestrolan
