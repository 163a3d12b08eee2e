#pragma once
// Scroll bars in the skin's own drawing, for the lists of the dialogs: a
// light groove that reads as part of the list and a dark handle that stands
// out from it, with its arrows in small buttons. The platform's own look can
// draw a handle so pale on a white list that the groove beside it passes for
// the handle, and the operator reads the list as scrolled the other way.

class QAbstractScrollArea;
class QStyle;

// Gives both scroll bars of the view the skin's drawing.
void UseSkinScrollBars(QAbstractScrollArea* view);

// The style that draws them; it lives as long as the application.
QStyle* SkinScrollBarStyle();
