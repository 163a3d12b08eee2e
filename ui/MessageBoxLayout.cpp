/*
 * Decides what a message box shows and where it shows it. PlanMessageBox turns an MB_ type value
 * into buttons, focus, close-box rule, icon and beeps. CountLines measures the text in code page
 * 936 bytes. ArrangeMessageBox combines the plan with measured sizes into a text rectangle, a
 * client size and one rectangle per planned button. MessageBoxResultOf maps a clicked control back
 * to an ID result.
 */
#include "ui/MessageBoxLayout.h"

#include "platform/CodePage936.h"

#include <QStringList>
#include <algorithm>

MessageBoxPlan PlanMessageBox(UINT type) {
    MessageBoxPlan plan;
    // Only the type bits choose the buttons. An unlisted value shows all seven buttons at their
    // template places.
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            plan.buttons = {IDC_MSGBOX_OK};
            // Only MB_OK adds a beep of its own. It comes before any icon's beep, so an MB_OK box
            // with an icon beeps twice.
            plan.sounds.push_back(MB_OK);
            break;
        case MB_OKCANCEL:
            plan.buttons = {IDC_MSGBOX_OK, IDC_MSGBOX_CANCEL};
            break;
        case MB_ABORTRETRYIGNORE:
            plan.buttons = {IDC_MSGBOX_ABORT, IDC_MSGBOX_RETRY, IDC_MSGBOX_IGNORE};
            // Abort/Retry/Ignore and Yes/No offer no Cancel, so the close box is disabled for
            // them.
            plan.closeEnabled = false;
            break;
        case MB_YESNOCANCEL:
            plan.buttons = {IDC_MSGBOX_YES, IDC_MSGBOX_NO, IDC_MSGBOX_CANCEL};
            break;
        case MB_YESNO:
            plan.buttons = {IDC_MSGBOX_YES, IDC_MSGBOX_NO};
            plan.closeEnabled = false;
            break;
        case MB_RETRYCANCEL:
            plan.buttons = {IDC_MSGBOX_RETRY, IDC_MSGBOX_CANCEL};
            break;
        default:
            plan.buttons.assign(std::begin(kMessageBoxButtons), std::end(kMessageBoxButtons));
            plan.templateLayout = true;
            break;
    }
    // Focus goes to the leftmost button. Every case fills buttons, so front() always has an
    // element.
    plan.focus = plan.buttons.front();

    // Only a bare icon value counts: any further flag means no icon.
    const UINT icon = type & ~MB_TYPEMASK;
    if (icon == MB_ICONERROR || icon == MB_ICONQUESTION || icon == MB_ICONWARNING || icon == MB_ICONINFORMATION) {
        plan.icon = icon;
        plan.sounds.push_back(icon);
    }
    return plan;
}

int MessageBoxResultOf(int controlId) {
    switch (controlId) {
        case IDC_MSGBOX_ABORT: return IDABORT;
        case IDC_MSGBOX_RETRY: return IDRETRY;
        case IDC_MSGBOX_IGNORE: return IDIGNORE;
        case IDC_MSGBOX_YES: return IDYES;
        case IDC_MSGBOX_NO: return IDNO;
        case IDC_MSGBOX_OK: return IDOK;
        // Cancel, and any id not listed, gives IDCANCEL.
        default: return IDCANCEL;
    }
}

MessageBoxLines CountLines(const QString& text) {
    MessageBoxLines lines;
    const QStringList parts = text.split('\n');
    lines.count = static_cast<int>(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part except the last was followed by a '\n', which adds one byte. For example,
        // "ab\nc" gives count 2 and longestBytes 3.
        const bool endsInNewline = i + 1 < parts.size();
        const int bytes = platform::CodePage936Length(parts[i]) + (endsInNewline ? 1 : 0);
        lines.longestBytes = std::max(lines.longestBytes, bytes);
    }
    return lines;
}

MessageBoxGeometry ArrangeMessageBox(const MessageBoxPlan& plan, const MessageBoxMeasures& m) {
    MessageBoxGeometry geometry;
    const int textWidth = m.textExtent.width();
    const int textHeight = m.lineCount * m.textExtent.height();
    if (m.hasIcon) {
        const int left = m.iconControl.width() + 20;
        // With an icon, the text starts 20 px past the icon's width. Texts of one or two lines
        // move 8 px further down.
        const int top = m.iconControl.top() + (m.lineCount <= 2 ? 8 : 0);
        geometry.text = QRect(left, top, textWidth, textHeight);
    } else {
        geometry.text = QRect(10, 10, textWidth, textHeight);
    }

    // Template layout keeps the template's client size and button places; only the text rectangle
    // is computed.
    if (plan.templateLayout) {
        geometry.client = m.templateSize;
        geometry.buttons = m.templateButtons;
        return geometry;
    }

    const int bw = m.buttonSize.width();
    const int bh = m.buttonSize.height();
    const int count = static_cast<int>(plan.buttons.size());
    // For example, a button width of 75 gives a minimum of 115 for one button, 200 for two and 280
    // for three.
    const int minimumWidth = count == 1 ? bw + 40 : count == 2 ? 2 * bw + 50 : 3 * bw + 55;
    // The width is the text's right edge plus a 10 px margin, but never below the minimum. The
    // height leaves 60 px under the text for the button row.
    geometry.client = QSize(std::max(geometry.text.right() + 1 + 10, minimumWidth), geometry.text.bottom() + 1 + 60);

    // Buttons sit 10 px above the bottom and are centred on cx. For example, client width 300 and
    // bw 75 put two buttons at 70 and 155, 10 px apart.
    const int top = geometry.client.height() - bh - 10;
    const int cx = geometry.client.width() / 2;
    const int half = bw / 2;
    std::vector<int> lefts;
    if (count == 1) lefts = {cx - half};
    else if (count == 2) lefts = {cx - bw - 5, cx + 5};
    else lefts = {cx - half - bw - 5, cx - half, cx + half + 5};
    for (int left : lefts) geometry.buttons.emplace_back(left, top, bw, bh);
    return geometry;
}
