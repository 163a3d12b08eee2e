#pragma once
// The item list and selection of a drop-down selector, without a window: the
// items, the list's current selection, the last picked item it returns to,
// the wheel's gathered rotation and the popup's height.

#include <QString>
#include <QStringList>
#include <optional>

class DropDownSelection {
public:
    static constexpr int kItemHeight = 40;
    static constexpr int kMaxPopupHeight = 200;
    static constexpr int kWheelNotch = 120;

    // Appends an item; when exactly one item existed before, the list
    // selects the committed item first (so after the second item, item 0).
    void AddString(const QString& text);
    // Empties the list: no items, no selection, committed index 0.
    void ResetContent();

    // Selects index clamped into the list and returns it; an empty list has
    // no selection and returns -1.
    int SetCurSel(int index);
    int GetCurSel() const { return m_current; }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The item's text, empty outside the list.
    QString GetText(int index) const;

    int CommittedIndex() const { return m_committed; }

    // The pointer moved over an item of the open list: it becomes the
    // selection, nobody is told.
    void HotTrack(int index);
    // An item was picked with the mouse: it becomes selection and committed.
    void Pick(int index);
    // The list closed without a pick: back to the committed item.
    void RevertToCommitted();

    // Gathers wheel rotation; at a full notch returns the new selection (one
    // step, clamped at the ends, same index at an end) and starts again.
    // Nothing happens on an empty list.
    std::optional<int> Wheel(int delta);
    int WheelDelta() const { return m_wheelDelta; }

    // Height of the list in the popup: all items, at most kMaxPopupHeight;
    // an empty list takes the full height.
    int ListHeight(int maxHeight = kMaxPopupHeight) const;

private:
    QStringList m_items;
    int m_current = -1;
    int m_committed = 0;
    int m_wheelDelta = 0;
};
