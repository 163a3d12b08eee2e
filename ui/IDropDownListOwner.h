#pragma once
// What a drop-down selector's list tells the popup that holds it: a pick, a
// keyboard move and Escape. The popup implements it, so the list needs
// nothing else of the popup.

class IDropDownListOwner {
public:
    virtual ~IDropDownListOwner() = default;

    // An item was clicked.
    virtual void OnPick(int index) = 0;
    // A key moved the selection. Not a pick: the popup closes.
    virtual void OnKeyboardMove() = 0;
    // Escape: the popup closes without a pick.
    virtual void OnEscape() = 0;
};
