#pragma once
// Two or more tool buttons of which at most one is down. While allowAllUp is
// true a click on the down button releases it; while false it stays down.
#include <QObject>
#include <QVector>

class QToolButton;

namespace korvante {

class SpeedButtonGroup : public QObject {
    Q_OBJECT

public:
    explicit SpeedButtonGroup(QObject* parent = nullptr) : QObject(parent) {}

    void addButton(QToolButton* button);
    bool allowAllUp() const { return allowAllUp_; }
    void setAllowAllUp(bool allow) { allowAllUp_ = allow; }
    // Puts button down (and the others up) or up, without a click.
    void setDown(QToolButton* button, bool down);

signals:
    // After the group has settled the down state of the clicked button.
    void clicked(QToolButton* button);

private:
    void onClicked(QToolButton* button, bool checked);

    QVector<QToolButton*> buttons_;
    bool allowAllUp_ = false;
};

}  // namespace korvante
