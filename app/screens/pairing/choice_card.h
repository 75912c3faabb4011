#pragma once

#include <QAbstractButton>
#include <QIcon>

namespace kestrolan {

// One location or forklift in the setup screen's list: its pictogram, its name, the station
// tag when it is one, and a check mark with a highlighted card when it is the chosen one.
class ChoiceCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int cardHeight = 64;

    ChoiceCard(const QIcon& icon, const QString& name, const QString& tag, QWidget* parent);

    QSize sizeHint() const override;
    QString tag() const { return m_tag; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_tag;
};

} // namespace kestrolan
