/*
 * Selection state of a drop-down list without a widget. It keeps the current, hot-tracked index
 * apart from the committed choice that RevertToCommitted goes back to, and it accumulates mouse
 * wheel input into single-item steps.
 */
#include "ui/DropDownSelection.h"

#include <algorithm>

void DropDownSelection::AddString(const QString& text) {
    // When the second item is added, current becomes the committed index if that index is below
    // GetCount(), and -1 otherwise.
    if (m_items.size() == 1) m_current = m_committed < GetCount() ? m_committed : -1;
    m_items.append(text);
}

void DropDownSelection::ResetContent() {
    m_items.clear();
    m_current = -1;
    m_committed = 0;
}

int DropDownSelection::SetCurSel(int index) {
    if (m_items.isEmpty()) {
        m_current = -1;
        return -1;
    }
    // Out-of-range indices are clamped: 10 with three items selects 2, and -3 selects 0.
    m_current = std::clamp(index, 0, GetCount() - 1);
    return m_current;
}

QString DropDownSelection::GetText(int index) const {
    return index >= 0 && index < GetCount() ? m_items[index] : QString();
}

// Moves the current index only. RevertToCommitted undoes it unless Pick committed it.
void DropDownSelection::HotTrack(int index) {
    if (index >= 0 && index < GetCount()) m_current = index;
}

void DropDownSelection::Pick(int index) {
    if (index < 0 || index >= GetCount()) return;
    m_current = index;
    m_committed = index;
}

void DropDownSelection::RevertToCommitted() {
    if (m_committed < GetCount()) m_current = m_committed;
}

std::optional<int> DropDownSelection::Wheel(int delta) {
    if (m_items.isEmpty()) return std::nullopt;
    // Partial turns accumulate, and turning the other way cancels them. Only a full notch either
    // way moves one item and clears the accumulator, so delta beyond a notch is dropped.
    m_wheelDelta = std::clamp(m_wheelDelta + delta, -kWheelNotch, kWheelNotch);
    if (m_wheelDelta != kWheelNotch && m_wheelDelta != -kWheelNotch) return std::nullopt;
    const int step = m_wheelDelta < 0 ? 1 : -1;  // rotation towards the user moves down the list
    m_wheelDelta = 0;
    return SetCurSel(std::clamp(m_current + step, 0, GetCount() - 1));
}

int DropDownSelection::ListHeight(int maxHeight) const {
    const int all = GetCount() * kItemHeight;
    // A short list gets exactly its items' height. An empty or long list gets maxHeight.
    return GetCount() > 0 && all < maxHeight ? all : maxHeight;
}
