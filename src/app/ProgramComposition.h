#pragma once

#include "app/MurvoApp.h"

#include <memory>

namespace murvo {

// The program's real neighbours of the shell: made once, in start-up order, and handed to
// the application object through its environment. Lives until the program has finished
// terminating. Main thread; needs the application object of Qt.
class ProgramComposition {
public:
    ProgramComposition();
    ~ProgramComposition();
    ProgramComposition(const ProgramComposition&) = delete;
    ProgramComposition& operator=(const ProgramComposition&) = delete;

    // Fills the environment's ports, launch and construction hooks with the real components.
    void wire(MurvoApp::Environment& environment);
    // The application object is constructed: what needs it (the onboarding's hotkey hand-over)
    // finds it from now on.
    void attach(MurvoApp& app);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace murvo
