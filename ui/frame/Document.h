#pragma once
#include "ui/frame/CommandTarget.h"

namespace AppFrame {

class View;

// The data a frame shows; the single-document template makes one and keeps it for the program's life.
class Document : public CommandTarget {
public:
    ~Document() override = default;
    // Runs when the template opens a new, empty document; false stops the opening.
    virtual bool OnNewDocument() { return true; }

    // The first view on the document, or none.
    View* FirstView() const { return view_; }

private:
    friend class View;
    View* view_ = nullptr;
};

}  // namespace AppFrame
