#include "app/speed_button_group.h"

#include <QToolButton>

namespace korvante {

void TSpeedButtonGroup::AddButton(QToolButton* button)
{
    button->setCheckable(true);
    buttons_.append(button);
    connect(button, &QToolButton::clicked, this,
            [this, button](bool checked) { OnClicked(button, checked); });
}

void TSpeedButtonGroup::SetDown(QToolButton* button, bool down)
{
    if (down) {
        for (QToolButton* other : buttons_)
            if (other != button)
                other->setChecked(false);
    }
    button->setChecked(down);
}

void TSpeedButtonGroup::OnClicked(QToolButton* button, bool checked)
{
    // The button has already toggled itself; undo a release that the group
    // does not allow, and release the others when it went down.
    if (!checked && !allowAllUp_)
        button->setChecked(true);
    if (button->isChecked())
        SetDown(button, true);
    emit Clicked(button);
}

}  // namespace korvante
