#pragma once

#include <QLabel>

#include <exception>

namespace kestrolan {

// The transient notice at the bottom of the window: one per window, replaced by the next one,
// gone by itself after a few seconds. It takes no input, so it never blocks the screen. It looks
// like a Material snackbar on the inverse surface; errors are red 700 with white text.
class Notice : public QLabel {
    Q_OBJECT
public:
    enum class Kind { info, error };

    static void show(QWidget* context, const QString& text, Kind kind = Kind::info);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit Notice(QWidget* window);
    void place();

    Kind m_kind = Kind::info;
};

// Shows errorText(error) as the red notice at the bottom of `context`'s window.
void showError(QWidget* context, const std::exception_ptr& error);

} // namespace kestrolan
