#pragma once
// What the skinned device dialogs share: the way their selectors and
// buttons are dressed.

#include "platform/PlatformConstants.h"

#include <string>
#include <vector>

class CDropDownButton;
class CSkinButton;
class CSkinStatic;
class QWidget;

// Faces, list id, items and selection 0 of a selector.
void SetUpSelector(CDropDownButton* selector, QWidget* owner, UINT listId, const std::vector<std::string>& items);
// Replaces a selector's items and selects index (nothing on an empty list).
void FillSelector(CDropDownButton* selector, const std::vector<std::string>& items, int index);

// A dialog button: face 201, lit face 202, the same when disabled.
void DressDialogButton(CSkinButton* button);

// A field label: point size, alignment (0 near, 1 centre, 2 far), the
// dialog showing through.
void SetUpFieldLabel(CSkinStatic* label, int fontSize, int align);
