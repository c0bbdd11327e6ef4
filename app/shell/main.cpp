#include "app/shell/DUrirudADEdu.h"
#include "platform/window/SdlWindow.h"

int main() {
    DUrirudADEdu app([](const std::string& title, int width, int height, std::string& error) {
        return Platform::CreateSdlWindow(title, width, height, error);
    });
    return app.Run();
}
