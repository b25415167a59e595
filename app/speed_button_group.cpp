#include "app/speed_button_group.h"

#include <QToolButton>

namespace korvante {

void SpeedButtonGroup::addButton(QToolButton* button)
{
    button->setCheckable(true);
    buttons_.append(button);
    connect(button, &QToolButton::clicked, this,
            [this, button](bool checked) { onClicked(button, checked); });
}

void SpeedButtonGroup::setDown(QToolButton* button, bool down)
{
    if (down) {
        for (QToolButton* other : buttons_)
            if (other != button)
                other->setChecked(false);
    }
    button->setChecked(down);
}

void SpeedButtonGroup::onClicked(QToolButton* button, bool checked)
{
    // The button has already toggled itself; undo a release that the group
    // does not allow, and release the others when it went down.
    if (!checked && !allowAllUp_)
        button->setChecked(true);
    if (button->isChecked())
        setDown(button, true);
    emit clicked(button);
}

}  // namespace korvante
