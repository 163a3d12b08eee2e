#pragma once
// Keeps a list that shows its end at its end. Lists that open scrolled to
// their last row are filled before they are shown; the horizontal scroll bar
// appears only once the list is laid out and then covers the last row. While
// the list is scrolled to its end, every change of its scroll range (a scroll
// bar appearing, the list shrinking, rows added) scrolls it to the new end;
// once the operator scrolls away it stays where it is put.

#include <QObject>

class QAbstractItemView;

class LastRowKeeper : public QObject {
public:
    // The keeper lives as long as the view; install it once per view.
    static void Install(QAbstractItemView* view);

private:
    explicit LastRowKeeper(QAbstractItemView* view);

    bool m_atEnd = true;
};
