#include <unistd.h>

#include "app/shell/DUrirudADEdu.h"
#include "platform/imaging/ParallelRows.h"
#include "platform/process/Process.h"
#include "platform/window/SdlWindow.h"

int main(int, char** argv) {
    // A save past the file-size limit is a failed save, reported, never the end of the editor.
    Platform::ReportFileSizeLimitAsError();
    // The render's idle worker threads sleep soon rather than spin: spinning, they take the processors
    // the user-interface thread and their own slower peers need, and on a busy machine a full-size
    // render then takes several times as long. The run time reads the policy only as it loads, so the
    // program starts itself again with it, unless the user chose one.
    if (Imaging::PutWorkerWait()) execv("/proc/self/exe", argv);  // returns only on failure: the program runs on as it is
    DUrirudADEdu app([](const std::string& title, int width, int height, std::string& error) {
        return Platform::CreateSdlWindow(title, width, height, error);
    });
    return app.Run();
}
