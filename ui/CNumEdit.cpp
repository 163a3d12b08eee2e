/*
 * A numeric line edit whose text changes only through the rules in m_rules. Each printable ASCII
 * key or Backspace goes to TypeChar, which copies the text and selection into an EditState, lets
 * the rules edit it, and writes any change back. When the rules ask for it, the change is sent to
 * the target set by SetNotify. Losing focus reformats the value through the rules and reports any
 * change.
 */
#include "ui/CNumEdit.h"

#include <QKeyEvent>

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {
    // Only typed characters reach the text: no paste, drop or input method.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

float CNumEdit::GetValue() const { return static_cast<float>(m_rules.ValueOf(text().toStdString())); }

void CNumEdit::SetValue(float value) { setText(QString::fromStdString(m_rules.Format(value))); }

// The character is ignored: the rules decide from the text and selection alone.
bool CNumEdit::CanInsert(char) const { return m_rules.CanInsert(CurrentState()); }

void CNumEdit::SetNotify(platform::WindowHandle target, UINT message, WPARAM wParam) {
    m_notifyTarget = target;
    m_notifyMessage = message;
    m_notifyWParam = wParam;
}

void CNumEdit::SendChangeNotification() const {
    if (m_notifyTarget == platform::kNoWindow) return;
    platform::SendWindowMessage(m_notifyTarget, m_notifyMessage, m_notifyWParam, 0);
}

NumEditModel::EditState CNumEdit::CurrentState() const {
    NumEditModel::EditState state;
    state.text = text().toStdString();
    if (hasSelectedText()) {
        state.selStart = selectionStart();
        state.selEnd = selectionEnd();
    } else {
        state.selStart = state.selEnd = cursorPosition();
    }
    return state;
}

void CNumEdit::TypeChar(char ch) {
    NumEditModel::EditState state = CurrentState();
    const std::string before = state.text;
    // The rules' return value, not a text change, decides whether a notification is sent.
    const bool notify = m_rules.TypeChar(state, ch);
    if (state.text != before) {
        setText(QString::fromStdString(state.text));
        // The caret goes to the edited selection start, because setText moves it to the end.
        setCursorPosition(state.selStart);
    }
    if (notify) SendChangeNotification();
}

void CNumEdit::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Backspace) {
        // Backspace reaches the rules as character 8.
        TypeChar(8);
        return;
    }
    // The whole value selected, so that what is typed next replaces it.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return;
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        // Printable input of more than one character, or outside ASCII, is dropped.
        if (typed.size() == 1 && typed.at(0).unicode() < 0x80) TypeChar(static_cast<char>(typed.at(0).unicode()));
        return;
    }
    // Ctrl with a control character is dropped, so none of QLineEdit's own editing shortcuts can
    // change the text.
    if (!typed.isEmpty() && typed.at(0).unicode() < 0x20 && (event->modifiers() & Qt::ControlModifier)) return;
    QLineEdit::keyPressEvent(event);   // caret movement, Delete, Enter and Escape
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
    // A number left out of range while typing is brought into it.
    const QString clamped = QString::fromStdString(m_rules.Format(m_rules.ValueOf(text().toStdString())));
    // The value is written back and reported only when reformatting changed the text.
    if (clamped != text()) {
        setText(clamped);
        SendChangeNotification();
    }
    QLineEdit::focusOutEvent(event);
}
