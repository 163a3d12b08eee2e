#include "ui/CLimitRichEdit.h"

#include "platform/CodePage936.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

// Refuses any text longer than the limit, whatever edit produced it: the
// edit reverts such a change.
class CodePage936LengthValidator : public QValidator {
public:
    CodePage936LengthValidator(const int* maxLength, QObject* parent) : QValidator(parent), m_maxLength(maxLength) {}

    State validate(QString& input, int&) const override {
        return platform::CodePage936Length(input) <= *m_maxLength ? Acceptable : Invalid;
    }

private:
    const int* m_maxLength;
};

bool IsTypedCharacter(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

CLimitRichEdit::CLimitRichEdit(QWidget* parent, int controlId) : QLineEdit(parent) {
    ::SetControlId(this, controlId);
    setValidator(new CodePage936LengthValidator(&m_maxLength, this));
    connect(this, &QLineEdit::textEdited, this, [this] { NotifyOwner(); });
}

void CLimitRichEdit::SetOwner(platform::MessageWindow* owner, UINT id) {
    m_owner = owner ? owner->Handle() : platform::kNoWindow;
    m_id = id;
}

bool CLimitRichEdit::CanAccept() const { return platform::CodePage936Length(text()) < m_maxLength; }

void CLimitRichEdit::SetText(const QString& text) { setText(platform::TruncateToCodePage936(text, m_maxLength)); }

void CLimitRichEdit::SetMaxLength(int bytes) {
    m_maxLength = bytes;
    SetText(text());
}

void CLimitRichEdit::keyPressEvent(QKeyEvent* event) {
    // A full field takes no typed character, even over a selection.
    if (IsTypedCharacter(event) && !CanAccept()) {
        event->accept();
        return;
    }
    const QString before = text();
    QLineEdit::keyPressEvent(event);
    // Backspace tells the owner also when there was nothing to delete.
    if (event->key() == Qt::Key_Backspace && text() == before) NotifyOwner();
}

void CLimitRichEdit::NotifyOwner() {
    if (m_owner != platform::kNoWindow) platform::PostWindowMessage(m_owner, WM_RICHEDIT_CHANGED, m_id, 0);
}
