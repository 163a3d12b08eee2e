#pragma once
// A sweep dialog opened for a test of its receiver list, with that list.

#include "scan/SweepDialogAnswers.h"

#include <QDialog>
#include <QTreeWidget>
#include <memory>
#include <type_traits>

namespace scantest {

struct OpenedSweepList {
    std::unique_ptr<QDialog> dialog;
    QTreeWidget* list = nullptr;
};

// Opens the dialog (with no answers, where it takes them) and names the list
// its accessor returns.
template <typename Dialog>
OpenedSweepList OpenSweepList(QTreeWidget* (Dialog::*list)() const) {
    std::unique_ptr<Dialog> dialog;
    if constexpr (std::is_constructible_v<Dialog, QWidget*, SweepDialogAnswers>) {
        dialog = std::make_unique<Dialog>(nullptr, SweepDialogAnswers{});
    } else {
        dialog = std::make_unique<Dialog>();
    }
    QTreeWidget* shown = ((*dialog).*list)();
    return OpenedSweepList{std::move(dialog), shown};
}

}  // namespace scantest
