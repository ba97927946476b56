#pragma once

class QWidget;

namespace selvano {

// A layout whose items reach its owner's edges (no margins), spacing apart (negative: the
// style's spacing); owner null: one to nest in another layout.
template <class Layout> Layout* flushLayout(QWidget* owner = nullptr, int spacing = -1) {
    auto* layout = owner ? new Layout(owner) : new Layout;
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

} // namespace selvano
