#pragma once

namespace murvo {

// The program's entry: builds the application, runs the start-up order and the event loop.
int runMurvo(int argc, char** argv);

}  // namespace murvo
