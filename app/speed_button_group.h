#pragma once
// Two or more tool buttons of which at most one is down. While AllowAllUp is
// true a click on the down button releases it; while false it stays down.
#include <QObject>
#include <QVector>

class QToolButton;

namespace korvante {

class TSpeedButtonGroup : public QObject {
    Q_OBJECT

public:
    explicit TSpeedButtonGroup(QObject* parent = nullptr) : QObject(parent) {}

    void AddButton(QToolButton* button);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
    // Puts button down (and the others up) or up, without a click.
    void SetDown(QToolButton* button, bool down);

signals:
    // After the group has settled the down state of the clicked button.
    void Clicked(QToolButton* button);

private:
    void OnClicked(QToolButton* button, bool checked);

    QVector<QToolButton*> buttons_;
    bool allowAllUp_ = false;
};

}  // namespace korvante
