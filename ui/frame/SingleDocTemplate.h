#pragma once
#include <functional>
#include <memory>
#include <string>

namespace AppFrame {

class Application;
class Document;
class FrameWindow;
class View;

// Makes the one document, its frame and its view, from three factories (the dynamic creation the
// framework's template did), and owns the document.
class SingleDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using FrameFactory = std::function<std::unique_ptr<FrameWindow>()>;
    using ViewFactory = std::function<std::unique_ptr<View>()>;

    SingleDocTemplate(std::string documentStrings, DocumentFactory document, FrameFactory frame, ViewFactory view);
    ~SingleDocTemplate();

    // The new empty document with its frame window and view. False with a reason when any part
    // cannot be made; the application's main window is the frame from then on.
    bool OpenDocumentFile(Application& app, std::string& error);

    Document* FirstDocument() const { return document_.get(); }
    // The window title: the first field of the document strings ("title\n...").
    std::string Title() const;
    // Forgets the document (after the frame has gone).
    void CloseAllDocuments();

private:
    std::string strings_;
    DocumentFactory makeDocument_;
    FrameFactory makeFrame_;
    ViewFactory makeView_;
    std::unique_ptr<Document> document_;
};

}  // namespace AppFrame
